/*
 * Chains the engine's Base64 and AES steps so that a failed step ends in an empty string.
 */
#include "services/UtilityCrypto.h"

#include "data/GameData.h"
#include "engine/net/Crypto.h"

namespace Utility {

std::string DataKey() { return GameData::DataKey(); }

std::string RijndaelDecrypt(const std::string& text, const std::string& key) {
  auto bytes = engine::crypto::Base64Decode(text);
  if (!bytes) return {};
  auto plain = engine::crypto::Aes256EcbDecrypt(*bytes, key);
  // An empty plaintext gives "" too, so an empty result alone does not prove a failure.
  return plain ? *plain : std::string();
}

std::string RijndaelEncrypt(const std::string& text, const std::string& key) {
  auto cipher = engine::crypto::Aes256EcbEncrypt(text, key);
  return cipher ? engine::crypto::Base64Encode(*cipher) : std::string();
}

std::string Md5Sum(const std::string& text) { return engine::crypto::Md5Hex(text); }

}  // namespace Utility
