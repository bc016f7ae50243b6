#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zarnivan {

constexpr std::int64_t MIN_SCORE = 1;
constexpr std::int64_t MAX_SCORE = 10'000'000;

// Best scores per mode are counted in a binary indexed tree keyed by MAX_SCORE + 1 - score, so that
// "how many bests are strictly higher than s" is a prefix sum over at most 24 stored nodes.
namespace rank_tree {

// Nodes whose counts add up to the number of bests strictly above score.
std::vector<std::int64_t> read_nodes(std::int64_t score);

// Nodes that count a best of score.
std::vector<std::int64_t> write_nodes(std::int64_t score);

// Node deltas for a device whose best moves from old_best (0: none) to new_best, ascending by node,
// without zero deltas (one row per node, locked in a fixed order).
std::vector<std::pair<std::int64_t, std::int64_t>> move_deltas(std::int64_t old_best, std::int64_t new_best);

}  // namespace rank_tree

}  // namespace zarnivan
