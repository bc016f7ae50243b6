/*
 * Turns scores into binary indexed tree nodes, with the highest score as key 1, so that a prefix
 * sum counts the bests above a score; scores must lie in MIN_SCORE to MAX_SCORE.
 */
#include "rank_tree.h"

#include <map>

namespace zarnivan::rank_tree {

namespace {

std::int64_t key_of(std::int64_t score) { return MAX_SCORE + 1 - score; }

}  // namespace

std::vector<std::int64_t> read_nodes(std::int64_t score) {
  std::vector<std::int64_t> nodes;
  // Starting one key lower leaves out equal scores: 9,999,995 has key 6 and reads nodes 5 and 4.
  for (std::int64_t i = key_of(score) - 1; i > 0; i -= i & -i) nodes.push_back(i);
  return nodes;
}

std::vector<std::int64_t> write_nodes(std::int64_t score) {
  std::vector<std::int64_t> nodes;
  // Reads never go past MAX_SCORE - 1, so higher nodes need not be kept.
  for (std::int64_t i = key_of(score); i < MAX_SCORE; i += i & -i) nodes.push_back(i);
  return nodes;
}

std::vector<std::pair<std::int64_t, std::int64_t>> move_deltas(std::int64_t old_best, std::int64_t new_best) {
  // Nodes on both paths cancel: 9,999,998 to 9,999,999 leaves +1 on node 2 and -1 on node 3.
  std::map<std::int64_t, std::int64_t> sum;
  if (old_best > 0)
    for (auto n : write_nodes(old_best)) sum[n] -= 1;
  for (auto n : write_nodes(new_best)) sum[n] += 1;
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (auto [node, d] : sum)
    if (d != 0) out.emplace_back(node, d);
  return out;
}

}  // namespace zarnivan::rank_tree
