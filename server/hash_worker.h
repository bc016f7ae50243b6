#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace zarnivan {

// One child process that computes Argon2id hashes for one pool thread, at the idle scheduling class.
// Argon2id maps, fills and unmaps its memory on every call: in the server's own address space a hash
// thread that the scheduler has put aside while it holds the address-space lock stalls every request
// thread and event loop that needs the lock next (to grow a heap). In a process of its own it shares no
// lock with them, so it can take only the time nothing else wants.
class HashWorker {
public:
  enum class Check { ok, mismatch, failed };

  HashWorker() = default;
  ~HashWorker();
  HashWorker(const HashWorker&) = delete;
  HashWorker& operator=(const HashWorker&) = delete;

  // Empty on failure. A worker that has died is replaced, and the request asked again once.
  std::optional<std::string> hash(const std::string& password, unsigned long long opslimit, std::size_t memlimit);
  Check verify(const std::string& stored, const std::string& password);

  // Starts the child now rather than at the first call; false when it cannot be made.
  bool start();
  // The running child's process id, or 0.
  pid_t pid() const { return _pid; }

private:
  std::optional<std::string> ask(const std::string& request);
  void stop();

  int _socket = -1;
  pid_t _pid = 0;
};

}  // namespace zarnivan
