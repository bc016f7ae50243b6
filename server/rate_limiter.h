#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zarnivan {

// Counts events per key in fixed windows, in this process's memory: the write routes are too hot for a
// database row per request. Memory is bounded: each shard keeps at most SHARD_KEYS live keys, and a new key
// that finds its shard full of live ones is refused (the caller answers 429) rather than let a flood of
// made-up keys grow the table.
class RateLimiter {
public:
  static constexpr std::size_t SHARDS = 16;
  static constexpr std::size_t SHARD_KEYS = 16384;

  // 0 when the event is allowed, else the seconds until the key's window ends. limit 0: no limit.
  std::int64_t hit(const std::string& key, std::int64_t limit, std::int64_t window, std::int64_t now);

private:
  struct Count {
    std::int64_t window_start = 0;
    std::int64_t n = 0;
    std::int64_t window = 0;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Count> counts;
    std::int64_t pruned_at = 0;  // a full shard is swept at most once a second
  };
  static void prune(Shard& shard, std::int64_t now);

  std::array<Shard, SHARDS> _shards;
};

}  // namespace zarnivan
