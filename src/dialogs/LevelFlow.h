#pragma once
// The rules behind the level dialogs, apart from their widgets: the lives refill.
#include <vector>

namespace dialogs {

// Lives refill shared with the home screen: whole periods of the "energy" timer passed since
// its last claim are credited (at most 5 lives) and consumed, so none is credited twice.
// Returns the lives added.
int RefillLives();

}  // namespace dialogs
