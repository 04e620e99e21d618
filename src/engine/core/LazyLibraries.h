#pragma once
// SDL2, SDL2_mixer and libcurl are loaded on their first call (see LazyLibraries.cpp).

namespace engine {

class LazyLibraries {
 public:
  static bool SdlLoaded();   // SDL2 (and with it perhaps SDL2_mixer) is in the process
  static bool CurlLoaded();
};

}  // namespace engine
