/*
 * Runs the home screen: it wires the top and bottom bar buttons, moves the scroll view between
 * five pages and keeps the lives and coin labels current. A tap goes through OnClickHomeBtn, which
 * sets the scroll target and then calls BtnEffect; a drag reaches the same BtnEffect from
 * ChangePage. BtnEffect updates the bar, stores currIndex and runs the new page's callback. The
 * page is held twice, as currIndex in HomeWindow and currPage in MainScrollRectManager, so a
 * change must reach both. Clicks and routines hold handles rather than raw pointers, because the
 * window can be destroyed before they run.
 */
#include "home/HomeWindow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZQEventManager.h"
#include "home/HomeRules.h"
#include "home/PlayView.h"
#include "home/ShopPageView.h"
#include "home/state/Global.h"
#include "hud/FlyCoinController.h"
#include "services/AudioManager.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "services/Utility.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(PageView)
PAIRFALL_COMPONENT(LivesView)
PAIRFALL_COMPONENT(LivesGroupManager)
PAIRFALL_COMPONENT(HomeWindow)
PAIRFALL_COMPONENT(MainScrollRectManager)
PAIRFALL_COMPONENT(ScrollRectManager)

namespace {
using dialogs::Click;
// Null is accepted, so callers can pass a reference's Get() unchecked. SetActive runs only on a
// real change, which makes repeated refreshes harmless.
void Shown(engine::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}
// A profile row that cannot be found counts as "no name", just like "0" and the empty string.
bool NoName() {
  Profile* p = tables::ProfileRow();
  return !p || p->PlayerName() == "0" || p->PlayerName().empty();
}
}  // namespace

// ---- lives page

void LivesGroupManager::Init() {
  // Runs at window start and again whenever page 1 becomes current, so joining or leaving a team
  // swaps the tip and the exchange on the next visit.
  HomeWindow* w = HomeWindow::Instance();
  if (Global::IsJoinTeam()) {
    Shown(livesView.Get(), true);
    if (LivesView* tip = livesTip.Get()) Shown(tip->gameObject(), false);
    engine::GameObject* g = livesView.Get();
    if (LivesExchangeView* v = g ? g->GetComponent<LivesExchangeView>() : nullptr) v->Init();
    else engine::log::Info("HOME: the lives exchange is not in this build; its frame stays empty");
    return;
  }
  Shown(livesView.Get(), false);
  LivesView* tip = livesTip.Get();
  if (!tip) return;
  Shown(tip->gameObject(), true);
  if (engine::Button* b = tip->joinBtn.Get()) {
    // Init repeats on each visit; without this, listeners would pile up and one tap would call
    // GotoJoinTeam several times.
    b->onClick.RemoveAllListeners();
    engine::Handle<HomeWindow> hw(w);
    b->onClick.AddListener([hw] {
      if (HomeWindow* h = hw.Get()) h->GotoJoinTeam();
    });
  }
}

// ---- window

void HomeWindow::VisitFields(engine::FieldVisitor& v) {
  v.Field("scrollRect", scrollRect);
  v.Field("lifeBtn", lifeBtn);
  v.Field("moneyBtn", moneyBtn);
  v.Field("dollarBtn", dollarBtn);
  v.Field("settingBtn", settingBtn);
  v.Field("lifeTxt", lifeTxt);
  v.Field("lifeTimeTxt", lifeTimeTxt);
  v.Field("lifeTimeIcon", lifeTimeIcon);
  v.Field("moneyTxt", moneyTxt);
  v.Field("moneyIcon", moneyIcon);
  v.Field("moneyPrefab", moneyPrefab);
  v.Field("effectStartPoint", effectStartPoint);
  v.Field("waitIcon", waitIcon);
  v.Field("homeBtns", homeBtns);
  v.Field("playView", playView);
  v.Field("shopView", shopView);
  v.Field("livesMgr", livesMgr);
  v.Field("teamMgr", teamMgr);
  v.Field("rankMgr", rankMgr);
  v.Field("currIndex", currIndex);
}

