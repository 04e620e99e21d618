#pragma once
// Small pieces every level dialog shares: the click tone, button wiring through a weak handle,
// the running level, the curtain guard, the trip home and the seam to the screens above.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class BounceInOutView;
class GameSceneManager;
class Profile;


namespace dialogs {

void Click();
// The running level's rules, or nullptr: dialogs opened elsewhere touch no level state.
GameSceneManager* RunningLevel();
// True while the scene-change curtain is up: handlers then do nothing (one launch, one life).
bool CurtainUp();
// The settlement's video paid: no interstitial on the way home (false outside a level).
bool FinishReward();
// Interstitial at the end of a level (logged so the run shows when one was asked for).
void RequestEndInterstitial(const char* from);
// Home through the curtain; with star the home screen's star effect runs once it is shown.
void GoHome(bool withStar);

// Replaces the button's listeners by fn, run through a weak handle of the view.
template <class V>
void Wire(engine::Button* b, V* view, void (V::*fn)()) {
  if (!b) return;
  b->onClick.RemoveAllListeners();
  engine::Handle<V> self(view);
  b->onClick.AddListener([self, fn] {
    if (V* v = self.Get()) (v->*fn)();
  });
}

// The framework root (a surviving stand-in without one): routines that outlive a dialog.
engine::Component* RootHost();

// Shrinks the dialog to fit a narrow or short screen (the backdrop still covers it all) and
// makes the panel pop in where it stands.
void FitPanel(BounceInOutView* view);

void SetShown(engine::GameObject* g, bool on);
void SetText(engine::Text* t, const std::string& s);
// "Level" and the level-clear texts in the player's language.
std::string Tr(const std::string& key);

// Profile counters read clamped (damaged records must not sell or spend below zero).
int NonNegative(int v, const char* what);

}  // namespace dialogs
