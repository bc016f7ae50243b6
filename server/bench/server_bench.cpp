// zarnivan-server-bench seed --db URL --devices N   fills a store with N ranked devices (and a login account)
// zarnivan-server-bench rank --db URL --devices N   times the rank of random devices and of the last one
// zarnivan-server-bench hammer --url http://HOST:PORT --devices N --seconds S --connections C --acked FILE
//     sends scores of random seeded devices for S seconds, prints the answers of each second, and writes the
//     highest acknowledged score of every device to FILE
// zarnivan-server-bench verify --db URL --acked FILE   counts acknowledged scores the database does not hold
#include "migrations.h"
#include "password_hasher.h"
#include "rank_counts.h"
#include "storage.h"

#include <sodium.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <csignal>
#include <string>

using namespace zarnivan;

namespace {

constexpr const char* MODE = "rush";
constexpr const char* EMAIL = "bench@example.com";
constexpr const char* PASSWORD = "bench password";

// Gives "b" and the index padded to 23 digits, 24 characters in all, so index 42 ends in 42 after
// 21 zeros. The SQL in seed_postgres builds the same text with lpad; the two must stay alike,
// because rank and hammer find seeded devices by index alone.
std::string bench_device(std::int64_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "b%023lld", static_cast<long long>(i));
  return buf;
}

// The generator is seeded from the index, so a device gets the same score on every run and no
// table of scores has to be kept.
std::int64_t bench_score(std::int64_t i) {
  // Spread over the whole range with many ties among the low scores; device N-1 holds the lowest.
  std::mt19937_64 rng(static_cast<std::uint64_t>(i) * 2654435761u + 1);
  // Every fourth device draws from 2 to 1001, which makes the ties; the others draw from 2 to
  // MAX_SCORE.
  return i % 4 == 0 ? 2 + std::int64_t(rng() % 1000) : 2 + std::int64_t(rng() % (MAX_SCORE - 1));
}