// The handlers are kept as members because OnEnable and OnDisable must pass the same ones to add
// and to remove. They have to exist before OnEnable registers them.
void HomeWindow::Awake() {
  moneyHandler_ = VERodo::ZQEventHandler::Make(this, &HomeWindow::GetMoney);
  shopHandler_ = VERodo::ZQEventHandler::Make(this, &HomeWindow::GotoShop);
}

// instance_ must be set before Init: Init runs LivesGroupManager::Init, which takes the window for
// its join button from Instance().
void HomeWindow::Start() {
  UIManager::Instance().Init();
  instance_ = this;
  Init();
}

void HomeWindow::OnEnable() {
  auto& bus = VERodo::ZQEventManager::Instance();
  bus.AddListener(VERodo::ZQEventType::COIN_CHANGED, moneyHandler_);
  bus.AddListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_);
}

void HomeWindow::OnDisable() {
  auto& bus = VERodo::ZQEventManager::Instance();
  bus.RemoveListener(VERodo::ZQEventType::COIN_CHANGED, moneyHandler_);
  bus.RemoveListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_);
}

// Clears the shared handle only while it still refers to this window, so a newer window that has
// already started keeps its place.
void HomeWindow::OnDestroy() {
  if (instance_.Id() == Id()) instance_.Reset();
}

// Wires everything, fills the labels, starts the play, shop and lives pages, and moves to the
// start page last, when the page callbacks are in place for BtnEffect to run.
void HomeWindow::Init() {
  engine::Handle<HomeWindow> self(this);
  auto wire = [&](engine::Button* b, void (HomeWindow::*fn)()) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, fn] {
      if (HomeWindow* w = self.Get()) (w->*fn)();
    });
  };
  wire(settingBtn.Get(), &HomeWindow::Setting);
  wire(lifeBtn.Get(), &HomeWindow::AddLife);
  wire(moneyBtn.Get(), &HomeWindow::AddMoney);
  // Nothing is sold for real money here: the button would do nothing, so it is not shown.
  if (engine::Button* b = dollarBtn.Get()) Shown(b->gameObject(), false);
  // The position in homeBtns is the page number, so the buttons must be listed in page order. Each
  // listener copies its own i; an entry without a Button is skipped but keeps its number.
  for (int i = 0; i < int(homeBtns.size()); ++i) {
    engine::GameObject* g = homeBtns[size_t(i)].Get();
    engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
    if (!b) continue;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, i] {
      if (HomeWindow* w = self.Get()) w->OnClickHomeBtn(i);
    });
  }
  Waiting(false);
  RefreshProperty();
  if (PlayView* pv = playView.Get()) pv->Init();
  if (engine::GameObject* g = shopView.Get())
    if (ShopPageView* sp = g->GetComponent<ShopPageView>()) sp->Init();
  // The pages with their own screens (team, leaderboard) start when they are first shown.
  if (LivesGroupManager* lm = livesMgr.Get()) lm->Init();
  // BtnEffect runs these on a change of page. A window that opens on currIndex itself does not run
  // that page's callback.
  onPageChangeCallbacks[0] = [self] {
    if (HomeWindow* w = self.Get()) w->Waiting(false);
  };
  onPageChangeCallbacks[1] = [self] {
    if (HomeWindow* w = self.Get()) {
      w->Waiting(false);
      if (LivesGroupManager* lm = w->livesMgr.Get()) lm->Init();
    }
  };
  onPageChangeCallbacks[2] = [self] {
    if (HomeWindow* w = self.Get()) w->Waiting(false);
  };
  // Builds the callback for the team or leaderboard page. The inner open is a separate function
  // because it either runs at once or is handed to the name dialog; it looks up the window and the
  // page object when it runs, not when it is made.
  auto social = [self](const char* page) {
    return [self, page] {
      auto open = [self, page] {
        HomeWindow* w = self.Get();
        engine::GameObject* g = !w ? nullptr : std::string_view(page) == "team" ? w->teamMgr.Get() : w->rankMgr.Get();
        if (SocialPage* sp = g ? g->GetComponent<SocialPage>() : nullptr) {
          sp->Init();
          return;
        }
        if (w) w->Waiting(false);
        engine::log::Info("HOME: the {} page is not in this build; its frame stays empty", page);
      };
      if (NoName()) {
        ContextManager::Instance().Push(std::make_shared<NickViewContext>(open));
        return;
      }
      // The icon goes on before open, because open turns it off again when the page object has no
      // SocialPage; the other order would leave it showing.
      if (HomeWindow* w = self.Get()) w->Waiting(true);
      open();
    };
  };
  onPageChangeCallbacks[3] = social("team");
  onPageChangeCallbacks[4] = social("leaderboard");
  // The selected look follows the starting page.
  for (int i = 0; i < int(homeBtns.size()); ++i)
    if (engine::GameObject* g = homeBtns[size_t(i)].Get()) {
      // Child 0 of a bar button is the selected look and child 1 the unselected one, the same
      // convention as in BtnEffect.
      if (g->ChildCount() > 0) Shown(g->GetChild(0), i == currIndex);
      if (g->ChildCount() > 1) Shown(g->GetChild(1), i != currIndex);
    }
  PluginManager::Instance().HideBanner();
  // A start page of 7 is clamped to 4 and logged. JumpTo stores the page as well as placing it, so
  // a scroll manager whose Start runs later still lands there from its own Init.
  if (startPage != currIndex) {
    int page = std::clamp(startPage, 0, kPageCount - 1);
    if (page != startPage) engine::log::Warn("HOME: start page {} does not exist; page {} instead", startPage, page);
    if (MainScrollRectManager* s = scrollRect.Get()) s->JumpTo(page);
    BtnEffect(page);
  }
}

