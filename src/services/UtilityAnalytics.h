#pragma once
// Analytics events and the native analytics start. Each event is one JSON line in
// "analytics.log" in the storage folder: {"time":<device seconds>,"event":name[,"params":{...}]}.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/platform/NativeHost.h"

namespace Utility {

// The event name alone.
void LogEvent(const std::string& eventName);
// With its parameters when infos is an object; null infos sends the name alone.
void LogEvent(const std::string& eventName, const nlohmann::ordered_json& infos);
// Calls "UmengInit" with the channel on the native host; a failed call is handed back.
engine::NativeCallResult UmentInit(const std::string& chanel);

}  // namespace Utility
