#include "password_hasher.h"

#include <sodium.h>

namespace zarnivan {

PasswordHasher::PasswordHasher(unsigned long long opslimit, std::size_t memlimit, int concurrency)
    : _ops(opslimit), _mem(memlimit), _slots(std::max(1, concurrency)) {
  unsigned char noise[32];
  randombytes_buf(noise, sizeof noise);
  if (auto h = hash(std::string(reinterpret_cast<char*>(noise), sizeof noise))) _dummy = *h;
}

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  _slots.acquire();
  const int rc = crypto_pwhash_str(out, password.data(), password.size(), _ops, _mem);
  _slots.release();
  if (rc != 0) return std::nullopt;
  return std::string(out);
}

bool PasswordHasher::verify(const std::string& stored, const std::string& password) {
  _slots.acquire();
  const int rc = crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size());
  _slots.release();
  return rc == 0;
}

void PasswordHasher::verify_nothing(const std::string& password) { verify(_dummy, password); }

bool PasswordHasher::needs_rehash(const std::string& stored) const {
  return crypto_pwhash_str_needs_rehash(stored.c_str(), _ops, _mem) != 0;
}

}  // namespace zarnivan