// Writes the stored balance at once. While CountCoins is running, its next frame overwrites the
// label again.
void HomeWindow::RefreshProperty() {
  RefreshLife();
  if (engine::Text* t = moneyTxt.Get()) t->SetText(std::to_string(home::ShownCoin()));
}

// Applies one LivesState to the top bar. The cases are tested in the order unlimited, full,
// countdown, so an unlimited player sees the icon even with full lives.
void HomeWindow::RefreshLife() {
  home::LivesState s = home::RefreshLives();
  if (engine::Text* t = lifeTxt.Get()) t->SetText(std::to_string(s.energy));
  engine::Text* timeTxt = lifeTimeTxt.Get();
  // This branch hides the time label, so the path below has to show it again when unlimited play
  // ends.
  if (s.unlimited) {
    lifeCountdown_.Stop();
    if (timeTxt) Shown(timeTxt->gameObject(), false);
    Shown(lifeTimeIcon.Get(), true);
    return;
  }
  if (timeTxt) Shown(timeTxt->gameObject(), true);
  Shown(lifeTimeIcon.Get(), false);
  // One countdown at a time: a refresh replaces the running one (the coin count goes on).
  lifeCountdown_.Stop();
  if (s.full) {
    if (timeTxt) timeTxt->SetText(VERodo::LTLocalization::GetText("full"));
    return;
  }
  if (s.countdown <= 0) {
    if (timeTxt) timeTxt->SetText("00:00");
    return;
  }
  engine::Handle<HomeWindow> self(this);
  // When the countdown ends, RefreshProperty calls RefreshLives again and, if a wait is still
  // left, starts the next countdown. The refill thus goes on life by life without a timer of its
  // own.
  lifeCountdown_ = StartRoutine(DoClaimTime(timeTxt, float(s.countdown), [self] {
    if (HomeWindow* w = self.Get()) w->RefreshProperty();
  }));
}

