// zarnivan-server-bench seed --db URL --devices N   fills a store with N ranked devices (and a login account)
// zarnivan-server-bench rank --db URL --devices N   times the rank of random devices and of the last one
#include "migrations.h"
#include "password_hasher.h"
#include "rank_counts.h"
#include "storage.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace zarnivan;

namespace {

constexpr const char* MODE = "rush";
constexpr const char* EMAIL = "bench@example.com";
constexpr const char* PASSWORD = "bench password";

std::string bench_device(std::int64_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "b%023lld", static_cast<long long>(i));
  return buf;
}

std::int64_t bench_score(std::int64_t i) {
  // Spread over the whole range with many ties among the low scores; device N-1 holds the lowest.
  std::mt19937_64 rng(static_cast<std::uint64_t>(i) * 2654435761u + 1);
  return i % 4 == 0 ? 2 + std::int64_t(rng() % 1000) : 2 + std::int64_t(rng() % (MAX_SCORE - 1));
}

bool exec_or_report(DbConnection& c, const std::string& sql, const DbParams& params) {
  DbResult r = c.exec(sql, params);
  if (!r.ok()) std::fprintf(stderr, "seed: %s\n", r.error.c_str());
  return r.ok();
}

// PostgreSQL makes the rows itself (generate_series), a million to a transaction, and counts them afterwards:
// ten million devices in a few minutes. The scores follow the same pattern as bench_score's, from a hash.
bool seed_postgres(DbConnection& c, std::int64_t devices) {
  constexpr std::int64_t CHUNK = 1'000'000;
  for (std::int64_t start = 0; start < devices; start += CHUNK) {
    const std::int64_t end = std::min(devices, start + CHUNK) - 1;
    if (!(c.begin(true) &&
          exec_or_report(c,
                         "INSERT INTO devices (device_id, nickname, nickname_key, created_at, updated_at) "
                         "SELECT 'b' || lpad(i::text, 23, '0'), 'p' || i, 'p' || i, 0, 0 "
                         "FROM generate_series($1::bigint, $2::bigint) AS i",
                         {start, end}) &&
          exec_or_report(c,
                         "INSERT INTO scores (mode, device_id, score, reached_at) "
                         "SELECT $3, 'b' || lpad(i::text, 23, '0'), CASE WHEN i % 4 = 0 "
                         "THEN 2 + (hashint8(i) & 2147483647) % 1000 "
                         "ELSE 2 + (hashint8(i) & 2147483647) % ($4::bigint - 1) END, i "
                         "FROM generate_series($1::bigint, $2::bigint) AS i",
                         {start, end, std::string(MODE), MAX_SCORE}) &&
          c.commit()))
      return false;
  }
  std::string counts = "INSERT INTO rank_counts (mode, level, bucket, n) ";
  for (int level = 0; level < rank_counts::LEVELS; ++level) {
    if (level) counts += " UNION ALL ";
    const std::string bucket = "score / " + std::to_string(std::int64_t(1) << rank_counts::SHIFT[level]);
    counts += "SELECT mode, " + std::to_string(level) + ", " + bucket + ", count(*) FROM scores WHERE mode = $1 "
              "GROUP BY mode, " + bucket;
  }
  counts += " ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n";
  return c.begin(true) && exec_or_report(c, counts, {std::string(MODE)}) && exec_or_report(c, "ANALYZE", {}) &&
         c.commit();
}

