/*
 * Decides when the rating dialog is offered and keeps the player's permission flag in the settings
 * store. TryPopRateView checks the flag and the stage count, then pushes the dialog on the view
 * stack.
 */
#include "services/RateManager.h"

#include <memory>

#include "engine/settings/Settings.h"
#include "frame/VERodoFramework.h"
#include "services/ServiceLinks.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

namespace VERodo {

namespace {
std::unique_ptr<RateManager>& Slot() {
  static std::unique_ptr<RateManager> p;
  return p;
}
}  // namespace

RateManager& RateManager::Instance() {
  // The constructor is private, so std::make_unique cannot reach it.
  if (!Slot()) Slot().reset(new RateManager());
  return *Slot();
}

RateManager::RateManager() {
  // Read once, when the instance is created; it stays 0 if the framework does not exist at that
  // moment.
  bootTimes = VERodoFramework::Exists() ? VERodoFramework::Instance()->BootUpTimes() : 0;
  allowRate = engine::Settings::GetInt(kAllowRateKey, 1);
}

bool RateManager::AllowRate() {
  allowRate = engine::Settings::GetInt(kAllowRateKey, 1);
  return allowRate == 1;
}

void RateManager::SetAllowRate(bool allow) {
  allowRate = allow ? 1 : 0;
  engine::Settings::SetInt(kAllowRateKey, allowRate);
}

void RateManager::TryPopRateView(std::function<void()> closeback) {
  // Stage counts 2, 7, 12 and so on pass. Without a profile the count is 0 and nothing is shown.
  // On this early return closeback is dropped without being called.
  if (!AllowRate() || ServiceLinks::ProfileStageCount() % 5 != 2) return;
  ContextManager::Instance().Push(std::make_shared<RateViewContext>(std::move(closeback)));
}

void RateManager::ResetForTests() { Slot().reset(); }

}  // namespace VERodo