// The label is held by handle because it may be destroyed between frames; the time then runs on
// without text. A time of zero or less skips the loop, and oncomplete still runs on the next
// frame.
engine::Routine HomeWindow::DoClaimTime(engine::Handle<engine::Text> label, float time,
                                        std::function<void()> oncomplete) {
  while (time > 0) {
    if (engine::Text* t = label.Get()) {
      // Rounded up, so 0.4 s left still reads as one second and the label does not reach zero
      // early. Comparing the text first means SetText runs about once a second, not once a frame.
      std::string s = Global::GetFormatTime(int(std::ceil(time)));
      if (t->text != s) t->SetText(s);
    }
    time -= engine::Time::deltaTime();
    co_await engine::EndOfFrame();
  }
  co_await engine::NextFrame();
  if (oncomplete) oncomplete();
}

// Handles COIN_CHANGED: lives are refreshed for whatever data arrives, and a positive amount also
// starts the coin flight and the count on the label.
void HomeWindow::GetMoney(const std::any& data) {
  // The pointer form of any_cast returns null instead of throwing. It matches int exactly, so an
  // amount sent as long or float takes the warning path.
  const int* amount = std::any_cast<int>(&data);
  if (!amount) {
    engine::log::Warn("HOME: a coin change without a whole amount; ignored");
    RefreshLife();
    return;
  }
  RefreshLife();
  // Zero and negative amounts end here: no coins fly and this handler leaves the coin label alone.
  if (*amount <= 0) return;
  int coin = home::ShownCoin();
  // The stored balance is taken to include the amount already. With 120 coins after a credit of
  // 20, currCoin becomes 100 and the label counts from 100 to 120. The floor of 0 covers an amount
  // larger than the balance.
  Global::currCoin = std::max(0, coin - *amount);
  engine::log::Info("HOME: {} coins credited, {} now", *amount, coin);
  engine::Handle<HomeWindow> self(this);
  int from = Global::currCoin, add = *amount;
  engine::GameObject* start = effectStartPoint.Get();
  glm::vec3 base = start ? start->transform().localPosition : glm::vec3(0);
  FlyCoinController::Instance().FlyCoin(moneyPrefab.Get(), base, moneyIcon.Get(), 10, 0.3f, true, 0.1f,
                                        [self, from, add] {
                                          HomeWindow* w = self.Get();
                                          if (!w) return;
                                          // A second credit can arrive while the first is still
                                          // counting; two routines would write the same label in
                                          // turn.
                                          w->coinCount_.Stop();
                                          w->coinCount_ = w->StartRoutine(CountCoins(self, from, add));
                                        });
}

// Counts the label up over half a second, holds the result for another half, then shows the stored
// balance. It is static and fetches the window anew after each wait, since the window may be gone
// by then.
engine::Routine HomeWindow::CountCoins(engine::Handle<HomeWindow> self, int from, int amount) {
  float t = 0;
  while (t < 0.5f) {
    HomeWindow* w = self.Get();
    if (!w) co_return;
    // The share of the amount follows the elapsed time: at t = 0.25 a credit of 20 has added 10.
    // The cast drops fractions, so the exact sum is written once after the loop.
    if (engine::Text* txt = w->moneyTxt.Get()) txt->SetText(std::to_string(from + int(float(amount) * (t / 0.5f))));
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  if (HomeWindow* w = self.Get())
    if (engine::Text* txt = w->moneyTxt.Get()) txt->SetText(std::to_string(from + amount));
  co_await engine::Seconds(0.5);
  // Ends on the stored balance, which may have changed during the count.
  if (HomeWindow* w = self.Get()) w->RefreshProperty();
}

void HomeWindow::AddLife() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  if (p->Energy() >= home::kFullLives) {
    // Nothing to get; the tap still answers.
    Utility::MakeToast(VERodo::LTLocalization::GetText("lives_full"));
    return;
  }
  engine::Handle<HomeWindow> self(this);
  // The first argument tells the dialog whether at least one life is left. The callback refreshes
  // the top bar, which shows both lives and coins.
  ContextManager::Instance().Push(std::make_shared<GetMoreLivesViewContext>(p->Energy() > 0, [self] {
    if (HomeWindow* w = self.Get()) w->RefreshProperty();
  }));
}

