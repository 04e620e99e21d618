#include "services/Msg.h"

#include "engine/net/Crypto.h"

namespace {

using ojson = nlohmann::ordered_json;

ojson TextJson(const Msg::Text& t) { return t ? ojson(*t) : ojson(nullptr); }

Msg::Text ReadText(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();  // throws on a non-text value
}

int ReadInt(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return 0;
  if (!it->is_number()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &*it);
  return it->get<int>();
}

float ReadFloat(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return 0.0f;
  if (!it->is_number()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &*it);
  return it->get<float>();
}

std::string Md5Hex(const std::string& text) { return engine::crypto::Md5Hex(text); }

}  // namespace

const std::map<std::string, Msg::Type>& Msg::msgTypeDictionary() {
  static const std::map<std::string, Type> d = {
      {"AuthRequest", Type::AuthRequest}, {"RequestCode", Type::RequestCode}, {"CashOutData", Type::CashOutData},
      {"UserData", Type::UserData},       {"ResultCode", Type::ResultCode},
  };
  return d;
}

const char* Msg::TypeName(Type t) {
  switch (t) {
    case Type::AuthRequest: return "AuthRequest";
    case Type::RequestCode: return "RequestCode";
    case Type::CashOutData: return "CashOutData";
    case Type::UserData: return "UserData";
    case Type::ResultCode: return "ResultCode";
  }
  return "";
}

Msg::Type Msg::TypeOf(const Any& m) {
  return std::visit([](const auto& v) { return std::decay_t<decltype(v)>::kType; }, m);
}

nlohmann::ordered_json Msg::ToJson(const Any& m) {
  ojson j = ojson::object();
  std::visit(
      [&j](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        j["name"] = TextJson(v.name);
        if constexpr (std::is_same_v<T, AuthRequest>) {
          j["DeviceId"] = TextJson(v.DeviceId);
          j["FacebookId"] = TextJson(v.FacebookId);
          j["GameId"] = TextJson(v.GameId);
          j["Table"] = TextJson(v.Table);
        } else if constexpr (std::is_same_v<T, RequestCode>) {
          j["UserId"] = TextJson(v.UserId);
          j["Code"] = TextJson(v.Code);
        } else if constexpr (std::is_same_v<T, CashOutData>) {
          j["UserId"] = TextJson(v.UserId);
          j["CashOutType"] = v.CashOutType;
          j["Email"] = TextJson(v.Email);
          j["AdsCount"] = v.AdsCount;
        } else if constexpr (std::is_same_v<T, UserData>) {
          j["UserId"] = TextJson(v.UserId);
          j["Version"] = v.Version;
          j["Table"] = TextJson(v.Table);
          j["Coin"] = v.Coin;
          j["Dollar"] = v.Dollar;
          j["Ads"] = v.Ads;
          j["UserName"] = TextJson(v.UserName);
          j["Avatar"] = TextJson(v.Avatar);
          j["GameData"] = TextJson(v.GameData);
        } else {
          j["Code"] = TextJson(v.Code);
        }
      },
      m);
  return j;
}

std::string Msg::Serialize(const Any& m) { return ToJson(m).dump(); }

Msg::Any Msg::Decode(Type t, const nlohmann::json& j) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "message is not an object", &j);
  switch (t) {
    case Type::AuthRequest: {
      AuthRequest m;
      m.name = ReadText(j, "name");
      m.DeviceId = ReadText(j, "DeviceId");
      m.FacebookId = ReadText(j, "FacebookId");
      m.GameId = ReadText(j, "GameId");
      m.Table = ReadText(j, "Table");
      return m;
    }
    case Type::RequestCode: {
      RequestCode m;
      m.name = ReadText(j, "name");
      m.UserId = ReadText(j, "UserId");
      m.Code = ReadText(j, "Code");
      return m;
    }
    case Type::CashOutData: {
      CashOutData m;
      m.name = ReadText(j, "name");
      m.UserId = ReadText(j, "UserId");
      m.CashOutType = ReadInt(j, "CashOutType");
      m.Email = ReadText(j, "Email");
      m.AdsCount = ReadInt(j, "AdsCount");
      return m;
    }
    case Type::UserData: {
      UserData m;
      m.name = ReadText(j, "name");
      m.UserId = ReadText(j, "UserId");
      m.Version = ReadInt(j, "Version");
      m.Table = ReadText(j, "Table");
      m.Coin = ReadInt(j, "Coin");
      m.Dollar = ReadFloat(j, "Dollar");
      m.Ads = ReadInt(j, "Ads");
      m.UserName = ReadText(j, "UserName");
      m.Avatar = ReadText(j, "Avatar");
      m.GameData = ReadText(j, "GameData");
      return m;
    }
    case Type::ResultCode: {
      ResultCode m;
      m.name = ReadText(j, "name");
      m.Code = ReadText(j, "Code");
      return m;
    }
  }
  throw nlohmann::json::other_error::create(501, "unknown message type", &j);
}

std::string Msg::RequestToken(const std::string& json, const std::string& key) {
  return Md5Hex(key + "/" + Md5Hex(json + "/" + key));
}
