/*
 * Wraps OpenSSL's EVP calls for Base64, AES-256 in ECB mode and MD5, with bytes passed in and out
 * as strings. Encryption and decryption share Run, which differs just in a direction flag. The
 * decoder and the cipher functions report bad input as an empty optional.
 */
#include "engine/net/Crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace engine::crypto {

std::string Base64Encode(std::string_view bytes) {
  // Four characters for every started group of three bytes: 5 bytes give 8. EVP_EncodeBlock also
  // writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || c == '=';
    if (!ok) return std::nullopt;
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!clean.empty() && clean.back() == '=') ++pad;
  // In "AB=C" this counts one pad, but the '=' at index 2 lies before index 3, where padding would
  // start, so the text is refused.
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
  // '=' is only allowed as the final padding.
  if (clean.find('=') < clean.size() - pad) return std::nullopt;
  std::string out(3 * (clean.size() / 4), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QUI=" yields 3, less one pad leaves the 2 real
  // bytes.
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

namespace {
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> Run(std::string_view in, std::string_view key, bool encrypt) {
  // OpenSSL reads 32 bytes from the key pointer without being told its length.
  if (key.size() != 32) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                        nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS7
  // Room for the padding, which adds a whole block when the input already fills its last one: 16
  // bytes encrypt to 32.
  std::string out(in.size() + 32, '\0');
  int len1 = 0, len2 = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len1,
                       reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // Writes the last block after the len1 bytes already produced. When decrypting, this is where
  // malformed padding makes the call fail.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) != 1)
    return std::nullopt;
  out.resize(static_cast<size_t>(len1 + len2));
  return out;
}
}  // namespace

std::optional<std::string> Aes256EcbEncrypt(std::string_view plain, std::string_view key) {
  return Run(plain, key, true);
}

std::optional<std::string> Aes256EcbDecrypt(std::string_view cipher, std::string_view key) {
  // Padding makes even an empty plaintext one full block, so valid input is a non-zero multiple of
  // 16.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  return Run(cipher, key, false);
}

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    // High half first, so the byte 0x3f becomes "3f"; the 16-byte digest gives 32 characters.
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

}  // namespace engine::crypto
