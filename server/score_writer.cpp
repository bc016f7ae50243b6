#include "score_writer.h"

#include "rank_counts.h"

#include <map>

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
    _jobs.push_back(Job{mode, device_id, score, now_us, {}});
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
      while (!_jobs.empty() && batch.size() < MAX_BATCH) {
        batch.push_back(std::move(_jobs.front()));
        _jobs.pop_front();
      }
    }
    std::vector<std::int64_t> bests;
    const bool ok = c && c->healthy() && apply(*c, batch, bests);
    for (std::size_t i = 0; i < batch.size(); ++i)
      batch[i].done.set_value(ok ? std::optional<std::int64_t>(bests[i]) : std::nullopt);
  }
}

namespace {

std::string placeholders(std::size_t first, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += (i ? ",$" : "$") + std::to_string(first + i);
  return s;
}

}  // namespace

bool ScoreWriter::apply(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests) {
  struct Raise {
    std::int64_t score = 0;
    std::int64_t now_us = 0;
    std::int64_t old_best = -1;  // -1 until read
  };
  // Per mode, per device (sorted, so rows are always locked in the same order): the highest score sent.
  std::map<std::string, std::map<std::string, Raise>> raises;
  for (const Job& job : batch) {
    Raise& r = raises[job.mode][job.device_id];
    if (job.score > r.score) r = Raise{job.score, job.now_us, -1};
  }
  if (!c.begin(true)) return false;
  auto fail = [&] {
    c.rollback();
    return false;
  };
  for (auto& [mode, devices] : raises) {
    // Read the current bests; where other processes write too, the no-op update also locks the rows.
    auto read = [&](const std::vector<std::string>& ids) {
      DbParams params{mode};
      for (const auto& id : ids) params.emplace_back(id);
      const std::string list = placeholders(2, ids.size());
      DbResult r = c.single_writer()
                       ? c.exec("SELECT device_id, score FROM scores WHERE mode = $1 AND device_id IN (" + list + ")",
                                params)
                       : c.exec("UPDATE scores SET score = score WHERE mode = $1 AND device_id IN (" + list +
                                    ") RETURNING device_id, score",
                                params);
      if (!r.ok()) return false;
      for (std::size_t i = 0; i < r.rows.size(); ++i) devices[r.text(i, 0)].old_best = r.integer(i, 1);
      return true;
    };
    std::vector<std::string> ids;
    for (const auto& [id, r] : devices) ids.push_back(id);
    if (!read(ids)) return fail();

    std::vector<std::string> missing;
    for (const auto& [id, r] : devices)
      if (r.old_best < 0) missing.push_back(id);
    if (!missing.empty()) {
      DbParams params{mode};
      for (const auto& id : missing) {
        params.emplace_back(id);
        params.emplace_back(devices[id].score);
        params.emplace_back(devices[id].now_us);
      }
      std::string rows;
      for (std::size_t i = 0; i < missing.size(); ++i)
        rows += (i ? ",($1,$" : "($1,$") + std::to_string(2 + 3 * i) + ",$" + std::to_string(3 + 3 * i) + ",$" +
                std::to_string(4 + 3 * i) + ")";
      DbResult put = c.exec("INSERT INTO scores (mode, device_id, score, reached_at) VALUES " + rows +
                                " ON CONFLICT (mode, device_id) DO NOTHING RETURNING device_id",
                            params);
      if (!put.ok()) return fail();
      for (std::size_t i = 0; i < put.rows.size(); ++i) devices[put.text(i, 0)].old_best = 0;
      // Rows another process inserted first: read them again (its transaction has ended by now).
      std::vector<std::string> late;
      for (const auto& id : missing)
        if (devices[id].old_best < 0) late.push_back(id);
      if (!late.empty() && !read(late)) return fail();
      for (const auto& id : late)
        if (devices[id].old_best < 0) return fail();
    }

    std::vector<std::string> raised;
    for (const auto& [id, r] : devices)
      if (r.old_best > 0 && r.old_best < r.score) raised.push_back(id);
    if (!raised.empty()) {
      DbParams params{mode};
      for (const auto& id : raised) {
        params.emplace_back(id);
        params.emplace_back(devices[id].score);
        params.emplace_back(devices[id].now_us);
      }
      // CASE over an IN list: both planners look each row up by its key.
      std::string score_case = "CASE device_id", time_case = "CASE device_id", ids_list;
      for (std::size_t i = 0; i < raised.size(); ++i) {
        const std::string id = "$" + std::to_string(2 + 3 * i);
        score_case += " WHEN " + id + " THEN $" + std::to_string(3 + 3 * i);
        time_case += " WHEN " + id + " THEN $" + std::to_string(4 + 3 * i);
        ids_list += (i ? "," : "") + id;
      }
      DbResult put = c.exec("UPDATE scores SET score = " + score_case + " END, reached_at = " + time_case +
                                " END WHERE mode = $1 AND device_id IN (" + ids_list + ")",
                            params);
      if (!put.ok()) return fail();
    }

    std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
    for (const auto& [id, r] : devices)
      if (r.old_best < r.score)
        for (const auto& d : rank_counts::move_deltas(r.old_best, r.score)) deltas[{d.level, d.bucket}] += d.n;
    std::string sql = "INSERT INTO rank_counts (mode, level, bucket, n) VALUES ";
    DbParams params{mode};
    std::size_t k = 0;
    for (const auto& [key, n] : deltas) {
      if (n == 0) continue;
      sql += (k ? ",($1,$" : "($1,$") + std::to_string(2 + 3 * k) + ",$" + std::to_string(3 + 3 * k) + ",$" +
             std::to_string(4 + 3 * k) + ")";
      params.emplace_back(std::int64_t(key.first));
      params.emplace_back(key.second);
      params.emplace_back(n);
      ++k;
    }
    // Rows in a fixed order, so that concurrent batches of several processes never deadlock on them.
    sql += " ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n";
    if (k > 0 && !c.exec(sql, params).ok()) return fail();
  }
  if (!c.commit()) return false;
  for (const Job& job : batch) {
    const Raise& r = raises[job.mode][job.device_id];
    bests.push_back(std::max(r.old_best, r.score));
  }
  return true;
}

}  // namespace zarnivan
