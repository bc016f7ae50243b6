#pragma once

#include "rank_counts.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace zarnivan {

// The rank counts of every mode in this process's memory, for SQLite: a rank is then read without a query, and a
// raise writes only its score row and the database's score epoch (one row, counted up by every batch that raises).
// The counts are the same three levels as rank_counts, the per-score level kept sparse (only scores someone
// holds). The score writer builds them from the stored bests and moves them after each of its commits; the epoch
// tells whether they hold the stored bests of a given moment, or another process raised some since.
class RankIndex {
public:
  // Count changes by mode, keyed by (level, bucket) as rank_counts::move_deltas gives them.
  using Deltas = std::map<std::string, std::map<std::pair<int, std::int64_t>, std::int64_t>>;

  // A mode, a score and how many bests it has.
  struct Held {
    std::string mode;
    std::int64_t score;
    std::int64_t n;
  };

  // The number of bests strictly above score in mode.
  std::int64_t higher(const std::string& mode, std::int64_t score) const;
  // The score epoch the counts stand at; -1 before they were first read.
  std::int64_t epoch() const { return _epoch.load(std::memory_order_acquire); }
  // Replaces the counts with the stored bests of epoch.
  void reset(const std::vector<Held>& bests, std::int64_t epoch);
  // Moves the counts by the raises of one commit, which counted the epoch up to epoch.
  void apply(const Deltas& deltas, std::int64_t epoch);

private:
  struct Counts {
    // scores[b]: (score, n) of the scores held in per-score bucket range b (score >> SHIFT[1]), ascending.
    std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> scores;
    std::vector<std::int64_t> blocks;  // level 1, by score >> SHIFT[1]
    std::vector<std::int64_t> tops;    // level 2, by score >> SHIFT[2]
    Counts();
  };

  void move(Counts& counts, int level, std::int64_t bucket, std::int64_t n);

  mutable std::shared_mutex _mutex;
  std::atomic<std::int64_t> _epoch{-1};
  std::map<std::string, Counts> _modes;
};

}  // namespace zarnivan
