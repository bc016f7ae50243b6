#include "score_writer.h"

#include "rank_counts.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <type_traits>

namespace zarnivan {

namespace {

using Deltas = RankIndex::Deltas;

template <typename T>
std::string array_literal(const std::vector<T>& items);

// Rows in key order (so that batches of several processes never wait in a circle); with arrays (PostgreSQL) one
// statement per mode, whose text is the same for any number of rows.
bool write_counts(DbConnection& c, const Deltas& deltas, bool arrays) {
  for (const auto& [mode, rows] : deltas) {
    if (arrays) {
      std::vector<std::int64_t> levels, buckets, ns;
      for (const auto& [key, n] : rows) {
        if (n == 0) continue;
        levels.push_back(key.first);
        buckets.push_back(key.second);
        ns.push_back(n);
      }
      if (ns.empty()) continue;
      if (!c.exec("INSERT INTO rank_counts (mode, level, bucket, n) "
                  "SELECT $1, u.l, u.b, u.n FROM unnest($2::int[], $3::bigint[], $4::bigint[]) AS u(l, b, n) "
                  "ORDER BY u.l, u.b ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n",
                  {mode, array_literal(levels), array_literal(buckets), array_literal(ns)})
               .ok())
        return false;
      continue;
    }
    // One prepared statement run per row: a statement of many rows would be compiled anew for every count of rows.
    for (const auto& [key, n] : rows) {
      if (n == 0) continue;
      if (!c.exec("INSERT INTO rank_counts (mode, level, bucket, n) VALUES ($1, $2, $3, $4) "
                  "ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n",
                  {mode, std::int64_t(key.first), key.second, n})
               .ok())
        return false;
    }
  }
  return true;
}

// A PostgreSQL array literal of texts or numbers, for one bound parameter.
template <typename T>
std::string array_literal(const std::vector<T>& items) {
  std::string out = "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    if constexpr (std::is_same_v<T, std::string>) {
      out += '"';
      for (char ch : items[i]) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
      out += '"';
    } else {
      out += std::to_string(items[i]);
    }
  }
  return out + "}";
}

}  // namespace

ScoreWriter::ScoreWriter(Database& db, RankIndex* ranks) : _db(db), _ranks(ranks) {
  // The index is read at once, as if a reader had asked: the first scores need not wait for it.
  if (_ranks) {
    _ranks_wanted = 0;
    _ranks_asked = 1;
  }
  // Request threads keep at least two connections of the pool.
  const int writers = std::clamp(db.connections() - 2, 1, MAX_WRITERS);
  for (int i = 0; i < writers; ++i) _threads.emplace_back([this, i] { run(i); });
}

ScoreWriter::~ScoreWriter() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

std::optional<std::int64_t> ScoreWriter::raise(const std::string& mode, const std::string& device_id,
                                               std::int64_t score, std::int64_t now_us, std::int64_t seen) {
  std::future<std::optional<std::int64_t>> result;
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(Job{mode, device_id, score, now_us, seen, std::chrono::steady_clock::now(), {}});
    result = _jobs.back().done.get_future();
  }
  _wake.notify_one();
  return result.get();
}

bool ScoreWriter::ranks_at(std::int64_t epoch) {
  if (_ranks->epoch() >= epoch) return true;
  std::unique_lock lock(_mutex);
  _ranks_wanted = std::max(_ranks_wanted, epoch);
  const std::uint64_t ticket = ++_ranks_asked;
  _wake.notify_all();
  _ranks_done.wait_for(lock, _db.timeout(), [&] { return _ranks->epoch() >= epoch || _ranks_served >= ticket; });
  return _ranks->epoch() >= epoch;
}

bool ScoreWriter::sync_ranks(DbConnection& c) {
  DbResult epoch = c.exec("SELECT n FROM score_epoch");
  if (!epoch.ok() || epoch.empty()) return false;
  if (epoch.integer() == _ranks->epoch()) return true;
  DbResult rows = c.exec("SELECT mode, score, COUNT(*) FROM scores GROUP BY mode, score");
  if (!rows.ok()) return false;
  std::vector<RankIndex::Held> bests;
  bests.reserve(rows.rows.size());
  for (std::size_t r = 0; r < rows.rows.size(); ++r)
    bests.push_back({rows.text(r, 0), rows.integer(r, 1), rows.integer(r, 2)});
  _ranks->reset(bests, epoch.integer());
  return true;
}

void ScoreWriter::run(int writer) {
  // A writer keeps one connection for its whole life, so that it never waits for a request's. Where writes
  // go one at a time anyway, the first writer is the only one.
  const bool reached = _db.with_connection([&](DbConnection& c) {
    if (writer == 0 || !c.single_writer()) serve(&c);
  });
  if (!reached && writer == 0) serve(nullptr);
}

void ScoreWriter::serve(DbConnection* c) {
  for (;;) {
    std::deque<Job> batch;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stop || !_jobs.empty() || _ranks_asked > _ranks_served; });
      if (_ranks_asked > _ranks_served) {
        // Begun after those readers asked, so it reads an epoch at least as new as any of theirs.
        const std::uint64_t served = _ranks_asked;
        const bool behind = _ranks->epoch() < _ranks_wanted;
        lock.unlock();
        if (behind && c && c->healthy() && c->begin(false)) {
          if (sync_ranks(*c)) c->commit();
          else c->rollback();
        }
        lock.lock();
        _ranks_served = served;
        _ranks_done.notify_all();
      }
      if (_jobs.empty()) {
        if (_stop) return;  // nothing left
        continue;
      }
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
    bool ok = false;
    if (c && c->healthy()) {
      bool raced = false;
      ok = c->single_writer() ? apply(*c, batch, bests) : apply_set(*c, batch, bests, raced);
      if (raced) ok = apply(*c, batch, bests);
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
      batch[i].done.set_value(ok ? std::optional<std::int64_t>(bests[i]) : std::nullopt);
  }
}

