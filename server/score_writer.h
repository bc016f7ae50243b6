#pragma once

#include "database.h"
#include "rank_index.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zarnivan {

// Raises best scores on threads of its own, many requests to a transaction: under load the rank
// counts that every raise touches are written once per batch instead of once per request, and there
// is one commit (one log flush) per batch. Where the database takes writes side by side (PostgreSQL),
// several writers each keep a connection, so that one batch is sent while another waits for its commit; for a
// score() the batch's statement also reads the device's best and rank, so it costs its request no round trip.
// With a rank index (SQLite) the counts are kept there instead of in the database: the writer reads the stored bests
// into it when it is behind the score epoch (at first, or when another process raised some) and moves it after
// each of its commits.
class ScoreWriter {
public:
  static constexpr std::size_t MAX_BATCH = 256;
  static constexpr int MAX_WRITERS = 8;

  // What a score did (PostgreSQL).
  struct Scored {
    bool known = false;     // the device has a name
    std::int64_t best = 0;  // its best after this score
    std::int64_t rank = 0;  // the rank of that best, 0 when it is to be read on its own
    bool raised = false;    // the best moved to this score
  };

  ScoreWriter(Database& db, RankIndex* ranks);
  ~ScoreWriter();

  // Reads the device's best and raises it to score if that is higher (counts in the database), or nothing when
  // the database failed.
  std::optional<Scored> score(const std::string& mode, const std::string& device_id, std::int64_t score,
                              std::int64_t now_us);
  // The device's best after the raise (at least score), or nothing when the database failed. seen: the best
  // the caller read before (0: none), a hint that spares a read when nothing moved it since.
  std::optional<std::int64_t> raise(const std::string& mode, const std::string& device_id, std::int64_t score,
                                    std::int64_t now_us, std::int64_t seen);
  // True once the rank index stands at score epoch `epoch` or later (asking the writer to bring it there);
  // false when that failed or took longer than the database timeout.
  bool ranks_at(std::int64_t epoch);

private:
  struct Job {
    std::string mode;
    std::string device_id;
    std::int64_t score;
    std::int64_t now_us;
    std::int64_t seen;
    bool read;  // the batch is to read the device's best and rank (score), else it raises from seen (raise)
    std::chrono::steady_clock::time_point queued;
    std::promise<std::optional<Scored>> done;
  };

  std::optional<Scored> queue(const std::string& mode, const std::string& device_id, std::int64_t score,
                              std::int64_t now_us, std::int64_t seen, bool read);
  void run(int writer);
  void serve(DbConnection* c);
  // Applies a batch in one transaction, a few statements per row, and moves the rank index after the commit
  // (SQLite); false when it had to be rolled back.
  bool apply(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests);
  // Reads and raises in one statement per mode, each its own transaction (PostgreSQL's arrays); a job that could
  // not be read or stored gets nothing.
  void apply_scores(DbConnection& c, std::deque<Job>& batch, std::vector<std::optional<Scored>>& out);
  // Reads the stored bests into the rank index unless it stands at the stored epoch; within c's transaction, and
  // only on the writer's thread, so that no raise is counted twice or missed.
  bool sync_ranks(DbConnection& c);

  Database& _db;
  RankIndex* _ranks;
  std::int64_t _ranks_wanted = -1;  // the newest epoch a reader waited for
  std::uint64_t _ranks_asked = 0;   // readers' requests to catch up so far
  std::uint64_t _ranks_served = 0;  // of those, the ones an attempt begun after them has answered
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _ranks_done;
  std::deque<Job> _jobs;
  bool _stop = false;
  std::vector<std::thread> _threads;
};

}  // namespace zarnivan
