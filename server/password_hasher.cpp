#include "password_hasher.h"

#include <sched.h>
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int HASH_NICENESS = 10;
}

namespace zarnivan {

PasswordHasher::PasswordHasher(unsigned long long opslimit, std::size_t memlimit, int threads, std::size_t queue_max)
    : _ops(opslimit), _mem(memlimit), _queue_max(queue_max ? queue_max : 2 * static_cast<std::size_t>(std::max(1, threads))) {
  unsigned char noise[32];
  randombytes_buf(noise, sizeof noise);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, reinterpret_cast<const char*>(noise), sizeof noise, _ops, _mem) == 0) _dummy = out;
  for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { serve(); });
}

PasswordHasher::~PasswordHasher() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _ready.notify_all();
  for (auto& t : _threads) t.join();
}

int PasswordHasher::usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

PasswordHasher::Result PasswordHasher::run(std::function<Result()> work) {
  Job job{std::move(work), request_context::current(), {}};
  auto result = job.done.get_future();
  {
    std::lock_guard lock(_mutex);
    if (_jobs.size() >= _queue_max || _stop) return Result::busy;
    _jobs.push_back(std::move(job));
  }
  _ready.notify_one();
  return result.get();
}

void PasswordHasher::serve() {
  // Hashing yields the cores to request threads: a login may wait a little, a board fetch should not.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), HASH_NICENESS);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _ready.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    // Nobody is left to read the answer: the hash would only take a core from those still waiting.
    job.done.set_value(job.alive && !job.alive->load() ? Result::busy : job.work());
  }
}

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
  std::string out;
  const Result r = run([&] {
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(text, password.data(), password.size(), _ops, _mem) != 0) return Result::failed;
    out = text;
    return Result::ok;
  });
  if (r != Result::ok) return std::nullopt;
  return out;
}

PasswordHasher::Result PasswordHasher::verify(const std::string& stored, const std::string& password) {
  return run([&] {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0 ? Result::ok
                                                                                            : Result::mismatch;
  });
}

PasswordHasher::Result PasswordHasher::verify_nothing(const std::string& password) {
  const Result r = verify(_dummy, password);
  return r == Result::ok ? Result::mismatch : r;
}

bool PasswordHasher::needs_rehash(const std::string& stored) const {
  return crypto_pwhash_str_needs_rehash(stored.c_str(), _ops, _mem) != 0;
}

}  // namespace zarnivan
