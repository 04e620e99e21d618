#pragma once
// Offers the rating dialog at fixed points of progress while the player has not rated.
#include <functional>

namespace VERodo {

class RateManager {
 public:
  static RateManager& Instance();
  static constexpr const char* kAllowRateKey = "allow_rate";

  int bootTimes = 0;
  int allowRate = 1;

  // Read from the store each time: the store page link clears it there too.
  bool AllowRate();
  void SetAllowRate(bool allow);

  // After a won level: when allowed and the profile's stageCount % 5 == 2.
  void TryPopRateView(std::function<void()> closeback);

  static void ResetForTests();

 private:
  RateManager();
};

}  // namespace VERodo
