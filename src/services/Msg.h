#pragma once
// Messages of the game server protocol. Every message is a JSON object that names its own
// type in "name"; each type lists its fields once, in Fields(), with exactly these names
// and in this order (the order of the ordered JSON object sent). Text fields may be null.
// Decoding takes missing fields as null / 0; a field of the wrong type is a reason, never
// an exception.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <variant>

class Msg {
 public:
  using Text = std::optional<std::string>;

  enum class Type { AuthRequest, RequestCode, CashOutData, UserData, ResultCode };

  // Fields(m, f) calls f(key, field) for every field of m in wire order; m may be const.
  struct AuthRequest {
    static constexpr Type kType = Type::AuthRequest;
    Text name = "AuthRequest";
    Text DeviceId;
    Text FacebookId;
    Text GameId;
    Text Table;
    template <class M, class F>
    static void Fields(M& m, F&& f) {
      f("name", m.name);
      f("DeviceId", m.DeviceId);
      f("FacebookId", m.FacebookId);
      f("GameId", m.GameId);
      f("Table", m.Table);
    }
  };
  struct RequestCode {
    static constexpr Type kType = Type::RequestCode;
    Text name = "RequestCode";
    Text UserId;
    Text Code;
    template <class M, class F>
    static void Fields(M& m, F&& f) {
      f("name", m.name);
      f("UserId", m.UserId);
      f("Code", m.Code);
    }
  };
  struct CashOutData {
    static constexpr Type kType = Type::CashOutData;
    Text name = "CashOutData";
    Text UserId;
    int CashOutType = 0;
    Text Email;
    int AdsCount = 0;
    template <class M, class F>
    static void Fields(M& m, F&& f) {
      f("name", m.name);
      f("UserId", m.UserId);
      f("CashOutType", m.CashOutType);
      f("Email", m.Email);
      f("AdsCount", m.AdsCount);
    }
  };
  struct UserData {
    static constexpr Type kType = Type::UserData;
    Text name = "UserData";
    Text UserId;
    int Version = 0;
    Text Table;
    int Coin = 0;
    float Dollar = 0.0f;
    int Ads = 0;
    Text UserName;
    Text Avatar;
    Text GameData;
    template <class M, class F>
    static void Fields(M& m, F&& f) {
      f("name", m.name);
      f("UserId", m.UserId);
      f("Version", m.Version);
      f("Table", m.Table);
      f("Coin", m.Coin);
      f("Dollar", m.Dollar);
      f("Ads", m.Ads);
      f("UserName", m.UserName);
      f("Avatar", m.Avatar);
      f("GameData", m.GameData);
    }
  };
  struct ResultCode {
    static constexpr Type kType = Type::ResultCode;
    Text name = "ResultCode";
    Text Code;
    template <class M, class F>
    static void Fields(M& m, F&& f) {
      f("name", m.name);
      f("Code", m.Code);
    }
  };

  using Any = std::variant<AuthRequest, RequestCode, CashOutData, UserData, ResultCode>;

  // "AuthRequest" -> Type::AuthRequest, ... for the five types.
  static const std::map<std::string, Type>& msgTypeDictionary();
  static const char* TypeName(Type t);
  static Type TypeOf(const Any& m);

  static nlohmann::ordered_json ToJson(const Any& m);
  static std::string Serialize(const Any& m);  // compact JSON text, fields in order

  struct Decoded {
    Any msg;
    std::string error;  // empty when msg holds the decoded message
    explicit operator bool() const { return error.empty(); }
  };
  // Decodes an object as the given type. A field of the wrong type makes error say which
  // ('"Coin" is not an integer'); msg is then not to be used.
  static Decoded Decode(Type t, const nlohmann::json& j);

  // The token that signs an authentication request: MD5(key + "/" + MD5(json + "/" + key)),
  // each digest as 32 lower-case hexadecimal digits, over exactly the bytes that are sent.
  static std::string RequestToken(const std::string& json, const std::string& key);
};
