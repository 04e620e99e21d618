/*
 * Builds scroll lists from pooled rows and wraps the table, sprite, text and coin access that
 * season dialogs need. A list takes one TakeRow per entry and then a single StackRows, because
 * only StackRows places the rows and sizes the content; ReturnRows empties the list again. The set
 * of sprite paths already warned about is the only state kept here, so season and profile values
 * are read afresh on each call.
 */
#include "social/TournamentCommon.h"

#include <algorithm>
#include <set>

#include "data/Profile.h"
#include "data/Rows.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ResourceManager.h"
#include "frame/ZQEventManager.h"
#include "home/HomeWindow.h"
#include "home/PlayView.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "services/LTLocalization.h"
#include "social/SocialRows.h"

namespace tournament {

long long SeasonHours() { return social::SeasonHours(); }

ClaimTimerObject* SeasonTimer() {
  if (HomeWindow* w = HomeWindow::Instance())
    if (PlayView* pv = w->playView.Get(); pv && pv->tournamentTime) return pv->tournamentTime;
  return ClaimTimerHelper::Instance().GetClaimTimer(Global::IsSeasonEnd() ? "startournament1" : "startournament2");
}

long long SeasonStart() {
  GlobalConfigData* c = tables::ConfigRow();
  return c ? c->StartTime() : 0;
}

engine::GameObject* TakeRow(const std::string& path, engine::GameObject* container) {
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* go = rm && container ? rm->GetObjectFromPool(path) : nullptr;
  if (!go) return nullptr;
  go->SetParent(container, false);
  // The row keeps its own local transform under the new parent, so a scale left over from earlier
  // use has to be set back to 1.
  go->transform().localScale = glm::vec3(1);
  return go;
}

void ReturnRows(engine::GameObject* container) {
  if (!container) return;
  auto* rm = VERodo::ResourceManager::Instance();
  std::vector<engine::GameObject*> rows;
  // The children are copied to a list first, so the loop does not depend on child indices that
  // shift as rows leave the container.
  for (int i = 0; i < container->ChildCount(); ++i) rows.push_back(container->GetChild(i));
  for (engine::GameObject* g : rows)
    if (rm) rm->ReturnObjectToPool(g);
}

void StackRows(engine::GameObject* container, float rowHeight, float gap, int focus) {
  if (!container) return;
  auto* content = container->GetComponent<engine::RectTransform>();
  int n = 0;
  for (int i = 0; i < container->ChildCount(); ++i) {
    engine::GameObject* g = container->GetChild(i);
    // Hidden rows and rows about to be destroyed take no slot; n counts just the rows that do, so
    // no gaps appear.
    if (!g->activeSelf() || g->IsDestroyPending()) continue;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {-24, rowHeight};
      rt->SetAnchoredPosition({0, -gap - float(n) * (rowHeight + gap)});
    }
    ++n;
  }
  if (content) {
    // One gap above each row and one below the last: two rows of 100 with gap 8 sit at -8 and
    // -116, and the content is 224 high.
    float height = gap + float(n) * (rowHeight + gap);
    content->SetSizeDelta({content->sizeDelta.x, height});
    for (engine::GameObject* p = container->GetParent(); p; p = p->GetParent())
      if (auto* sr = p->GetComponent<engine::ScrollRect>()) {
        sr->StopMovement();
        // In the content's own units (the content hangs from the view's top), so a dialog
        // still popping in from scale 0 scrolls right too.
        auto* viewRt = p->GetComponent<engine::RectTransform>();
        float view = viewRt ? viewRt->size().y : 0;
        float offset = 0;
        if (focus >= 0 && height > view + 1) {
          // The focus row in the middle of the view, as far as the list allows.
          float centre = gap + float(focus) * (rowHeight + gap) + rowHeight / 2;
          // Ten rows of 100 with gap 8 are 1088 high. In a view of 400, focus 5 has its centre at
          // 598 and scrolls to 398; focus 9 would give 830 and stops at 688. The height test above
          // keeps the upper bound positive, which clamp needs.
          offset = std::clamp(centre - view / 2, 0.0f, height - view);
        }
        content->SetAnchoredPosition({content->anchoredPosition.x, offset});
        break;
      }
  }
}

void SetSprite(engine::Image* img, const std::string& path, const std::string& fallback) {
  if (!img) return;
  if (engine::Resources::Resolve(path, {".png"})) {
    img->sprite = path;
    return;
  }
  static std::set<std::string> warned;
  // The insert succeeds once per path, so a list that keeps asking for the same absent sprite logs
  // one warning.
  if (warned.insert(path).second) engine::log::Warn("SOCIAL: no sprite \"{}\"; {} shown", path, fallback);
  img->sprite = fallback;
}

void SetText(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->SetText(s);
}

void SetShown(engine::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

std::string Tr(const std::string& key) { return VERodo::LTLocalization::GetText(key); }
std::string Tr(const std::string& key, const std::string& arg) { return VERodo::LTLocalization::GetText(key, arg); }

bool IsMarker(const std::string& name) { return name.empty() || name == "0"; }

int Reward(int value, const char* what) {
  if (value >= 0) return value;
  engine::log::Warn("SOCIAL: {} is negative ({}); it pays 0", what, value);
  return 0;
}

void PayCoins(int amount, bool always, const std::string& why) {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  // The balance is stored before the event goes out, so listeners that read the profile see the
  // new amount. A negative amount leaves the balance alone and is reported as 0.
  if (amount > 0) p->SetCoin(p->Coin() + amount);
  engine::log::Info("SOCIAL: {}: paid {} coins, {} now", why, std::max(0, amount), p->Coin());
  if (amount > 0 || always) VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, std::max(0, amount));
}

}  // namespace tournament
