/*
 * Places four walls at the edges of the camera's view and reacts to what hits them. An ordinary
 * wall takes away a body's speed and leaves it to physics, while the bottom wall offers an item to
 * the tray. Both ignore the item a finger is holding.
 */
#include "match/Walls.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"
#include "ui/ScreenShape.h"

PAIRFALL_COMPONENT(ColliderSize)
PAIRFALL_COMPONENT(WallController)
PAIRFALL_COMPONENT(DownWallController)

void ColliderSize::Fit() {
  // The camera's size is fixed before the walls are placed (CameraMove wakes first).
  float h = field::OrthographicSize();
  // h and w are half the view's height and width. With h 5, aspect 0.5 and UIHead 1, the sides
  // stand at -2.5 and 2.5, the top at 4 (3.7 on a bang screen) and the bottom at 1.5 - 5 = -3.5.
  float w = h * field::Aspect();
  engine::GameObject* cam = gameObject();
  if (engine::GameObject* top = cam->FindChild("Top"))
    top->transform().localPosition.y = ui::IsBangScreen() ? h - UIHead - 0.3f : h - UIHead;
  if (engine::GameObject* down = cam->FindChild("Down")) down->transform().localPosition.y = UIHead * 1.5f - h;
  if (engine::GameObject* left = cam->FindChild("Left")) left->transform().localPosition.x = -w;
  if (engine::GameObject* right = cam->FindChild("Right")) right->transform().localPosition.x = w;
}

void WallController::OnCollisionEnter(const engine::Collision& c) {
  engine::GameObject* other = field::CollisionOther(c, gameObject());
  if (!other || !field::HasBody(other)) return;
  if (GameController* gc = GameController::Instance(); gc && gc->currentItem && gc->currentItem->gameObject() == other)
    return;  // the held item stays in the finger's hold
  field::SetKinematic(other, false);
  field::SetVelocity(other, glm::vec3(0.0f));
}

void DownWallController::OnCollisionEnter(const engine::Collision& c) {
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!gsm || !gsm->isGoing || gsm->isUsingTip) return;
  engine::GameObject* other = field::CollisionOther(c, gameObject());
  Item* item = other ? other->GetComponent<Item>() : nullptr;
  MergeController* mc = MergeController::Instacne();
  if (!item || !mc) return;
  if (GameController* gc = GameController::Instance(); gc && gc->currentItem.Get() == item) return;
  // An item the tray refuses is simply left alone here: no flick, and rejected does not grow.
  if (mc->Accepts(item)) mc->PutIn(item);
}
