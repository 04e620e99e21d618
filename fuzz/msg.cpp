// A server reply: the body parsed as JSON and decoded as one of the five message types (the
// first byte picks which).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "services/Msg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size == 0) return 0;
  auto type = static_cast<Msg::Type>(data[0] % 5);
  std::string_view body = fuzz::Text(data + 1, size - 1);
  auto j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded()) return 0;
  if (Msg::Decoded d = Msg::Decode(type, j)) Msg::Serialize(d.msg);
  return 0;
}
