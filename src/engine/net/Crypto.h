#pragma once
// AES-256-ECB with PKCS7 padding, Base64 (standard alphabet, padded) and MD5, all through
// OpenSSL's libcrypto. Failures return nothing and never log key material.
#include <optional>
#include <string>
#include <string_view>

namespace engine::crypto {

std::string Base64Encode(std::string_view bytes);
// Whitespace (line breaks included) is ignored; anything else outside the alphabet fails.
std::optional<std::string> Base64Decode(std::string_view text);

// key must be exactly 32 bytes. Decrypt fails on a bad length or bad padding.
std::optional<std::string> Aes256EcbEncrypt(std::string_view plain, std::string_view key);
std::optional<std::string> Aes256EcbDecrypt(std::string_view cipher, std::string_view key);

// Lower-case hexadecimal, 32 characters.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine::crypto
