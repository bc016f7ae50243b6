#pragma once

#include <optional>
#include <semaphore>
#include <string>

namespace zarnivan {

// Argon2id through libsodium. Each hash takes memlimit bytes, so only a few run at once.
class PasswordHasher {
public:
  PasswordHasher(unsigned long long opslimit, std::size_t memlimit, int concurrency);

  std::optional<std::string> hash(const std::string& password);
  bool verify(const std::string& stored, const std::string& password);
  // Spends the same work as a real check, for an e-mail that has no account.
  void verify_nothing(const std::string& password);
  bool needs_rehash(const std::string& stored) const;
  bool ready() const { return !_dummy.empty(); }

private:
  unsigned long long _ops;
  std::size_t _mem;
  std::counting_semaphore<> _slots;
  std::string _dummy;
};

}  // namespace zarnivan
