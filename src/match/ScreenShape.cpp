#include "match/ScreenShape.h"

#include "engine/input/Input.h"

namespace match {
// Phones taller than 2:1 have a notch or rounded corners at the top.
bool IsBangScreen() {
  return engine::Screen::width() > 0 && float(engine::Screen::height()) / float(engine::Screen::width()) > 2.0f;
}
}  // namespace match
