#pragma once
// The home screen: five pages side by side in a snapping scroll view (shop, lives, play,
// team, leaderboard), the bottom bar that follows the page, and the top bar with lives and
// their refill countdown, coins and settings.
#include <any>
#include <array>
#include <functional>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/ZQEventHandler.h"

namespace engine {
class Canvas;
}

class MainScrollRectManager;
class PlayView;

// A page of the home screen; the play page and the lives tip are pages.
class PageView : public engine::Component {
 public:
  virtual void OnCenter() {}
};

// A page that a screen above the home screen builds (the team page, the leaderboards): the
// window finds it on its page object and runs Init when the page becomes current.
class SocialPage : public PageView {
 public:
  virtual void Init() {}
};

// The team's lives exchange on the lives page (built by the team screens).
class LivesExchangeView : public engine::Component {
 public:
  virtual void Init() {}
};

// The lives page without a team: a tip and a button to the team page.
class LivesView : public PageView {
 public:
  engine::ComponentRef<engine::Button> joinBtn;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("joinBtn", joinBtn); }
};

// The lives page: the tip outside a team; in a team, the team's lives exchange.
class LivesGroupManager : public engine::Component {
 public:
  engine::ComponentRef<LivesView> livesTip;
  engine::ObjectRef livesView;
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("livesTip", livesTip);
    v.Field("livesView", livesView);
  }
  void Init();
};

class HomeWindow : public engine::Component {
 public:
  static constexpr int kPageCount = 5;
  // The live window, or nullptr once the home scene is gone.
  static HomeWindow* Instance() { return instance_.Get(); }

  engine::ComponentRef<MainScrollRectManager> scrollRect;
  engine::ComponentRef<engine::Button> lifeBtn, moneyBtn, dollarBtn, settingBtn;
  engine::ComponentRef<engine::Text> lifeTxt, lifeTimeTxt, moneyTxt;
  engine::ObjectRef lifeTimeIcon, moneyIcon, moneyPrefab, effectStartPoint, waitIcon;
  std::vector<engine::ObjectRef> homeBtns;
  engine::ComponentRef<PlayView> playView;
  engine::ObjectRef shopView, teamMgr, rankMgr;
  engine::ComponentRef<LivesGroupManager> livesMgr;
  int currIndex = 2;
  // The page the window opens on (--page N); 2 unless asked.
  static inline int startPage = 2;
  std::array<std::function<void()>, kPageCount> onPageChangeCallbacks{};

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void RefreshProperty();
  void RefreshLife();
  void GetMoney(const std::any& data);
  void AddLife();
  void AddMoney();
  void GotoShop(const std::any& data);
  void GotoJoinTeam();
  void Setting();
  void OnClickHomeBtn(int index);
  void BtnEffect(int index);
  void Waiting(bool isShow);

  // A label counting down from time seconds, then oncomplete (one frame after zero).
  engine::Routine DoClaimTime(engine::Handle<engine::Text> label, float time, std::function<void()> oncomplete);

  // The lives countdown running now (tests: only ever one).
  bool LifeCountdownRunning() const { return lifeCountdown_.IsRunning(); }
  bool CoinCountRunning() const { return coinCount_.IsRunning(); }

 private:
  static engine::Routine CountCoins(engine::Handle<HomeWindow> self, int from, int amount);
  static inline engine::Handle<HomeWindow> instance_;
  VERodo::ZQEventHandler moneyHandler_, shopHandler_;
  engine::RoutineHandle lifeCountdown_, coinCount_;
};

// The scroll view's pages: drag one page at a time, snapping in 0.25 s.
class MainScrollRectManager : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  engine::ComponentRef<engine::ScrollRect> mainScrollRect;
  engine::ObjectRef canvas;
  float smooting = 4;
  float pageScale = 0.125f;
  bool isDrag = false, stopMove = true;
  float startTime = 0;
  float currPos = 0, targetPos = 0;
  float pageWidth = 0;
  std::vector<engine::ObjectRef> pageRects;
  int pageCount = 5;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void Init();
  void ScreenAdapt();
  int CurrPage() const { return currPage; }
  void SetCurrPage(int page);
  void MoveScroll();
  // Straight to a page without a snap (the start page).
  void JumpTo(int page);
  float GetIndexPos(int index) const;
  void OnBeginDrag(engine::PointerEventData&) override;
  void OnEndDrag(engine::PointerEventData&) override;
  void ChangePage();

 private:
  engine::RectTransform* Content() const;
  engine::Canvas* ScreenCanvas() const;
  void Place();
  int currPage = 2;
};

// A carousel that centres the element nearest its centre point (no template uses it yet).
class ScrollRectManager : public engine::Component {
 public:
  engine::ObjectRef choosePanel, center;
  std::vector<engine::ObjectRef> elements;
  int distanceBetweenEles = 0;
  std::vector<float> distanceToCenter;
  int minEleNum = 0;
  bool dragging = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void StartDrag() { dragging = true; }
  void EndDrap() { dragging = false; }
};

namespace home {
// The play page's star effect after coming home from a level (none without a home screen).
void PlayViewGetStar();
// The play page's refresh (season change, a tournament dialog closed); none without one.
void RefreshPlayPage();
}  // namespace home
