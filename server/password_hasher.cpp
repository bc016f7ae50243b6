/*
 * Runs password hashing on a fixed set of threads fed by a bounded queue. hash and verify wrap
 * their work in a function and block in run until a thread has fulfilled the job's promise. The
 * queue and the stop flag are shared under one mutex, and the condition variable wakes a thread
 * when a job arrives.
 */
#include "password_hasher.h"

#include <sched.h>
#include <sodium.h>

namespace zarnivan {

PasswordHasher::PasswordHasher(unsigned long long opslimit, std::size_t memlimit, int threads, std::size_t queue_max)
    : _ops(opslimit), _mem(memlimit), _queue_max(queue_max ? queue_max : 2 * static_cast<std::size_t>(std::max(1, threads))) {
  unsigned char noise[32];
  randombytes_buf(noise, sizeof noise);
  char out[crypto_pwhash_STRBYTES];
  // A hash of random bytes nobody keeps, at the same ops and memory as hash uses; it stays empty
  // if hashing fails, and ready then returns false.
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

PasswordHasher::Result PasswordHasher::run(std::function<Result(HashWorker&)> work) {
  Job job{std::move(work), request_context::current(), {}};
  // The future is taken before the job moves into the queue, after which a thread may finish and
  // destroy it at any time.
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
  // The worker hashes at the idle scheduling class: a login may wait a little, a board fetch should not.
  HashWorker worker;
  worker.start();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _ready.wait(lock, [this] { return _stop || !_jobs.empty(); });
      // Tested on the queue and not on _stop, so jobs already accepted are still answered before
      // the thread ends.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    // Nobody is left to read the answer: the hash would only take a core from those still waiting.
    job.done.set_value(job.alive && !job.alive->load() ? Result::busy : job.work(worker));
  }
}

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
  std::string out;
  // Capturing locals by reference works because run returns only after the job is done, or without
  // queueing it.
  const Result r = run([&](HashWorker& worker) {
    auto text = worker.hash(password, _ops, _mem);
    if (!text) return Result::failed;
    out = std::move(*text);
    return Result::ok;
  });
  if (r != Result::ok) return std::nullopt;
  return out;
}

PasswordHasher::Result PasswordHasher::verify(const std::string& stored, const std::string& password) {
  return run([&](HashWorker& worker) {
    switch (worker.verify(stored, password)) {
      case HashWorker::Check::ok: return Result::ok;
      case HashWorker::Check::mismatch: return Result::mismatch;
      case HashWorker::Check::failed: break;
    }
    return Result::failed;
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
