#pragma once
// Headless engine with the ad SDK stand-in, remote settings and the ads facade reset, the
// device clock pinned (it runs on with unscaled time, like server time), and no remote
// settings address unless a test sets one.
#include <string>

#include "engine/core/Config.h"
#include "support/EngineTest.h"

class ServicesTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Seconds of frames at the fixed step.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  static void Set(const std::string& key, const std::string& value) { engine::Config::Set(key, value); }
  // Re-reads the scripted SDK settings after Set.
  static void ResetSdk();
  // Runs frames until pred holds, for at most the given real seconds (network answers take
  // real time; frames at the fixed step run much faster).
  bool WaitReal(const std::function<bool()>& pred, double seconds = 10);
};