void HomeWindow::AddMoney() {
  // Page 0 is the shop. When it is already current, neither Click nor the scroll is run.
  if (currIndex != 0) OnClickHomeBtn(0);
}

// Reached through COIN_NOT_ENOUGH; the event's data is not used.
void HomeWindow::GotoShop(const std::any&) {
  if (currIndex != 0) OnClickHomeBtn(0);
}

void HomeWindow::GotoJoinTeam() {
  // Page 3 is the team page, whose callback may ask for a name first.
  if (currIndex != 3) OnClickHomeBtn(3);
}

void HomeWindow::Setting() {
  Click();
  ContextManager::Instance().Push(std::make_shared<SettingViewContext>());
}

// The scroll target is set before BtnEffect because the page callback may change pages again. In
// the other order, this older index would overwrite the newer target.
void HomeWindow::OnClickHomeBtn(int index) {
  Click();
  if (MainScrollRectManager* s = scrollRect.Get()) s->SetCurrPage(index);
  BtnEffect(index);
}

// Common end of taps, drags and the start page. An unchanged index returns early, so staying on a
// page does not run its callback again; an index outside 0..4 is refused before it can reach the
// callback array.
void HomeWindow::BtnEffect(int index) {
  if (index == currIndex) return;
  if (index < 0 || index >= kPageCount) {
    engine::log::Warn("HOME: no page {}", index);
    return;
  }
  auto look = [&](int i, bool selected) {
    if (i < 0 || i >= int(homeBtns.size())) return;
    engine::GameObject* g = homeBtns[size_t(i)].Get();
    if (!g) return;
    if (g->ChildCount() > 0) Shown(g->GetChild(0), selected);
    if (g->ChildCount() > 1) Shown(g->GetChild(1), !selected);
  };
  look(index, true);
  look(currIndex, false);
  engine::log::Info("HOME: page {} -> {}", currIndex, index);
  int was = currIndex;
  // Stored before the callback runs, so a page change made from inside the callback compares
  // against the new page.
  currIndex = index;
  (void)was;
  if (auto& cb = onPageChangeCallbacks[size_t(index)]) {
    auto run = cb;  // the callback may push a view that changes pages again
    run();
  }
}

void HomeWindow::Waiting(bool isShow) { Shown(waitIcon.Get(), isShow); }

// ---- page snapping

void MainScrollRectManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("mainScrollRect", mainScrollRect);
  v.Field("canvas", canvas);
  v.Field("smooting", smooting);
  v.Field("pageScale", pageScale);
  v.Field("pageRects", pageRects);
}

void MainScrollRectManager::Start() { Init(); }

void MainScrollRectManager::Init() {
  // At least 1, even with no pages listed: the clamps need a valid upper bound and OnEndDrag
  // divides by it.
  pageCount = std::max(1, int(pageRects.size()));
  // Sizes first, then position: Place lays out the widths that ScreenAdapt has just set.
  ScreenAdapt();
  Place();
}

engine::RectTransform* MainScrollRectManager::Content() const {
  engine::ScrollRect* s = mainScrollRect.Get();
  return s ? s->content.Get() : nullptr;
}

// A canvas object that is set decides the result, even if it has no Canvas component. Otherwise
// the search starts at this object and goes up, so the nearest canvas wins.
engine::Canvas* MainScrollRectManager::ScreenCanvas() const {
  if (engine::GameObject* g = canvas.Get()) return g->GetComponent<engine::Canvas>();
  // Not set in the template: the canvas this view is drawn on.
  for (engine::GameObject* g = gameObject(); g; g = g->GetParent())
    if (auto* c = g->GetComponent<engine::Canvas>()) return c;
  return nullptr;
}

