#pragma once
// The bundle cipher and the text digest of the Utility helpers.
#include <string>

namespace Utility {

// The bundle key (the setting "data_key"; never logged).
std::string DataKey();
// Base64 -> AES-256-ECB (PKCS7) with the UTF-8 bytes of key -> UTF-8 text. "" on failure.
std::string RijndaelDecrypt(const std::string& text, const std::string& key);
// The inverse: UTF-8 text -> AES-256-ECB (PKCS7) -> Base64. "" on failure (key not 32 bytes).
std::string RijndaelEncrypt(const std::string& text, const std::string& key);
// MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
std::string Md5Sum(const std::string& text);

}  // namespace Utility
