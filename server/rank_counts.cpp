/*
 * Builds the SQL that counts bests above a score from three levels of counters, and works out
 * which counters change when a best moves.
 */
#include "rank_counts.h"

#include <map>

namespace zarnivan::rank_counts {

std::string higher_count_sql(const std::string& score) {
  std::string sql;
  for (int level = 0; level < LEVELS; ++level) {
    const std::string bucket = "(" + score + ") / " + std::to_string(std::int64_t(1) << SHIFT[level]);
    std::string where = "mode = $1 AND level = " + std::to_string(level) + " AND bucket > " + bucket;
    if (level + 1 < LEVELS) {
      // With score 1000, level 0 takes buckets 1001 to 3 * 256 + 255 = 1023, level 1 takes 4 to
      // 255, and level 2 all above 0.
      const std::int64_t block = std::int64_t(1) << (SHIFT[level + 1] - SHIFT[level]);
      where += " AND bucket <= (" + bucket + ") / " + std::to_string(block) + " * " + std::to_string(block) + " + " +
               std::to_string(block - 1);
    }
    sql += (level ? " + " : "") + std::string("(SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE ") + where + ")";
  }
  return sql;
}

std::vector<Delta> move_deltas(std::int64_t old_best, std::int64_t new_best) {
  std::map<std::pair<int, std::int64_t>, std::int64_t> sum;
  for (int level = 0; level < LEVELS; ++level) {
    if (old_best > 0) sum[{level, old_best >> SHIFT[level]}] -= 1;
    sum[{level, new_best >> SHIFT[level]}] += 1;
  }
  std::vector<Delta> out;
  // From 300 to 500 both sit in block 1 of level 1 and block 0 of level 2, where -1 and +1 cancel.
  for (const auto& [key, n] : sum)
    if (n != 0) out.push_back({key.first, key.second, n});
  return out;
}

}  // namespace zarnivan::rank_counts