// The result lets callers chain statements with &&, so the first failure stops the rest of the
// chain and its error is printed.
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
    // generate_series includes both of its ends, hence the - 1. With 2,500,000 devices the chunks
    // are 0 to 999,999, 1,000,000 to 1,999,999 and 2,000,000 to 2,499,999.
    const std::int64_t end = std::min(devices, start + CHUNK) - 1;
    // hashint8 returns a signed 32-bit number; the mask clears its sign bit, so the remainder
    // cannot be negative and no score falls below 2. The index also serves as reached_at, which
    // gives devices with equal scores different times.
    if (!(c.begin(true) &&
          exec_or_report(c,
                         "INSERT INTO devices (device_id, nickname, nickname_key, name_skeleton, created_at, updated_at) "
                         "SELECT 'b' || lpad(i::text, 23, '0'), 'p' || i, 'p' || i, 'p' || i, 0, 0 "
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
  // Builds one INSERT from a SELECT per level, joined by UNION ALL. All of them share the bound
  // mode $1; only numbers taken from the rank_counts constants are written into the text.
  std::string counts = "INSERT INTO rank_counts (mode, level, bucket, n) ";
  for (int level = 0; level < rank_counts::LEVELS; ++level) {
    if (level) counts += " UNION ALL ";
    // Integer division by a power of two puts neighbouring scores in one bucket: a shift of 10,
    // for example, would put scores 4096 to 5119 in bucket 4.
    const std::string bucket = "score / " + std::to_string(std::int64_t(1) << rank_counts::SHIFT[level]);
    counts += "SELECT mode, " + std::to_string(level) + ", " + bucket + ", count(*) FROM scores WHERE mode = $1 "
              "GROUP BY mode, " + bucket;
  }
  counts += " ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n";
  // ANALYZE refreshes the planner's statistics after the bulk load, so later queries are planned
  // for the new table sizes. PostgreSQL allows it inside a transaction.
  return c.begin(true) && exec_or_report(c, counts, {std::string(MODE)}) && exec_or_report(c, "ANALYZE", {}) &&
         c.commit();
}

int seed(Database& db, std::int64_t devices) {
  // A full batch binds 3 × 200 = 600 device values and 4 × 200 = 800 score values, which keeps
  // each statement under 999, a common SQLite limit on parameters. Raising the batch size has to
  // take that limit into account.
  constexpr std::int64_t BATCH = 200;
  bool ok = true;
  db.with_connection([&](DbConnection& c) {
    // The return below leaves only the lambda: the login account is still created afterwards, as
    // it is for the other backend.
    if (db.backend_name() == "postgresql") {
      ok = seed_postgres(c, devices);
      return;
    }
    for (std::int64_t start = 0; ok && start < devices; start += BATCH) {
      const std::int64_t end = std::min(devices, start + BATCH);
      // "p123" is its own key and its own skeleton, so the server has no names to fill in at start.
      std::string dev_sql =
          "INSERT INTO devices (device_id, nickname, nickname_key, name_skeleton, created_at, updated_at) VALUES ";
      std::string score_sql = "INSERT INTO scores (mode, device_id, score, reached_at) VALUES ";
      DbParams dev_params, score_params;
      for (std::int64_t i = start; i < end; ++i) {
        // Placeholders count from $1 again in each batch, so they follow the place in the batch
        // and not the device index. The row at k = 1 uses $4 to $6 for the device and $5 to $8 for
        // the score.
        const std::size_t k = static_cast<std::size_t>(i - start);
        const std::string id = bench_device(i);
        const std::string name = "p" + std::to_string(i);
        // The comma operator puts both appends under the one condition, so neither statement gets
        // a comma before its first row.
        if (k) dev_sql += ',', score_sql += ',';
        // Three values fill six columns: the name is used for the nickname, its key and its
        // skeleton, and the zero for both times. Row 0 reads ($1,$2,$2,$2,$3,$3).
        dev_sql += "($" + std::to_string(3 * k + 1) + ",$" + std::to_string(3 * k + 2) + ",$" +
                   std::to_string(3 * k + 2) + ",$" + std::to_string(3 * k + 2) + ",$" + std::to_string(3 * k + 3) +
                   ",$" + std::to_string(3 * k + 3) + ")";
        dev_params.insert(dev_params.end(), {id, name, std::int64_t(0)});
        score_sql += "($" + std::to_string(4 * k + 1) + ",$" + std::to_string(4 * k + 2) + ",$" +
                     std::to_string(4 * k + 3) + ",$" + std::to_string(4 * k + 4) + ")";
        const std::int64_t s = bench_score(i);
        score_params.insert(score_params.end(), {std::string(MODE), id, s, i});
      }
      // A batch's devices and scores are committed together, and a failure clears ok, which also
      // ends the loop over batches.
      ok = c.begin(true) && exec_or_report(c, dev_sql, dev_params) && exec_or_report(c, score_sql, score_params) &&
           c.commit();
    }
  });
  if (!ok) return 1;
  PasswordHasher hasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, 1);
  Storage storage(db);
  const auto hash = hasher.hash(PASSWORD);
  // Only Claim::failed makes the run fail; it still ends well on every other answer of
  // create_account.
  if (!hash || storage.create_account(EMAIL, *hash, 0) == Claim::failed) return 1;
  std::printf("seeded %lld ranked devices (b%%023d ids) and the account %s\n", static_cast<long long>(devices), EMAIL);
  return 0;
}

int rank(Database& db, std::int64_t devices) {
  Storage storage(db);
  // A fixed seed makes runs with the same device count look up the same ids, so their times can be
  // compared. The count is the divisor below and must be above zero.
  std::mt19937_64 rng(99);
  std::vector<double> ms;
  // Only the board_row call lies between the two clock readings. The rank comes back through
  // rank_out, or as -1 when the store did not answer or holds no row for the id.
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
    // This is the board's order reversed: the lowest score, and among ties the one reached last.
    // It is found before the timing starts, so this query is not part of the measured times.
    lowest = c.exec("SELECT device_id FROM scores WHERE mode = $1 ORDER BY score ASC, reached_at DESC LIMIT 1",
                    {std::string(MODE)})
                 .text();
  });
  std::vector<double> last;
  // The same device is asked for each time, so r ends as its rank for the report below; the random
  // lookups used r only as a place to put theirs.
  for (int k = 0; k < 200; ++k) last.push_back(time_one(lowest, r));
  std::sort(last.begin(), last.end());
  std::printf("rank of a device among %lld (its board row: best and rank, on %s):\n", static_cast<long long>(devices),
              db.backend_name().c_str());
  // The times are sorted, so a percentile is an index: of 2000 lookups, p50 is entry 1000, p99 is
  // entry 1980 and the maximum is the last.
  std::printf("  random devices: p50 %.3f ms  p99 %.3f ms  max %.3f ms (2000 lookups)\n", ms[ms.size() / 2],
              ms[ms.size() * 99 / 100], ms.back());
  std::printf("  last-ranked device (rank %lld): p50 %.3f ms  p99 %.3f ms  max %.3f ms (200 lookups)\n",
              static_cast<long long>(r), last[last.size() / 2], last[last.size() * 99 / 100], last.back());
  return 0;
}

