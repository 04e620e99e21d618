// The scene-tree and screen parts of Utility.
#include "engine/input/Input.h"
#include "engine/platform/NativeHost.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ResourceManager.h"
#include "services/Extensions.h"
#include "services/ShowToast.h"
#include "services/Utility.h"

namespace Utility {

void MakeToast(const std::string& msg) {
  engine::NativeHost::MakeToast(msg);
  VERodo::ShowToast::Show(msg, 2);
}

bool IsPointerOverUIObject(int fingerId) { return engine::EventSystem::IsPointerOverGameObject(fingerId); }

std::optional<CameraView> MainCamera() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  return CameraView{cam->position(), cam->orthographicSize, cam->aspect()};
}
void SetMainCameraOrthographicSize(float size) {
  if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize = size;
  else engine::log::Warn("UTILITY: no main camera to resize");
}

// The orthographic size is half the view height, so size 5 at aspect 0.5625 gives a width of
// 5.625. Without a camera the width is 0.
float GetScreenWidthInWorld() {
  auto cam = MainCamera();
  if (!cam) {
    engine::log::Warn("UTILITY: no main camera");
    return 0;
  }
  return 2 * cam->orthographicSize * cam->aspect;
}

// A camera at x = 1 with a width of 5.625 gives -1.8125 and 3.8125. Without a camera both edges
// are 0.
glm::vec2 GetScreenWidthLimit() {
  auto cam = MainCamera();
  float half = GetScreenWidthInWorld() * 0.5f;
  float x = cam ? cam->position.x : 0.0f;
  return {x - half, x + half};
}

bool RectTransformContainPoint(engine::RectTransform* rect, glm::vec2 screen) {
  return rect && rect->ContainsScreenPoint(screen);
}

void SetUIEnable(engine::GameObject* root, bool enable) {
  if (!root) return;
  // Enabling sets plain white and does not bring back an earlier tint. Disabling multiplies the
  // current colour, so two calls in a row take a channel from 1 to 0.4 to 0.16, while alpha is
  // kept.
  for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true))
    g->color = enable ? glm::vec4(1.0f) : g->color * DarkColor;
  if (auto* b = root->GetComponent<engine::Button>()) b->SetEnabled(enable);
  // Besides the root's own button, just the first button below it is switched; further ones keep
  // their state. The root is skipped because the child search can return it too.
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
    if (b->gameObject() != root) {
      b->SetEnabled(enable);
      break;
    }
}

void SetLayerId(engine::GameObject* root, int layer) {
  if (!root) return;
  root->SetLayer(layer);
  for (int i = 0; i < root->ChildCount(); ++i) SetLayerId(root->GetChild(i), layer);
}

// Depth first, starting with the root itself. With duplicate names, a deep match under an earlier
// child wins over a direct child that comes later.
engine::GameObject* FindChildByName(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (int i = 0; i < root->ChildCount(); ++i)
    if (auto* f = FindChildByName(root->GetChild(i), name)) return f;
  return nullptr;
}

engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
  engine::GameObject* g = FindChildByName(root, name);
  if (!g) engine::log::Error("Can not Find GameObject {0} ", name);
  return g;
}

namespace {
void Overhang(engine::GameObject* go) {
  auto* rt = FindOrAddComp<engine::RectTransform>(go);
  rt->pivot = {0.5f, 0.5f};
  rt->Stretch({-5, -5}, {5, 5});
  // Placed after the siblings present now, so it covers them; a sibling added later comes after
  // it.
  go->SetAsLastSibling();
}
}  // namespace

engine::GameObject* CreateUIMask(float r, float g, float b, float a, engine::GameObject* parent) {
  auto* go = engine::GameObject::Create("mask", parent);
  Overhang(go);
  auto* img = go->AddComponent<engine::Image>();
  img->color = {r, g, b, a};
  // Lets the mask catch pointer hits, so they do not reach the controls beneath it.
  img->raycastTarget = true;
  return go;
}

engine::GameObject* CreateLockLoading(engine::GameObject* parent, float r, float g, float b, float a) {
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* go = rm ? rm->GetObjectFromPool("Prefab/lock_loading") : nullptr;
  if (!go) return nullptr;
  // The parent must be set before Overhang, because both the stretch and the sibling order are
  // relative to it.
  go->SetParent(parent, false);
  Overhang(go);
  // A pooled object may still carry the colour of its last use, so it is set on each call.
  if (auto* img = go->GetComponent<engine::Image>()) img->color = {r, g, b, a};
  return go;
}

}  // namespace Utility

namespace CanvasExtensions {
// Turns a 0 to 1 viewport point into an offset from the canvas centre: on a 1080 x 1920 canvas,
// (0.5, 0.5) gives (0, 0) and (1, 0) gives (540, -960). Without a RectTransform the screen size is
// used.
glm::vec2 WorldToCanvasPosition(engine::GameObject* canvas, glm::vec2 viewport) {
  auto* rt = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
  glm::vec2 size = rt ? rt->size() : glm::vec2(float(engine::Screen::width()), float(engine::Screen::height()));
  return viewport * size - size * 0.5f;
}
}  // namespace CanvasExtensions
