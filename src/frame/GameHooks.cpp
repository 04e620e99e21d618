/*
 * Holds the process's single GameHooks object, created empty on first use.
 */
#include "frame/GameHooks.h"

namespace VERodo {

GameHooks& Hooks() {
  static GameHooks hooks;
  return hooks;
}

}  // namespace VERodo