// Score submissions from C keep-alive connections; each second's answers counted by kind.
int hammer(const std::string& url, std::int64_t devices, int seconds, int connections, const std::string& out) {
  const auto colon = url.rfind(':');
  const std::string host = url.substr(url.find("//") + 2, colon - url.find("//") - 2);
  const int port = std::stoi(url.substr(colon + 1));
  // All threads add to the same slots without a lock, so the counters are atomic. Atomics cannot
  // be moved, so the vector gets its full size at once and must not grow.
  struct Second {
    std::atomic<int> ok{0}, unavailable{0}, other{0}, failed{0};
  };
  // The extra slot takes answers to requests sent before the end that arrive after it. In a run of
  // 10 seconds, an answer at 10.3 goes to slot 10.
  std::vector<Second> timeline(static_cast<std::size_t>(seconds) + 1);
  std::mutex acked_mutex;
  std::map<std::int64_t, std::int64_t> acked;  // device index -> highest acknowledged score
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int t = 0; t < connections; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c(host, port);
      c.set_connection_timeout(2, 0);
      c.set_read_timeout(5, 0);
      c.set_keep_alive(true);
      // Each thread has a seed of its own; with a shared one, all connections would send the same
      // devices and scores.
      std::mt19937_64 rng(1000 + t);
      // Each thread gathers its own bests, so the request loop never waits for the lock of the
      // shared map.
      std::map<std::int64_t, std::int64_t> mine;
      while (std::chrono::steady_clock::now() < end) {
        const std::int64_t d = std::int64_t(rng() % devices);
        const std::int64_t score = 1 + std::int64_t(rng() % MAX_SCORE);
        const nlohmann::json body = {{"device_id", bench_device(d)}, {"score", score}, {"mode", MODE}};
        auto r = c.Post("/api/zarnivan/score", body.dump(), "application/json");
        // An answer is counted in the second it arrives, not the one in which it was sent, so a
        // request that waits through an outage shows up at its end.
        const auto at = std::chrono::steady_clock::now() - start;
        Second& slot = timeline[std::min<std::size_t>(timeline.size() - 1,
                                                      std::chrono::duration_cast<std::chrono::seconds>(at).count())];
        // No HTTP answer came, so it is unknown whether the score was stored, and it is not
        // recorded as acknowledged. The short pause keeps the loop from spinning while the server
        // is down.
        if (!r) {
          ++slot.failed;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (r->status == 200) {
          ++slot.ok;
          // A new entry starts at 0, below the lowest score sent, so the first acknowledged score
          // replaces it.
          auto& best = mine[d];
          best = std::max(best, score);
        } else if (r->status == 503) {
          ++slot.unavailable;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
          ++slot.other;
        }
      }
      std::lock_guard lock(acked_mutex);
      for (const auto& [d, best] : mine) acked[d] = std::max(acked[d], best);
    });
  // After the joins nothing writes to the timeline or the acknowledged scores any more, so both
  // are read below without the lock.
  for (auto& t : threads) t.join();
  int total_ok = 0;
  std::printf("second  200  503  other  no-answer\n");
  // The extra last slot is left out of the table and of the total, while its acknowledged scores
  // are still written to the file.
  for (std::size_t i = 0; i + 1 < timeline.size(); ++i) {
    std::printf("%6zu %5d %4d %6d %10d\n", i, timeline[i].ok.load(), timeline[i].unavailable.load(),
                timeline[i].other.load(), timeline[i].failed.load());
    total_ok += timeline[i].ok.load();
  }
  std::ofstream file(out);
  // verify reads these lines back as an id and a number parted by white space, so the two formats
  // must change together.
  for (const auto& [d, best] : acked) file << bench_device(d) << '\t' << best << '\n';
  std::printf("acknowledged %d scores of %zu devices\n", total_ok, acked.size());
  return 0;
}

