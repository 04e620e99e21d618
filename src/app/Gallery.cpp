/*
 * Builds a backdrop and a UI root, then cycles through a list of view templates for viewing by
 * eye. StartGallery creates the canvases first, sets up UIManager once the tagged root exists, and
 * fills the path list last, with the sample dialog at its head. From then on UiGallery does the
 * work in its Update: it closes what is on show, steps to the next path and opens it. A view that
 * belongs on the stack goes through ContextManager, while other objects are just held by a handle.
 * SampleDialogView gets its button wiring here and leaves by the same ContextManager pop.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/LTLocalization.h"
#include "ui/ContextManager.h"
#include "ui/SampleDialogView.h"
#include "ui/ScreenAdaptation.h"
#include "ui/UIManager.h"

namespace {

class UiGallery : public engine::Component {
 public:
  std::vector<std::string> paths;
  int index = -1;
  int frames = 0;
  engine::Handle<engine::GameObject> shown;
  void Update() override {
    // The counter starts at 0, so the first Update shows a view at once. Later it is set to 120,
    // the next 120 calls count it down and return, and the call after that moves on.
    if (frames-- > 0) return;
    frames = 120;
    // The previous item may be on the context stack or held in shown, so both ways of closing are
    // tried.
    if (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    if (engine::GameObject* g = shown.Get()) engine::Destroy(g);
    // The index starts at -1, so the first step gives 0; with three paths it then runs 1, 2, 0.
    // The list must hold at least one path, or the modulo divides by zero.
    index = (index + 1) % int(paths.size());
    UIType t(paths[size_t(index)]);
    engine::log::Info("GALLERY: {}", paths[size_t(index)]);
    engine::GameObject* go = UIManager::Instance().GetSingleUI(t);
    // The object is built once just to learn whether it carries a view. If it does, this instance
    // is destroyed and the template is opened again through the stack, so that it enters with a
    // context.
    if (go && !ViewOf(go)) {
      shown = go;  // not a stack view (spinner, error panel): just show it
      return;
    }
    if (go) {
      UIManager::Instance().DestroySingleUI(t);
      ContextManager::Instance().Push(std::make_shared<BaseContext>(t));
    }
  }
};

engine::GameObject* Backdrop(engine::GameObject* root) {
  // A simple "scene" behind the dialogs: sky, ground and a few pieces.
  auto add = [root](const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec4 color, const char* sprite) {
    auto* g = engine::GameObject::Create(name, root);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->Stretch();
    // The anchors are written again after Stretch, so Apply works from these values whatever
    // Stretch left in them.
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->Apply();
    auto* img = g->AddComponent<engine::Image>();
    img->color = color;
    img->sprite = sprite;
    img->preserveAspect = sprite[0] != 0;
    img->raycastTarget = false;
    return g;
  };
  add("sky", {0, 0.3f}, {1, 1}, {0.45f, 0.72f, 0.98f, 1}, "");
  add("ground", {0, 0}, {1, 0.3f}, {0.36f, 0.74f, 0.42f, 1}, "");
  add("chest", {0.08f, 0.16f}, {0.3f, 0.3f}, {1, 1, 1, 1}, "Sprite/chest");
  add("piggy", {0.7f, 0.15f}, {0.92f, 0.29f}, {1, 1, 1, 1}, "Sprite/piggy");
  add("sun", {0.72f, 0.84f}, {0.95f, 0.97f}, {1, 1, 1, 1}, "Sprite/coin");
  return root;
}

}  // namespace

PAIRFALL_COMPONENT(SampleDialogView)

void SampleDialogView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  for (const char* b : {"panel/ok", "panel/cancel", "panel/close"})
    if (auto* g = gameObject()->FindChild(b))
      if (auto* btn = g->GetComponent<engine::Button>()) {
        // Clearing first keeps one listener per button when the view is entered more than once; a
        // second one would pop two contexts on a single tap.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([] { ContextManager::Instance().Pop(); });
      }
}

void SampleDialogView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

int StartGallery() {
  VERodo::LTLocalization::Init();
  auto* backdrop = engine::GameObject::Create("Backdrop");
  auto* bc = backdrop->AddComponent<engine::Canvas>();
  bc->sortingOrder = -10;
  Backdrop(backdrop);
  auto* root = engine::GameObject::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::Canvas>();
  // Dialogs are laid out for the reference width: thin (tall) screens keep that width and
  // get more height rather than cutting the dialog's sides off.
  auto* adapt = root->AddComponent<ScreenAdaptation>();
  adapt->thin = 0;
  adapt->Awake();
  UIManager::Instance().Init();
  auto* g = engine::GameObject::Create("Gallery")->AddComponent<UiGallery>();
  g->paths.push_back("View/SampleDialog");
  std::error_code ec;
  std::vector<std::string> found;
  // The error_code form yields an empty range when the folder cannot be opened, so the gallery
  // still runs with the sample alone. SampleDialog is skipped because it already leads the list.
  for (auto& e : std::filesystem::directory_iterator(engine::Resources::Root() / "View", ec))
    if (e.path().extension() == ".json" && e.path().stem() != "SampleDialog")
      found.push_back("View/" + e.path().stem().string());
  // Directory order is unspecified, so sorting gives the same sequence on every machine.
  std::sort(found.begin(), found.end());
  g->paths.insert(g->paths.end(), found.begin(), found.end());
  engine::log::Info("GALLERY: {} templates", g->paths.size());
  return 0;
}
