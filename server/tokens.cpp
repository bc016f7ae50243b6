/*
 * Makes random bearer texts and the forms used to check and compare them. No state is kept;
 * libsodium does the random, encoding and hashing work.
 */
#include "tokens.h"

#include <sodium.h>

namespace zarnivan::tokens {

std::string make() {
  unsigned char bytes[TOKEN_BYTES];
  randombytes_buf(bytes, sizeof bytes);
  const std::size_t len = sodium_base64_ENCODED_LEN(TOKEN_BYTES, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(len, '\0');
  sodium_bin2base64(out.data(), len, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts the closing NUL, 44 here, so one is dropped.
  out.resize(len - 1);
  sodium_memzero(bytes, sizeof bytes);
  return out;
}

bool well_formed(std::string_view token) {
  // 32 bytes are 256 bits; at 6 bits a character that takes 43.
  if (token.size() != 43) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::string hash(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  std::string hex(crypto_hash_sha256_BYTES * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest, sizeof digest);
  hex.pop_back();
  return hex;
}

bool same(std::string_view a, std::string_view b) {
  // Sizes are compared first because sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zarnivan::tokens
