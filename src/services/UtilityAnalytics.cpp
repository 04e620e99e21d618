/*
 * Builds an event as an ordered JSON object, so its keys keep the order in which they are set, and
 * appends it through Write; the native start shares no state with the log.
 */
#include "services/UtilityAnalytics.h"

#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace Utility {

namespace {
void Write(const nlohmann::ordered_json& line) {
  auto file = engine::Storage::Path("analytics.log");
  std::ofstream out(file, std::ios::app);
  if (!(out << line.dump() << '\n')) engine::log::Error("ANALYTICS: cannot write {}", file.string());
}
}  // namespace

// The nullptr becomes a JSON null, which is no object, so the line gets no params.
void LogEvent(const std::string& eventName) { LogEvent(eventName, nullptr); }

void LogEvent(const std::string& eventName, const nlohmann::ordered_json& infos) {
  nlohmann::ordered_json line;
  line["time"] = engine::Device::NowUtcSeconds();
  line["event"] = eventName;
  if (infos.is_object()) line["params"] = infos;
  Write(line);
}

engine::NativeCallResult UmentInit(const std::string& chanel) {
  return engine::NativeHost::CallActivity("UmengInit", chanel);
}

}  // namespace Utility
