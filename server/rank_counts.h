#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <vector>

namespace zarnivan {

constexpr std::int64_t MIN_SCORE = 1;
constexpr std::int64_t MAX_SCORE = 10'000'000;

// The modes that have a board, and so rank counts.
constexpr std::array<const char*, 2> BOARD_MODES = {"daily", "rush"};

// Best scores per mode are counted at three levels: per score, per block of 256 scores and per block of
// 65536. "How many bests are strictly above s" then adds at most 255 + 255 + 153 stored counts, and moving
// a best changes at most six of them (none above the block both scores share).
namespace rank_counts {

constexpr int LEVELS = 3;
constexpr std::array<int, LEVELS> SHIFT = {0, 8, 16};

struct Delta {
  int level;
  std::int64_t bucket;
  std::int64_t n;
};

// An SQL expression for the number of bests strictly above the integer SQL expression `score`, in the
// mode bound as $1: per level, the buckets above score's own that share the next level's block, and at the
// top level every bucket above.
std::string higher_count_sql(const std::string& score);

// Count changes when a best moves from old_best (0: none) to new_best, ordered by level and bucket
// (rows are always locked in the same order), without zero changes.
std::vector<Delta> move_deltas(std::int64_t old_best, std::int64_t new_best);

}  // namespace rank_counts

}  // namespace zarnivan