void MainScrollRectManager::ScreenAdapt() {
  engine::Canvas* c = ScreenCanvas();
  engine::RectTransform* content = Content();
  if (!c || !content) return;
  // The canvas is the screen in canvas units, whichever side its scaler keeps: one page each.
  pageWidth = c->size().x;
  // With a canvas 1080 wide and five pages, the content's size delta becomes 5400 and page 2 sits
  // at x = 2160. Heights and y positions are kept.
  content->SetSizeDelta({pageWidth * float(pageCount), content->sizeDelta.y});
  for (int i = 0; i < int(pageRects.size()); ++i) {
    engine::GameObject* g = pageRects[size_t(i)].Get();
    auto* rt = g ? g->GetComponent<engine::RectTransform>() : nullptr;
    // A page without a rect is skipped, but its slot stays empty: the later pages keep their own
    // index.
    if (!rt) continue;
    rt->SetAnchoredPosition({pageWidth * float(i), rt->anchoredPosition.y});
    rt->SetSizeDelta({pageWidth, rt->sizeDelta.y});
  }
}

// Only sets the target; Update does the moving. Asking for the current page returns without
// restarting a snap.
void MainScrollRectManager::SetCurrPage(int page) {
  page = std::clamp(page, 0, pageCount - 1);
  if (page == currPage) return;
  currPage = page;
  MoveScroll();
}

void MainScrollRectManager::JumpTo(int page) {
  currPage = std::clamp(page, 0, pageCount - 1);
  isDrag = false;
  // Keeps Update from easing, so the page appears in place; a drag or snap under way is dropped.
  stopMove = true;
  startTime = 0;
  Place();
}

void MainScrollRectManager::Place() {
  // The scroll view measures laid-out rects: lay the new page sizes out first.
  engine::UpdateUiLayout();
  if (engine::ScrollRect* s = mainScrollRect.Get()) {
    // Ends any leftover scroll speed, which would carry the content away from the position set
    // next.
    s->StopMovement();
    s->SetHorizontalNormalizedPosition(GetIndexPos(currPage));
  }
}

// Arms the snap: Update moves the content while neither isDrag nor stopMove is set, and startTime
// measures the snap from zero.
void MainScrollRectManager::MoveScroll() {
  isDrag = false;
  stopMove = false;
  startTime = 0;
}

// Scroll positions run from 0 to 1, so five pages lie at 0, 0.25, 0.5, 0.75 and 1. A single page
// gives 0 instead of dividing by zero.
float MainScrollRectManager::GetIndexPos(int index) const {
  return pageCount > 1 ? float(index) / float(pageCount - 1) : 0.0f;
}

void MainScrollRectManager::OnBeginDrag(engine::PointerEventData&) {
  isDrag = true;
  // Kept as the reference from which OnEndDrag measures the distance and direction.
  if (engine::RectTransform* c = Content()) currPos = c->anchoredPosition.x;
}

void MainScrollRectManager::OnEndDrag(engine::PointerEventData&) {
  engine::ScrollRect* s = mainScrollRect.Get();
  engine::RectTransform* c = Content();
  if (s) s->StopMovement();
  if (c) {
    targetPos = c->anchoredPosition.x;
    float width = c->size().x / float(pageCount);
    // The drag is measured in page widths. With 1080 per page and pageScale 0.125, more than 135
    // units changes the page; however long the drag, it moves by one page.
    if (width > 0 && std::fabs(targetPos - currPos) / width > pageScale) ChangePage();
  }
  // Runs whether or not the page changed, so a short drag eases back to its own page.
  isDrag = false;
  stopMove = false;
  startTime = 0;
}

