#pragma once
// The one seam through which lower layers reach code built above them. app/Wiring.cpp fills
// it before the first scene: StartGame does (the game, the boot benchmark, any tool that
// starts the game) and so does the tests' main. An empty hook means the feature is not in
// this build, and each caller says what it does then.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace VERodo {

struct GameHooks {
  using Done = std::function<void()>;
  using FetchDone = std::function<void(std::optional<std::string> body)>;

  // Adds the global game state ("Global") to the framework root.
  std::function<void(engine::GameObject* root)> addGlobal;
  // The attribution handler's cash-out answer, asked of the start scene's attribution object.
  std::function<bool(engine::GameObject* attributionObject)> haveCashOut;
  // The trip home after the boot: home, or straight into a level (--play-level), with the
  // bot (--autoplay) on board.
  std::function<void(Done shown)> goHome;
  // Once home is shown: the special offer for players past level 3.
  std::function<void()> afterHomeShown;
  // The back key on the home screen: the quit question.
  std::function<void()> askQuit;
  // The stars a team has collected (the team chest's fill).
  std::function<int(const std::string& teamName)> teamStars;
  // Fetches url for a table refresh and calls done once with the body, or nullopt.
  std::function<void(const std::string& url, FetchDone done)> fetchTable;
  // Refreshes the home screen's play page (season change, a tournament view closed).
  std::function<void()> refreshPlayPage;
  // The home screen's star reward effect after coming home from a level (PlayView::GetStar).
  std::function<void()> playViewGetStar;
  // The home top bar's coin counter after a purchase made in a dialog over the home screen.
  std::function<void()> refreshHomeCoins;

  // Every hook with its name, in declaration order (the wiring test walks them).
  template <class F>
  void ForEach(F&& f) const {
    f("addGlobal", static_cast<bool>(addGlobal));
    f("haveCashOut", static_cast<bool>(haveCashOut));
    f("goHome", static_cast<bool>(goHome));
    f("afterHomeShown", static_cast<bool>(afterHomeShown));
    f("askQuit", static_cast<bool>(askQuit));
    f("teamStars", static_cast<bool>(teamStars));
    f("fetchTable", static_cast<bool>(fetchTable));
    f("refreshPlayPage", static_cast<bool>(refreshPlayPage));
    f("playViewGetStar", static_cast<bool>(playViewGetStar));
    f("refreshHomeCoins", static_cast<bool>(refreshHomeCoins));
  }
};

// The process's hooks.
GameHooks& Hooks();

// Hooks no wiring fills yet, with the issue that brings their side.
struct LaterHook {
  const char* name;
  const char* issue;
};
// None today: every hook has its side in this build.
inline constexpr std::array<LaterHook, 0> kLaterHooks{};

}  // namespace VERodo
