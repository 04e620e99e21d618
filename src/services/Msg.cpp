/*
 * Converts messages between their structs and JSON by handing a small functor to the struct's
 * Fields(), so one field list serves both directions. Encoding picks the struct with std::visit on
 * the variant; decoding picks it with a switch on the requested type.
 */
#include "services/Msg.h"

#include "engine/core/JsonRead.h"
#include "engine/net/Crypto.h"

namespace {

using ojson = nlohmann::ordered_json;

struct Writer {
  ojson& j;
  // A null text is still written, as JSON null, so the key is present in what is sent.
  void operator()(const char* key, const Msg::Text& t) const { j[key] = t ? ojson(*t) : ojson(nullptr); }
  template <class T>
  void operator()(const char* key, const T& v) const {
    j[key] = v;
  }
};

// Missing and null are the defaults (null text, 0); anything else must have the field's kind.
struct Reader {
  engine::JsonReader& r;
  void operator()(const char* key, Msg::Text& t) const {
    std::string s;
    if (r.Read(key, s)) t = std::move(s);
    else t.reset();
  }
  template <class T>
  void operator()(const char* key, T& v) const {
    r.Read(key, v);
  }
};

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
  // The type comes from the variant's alternative, not from the name field, which a caller could
  // have changed.
  return std::visit([](const auto& v) { return std::decay_t<decltype(v)>::kType; }, m);
}

nlohmann::ordered_json Msg::ToJson(const Any& m) {
  ojson j = ojson::object();
  std::visit([&j](const auto& v) { std::decay_t<decltype(v)>::Fields(v, Writer{j}); }, m);
  return j;
}

std::string Msg::Serialize(const Any& m) { return ToJson(m).dump(); }

namespace {
template <class T>
Msg::Decoded DecodeAs(const nlohmann::json& j) {
  T m;
  engine::JsonReader r(j);  // no log prefix: the caller reports the reason
  T::Fields(m, Reader{r});
  return {m, r.Problem()};
}
}  // namespace

Msg::Decoded Msg::Decode(Type t, const nlohmann::json& j) {
  switch (t) {
    case Type::AuthRequest: return DecodeAs<AuthRequest>(j);
    case Type::RequestCode: return DecodeAs<RequestCode>(j);
    case Type::CashOutData: return DecodeAs<CashOutData>(j);
    case Type::UserData: return DecodeAs<UserData>(j);
    case Type::ResultCode: return DecodeAs<ResultCode>(j);
  }
  // Reached only for a value outside the enum; the ResultCode is a filler, and the error text
  // makes the result test false.
  return {ResultCode{}, "unknown message type"};
}

// For json {} and key k, the inner digest covers "{}/k" and the outer one covers "k/" followed by
// the inner digest's hex text.
std::string Msg::RequestToken(const std::string& json, const std::string& key) {
  return Md5Hex(key + "/" + Md5Hex(json + "/" + key));
}
