#pragma once

#include "hash_worker.h"
#include "request_context.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zarnivan {

// Argon2id through libsodium, on a pool of its own: each hash takes memlimit bytes and a core for a while,
// so only `threads` run at once (each thread hands its hashes to a HashWorker process) and at most
// `queue_max` wait. A request that finds the queue full, or whose
// client has gone by the time its turn comes, is answered busy instead: a login flood then costs the
// request threads nothing but fast refusals, and the board and scores keep their threads.
class PasswordHasher {
public:
  enum class Result { ok, mismatch, busy, failed };

  // queue_max 0: twice the threads.
  PasswordHasher(unsigned long long opslimit, std::size_t memlimit, int threads, std::size_t queue_max = 0);
  ~PasswordHasher();

  // Empty when the pool is busy (or hashing failed).
  std::optional<std::string> hash(const std::string& password);
  Result verify(const std::string& stored, const std::string& password);
  // Spends the same work as a real check, for an e-mail that has no account (mismatch when done).
  Result verify_nothing(const std::string& password);
  bool needs_rehash(const std::string& stored) const;
  // Hashes running and waiting at most.
  std::size_t capacity() const { return _threads.size() + _queue_max; }
  bool ready() const { return !_dummy.empty(); }

  // The cores this process may run on (its affinity mask), at least 1.
  static int usable_cores();

private:
  struct Job {
    std::function<Result(HashWorker&)> work;
    request_context::Alive alive;
    std::promise<Result> done;
  };
  Result run(std::function<Result(HashWorker&)> work);
  void serve();

  unsigned long long _ops;
  std::size_t _mem;
  std::size_t _queue_max;
  std::string _dummy;
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<Job> _jobs;
  bool _stop = false;
  std::vector<std::thread> _threads;
};

}  // namespace zarnivan
