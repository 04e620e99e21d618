/*
 * Fetches one JSON object of settings over HTTP and tells listeners where the values in effect
 * came from. FetchConfigs starts the request; its outcome goes through Answer, which only records
 * it, and Pump delivers it from the pre-update hook on a later frame. Failures go through
 * Fallback, which tries the copy on disk. All of this shares one State, whose generation number
 * ties a running request to the state that started it.
 */
#include "engine/platform/RemoteSettings.h"

#include <algorithm>
#include <vector>

#include "engine/app/FrameHooks.h"
#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
struct State {
  bool hooked = false;
  std::vector<std::pair<int, std::function<void(ConfigOrigin)>>> listeners;
  int nextId = 1;
  nlohmann::json values = nlohmann::json::object();
  ConfigOrigin origin = ConfigOrigin::Default;
  bool fetching = false;
  uint64_t generation = 0;  // a Reset drops answers of older fetches
  // An answer waiting for the next frame.
  bool pending = false;
  int pendingFrame = 0;
  ConfigOrigin pendingOrigin = ConfigOrigin::Default;
};
State& S() {
  static State s;
  return s;
}

std::filesystem::path CacheFile() { return Storage::Path("remote_settings.json"); }

// The copy kept from an earlier fetch; a damaged copy counts as none.
bool LoadCache() {
  std::error_code ec;
  if (!std::filesystem::exists(CacheFile(), ec)) return false;
  auto text = Storage::Read(CacheFile());
  // With exceptions off, bad text parses to a discarded value, and an unreadable file gives null.
  // Neither is an object, so the one check below catches both.
  auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    log::Warn("REMOTE: cached settings {} are damaged; ignored", CacheFile().string());
    Storage::KeepBadCopy(CacheFile());
    return false;
  }
  S().values = std::move(j);
  return true;
}

void Answer(ConfigOrigin origin) {
  State& s = S();
  s.fetching = false;
  s.pending = true;
  s.pendingOrigin = origin;
  s.pendingFrame = Time::frameCount();
}

void Fallback() { Answer(LoadCache() ? ConfigOrigin::Cached : ConfigOrigin::Default); }

void Pump() {
  State& s = S();
  // An answer recorded in frame 10 goes out in frame 11 at the earliest, so even an offline fetch,
  // which is answered at once, reports after FetchConfigs has returned.
  if (!s.pending || Time::frameCount() <= s.pendingFrame) return;
  // Cleared before the callbacks run, so that a callback which starts a new fetch and gets an
  // immediate fallback keeps its own pending answer.
  s.pending = false;
  s.origin = s.pendingOrigin;
  // A copy is walked, so callbacks may add or remove listeners without breaking the loop. One
  // removed during the round is still called in it.
  auto listeners = s.listeners;
  for (auto& [id, cb] : listeners)
    if (cb) cb(s.origin);
}
}  // namespace

int RemoteSettings::AddFetchCompleted(std::function<void(ConfigOrigin)> cb) {
  State& s = S();
  if (!s.hooked) {
    s.hooked = true;
    FrameHooks::AddPreUpdate(Pump);
  }
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(cb));
  return id;
}

void RemoteSettings::RemoveFetchCompleted(int id) {
  auto& v = S().listeners;
  v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void RemoteSettings::FetchConfigs() {
  State& s = S();
  if (!s.hooked) {
    s.hooked = true;
    FrameHooks::AddPreUpdate(Pump);
  }
  // A call during a running fetch starts no second request; the one answer serves both callers.
  if (s.fetching) return;
  s.fetching = true;
  std::string url = Config::GetString("remote_settings_url", "");
  if (url.empty() || !Device::InternetReachable()) {
    Fallback();
    return;
  }
  // Captured by value in the reply handler. Reset raises the number, so a late reply no longer
  // matches and is dropped before it touches the values.
  uint64_t gen = s.generation;
  net::HttpRequest req;
  req.url = url;
  req.timeoutSeconds = 15;
  net::Http::Send(std::move(req), [gen](const net::HttpResponse& r) {
    State& st = S();
    if (gen != st.generation) return;
    if (!r.ok) {
      log::Info("REMOTE: settings fetch failed ({})", r.networkError ? r.error : "status " + std::to_string(r.status));
      Fallback();
      return;
    }
    const std::string& body = r.body;
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
      log::Warn("REMOTE: settings reply is not a JSON object; ignored");
      Fallback();
      return;
    }
    st.values = j;
    // Only a reply that parsed as an object gets this far, so a bad one leaves the earlier copy on
    // disk for the next fallback.
    Storage::WriteAtomic(CacheFile(), j.dump());
    Answer(ConfigOrigin::Remote);
  });
}

bool RemoteSettings::IsFetching() { return S().fetching; }

// The pointer leads into the stored values and is good only until the next fetch, cache load or
// Reset replaces them.
const nlohmann::json* RemoteSettings::Find(const std::string& key) {
  auto& v = S().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

ConfigOrigin RemoteSettings::LastOrigin() { return S().origin; }

void RemoteSettings::Reset() {
  State& s = S();
  // Pump stays registered across a Reset, so the flag must survive too; clearing it would register
  // Pump a second time. Listeners are dropped and ids start at 1 again.
  bool hooked = s.hooked;
  uint64_t gen = s.generation + 1;
  s = State();
  s.hooked = hooked;
  s.generation = gen;
}

}  // namespace engine
