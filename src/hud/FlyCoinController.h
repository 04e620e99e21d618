#pragma once
// Throws a handful of coin (or star) icons on the interface canvas and flies them to a
// counter, then calls back so the caller can count the number up. Each call is its own
// flight with its own coins, dimming layer and callback, run on the framework root so it
// outlives the caller's dialog; a scene change ends it quietly (its coins are gone).
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class FlyCoinController {
 public:
  using Action = std::function<void()>;
  static FlyCoinController& Instance();

  // The last call's values (what a caller asked for most recently).
  engine::Handle<engine::GameObject> targetTransform;
  float waitTime = 0, flyTime = 0;

  // Scatter, then fly (shop, time-up dialog).
  void FlyCoin(engine::GameObject* templateObject, glm::vec3 basePosition, engine::GameObject* target, int count,
               float coinStartRadius, float waitTime, float flyTime, bool haveMask, float maskColorAlpha,
               Action oncomplete);
  // Burst, then path (home screen coins and stars).
  void FlyCoin(engine::GameObject* templateObject, glm::vec3 basePosition, engine::GameObject* target, int count,
               float waitTime, bool haveMask, float maskColorAlpha, Action oncomplete);

  // Flights still running, coins in the air over all of them (tests, benchmarks).
  int ActiveFlights() const;
  int CoinsInFlight() const;

  struct Flight;

 private:
  std::shared_ptr<Flight> Begin(engine::GameObject* target, bool haveMask, float maskColorAlpha, Action oncomplete);
  std::vector<std::weak_ptr<Flight>> flights_;
};
