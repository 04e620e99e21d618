// The game server protocol of NetManager: handlers by message type, the signed
// authentication request, sending and dispatching replies.
#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "frame/BootStages.h"
#include "services/NetManager.h"
#include "services/PluginManager.h"
#include "services/ServiceLinks.h"

namespace VERodo {

std::string NetManager::key() { return engine::Config::GetString("server_sign_key", ""); }

std::string NetManager::AuthUrl() {
  std::string over = engine::Config::GetString("auth_url", "");
  if (!over.empty()) return over;
  auto& l = GameData::Instance().globalConfigDataList;
  // An empty list or a null first entry gives an empty URL rather than a dereference.
  return l.empty() || !l[0] ? std::string() : l[0]->authUrl;
}

std::string NetManager::DataUrl() {
  std::string over = engine::Config::GetString("data_url", "");
  if (!over.empty()) return over;
  auto& l = GameData::Instance().globalConfigDataList;
  return l.empty() || !l[0] ? std::string() : l[0]->dataUrl;
}

int NetManager::AddHandler(Msg::Type type, MsgHandler handler) {
  // One counter serves all the message types, so an id is not reused within this component.
  int id = nextHandlerId_++;
  serverHandlerDictionary[type].emplace_back(id, std::move(handler));
  return id;
}

void NetManager::RemoveHandler(Msg::Type type, int handlerId) {
  auto it = serverHandlerDictionary.find(type);
  if (it == serverHandlerDictionary.end()) return;
  auto& v = it->second;
  v.erase(std::remove_if(v.begin(), v.end(), [handlerId](auto& p) { return p.first == handlerId; }), v.end());
  // Dropping the empty entry keeps a type's presence in the map equal to having at least one
  // handler, as long as entries are added through AddHandler.
  if (v.empty()) serverHandlerDictionary.erase(it);
}

size_t NetManager::HandlerCount(Msg::Type type) const {
  auto it = serverHandlerDictionary.find(type);
  return it == serverHandlerDictionary.end() ? 0 : it->second.size();
}

// Table is left null and is serialized as null, so it is part of the signed text. The json is
// copied into PostData rather than moved, because RequestToken reads it in the same call and the
// order in which arguments are evaluated is not fixed.
void NetManager::Auth(const std::string& facebookId) {
  Msg::AuthRequest req;
  req.DeviceId = PluginManager::Instance().deviceId;
  req.FacebookId = facebookId;
  req.GameId = ServiceLinks::PackageIdentifier();
  std::string json = Msg::Serialize(req);
  // The token signs exactly the bytes that are posted.
  PostData(json, AuthUrl(), Msg::RequestToken(json, key()));
}

// Sends the last token received from the server, which is empty until a reply has carried one.
void NetManager::SendMessage(const Msg::Any& message) { PostData(Msg::Serialize(message), DataUrl(), token); }

void NetManager::PostData(std::string json, std::string url, std::string tokenValue) {
  StartRoutine(PostRoutine(engine::Handle<NetManager>(this), std::move(json), std::move(url), std::move(tokenValue)));
}

// Static, with a handle in place of this, so the component can be checked again after the wait.
// The strings are taken by value and live in the coroutine frame.
engine::Routine NetManager::PostRoutine(engine::Handle<NetManager> self, std::string json, std::string url,
                                        std::string tokenValue) {
  engine::net::HttpRequest req;
  req.method = "POST";
  req.url = std::move(url);
  req.body = std::move(json);
  req.headers.emplace_back("Content-Type", "application/json;charset=utf-8");
  req.headers.emplace_back("Token", std::move(tokenValue));
  req.timeoutSeconds = kTimeoutSeconds;
  engine::net::HttpCall::Guard guard{engine::net::HttpCall::Start(std::move(req))};
  auto call = guard.call;
  auto wait = engine::Until([call] { return call->done; });
  co_await wait;
  NetManager* n = self.Get();
  // The component may have gone during the request; its handlers and token went with it, so the
  // reply is dropped.
  if (!n) co_return;
  const engine::net::HttpResponse& r = call->response;
  // Tested before ok so that a request that never got an answer reports 1000 and not the HTTP
  // error code 1001.
  if (r.networkError) {
    engine::log::Info("NET: message not delivered ({})", r.error);
    n->DispatchResult("1000");
    co_return;
  }
  if (!r.ok) {
    engine::log::Info("NET: server answered HTTP {}", r.status);
    n->DispatchResult("1001");
    co_return;
  }
  std::string serverToken = r.Header("Token");  // header names are matched case-insensitively
  // A reply without the header keeps the current token. The new one is stored before dispatch, so
  // a handler that calls SendMessage already uses it.
  if (!serverToken.empty()) n->token = serverToken;
  n->DispatchProto(r.body);
}

void NetManager::DispatchResult(const char* code) {
  Msg::ResultCode rc;
  rc.Code = code;
  auto it = serverHandlerDictionary.find(Msg::Type::ResultCode);
  if (it == serverHandlerDictionary.end()) return;
  auto handlers = it->second;  // a handler may add or remove handlers
  for (auto& [id, h] : handlers)
    if (h) h(rc);
}

// The body {"name":"ResultCode","Code":"5"} is looked up by name, decoded as a ResultCode and
// given to the handlers of that type. A body of [] is valid JSON but not an object, so it ends as
// result 1009.
void NetManager::DispatchProto(const std::string& body) {
  // With exceptions turned off, a parse error comes back as a discarded value.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::log::Warn("NET: reply is not a JSON object; result 1009");
    DispatchResult("1009");
    return;
  }
  auto name = j.find("name");
  if (name == j.end() || !name->is_string()) {
    engine::log::Warn("NET: reply has no message name; result 1009");
    DispatchResult("1009");
    return;
  }
  auto& dict = Msg::msgTypeDictionary();
  auto type = dict.find(name->get<std::string>());
  // A well-formed message of an unknown type is only logged; unlike a malformed one, it raises no
  // result code.
  if (type == dict.end()) {
    engine::log::Info("NET: reply of unknown type \"{}\" dropped", name->get<std::string>());
    return;
  }
  Msg::Decoded decoded = Msg::Decode(type->second, j);
  if (!decoded) {
    engine::log::Warn("NET: {} reply cannot be decoded ({}); result 1009", type->first, decoded.error);
    DispatchResult("1009");
    return;
  }
  const Msg::Any& msg = decoded.msg;
  auto it = serverHandlerDictionary.find(type->second);
  if (it == serverHandlerDictionary.end()) return;  // nobody listens: dropped
  // Iterates over a copy, because a handler that adds or removes handlers would otherwise
  // invalidate the loop.
  auto handlers = it->second;
  for (auto& [id, h] : handlers)
    if (h) h(msg);
}

}  // namespace VERodo

PAIRFALL_BOOT_STAGE(BootStage::NetManager, "NetManager", [](engine::GameObject* root) {
  // Checking first keeps a repeated run of the stage from adding a second component.
  if (root && !root->GetComponent<VERodo::NetManager>()) root->AddComponent<VERodo::NetManager>();
  return engine::RoutineHandle();
})
