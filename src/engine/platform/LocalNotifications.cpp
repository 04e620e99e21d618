/*
 * Keeps scheduled notifications in one JSON file and never fires them. The file is the only list:
 * scheduling reads it whole, appends and writes it whole again, and Pending reads it afresh. Only
 * the initialized flag lives in memory, so the list outlasts a restart and Reset.
 */
#include "engine/platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
bool g_initialized = false;

std::filesystem::path File() { return Storage::Path("notifications.json"); }

// A damaged file is kept as ".bad", logged, and read as no notifications.
std::vector<ScheduledNotification> ReadFile() {
  std::vector<ScheduledNotification> out;
  std::error_code ec;
  if (!std::filesystem::exists(File(), ec)) return out;
  auto text = Storage::Read(File());
  // Parsing runs without exceptions and yields a discarded value on bad text. An unreadable file
  // gives null. Neither is an array, so both take the damaged path below, as does valid JSON of
  // another shape.
  auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_array()) {
    log::Error("NOTIFY: {} is damaged; kept as .bad, starting with no notifications", File().string());
    Storage::KeepBadCopy(File());
    return out;
  }
  const std::string where = "NOTIFY: " + File().string();
  for (auto& e : j) {
    // Entries that aren't objects are skipped, so the next write drops them from the file.
    if (!e.is_object()) continue;
    JsonReader r(e, where);
    ScheduledNotification n;
    n.title = r.Get("title", "");
    n.content = r.Get("content", "");
    n.delaySeconds = r.Get("delay", int64_t{0});
    n.fireAt = r.Get("fireAt", int64_t{0});
    n.smallIcon = r.Get("smallIcon", "");
    n.largeIcon = r.Get("largeIcon", "");
    n.customData = r.Get("customData", "");
    out.push_back(std::move(n));
  }
  return out;
}

bool WriteFile(const std::vector<ScheduledNotification>& list) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (auto& n : list) {
    nlohmann::ordered_json e;
    e["title"] = n.title;
    e["content"] = n.content;
    e["delay"] = n.delaySeconds;
    e["fireAt"] = n.fireAt;
    e["smallIcon"] = n.smallIcon;
    e["largeIcon"] = n.largeIcon;
    e["customData"] = n.customData;
    arr.push_back(std::move(e));
  }
  return Storage::WriteAtomic(File(), arr.dump(1));
}
}  // namespace

void LocalNotifications::Initialize(bool) { g_initialized = true; }
bool LocalNotifications::IsInitialized() { return g_initialized; }

void LocalNotifications::Schedule(const ScheduledNotification& n) { Schedule(std::vector<ScheduledNotification>{n}); }

// New entries go after those already in the file, and duplicates are kept.
void LocalNotifications::Schedule(const std::vector<ScheduledNotification>& batch) {
  auto list = ReadFile();
  const int64_t now = Device::NowUtcSeconds();
  for (auto& n : batch) {
    ScheduledNotification c = n;
    // The fire time is worked out here and replaces the caller's value: at clock 1000 a delay of
    // 60 gives 1060. One clock reading serves the whole batch, so delays stay exact relative to
    // each other.
    c.fireAt = now + n.delaySeconds;
    list.push_back(std::move(c));
  }
  WriteFile(list);
}

void LocalNotifications::CancelAll() {
  std::error_code ec;
  // With no file there is nothing to cancel, and none is created.
  if (!std::filesystem::exists(File(), ec)) return;
  ReadFile();  // a damaged file is reported and kept aside before it is replaced
  WriteFile({});
}

std::vector<ScheduledNotification> LocalNotifications::Pending() { return ReadFile(); }

std::string LocalNotifications::GetOpeningCustomData() { return Config::GetString("notification_open_data", ""); }

void LocalNotifications::Reset() { g_initialized = false; }

}  // namespace engine