int seed(Database& db, std::int64_t devices) {
  std::map<std::pair<int, std::int64_t>, std::int64_t> counts;
  constexpr std::int64_t BATCH = 200;
  bool ok = true;
  db.with_connection([&](DbConnection& c) {
    if (db.backend_name() == "postgresql") {
      ok = seed_postgres(c, devices);
      return;
    }
    for (std::int64_t start = 0; ok && start < devices; start += BATCH) {
      const std::int64_t end = std::min(devices, start + BATCH);
      std::string dev_sql = "INSERT INTO devices (device_id, nickname, nickname_key, created_at, updated_at) VALUES ";
      std::string score_sql = "INSERT INTO scores (mode, device_id, score, reached_at) VALUES ";
      DbParams dev_params, score_params;
      for (std::int64_t i = start; i < end; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - start);
        const std::string id = bench_device(i);
        const std::string name = "p" + std::to_string(i);
        if (k) dev_sql += ',', score_sql += ',';
        dev_sql += "($" + std::to_string(3 * k + 1) + ",$" + std::to_string(3 * k + 2) + ",$" +
                   std::to_string(3 * k + 2) + ",$" + std::to_string(3 * k + 3) + ",$" + std::to_string(3 * k + 3) + ")";
        dev_params.insert(dev_params.end(), {id, name, std::int64_t(0)});
        score_sql += "($" + std::to_string(4 * k + 1) + ",$" + std::to_string(4 * k + 2) + ",$" +
                     std::to_string(4 * k + 3) + ",$" + std::to_string(4 * k + 4) + ")";
        const std::int64_t s = bench_score(i);
        score_params.insert(score_params.end(), {std::string(MODE), id, s, i});
        for (const auto& d : rank_counts::move_deltas(0, s)) counts[{d.level, d.bucket}] += d.n;
      }
      ok = c.begin(true) && exec_or_report(c, dev_sql, dev_params) && exec_or_report(c, score_sql, score_params) &&
           c.commit();
    }
    std::vector<std::pair<std::pair<int, std::int64_t>, std::int64_t>> rows(counts.begin(), counts.end());
    for (std::size_t start = 0; ok && start < rows.size(); start += BATCH) {
      const std::size_t end = std::min(rows.size(), start + std::size_t(BATCH));
      std::string sql = "INSERT INTO rank_counts (mode, level, bucket, n) VALUES ";
      DbParams params{std::string(MODE)};
      for (std::size_t i = start; i < end; ++i) {
        const std::size_t k = i - start;
        if (k) sql += ',';
        sql += "($1,$" + std::to_string(3 * k + 2) + ",$" + std::to_string(3 * k + 3) + ",$" +
               std::to_string(3 * k + 4) + ")";
        params.emplace_back(std::int64_t(rows[i].first.first));
        params.emplace_back(rows[i].first.second);
        params.emplace_back(rows[i].second);
      }
      sql += " ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n";
      ok = c.begin(true) && exec_or_report(c, sql, params) && c.commit();
    }
  });
  if (!ok) return 1;
  PasswordHasher hasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, 1);
  Storage storage(db);
  const auto hash = hasher.hash(PASSWORD);
  if (!hash || storage.create_account(EMAIL, *hash, 0) == Claim::failed) return 1;
  std::printf("seeded %lld ranked devices (b%%023d ids) and the account %s\n", static_cast<long long>(devices), EMAIL);
  return 0;
}

int rank(Database& db, std::int64_t devices) {
  Storage storage(db);
  std::mt19937_64 rng(99);
  std::vector<double> ms;
  auto time_one = [&](const std::string& id, std::int64_t& rank_out) {
    const auto t0 = std::chrono::steady_clock::now();
    auto row = storage.board_row(MODE, id);
    const auto t1 = std::chrono::steady_clock::now();
    rank_out = row && *row ? (*row)->first : -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
  };
  std::int64_t r = 0;
  for (int k = 0; k < 2000; ++k) ms.push_back(time_one(bench_device(std::int64_t(rng() % devices)), r));
  std::sort(ms.begin(), ms.end());
  std::string lowest;
  db.with_connection([&](DbConnection& c) {
    lowest = c.exec("SELECT device_id FROM scores WHERE mode = $1 ORDER BY score ASC, reached_at DESC LIMIT 1",
                    {std::string(MODE)})
                 .text();
  });
  std::vector<double> last;
  for (int k = 0; k < 200; ++k) last.push_back(time_one(lowest, r));
  std::sort(last.begin(), last.end());
  std::printf("rank of a device among %lld (its board row: best and rank, on %s):\n", static_cast<long long>(devices),
              db.backend_name().c_str());
  std::printf("  random devices: p50 %.3f ms  p99 %.3f ms  max %.3f ms (2000 lookups)\n", ms[ms.size() / 2],
              ms[ms.size() * 99 / 100], ms.back());
  std::printf("  last-ranked device (rank %lld): p50 %.3f ms  p99 %.3f ms  max %.3f ms (200 lookups)\n",
              static_cast<long long>(r), last[last.size() / 2], last[last.size() * 99 / 100], last.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 || std::string(argv[2]) != "--db" || std::string(argv[4]) != "--devices") {
    std::fprintf(stderr, "usage: zarnivan-server-bench seed|rank --db URL --devices N\n");
    return 2;
  }
  if (sodium_init() < 0) return 1;
  std::string error;
  auto db = open_database(argv[3], 2, error);  // one for the score writer, one for this
  if (!db || !apply_migrations(*db, error)) {
    std::fprintf(stderr, "zarnivan-server-bench: %s\n", error.c_str());
    return 2;
  }
  const std::int64_t devices = std::stoll(argv[5]);
  const std::string what = argv[1];
  if (what == "seed") return seed(*db, devices);
  if (what == "rank") return rank(*db, devices);
  std::fprintf(stderr, "usage: zarnivan-server-bench seed|rank --db URL --devices N\n");
  return 2;
}
