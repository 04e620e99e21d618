#pragma once
// A wait on a network answer (the boot's time service, the table refreshes). A fixed-step run
// (headless, --fixed-dt) steps frames far faster than real time while such answers come in
// real time, so while one is held the frame loop paces frames to the time step and does not
// count them against --frames: the frame limit can end a run, never cut a network wait short.
//   engine::NetworkWait wait;   // held for its scope (a routine's locals live across awaits)
namespace engine {

class NetworkWait {
 public:
  NetworkWait();
  ~NetworkWait();
  NetworkWait(const NetworkWait&) = delete;
  NetworkWait& operator=(const NetworkWait&) = delete;

  static bool Active();
  // Frame loop only: counts the frame as held when a wait is active.
  static void CountFrame();
  // Frames stepped while a wait was held since the run began.
  static int HeldFrames();
  static void Reset();  // App::Init
};

}  // namespace engine
