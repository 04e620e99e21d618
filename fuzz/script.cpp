// An input script (--script FILE), loaded and played through its first frames.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string_view text = fuzz::Text(data, size);
  // With exceptions turned off by the last argument, malformed text comes back as a discarded
  // value, which the next line drops.
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return 0;
  if (engine::ScriptedInput::Load(j))
    for (int f = 0; f < 64; ++f) {
      engine::ScriptedInput::Feed(f);
      engine::Input::BeginFrame();
    }
  // Script and input state outlive this call, so both are reset before the next input.
  engine::ScriptedInput::Clear();
  engine::Input::Reset();
  return 0;
}
