/*
 * Tracks the live NetManager component and downloads JSON bodies in a routine. ReadJsonData starts
 * the call, waits until it is done and hands the body or nullopt to its callback; FetchTable runs
 * it on the framework root.
 */
#include "services/NetManager.h"

#include "data/GameData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "frame/VERodoFramework.h"

PAIRFALL_COMPONENT_NAMED(VERodo::NetManager, "NetManager")

namespace VERodo {

namespace {
engine::Handle<NetManager> g_instance;
}  // namespace

NetManager* NetManager::Instance() {
  NetManager* n = g_instance.Get();
  // A component waiting to be destroyed already counts as absent.
  return n && !n->IsDestroyPending() ? n : nullptr;
}

void NetManager::Awake() {
  // The first live component keeps the slot; a later one does not displace it.
  if (!g_instance.IsAlive()) g_instance = this;
}

void NetManager::OnDestroy() {
  // Compared by id, so destroying a duplicate leaves the registered instance in place.
  if (g_instance.Id() == Id()) g_instance.Reset();
}

engine::Routine NetManager::ReadJsonData(std::string url, JsonCallback finishCallback) {
  engine::net::HttpRequest req;
  req.url = std::move(url);
  req.headers.emplace_back("Content-Type", "application/json;charset=utf-8");
  req.timeoutSeconds = kTimeoutSeconds;
  std::shared_ptr<engine::net::HttpCall> call = engine::net::HttpCall::Start(std::move(req));
  // The guard lives in the coroutine frame, so it is also destroyed when the routine is dropped
  // during the wait.
  engine::net::HttpCall::Guard guard(call);
  // A named awaiter: no temporary lives across the suspension (the routine may be destroyed there).
  engine::WaitAwaiter wait = engine::Until([call] { return call->done; });
  co_await wait;
  std::optional<std::string> body;
  if (call->response.ok) body = std::move(call->response.body);
  call->response = {};
  if (finishCallback) finishCallback(std::move(body));
}

void NetManager::FetchTable(const std::string& url, std::function<void(std::optional<std::string>)> done) {
  VERodoFramework* fw = VERodoFramework::Instance();
  fw->StartRoutine(ReadJsonData(url, [done = std::move(done)](std::optional<std::string> body) { done(std::move(body)); }));
}

}  // namespace VERodo
