#include "score_writer.h"

#include "rank_counts.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zarnivan {

ScoreWriter::ScoreWriter(Database& db) : _db(db), _thread([this] { run(); }) {}

ScoreWriter::~ScoreWriter() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_one();
  _thread.join();
}

std::optional<std::int64_t> ScoreWriter::raise(const std::string& mode, const std::string& device_id,
                                               std::int64_t score, std::int64_t now_us) {
  std::future<std::optional<std::int64_t>> result;
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(Job{mode, device_id, score, now_us, std::chrono::steady_clock::now(), {}});
    result = _jobs.back().done.get_future();
  }
  _wake.notify_one();
  return result.get();
}

void ScoreWriter::run() {
  // The writer keeps one connection for its whole life, so that it never waits for a request's.
  const bool reached = _db.with_connection([this](DbConnection& c) { serve(&c); });
  if (!reached) serve(nullptr);
}

void ScoreWriter::serve(DbConnection* c) {
  for (;;) {
    std::deque<Job> batch;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping, nothing left
      // A raise that waited past the database timeout (behind batches that failed on a stuck database)
      // is answered at once instead of adding to the wait.
      const auto stale = std::chrono::steady_clock::now() - _db.timeout();
      while (!_jobs.empty() && batch.size() < MAX_BATCH) {
        if (_jobs.front().queued < stale) _jobs.front().done.set_value(std::nullopt);
        else batch.push_back(std::move(_jobs.front()));
        _jobs.pop_front();
      }
      if (batch.empty()) continue;
    }
    std::vector<std::int64_t> bests;
    const bool ok = c && c->healthy() && apply(*c, batch, bests);
    for (std::size_t i = 0; i < batch.size(); ++i)
      batch[i].done.set_value(ok ? std::optional<std::int64_t>(bests[i]) : std::nullopt);
  }
}

bool ScoreWriter::apply(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests) {
  if (!c.begin(true)) return false;
  std::map<std::string, std::map<std::pair<int, std::int64_t>, std::int64_t>> deltas;  // by mode
  auto fail = [&] {
    c.rollback();
    return false;
  };
  // Rows are locked in key order, so that batches of several processes never wait on each other in a circle.
  std::vector<std::size_t> order(batch.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(batch[a].mode, batch[a].device_id) < std::tie(batch[b].mode, batch[b].device_id);
  });
  bests.assign(batch.size(), 0);
  for (std::size_t index : order) {
    const Job& job = batch[index];
    std::int64_t old_best = -1;
    for (int attempt = 0; attempt < 2 && old_best < 0; ++attempt) {
      // Where writers run side by side (other server processes), reading the row through a no-op update
      // also locks it, so that another raise of the same device waits for this one.
      DbResult row =
          c.single_writer()
              ? c.exec("SELECT score FROM scores WHERE mode = $1 AND device_id = $2", {job.mode, job.device_id})
              : c.exec("UPDATE scores SET score = score WHERE mode = $1 AND device_id = $2 RETURNING score",
                       {job.mode, job.device_id});
      if (!row.ok()) return fail();
      if (!row.empty()) {
        old_best = row.integer();
        break;
      }
      DbResult put = c.exec(
          "INSERT INTO scores (mode, device_id, score, reached_at) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (mode, device_id) DO NOTHING RETURNING score",
          {job.mode, job.device_id, job.score, job.now_us});
      if (!put.ok()) return fail();
      if (!put.empty()) old_best = 0;  // else another process inserted it first: read it again
    }
    if (old_best < 0) return fail();
    if (old_best > 0 && old_best < job.score) {
      DbResult put = c.exec("UPDATE scores SET score = $3, reached_at = $4 WHERE mode = $1 AND device_id = $2",
                            {job.mode, job.device_id, job.score, job.now_us});
      if (!put.ok()) return fail();
    }
    if (old_best < job.score) {
      for (const auto& d : rank_counts::move_deltas(old_best, job.score)) deltas[job.mode][{d.level, d.bucket}] += d.n;
      bests[index] = job.score;
    } else {
      bests[index] = old_best;
    }
  }
  // One statement per mode, its rows in key order too.
  for (const auto& [mode, rows] : deltas) {
    std::string sql = "INSERT INTO rank_counts (mode, level, bucket, n) VALUES ";
    DbParams params{mode};
    std::size_t k = 0;
    for (const auto& [key, n] : rows) {
      if (n == 0) continue;
      if (k) sql += ',';
      sql += "($1, $" + std::to_string(2 + 3 * k) + ", $" + std::to_string(3 + 3 * k) + ", $" +
             std::to_string(4 + 3 * k) + ")";
      params.emplace_back(std::int64_t(key.first));
      params.emplace_back(key.second);
      params.emplace_back(n);
      ++k;
    }
    if (k == 0) continue;
    sql += " ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n";
    if (!c.exec(sql, params).ok()) return fail();
  }
  return c.commit();
}

}  // namespace zarnivan
