/*
 * Counts a key's events from its first one until its window ends, then starts afresh; the key's
 * hash picks one of the separately locked shards.
 */
#include "rate_limiter.h"

#include <functional>

namespace zarnivan {

void RateLimiter::prune(Shard& shard, std::int64_t now) {
  if (shard.pruned_at == now) return;
  shard.pruned_at = now;
  for (auto it = shard.counts.begin(); it != shard.counts.end();) {
    if (it->second.window_start + it->second.window <= now) it = shard.counts.erase(it);
    else ++it;
  }
}

std::int64_t RateLimiter::hit(const std::string& key, std::int64_t limit, std::int64_t window, std::int64_t now) {
  if (limit <= 0) return 0;
  Shard& shard = _shards[std::hash<std::string>{}(key) % SHARDS];
  std::lock_guard lock(shard.mutex);
  auto it = shard.counts.find(key);
  if (it == shard.counts.end()) {
    // Only a new key needs room: a known one is still counted in a full shard. The size is checked
    // again because prune() may have freed entries whose window is over.
    if (shard.counts.size() >= SHARD_KEYS) prune(shard, now);
    if (shard.counts.size() >= SHARD_KEYS) return 1;
    it = shard.counts.emplace(key, Count{now, 0, window}).first;
  }
  Count& c = it->second;
  if (c.window_start + c.window <= now) c = Count{now, 0, window};
  if (c.n >= limit) return std::max<std::int64_t>(1, c.window_start + c.window - now);
  ++c.n;
  return 0;
}

}  // namespace zarnivan