int verify(Database& db, const std::string& path) {
  Storage storage(db);
  std::ifstream file(path);
  std::string id;
  std::int64_t best = 0;
  std::int64_t checked = 0, lost = 0;
  // Reading stops at the end of the file or at the first line that does not parse as an id and a
  // number.
  while (file >> id >> best) {
    ++checked;
    auto row = storage.board_row(MODE, id);
    // The outer optional is empty when the database gave no answer, the inner one when the device
    // has no row. Only the second counts as a lost score; the first ends the check.
    if (!row) {
      std::fprintf(stderr, "verify: the database does not answer\n");
      return 1;
    }
    // A higher stored score is fine, since another submission may have raised it: with 500
    // acknowledged, 500 or 700 passes and 499 is lost.
    if (!*row || (*row)->second < best) {
      if (++lost <= 5)
        std::printf("  lost: %s acknowledged %lld, stored %lld\n", id.c_str(), static_cast<long long>(best),
                    static_cast<long long>(*row ? (*row)->second : 0));
    }
  }
  std::printf("verified %lld devices' acknowledged bests: %lld lost\n", static_cast<long long>(checked),
              static_cast<long long>(lost));
  return lost == 0 ? 0 : 1;
}

// The search starts at 2, after the subcommand, and stops before the last argument, so a name
// always has a value behind it. The first match wins; an option that is not given comes back
// empty, which main takes as missing.
std::string option(int argc, char** argv, const std::string& name) {
  for (int i = 2; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return {};
}

constexpr const char* USAGE =
    "usage: zarnivan-server-bench seed|rank --db URL --devices N\n"
    "       zarnivan-server-bench hammer --url URL --devices N --seconds S --connections C --acked FILE\n"
    "       zarnivan-server-bench verify --db URL --acked FILE\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  // This mode talks to the server over HTTP only, so it branches off before a database is opened
  // or migrated.
  if (what == "hammer") {
    const std::string url = option(argc, argv, "--url"), out = option(argc, argv, "--acked");
    const std::string devices = option(argc, argv, "--devices"), seconds = option(argc, argv, "--seconds");
    const std::string conns = option(argc, argv, "--connections");
    if (url.empty() || out.empty() || devices.empty() || seconds.empty() || conns.empty()) {
      std::fputs(USAGE, stderr);
      return 2;
    }
    // Writing to a connection the server has closed would otherwise end the process with SIGPIPE;
    // ignored, it becomes a failed request that the timeline counts.
    std::signal(SIGPIPE, SIG_IGN);
    return hammer(url, std::stoll(devices), std::stoi(seconds), std::stoi(conns), out);
  }
  const std::string url = option(argc, argv, "--db");
  if (url.empty() || (what != "seed" && what != "rank" && what != "verify")) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  // libsodium must be initialised before seed hashes the password. A positive result means it
  // already was, so only a negative one is an error.
  if (sodium_init() < 0) return 1;
  std::string error;
  // One connection for the score writer, one for this; seeding ten million rows takes minutes per statement.
  auto db = open_database(url, 2, error, std::chrono::hours(1));
  if (!db || !apply_migrations(*db, error)) {
    std::fprintf(stderr, "zarnivan-server-bench: %s\n", error.c_str());
    return 2;
  }
  // verify takes its devices from the file, so it branches off before --devices is required.
  if (what == "verify") return verify(*db, option(argc, argv, "--acked"));
  const std::string devices = option(argc, argv, "--devices");
  if (devices.empty()) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  if (what == "seed") return seed(*db, std::stoll(devices));
  return rank(*db, std::stoll(devices));
}
