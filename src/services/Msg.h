#pragma once
// Messages of the game server protocol. Every message is a JSON object that names its own
// type in "name"; the fields below keep exactly these names and this order (an ordered JSON
// object), and text fields may be null. Decoding takes missing fields as null / 0 and throws
// nlohmann::json::exception when a field has the wrong type.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <variant>

class Msg {
 public:
  using Text = std::optional<std::string>;

  enum class Type { AuthRequest, RequestCode, CashOutData, UserData, ResultCode };

  struct AuthRequest {
    static constexpr Type kType = Type::AuthRequest;
    Text name = "AuthRequest";
    Text DeviceId;
    Text FacebookId;
    Text GameId;
    Text Table;
  };
  struct RequestCode {
    static constexpr Type kType = Type::RequestCode;
    Text name = "RequestCode";
    Text UserId;
    Text Code;
  };
  struct CashOutData {
    static constexpr Type kType = Type::CashOutData;
    Text name = "CashOutData";
    Text UserId;
    int CashOutType = 0;
    Text Email;
    int AdsCount = 0;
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
  };
  struct ResultCode {
    static constexpr Type kType = Type::ResultCode;
    Text name = "ResultCode";
    Text Code;
  };

  using Any = std::variant<AuthRequest, RequestCode, CashOutData, UserData, ResultCode>;

  // "AuthRequest" -> Type::AuthRequest, ... for the five types.
  static const std::map<std::string, Type>& msgTypeDictionary();
  static const char* TypeName(Type t);
  static Type TypeOf(const Any& m);

  static nlohmann::ordered_json ToJson(const Any& m);
  static std::string Serialize(const Any& m);  // compact JSON text, fields in order
  // Decodes an object as the given type; throws nlohmann::json::exception on a wrong type.
  static Any Decode(Type t, const nlohmann::json& j);

  // The token that signs an authentication request: MD5(key + "/" + MD5(json + "/" + key)),
  // each digest as 32 lower-case hexadecimal digits, over exactly the bytes that are sent.
  static std::string RequestToken(const std::string& json, const std::string& key);
};