bool ScoreWriter::apply(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests) {
  if (!c.begin(true)) return false;
  Deltas deltas;
  auto fail = [&] {
    c.rollback();
    return false;
  };
  if (_ranks && !sync_ranks(c)) return fail();
  // Rows are locked in key order, so that batches of several processes never wait on each other in a circle.
  std::vector<std::size_t> order(batch.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(batch[a].mode, batch[a].device_id) < std::tie(batch[b].mode, batch[b].device_id);
  });
  bests.assign(batch.size(), 0);
  for (std::size_t index : order) {
    const Job& job = batch[index];
    if (c.single_writer() && job.seen > 0) {
      // The best the request read is most often still the best: then the row moves in one statement.
      DbResult moved = c.exec(
          "UPDATE scores SET score = $3, reached_at = $4 WHERE mode = $1 AND device_id = $2 AND score = $5 "
          "RETURNING score",
          {job.mode, job.device_id, job.score, job.now_us, job.seen});
      if (!moved.ok()) return fail();
      if (!moved.empty()) {
        for (const auto& d : rank_counts::move_deltas(job.seen, job.score)) deltas[job.mode][{d.level, d.bucket}] += d.n;
        bests[index] = job.score;
        continue;
      }
    }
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
  if (!_ranks) {
    if (!write_counts(c, deltas, false)) return fail();
    return c.commit();
  }
  const std::int64_t epoch = _ranks->epoch() + 1;
  if (!deltas.empty() && !c.exec("UPDATE score_epoch SET n = $1", {epoch}).ok()) return fail();
  if (!c.commit()) return false;
  // Before any answer goes out, so that the raised device never sees a rank that does not count its raise.
  if (!deltas.empty()) {
    _ranks->apply(deltas, epoch);
    std::lock_guard lock(_mutex);
    _ranks_done.notify_all();
  }
  return true;
}

bool ScoreWriter::apply_set(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests, bool& raced) {
  if (!c.begin(true)) return false;
  auto fail = [&] {
    c.rollback();
    return false;
  };
  bests.assign(batch.size(), 0);
  std::map<std::string, std::vector<std::size_t>> by_mode;
  for (std::size_t i = 0; i < batch.size(); ++i) by_mode[batch[i].mode].push_back(i);
  Deltas deltas;
  for (auto& [mode, jobs] : by_mode) {
    std::sort(jobs.begin(), jobs.end(),
              [&](std::size_t a, std::size_t b) { return batch[a].device_id < batch[b].device_id; });
    std::vector<std::string> devices;
    for (std::size_t i : jobs)
      if (devices.empty() || devices.back() != batch[i].device_id) devices.push_back(batch[i].device_id);
    // The rows that exist, locked in key order: another process's raise of the same device waits for this one.
    DbResult rows = c.exec(
        "SELECT device_id, score FROM scores WHERE mode = $1 AND device_id = ANY($2::text[]) "
        "ORDER BY device_id FOR UPDATE",
        {mode, array_literal(devices)});
    if (!rows.ok()) return fail();
    std::map<std::string, std::int64_t> old;  // absent: no row yet
    for (std::size_t r = 0; r < rows.rows.size(); ++r) old[rows.text(r, 0)] = rows.integer(r, 1);
    struct Raise {
      std::int64_t best;
      std::int64_t at;
    };
    std::map<std::string, Raise> raised;
    for (std::size_t i : jobs) {
      const Job& job = batch[i];
      const auto before = old.find(job.device_id);
      auto now = raised.find(job.device_id);
      const std::int64_t current =
          now != raised.end() ? now->second.best : before != old.end() ? before->second : 0;
      if (job.score > current) {
        raised[job.device_id] = Raise{job.score, job.now_us};
        bests[i] = job.score;
      } else {
        bests[i] = current;
      }
    }
    if (raised.empty()) continue;
    // Locked rows are updated; new ones inserted unless another process inserted the same row since the read.
    std::vector<std::string> ids[2];
    std::vector<std::int64_t> scores[2], times[2];
    for (const auto& [id, r] : raised) {
      const auto before = old.find(id);
      const int fresh = before == old.end() ? 1 : 0;
      ids[fresh].push_back(id);
      scores[fresh].push_back(r.best);
      times[fresh].push_back(r.at);
      for (const auto& d : rank_counts::move_deltas(fresh ? 0 : before->second, r.best))
        deltas[mode][{d.level, d.bucket}] += d.n;
    }
    if (!ids[0].empty() &&
        !c.exec("UPDATE scores SET score = u.s, reached_at = u.r "
                "FROM unnest($2::text[], $3::bigint[], $4::bigint[]) AS u(d, s, r) "
                "WHERE scores.mode = $1 AND scores.device_id = u.d",
                {mode, array_literal(ids[0]), array_literal(scores[0]), array_literal(times[0])})
             .ok())
      return fail();
    if (!ids[1].empty()) {
      DbResult put = c.exec(
          "INSERT INTO scores (mode, device_id, score, reached_at) "
          "SELECT $1, u.d, u.s, u.r FROM unnest($2::text[], $3::bigint[], $4::bigint[]) AS u(d, s, r) "
          "ORDER BY u.d ON CONFLICT (mode, device_id) DO NOTHING RETURNING device_id",
          {mode, array_literal(ids[1]), array_literal(scores[1]), array_literal(times[1])});
      if (!put.ok()) return fail();
      if (put.rows.size() != ids[1].size()) {
        raced = true;
        return fail();
      }
    }
  }
  if (!write_counts(c, deltas, true)) return fail();
  return c.commit();
}

}  // namespace zarnivan