void MainScrollRectManager::ChangePage() {
  // Content that moved right uncovers the page to the left, hence the lower index. At either end
  // currPage stays the same and BtnEffect returns early.
  if (currPos < targetPos) currPage = std::max(0, currPage - 1);
  else currPage = std::min(pageCount - 1, currPage + 1);
  if (HomeWindow* w = HomeWindow::Instance()) w->BtnEffect(currPage);
}

void MainScrollRectManager::Update() {
  // A resized window (or a rotated tablet) keeps one page per screen.
  if (engine::Canvas* c = ScreenCanvas(); c && std::fabs(c->size().x - pageWidth) > 0.5f) {
    ScreenAdapt();
    // Only a view at rest is placed again. During a drag or snap, the movement itself ends at the
    // right position.
    if (stopMove && !isDrag) Place();
  }
  if (isDrag || stopMove) return;
  engine::ScrollRect* s = mainScrollRect.Get();
  if (!s) return;
  startTime += engine::Time::deltaTime();
  // k is the share of the remaining distance covered this frame. It grows with time: 0.4 after 0.1
  // s and 1 after 0.25 s at smooting 4, so the last step lands on the page.
  float k = std::min(1.0f, startTime * smooting);
  float now = s->horizontalNormalizedPosition();
  s->SetHorizontalNormalizedPosition(now + (GetIndexPos(currPage) - now) * k);
  if (startTime * smooting >= 1) {
    stopMove = true;
    startTime = 0;
  }
}

// ---- carousel

void ScrollRectManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("choosePanel", choosePanel);
  v.Field("center", center);
  v.Field("elements", elements);
}

// The spacing is taken from the first two elements and cut to whole units, so the elements must be
// evenly spaced. With fewer than two it stays as it was, 0 by default.
void ScrollRectManager::Start() {
  distanceToCenter.assign(elements.size(), 0.0f);
  if (elements.size() < 2) return;
  auto* a = elements[0].Get() ? elements[0].Get()->GetComponent<engine::RectTransform>() : nullptr;
  auto* b = elements[1].Get() ? elements[1].Get()->GetComponent<engine::RectTransform>() : nullptr;
  if (a && b) distanceBetweenEles = int(std::fabs(b->anchoredPosition.x - a->anchoredPosition.x));
}

void ScrollRectManager::Update() {
  engine::GameObject* c = center.Get();
  if (!c || elements.empty()) return;
  distanceToCenter.resize(elements.size());
  float best = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    engine::GameObject* e = elements[i].Get();
    // An empty entry counts as extremely far away, so a real element is chosen over it.
    distanceToCenter[i] = e ? std::fabs(c->transform().position().x - e->transform().position().x) : 1e30f;
    // With equal distances the later element wins.
    if (i == 0 || distanceToCenter[i] <= best) {
      best = distanceToCenter[i];
      minEleNum = int(i);
    }
  }
  // Distances are updated during a drag too, so the nearest element is already known on release.
  if (dragging) return;
  engine::GameObject* panel = choosePanel.Get();
  auto* rt = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  // Element 2 at a spacing of 300 puts the panel at x = -600.
  float target = -float(minEleNum * distanceBetweenEles);
  // Capped at 1 so that a long frame reaches the target without overshooting it.
  float k = std::min(1.0f, engine::Time::deltaTime() * 20.0f);
  rt->SetAnchoredPosition({rt->anchoredPosition.x + (target - rt->anchoredPosition.x) * k, rt->anchoredPosition.y});
}

// ---- seams

namespace home {
// Looks the page up on each call, since window and page can be gone; then nothing happens.
void PlayViewGetStar() {
  HomeWindow* w = HomeWindow::Instance();
  if (PlayView* pv = w ? w->playView.Get() : nullptr) pv->GetStar();
}
void RefreshPlayPage() {
  HomeWindow* w = HomeWindow::Instance();
  if (PlayView* pv = w ? w->playView.Get() : nullptr) pv->RefreshInfo();
}
}  // namespace home
