#include "rank_counts.h"

#include <map>

namespace zarnivan::rank_counts {

std::array<Range, LEVELS> higher(std::int64_t score) {
  std::array<Range, LEVELS> out{};
  for (int level = 0; level < LEVELS; ++level) {
    const std::int64_t bucket = score >> SHIFT[level];
    if (level + 1 < LEVELS) {
      // Only the buckets that share the next level's block; the next level counts the rest.
      const int width = SHIFT[level + 1] - SHIFT[level];
      const std::int64_t last = ((bucket >> width) << width) + (std::int64_t(1) << width) - 1;
      out[level] = {level, bucket, last};
    } else {
      out[level] = {level, bucket, -1};
    }
  }
  return out;
}

std::vector<Delta> move_deltas(std::int64_t old_best, std::int64_t new_best) {
  std::map<std::pair<int, std::int64_t>, std::int64_t> sum;
  for (int level = 0; level < LEVELS; ++level) {
    if (old_best > 0) sum[{level, old_best >> SHIFT[level]}] -= 1;
    sum[{level, new_best >> SHIFT[level]}] += 1;
  }
  std::vector<Delta> out;
  for (const auto& [key, n] : sum)
    if (n != 0) out.push_back({key.first, key.second, n});
  return out;
}

}  // namespace zarnivan::rank_counts
