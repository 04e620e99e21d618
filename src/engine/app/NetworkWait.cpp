/*
 * Counts live wait objects, so overlapping waits add up, and counts the frames that pass while at
 * least one exists.
 */
#include "engine/app/NetworkWait.h"

namespace engine {

namespace {
int g_active = 0;
int g_held = 0;
}  // namespace

NetworkWait::NetworkWait() { ++g_active; }
NetworkWait::~NetworkWait() { --g_active; }
bool NetworkWait::Active() { return g_active > 0; }
void NetworkWait::CountFrame() {
  if (g_active > 0) ++g_held;
}
int NetworkWait::HeldFrames() { return g_held; }
void NetworkWait::Reset() { g_held = 0; }

}  // namespace engine
