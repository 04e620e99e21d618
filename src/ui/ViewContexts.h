/*
 * Carries the arguments of a dialog from the code that opens it to the view that shows it. Each
 * context hands BaseContext a UIType for its template and keeps its other arguments in public
 * fields. Callbacks take one of two routes: some go into the inherited closeCallback, others stay
 * in a field of the context that the view must call itself. closeCallback is assigned in the
 * constructor body because an initializer list cannot name a member of a base class.
 */
#pragma once
// The context of every dialog: its template path and the arguments its view reads. Every
// constructor draws a fresh random suffix, so every push builds a new view instance.
#include <functional>
#include <string>

#include "frame/GameHooks.h"
#include "ui/BaseContext.h"

// A forward declaration is enough, since only a pointer to it is stored here.
class Team;  // a row of the team table, owned by the game data

// The tournament and chest dialogs refresh the home screen's play page when they close.
namespace ViewHooks {
// The hook is looked up on each call, so one installed after a context was built is still used.
// Nothing happens while it is unset.
inline void RefreshPlayPage() {
  if (const auto& refresh = VERodo::Hooks().refreshPlayPage) refresh();
}
}  // namespace ViewHooks

class AdsLoadingViewContext : public BaseContext {
 public:
  explicit AdsLoadingViewContext(std::function<void()> waitFinishCallback)
      : BaseContext(UIType("View/AdsLoadingView", true)), waitFinishCallback(std::move(waitFinishCallback)) {}
  // Kept apart from closeCallback, so closing the dialog and finishing the wait remain separate
  // events.
  std::function<void()> waitFinishCallback;
};

class BaoxiangClaimViewContext : public BaseContext {
 public:
  // The parameter closeCallBack and the inherited closeCallback differ only in the case of one
  // letter; the body moves the first into the second.
  BaoxiangClaimViewContext(bool isStar, std::function<void()> closeCallBack)
      : BaseContext(UIType("View/BaoxiangClaimView", true)), isStar(isStar) {
    closeCallback = std::move(closeCallBack);
  }
  bool isStar = false;
};

class BoosterSupplyViewContext : public BaseContext {
 public:
  // Without a callback, closeCallback becomes an empty function, which must be tested before it is
  // called.
  BoosterSupplyViewContext(int id, std::function<void()> callback = nullptr)
      : BaseContext(UIType("View/BoosterSupplyView", true)), id(id) {
    closeCallback = std::move(callback);
  }
  int id = 0;
};

class DengjiViewContext : public BaseContext {
 public:
  // The template's name starts in lower case, unlike the class name, and UIType takes the view
  // object's name from it, here "dengjiView".
  DengjiViewContext() : BaseContext(UIType("View/dengjiView", true)) {}
};

class FailViewContext : public BaseContext {
 public:
  FailViewContext() : BaseContext(UIType("View/FailView", true)) {}
};

class GetMoreLivesViewContext : public BaseContext {
 public:
  // The callback is optional, so getLife can be empty and needs a test before the call.
  GetMoreLivesViewContext(bool isOnlyFree, std::function<void()> getLifeCallBack = nullptr)
      : BaseContext(UIType("View/GetMoreLivesView", true)),
        isOnlyFree(isOnlyFree),
        getLife(std::move(getLifeCallBack)) {}
  bool isOnlyFree = false;
  std::function<void()> getLife;
};

class LevelClearViewContext : public BaseContext {
 public:
  // The path starts its last part in lower case; keep it matching the template's spelling.
  explicit LevelClearViewContext(bool isEnough = false)
      : BaseContext(UIType("View/levelClearView", true)), isEnough(isEnough) {}
  bool isEnough = false;
};

class NickViewContext : public BaseContext {
 public:
  explicit NickViewContext(std::function<void()> finish)
      : BaseContext(UIType("View/NickView", true)), onfinish(std::move(finish)) {}
  // Held in its own field, so setting closeCallback does not replace it.
  std::function<void()> onfinish;
};

class NoAdsTipsViewContext : public BaseContext {
 public:
  NoAdsTipsViewContext() : BaseContext(UIType("View/NoAdsTipsView", true)) {}
};

class OpenPackViewContext : public BaseContext {
 public:
  explicit OpenPackViewContext(int unlock) : BaseContext(UIType("View/OpenPackView", true)), unlock(unlock) {}
  int unlock = 0;
};

class PigViewContext : public BaseContext {
 public:
  PigViewContext() : BaseContext(UIType("View/PigView", true)) {}
};

class PointFullViewContext : public BaseContext {
 public:
  PointFullViewContext() : BaseContext(UIType("View/PointFullView", true)) {}
};

