/*
 * Answers how many bests lie above a score by adding three stretches of counts, from fine to
 * coarse, instead of walking every score. Both reset() and apply() change the counts through
 * move(), one bucket of one level at a time, and higher() relies on the three levels counting the
 * same bests. Readers share _mutex, writers hold it alone and store the epoch before they release
 * it.
 */
#include "rank_index.h"

#include <algorithm>
#include <mutex>

namespace zarnivan {

namespace {

static_assert(rank_counts::LEVELS == 3, "a score's own bucket, its block of buckets, and the top level");
constexpr int SPAN = 1 << (rank_counts::SHIFT[2] - rank_counts::SHIFT[1]);   // level-1 buckets to a top one

}  // namespace

RankIndex::Counts::Counts()
    : scores((MAX_SCORE >> rank_counts::SHIFT[1]) + 1),
      blocks((MAX_SCORE >> rank_counts::SHIFT[1]) + 1, 0),
      tops((MAX_SCORE >> rank_counts::SHIFT[2]) + 1, 0) {}

std::int64_t RankIndex::higher(const std::string& mode, std::int64_t score) const {
  std::shared_lock lock(_mutex);
  const auto it = _modes.find(mode);
  if (it == _modes.end()) return 0;
  const Counts& c = it->second;
  const std::int64_t s = std::clamp(score, std::int64_t(0), MAX_SCORE);
  std::int64_t sum = 0;
  const auto& same = c.scores[s >> rank_counts::SHIFT[1]];
  // Pairing s with INT64_MAX starts past the entry of s itself, so equal scores are not counted.
  for (auto e = std::upper_bound(same.begin(), same.end(), std::make_pair(s, INT64_MAX)); e != same.end(); ++e)
    sum += e->second;
  const std::int64_t block = s >> rank_counts::SHIFT[1];
  // Blocks are added only up to the next top bucket's first one, where tops take over: were SPAN
  // 4, block 5 would give an end of 8, adding blocks 6 and 7.
  const std::int64_t block_end = std::min<std::int64_t>(block / SPAN * SPAN + SPAN, c.blocks.size());
  for (std::int64_t b = block + 1; b < block_end; ++b) sum += c.blocks[b];
  for (std::size_t t = (s >> rank_counts::SHIFT[2]) + 1; t < c.tops.size(); ++t) sum += c.tops[t];
  return sum;
}

void RankIndex::reset(const std::vector<Held>& bests, std::int64_t epoch) {
  std::unique_lock lock(_mutex);
  _modes.clear();
  for (const Held& h : bests) {
    Counts& counts = _modes[h.mode];
    for (int level = 0; level < rank_counts::LEVELS; ++level)
      move(counts, level, h.score >> rank_counts::SHIFT[level], h.n);
  }
  _epoch.store(epoch, std::memory_order_release);
}

void RankIndex::apply(const Deltas& deltas, std::int64_t epoch) {
  std::unique_lock lock(_mutex);
  for (const auto& [mode, rows] : deltas) {
    Counts& counts = _modes[mode];
    for (const auto& [key, n] : rows) move(counts, key.first, key.second, n);
  }
  _epoch.store(epoch, std::memory_order_release);
}

void RankIndex::move(Counts& c, int level, std::int64_t bucket, std::int64_t n) {
  if (n == 0 || bucket < 0) return;
  if (level == 2) {
    if (bucket < static_cast<std::int64_t>(c.tops.size())) c.tops[bucket] += n;
    return;
  }
  if (level == 1) {
    if (bucket < static_cast<std::int64_t>(c.blocks.size())) c.blocks[bucket] += n;
    return;
  }
  if (bucket > MAX_SCORE) return;
  auto& same = c.scores[bucket >> rank_counts::SHIFT[1]];
  auto e = std::lower_bound(same.begin(), same.end(), std::make_pair(bucket, INT64_MIN));
  // A score's entry is made at its sorted place when first needed and erased at 0, so the list
  // keeps only held scores and higher() can search it.
  if (e == same.end() || e->first != bucket) e = same.insert(e, {bucket, 0});
  e->second += n;
  if (e->second == 0) same.erase(e);
}

}  // namespace zarnivan
