#pragma once
// The game's HTTP client for JSON downloads and the game server protocol. ReadJsonData is a
// static timed routine so it works from the first boot stage, before this component is added
// to the framework root. All completions run on the main thread.
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "services/Msg.h"

namespace VERodo {

class NetManager : public engine::Component {
 public:
  // The component on the framework root (null before its boot stage).
  static NetManager* Instance();

  using JsonCallback = std::function<void(std::optional<std::string> body)>;
  // GET url with "Content-Type: application/json;charset=utf-8" and a 30 s time-out, then
  // calls finishCallback once: the body on success, nullopt on a network or HTTP error. The
  // request is released in every case, also when the owner of the routine goes away.
  static engine::Routine ReadJsonData(std::string url, JsonCallback finishCallback);
  static constexpr double kTimeoutSeconds = 30.0;

  // One table refresh (the game's fetchTable hook): ReadJsonData on the framework root, its
  // body (nullopt on a failure) to done. GameData::StartRefreshes asks for all 16.
  static void FetchTable(const std::string& url, std::function<void(std::optional<std::string>)> done);

  void Awake() override;
  void OnDestroy() override;

  // -- game server messages (declared below by the protocol code) --
  // The shared signing key: the setting "server_sign_key" (never logged).
  static std::string key();
  // Endpoints: authUrl / dataUrl of the global configuration; the settings "auth_url" and
  // "data_url" replace them when set (development server, tests).
  static std::string AuthUrl();
  static std::string DataUrl();

  std::string token;  // the server token last received (memory only, never logged)
  bool IsAuth() const { return !token.empty(); }

  using MsgHandler = std::function<void(const Msg::Any&)>;
  // Adds a handler for a message type; the returned id is what RemoveHandler takes.
  int AddHandler(Msg::Type type, MsgHandler handler);
  template <class M>
  int AddHandler(std::function<void(const M&)> handler) {
    return AddHandler(M::kType, [handler](const Msg::Any& m) {
      if (const M* v = std::get_if<M>(&m)) handler(*v);
    });
  }
  // Removes it; the type's entry goes when none is left.
  void RemoveHandler(Msg::Type type, int handlerId);
  size_t HandlerCount(Msg::Type type) const;
  std::map<Msg::Type, std::vector<std::pair<int, MsgHandler>>> serverHandlerDictionary;

  void Auth(const std::string& facebookId);
  void SendMessage(const Msg::Any& message);
  // POSTs json to url with the "Token" header; the reply is dispatched. Result codes go to
  // the ResultCode handler: "1000" network error, "1001" HTTP error status, "1009" undecodable.
  void PostData(std::string json, std::string url, std::string token);
  void DispatchProto(const std::string& body);

 private:
  static engine::Routine PostRoutine(engine::Handle<NetManager> self, std::string json, std::string url,
                                     std::string token);
  void DispatchResult(const char* code);
  int nextHandlerId_ = 1;
};

}  // namespace VERodo