// The template is RateUsView, not RateView, so a search by the class name misses it.
class RateViewContext : public BaseContext {
 public:
  explicit RateViewContext(std::function<void()> closecallback) : BaseContext(UIType("View/RateUsView", true)) {
    closeCallback = std::move(closecallback);
  }
};

class ServerErrorViewContext : public BaseContext {
 public:
  ServerErrorViewContext() : BaseContext(UIType("View/ServerErrorView", true)) {}
};

class SettingViewContext : public BaseContext {
 public:
  SettingViewContext() : BaseContext(UIType("View/SettingView", true)) {}
};

class SettlementViewContext : public BaseContext {
 public:
  explicit SettlementViewContext(int star) : BaseContext(UIType("View/SettlementView", true)), star(star) {}
  int star = 0;
};

class ShopViewContext : public BaseContext {
 public:
  ShopViewContext() : BaseContext(UIType("View/ShopView", true)) {}
};

class ShowPigViewContext : public BaseContext {
 public:
  // The callback goes only into closeCallback; this context has no field of its own.
  explicit ShowPigViewContext(std::function<void()> callBack) : BaseContext(UIType("View/ShowPigView", true)) {
    closeCallback = std::move(callBack);
  }
};

class SimpleDialogViewContext : public BaseContext {
 public:
  SimpleDialogViewContext(const std::string& message, std::function<void()> okCallback)
      : BaseContext(UIType("View/SimpleDialogView", true)),
        message(std::move(message)),
        okCallback(std::move(okCallback)) {}
  std::string message;
  // Separate from closeCallback, so confirming can be told apart from merely closing.
  std::function<void()> okCallback;
};

class SpecialOfferViewContext : public BaseContext {
 public:
  explicit SpecialOfferViewContext(bool isOffer1)
      : BaseContext(UIType("View/specialOfferView", true)), isOffer1(isOffer1) {}
  bool isOffer1 = false;
};

// The close action is fixed here rather than passed in. Its lambda captures nothing, so it does
// not depend on how long this context lives.
class StarTournamentClaimViewContext : public BaseContext {
 public:
  explicit StarTournamentClaimViewContext(bool isEnd)
      : BaseContext(UIType("View/StarTournamentClaimView", true)), isEnd(isEnd) {
    closeCallback = [] { ViewHooks::RefreshPlayPage(); };
  }
  bool isEnd = false;
};

class SureViewContext : public BaseContext {
 public:
  // Here context is the text passed in, not a BaseContext.
  SureViewContext(const std::string& context, std::function<void()> action)
      : BaseContext(UIType("View/SureView", true)), context(std::move(context)), callback(std::move(action)) {}
  std::string context;
  std::function<void()> callback;
};

class TeamChestViewContext : public BaseContext {
 public:
  // Closing refreshes the play page whether isOpen is true or false.
  explicit TeamChestViewContext(bool isOpen) : BaseContext(UIType("View/TeamChestView", true)), isOpen(isOpen) {
    closeCallback = [] { ViewHooks::RefreshPlayPage(); };
  }
  bool isOpen = false;
};

class TeamIconViewContext : public BaseContext {
 public:
  explicit TeamIconViewContext(std::function<void()> callback) : BaseContext(UIType("View/TeamIconView", true)) {
    closeCallback = std::move(callback);
  }
};

class TeamInfoViewContext : public BaseContext {
 public:
  explicit TeamInfoViewContext(Team* teamInfo) : BaseContext(UIType("View/TeamInfoView", true)), teamInfo(teamInfo) {}
  // Not owned: the row must stay alive and in place for as long as a view may read it through this
  // context.
  Team* teamInfo = nullptr;
};

class TeamTournamentViewContext : public BaseContext {
 public:
  explicit TeamTournamentViewContext(bool canClaim)
      : BaseContext(UIType("View/TeamTournamentView", true)), canClaim(canClaim) {
    // Callers that need another close action must replace this one after construction, and then
    // lose the refresh unless they call it too.
    closeCallback = [] { ViewHooks::RefreshPlayPage(); };
  }
  bool canClaim = false;
};

class TimeIsUpViewContext : public BaseContext {
 public:
  // The parameter revive hides the field of the same name, so the move in the initializer list
  // takes from the parameter.
  TimeIsUpViewContext(bool isFree, std::function<void()> revive)
      : BaseContext(UIType("View/TimeIsUpView", true)), isFree(isFree), revive(std::move(revive)) {}
  bool isFree = false;
  std::function<void()> revive;
};

class ZantingViewContext : public BaseContext {
 public:
  ZantingViewContext() : BaseContext(UIType("View/zantingView", true)) {}
};
