#include "score_writer.h"

#include "rank_counts.h"

#include <algorithm>
#include <map>
#include <type_traits>

namespace zarnivan {

namespace {

using Deltas = RankIndex::Deltas;

template <typename T>
std::string array_literal(const std::vector<T>& items);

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

// The CTE that moves the rank counts of mode $1 by the raises in m (o: the best before, 0 for none; n: the new
// one), upserting the rows in key order so that batches side by side wait for each other instead of deadlocking.
std::string count_moves_sql() {
  std::string moves;
  for (int level = 0; level < rank_counts::LEVELS; ++level) {
    const std::string l = std::to_string(level), shift = std::to_string(rank_counts::SHIFT[level]);
    moves += std::string(level ? ", " : "") + "(" + l + ", m.n >> " + shift + ", 1), (" + l + ", m.o >> " + shift +
             ", -1)";
  }
  return "counts AS (INSERT INTO rank_counts (mode, level, bucket, n) "
         "SELECT $1, c.l, c.b, SUM(c.n) FROM m CROSS JOIN LATERAL (VALUES " + moves + ") AS c(l, b, n) "
         "WHERE c.n > 0 OR m.o > 0 GROUP BY c.l, c.b HAVING SUM(c.n) <> 0 ORDER BY c.l, c.b "
         "ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n) ";
}

// The CTEs that write a batch from cur (d: device, s: score, r: time, o: the best read, NULL for none; known: the
// device has a name), each device once, in key order, as the rows are locked: rows that still hold the best read
// are raised from it, those with none inserted, and the rank counts move by the same raises (m). A device whose
// best another raise moved meanwhile, or whose row another process inserted, is not written here; raise_set_sql,
// which locks before it reads, takes it. This spares that lock and its log record, most of the cost of a small
// batch besides the commit.
std::string write_read_sql() {
  return "up AS (UPDATE scores SET score = cur.s, reached_at = cur.r FROM cur WHERE cur.known AND cur.s > cur.o AND "
         "scores.mode = $1 AND scores.device_id = cur.d AND scores.score = cur.o RETURNING cur.d, cur.o, cur.s), "
         "ins AS (INSERT INTO scores (mode, device_id, score, reached_at) SELECT $1, cur.d, cur.s, cur.r FROM cur "
         "WHERE cur.known AND cur.o IS NULL ORDER BY cur.d ON CONFLICT (mode, device_id) DO NOTHING "
         "RETURNING device_id, score), "
         "m AS (SELECT d, o, s AS n FROM up UNION ALL SELECT device_id, 0, score FROM ins), " +
         count_moves_sql();
}

// Raises from the bests the requests read (mode $1; devices, scores, times and those bests, 0 for none, as arrays
// $2 to $5), in one statement, its own transaction. One row per device written, with its best before.
std::string raise_seen_sql() {
  return "WITH cur AS (SELECT d, s, r, NULLIF(o, 0) AS o, true AS known "
         "FROM unnest($2::text[], $3::bigint[], $4::bigint[], $5::bigint[]) AS u(d, s, r, o)), " +
         write_read_sql() + "SELECT d, o FROM m";
}

// A batch's scores in one statement, its own transaction (mode $1; devices, scores and times as arrays $2, $3, $4):
// it reads each device's name and best and writes as write_read_sql does. One row per device: whether it has a
// name, its best before (NULL: none), whether this statement wrote it, and the rank of the best it has now among
// the others (read before the batch's own raises, as a request's read would be). A batch that raises nothing
// commits without a log flush.
std::string score_set_sql() {
  return "WITH u AS (SELECT * FROM unnest($2::text[], $3::bigint[], $4::bigint[]) AS u(d, s, r)), "
         "cur AS (SELECT u.d, u.s, u.r, sc.score AS o, dv.device_id IS NOT NULL AS known FROM u "
         "LEFT JOIN devices dv ON dv.device_id = u.d LEFT JOIN scores sc ON sc.mode = $1 AND sc.device_id = u.d), " +
         write_read_sql() +
         "SELECT cur.d, CASE WHEN cur.known THEN 1 ELSE 0 END, cur.o, "
         "CASE WHEN up.d IS NULL AND ins.device_id IS NULL THEN 0 ELSE 1 END, 1 + " +
         rank_counts::higher_count_sql("GREATEST(COALESCE(cur.o, 0), cur.s)") +
         " FROM cur LEFT JOIN up ON up.d = cur.d LEFT JOIN ins ON ins.device_id = cur.d";
}

// One statement, its own transaction, raises the bests of a batch's devices (mode $1; devices, scores and times as
// arrays $2, $3, $4, each device once, in key order): it locks the rows that exist in key order (another process's
// raise of the same device waits for this one), moves those below their new score, inserts the missing ones unless
// another process has meanwhile, and moves the rank counts by the same raises. One row per device: its best before
// (NULL: it had no row) and whether this statement inserted it.
std::string raise_set_sql() {
  return "WITH u AS (SELECT * FROM unnest($2::text[], $3::bigint[], $4::bigint[]) AS u(d, s, r)), "
         "old AS (SELECT device_id, score FROM scores WHERE mode = $1 AND device_id = ANY($2::text[]) "
         "ORDER BY device_id FOR UPDATE), "
         "up AS (UPDATE scores SET score = u.s, reached_at = u.r FROM old JOIN u ON u.d = old.device_id "
         "WHERE scores.mode = $1 AND scores.device_id = old.device_id AND u.s > old.score), "
         "ins AS (INSERT INTO scores (mode, device_id, score, reached_at) "
         "SELECT $1, u.d, u.s, u.r FROM u WHERE NOT EXISTS (SELECT 1 FROM old WHERE old.device_id = u.d) "
         "ORDER BY u.d ON CONFLICT (mode, device_id) DO NOTHING RETURNING device_id, score), "
         "m AS (SELECT old.score AS o, u.s AS n FROM old JOIN u ON u.d = old.device_id WHERE u.s > old.score "
         "UNION ALL SELECT 0, score FROM ins), " +
         count_moves_sql() +
         "SELECT u.d, old.score, CASE WHEN ins.device_id IS NULL THEN 0 ELSE 1 END FROM u "
         "LEFT JOIN old ON old.device_id = u.d LEFT JOIN ins ON ins.device_id = u.d";
}

}  // namespace

ScoreWriter::ScoreWriter(Database& db, RankIndex* ranks) : _db(db), _ranks(ranks) {
  // The index is read at once, as if a reader had asked: the first scores need not wait for it.
  if (_ranks) {
    _ranks_wanted = 0;
    _ranks_asked = 1;
  }
  // The pool holds MAX_WRITERS connections beyond the request threads' (main.cpp); a small pool keeps two for them.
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
  auto done = queue(mode, device_id, score, now_us, seen, false);
  if (!done) return std::nullopt;
  return done->best;
}

std::optional<ScoreWriter::Scored> ScoreWriter::score(const std::string& mode, const std::string& device_id,
                                                      std::int64_t score, std::int64_t now_us) {
  return queue(mode, device_id, score, now_us, 0, true);
}

std::optional<ScoreWriter::Scored> ScoreWriter::queue(const std::string& mode, const std::string& device_id,
                                                      std::int64_t score, std::int64_t now_us, std::int64_t seen,
                                                      bool read) {
  std::future<std::optional<Scored>> result;
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(Job{mode, device_id, score, now_us, seen, read, std::chrono::steady_clock::now(), {}});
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
    std::vector<std::optional<Scored>> out(batch.size());
    if (c && c->healthy()) {
      if (c->single_writer()) {
        std::vector<std::int64_t> bests;
        if (apply(*c, batch, bests))
          for (std::size_t i = 0; i < batch.size(); ++i) out[i] = Scored{true, bests[i], 0, bests[i] == batch[i].score};
      } else {
        apply_scores(*c, batch, out);
      }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(out[i]);
  }
}

bool ScoreWriter::apply(DbConnection& c, std::deque<Job>& batch, std::vector<std::int64_t>& bests) {
  if (!c.begin(true)) return false;
  Deltas deltas;
  auto fail = [&] {
    c.rollback();
    return false;
  };
  if (!sync_ranks(c)) return fail();
  bests.assign(batch.size(), 0);
  // In the order asked: writes go one at a time here, so no row needs locking in key order.
  for (std::size_t index = 0; index < batch.size(); ++index) {
    const Job& job = batch[index];
    if (job.seen > 0) {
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
      DbResult row = c.exec("SELECT score FROM scores WHERE mode = $1 AND device_id = $2", {job.mode, job.device_id});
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

void ScoreWriter::apply_scores(DbConnection& c, std::deque<Job>& batch, std::vector<std::optional<Scored>>& out) {
  static const std::string score_sql = score_set_sql(), seen_sql = raise_seen_sql(), raise_sql = raise_set_sql();
  std::map<std::string, std::vector<std::size_t>> by_mode;
  for (std::size_t i = 0; i < batch.size(); ++i) by_mode[batch[i].mode].push_back(i);
  for (auto& [mode, jobs] : by_mode) {
    // Each device once, with its highest score of the batch (the first job that asked for it).
    std::map<std::string, std::size_t> top;
    for (std::size_t i : jobs) {
      auto [at, fresh] = top.emplace(batch[i].device_id, i);
      if (!fresh && batch[i].score > batch[at->second].score) at->second = i;
    }
    // The statements' arrays for the devices wanted, in key order; with_seen adds the bests their requests read.
    auto arrays = [&](const auto& wanted, bool with_seen) {
      std::vector<std::string> ids;
      std::vector<std::int64_t> scores, times, seen;
      for (const auto& [id, i] : top) {
        if (!wanted(id)) continue;
        ids.push_back(id);
        scores.push_back(batch[i].score);
        times.push_back(batch[i].now_us);
        seen.push_back(std::max<std::int64_t>(batch[i].seen, 0));
      }
      if (with_seen)
        return DbParams{mode, array_literal(ids), array_literal(scores), array_literal(times), array_literal(seen)};
      return DbParams{mode, array_literal(ids), array_literal(scores), array_literal(times)};
    };
    const auto every = [](const std::string&) { return true; };
    const bool read = std::any_of(jobs.begin(), jobs.end(), [&](std::size_t i) { return batch[i].read; });
    struct Device {
      bool known = false;
      bool stored = false;     // its best before is known and this batch's raise, if any, is written
      std::int64_t before = 0;  // its best before this batch (0: none)
      std::int64_t rank = 0;    // the rank of max(before, top score), 0: unknown
    };
    std::map<std::string, Device> devices;
    if (read) {
      DbResult rows = c.exec(score_sql, arrays(every, false));
      if (!rows.ok()) continue;  // this mode's jobs fail
      for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        Device& d = devices[rows.text(r, 0)];
        d.known = rows.integer(r, 1) == 1;
        d.before = std::max<std::int64_t>(rows.integer(r, 2, 0), 0);
        d.rank = rows.integer(r, 4);
        d.stored = rows.integer(r, 3) == 1 || batch[top[rows.text(r, 0)]].score <= d.before;
      }
    } else {
      // Raises only, each from the best its request read (and whose rank it read).
      for (const auto& t : top) devices[t.first].known = true;  // their requests found them
      DbResult rows = c.exec(seen_sql, arrays(every, true));
      if (!rows.ok()) continue;
      for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        Device& d = devices[rows.text(r, 0)];
        d.before = rows.integer(r, 1);
        d.stored = true;
      }
    }
    // A device whose best another process moved (or whose row it created) before this batch came to it: locked
    // and read again, a few times at most; its rank is then read on its own.
    auto pending = [&](const std::string& id) {
      auto d = devices.find(id);
      return d != devices.end() && d->second.known && !d->second.stored;
    };
    for (int pass = 0; pass < 3 && std::any_of(top.begin(), top.end(), [&](const auto& t) { return pending(t.first); });
         ++pass) {
      DbResult again = c.exec(raise_sql, arrays(pending, false));
      if (!again.ok()) break;
      for (std::size_t r = 0; r < again.rows.size(); ++r) {
        const bool had = again.integer(r, 1, -1) >= 0, put = again.integer(r, 2) == 1;
        if (!had && !put) continue;
        Device& d = devices[again.text(r, 0)];
        d.before = had ? again.integer(r, 1) : 0;
        d.rank = 0;
        d.stored = true;
      }
    }
    std::map<std::string, std::int64_t> best;  // each device's best so far, in the order asked
    for (std::size_t i : jobs) {
      const Job& job = batch[i];
      auto d = devices.find(job.device_id);
      if (d == devices.end() || (d->second.known && !d->second.stored)) continue;  // not stored: failed
      if (!d->second.known) {
        out[i] = Scored{};
        continue;
      }
      auto at = best.emplace(job.device_id, d->second.before).first;
      // A job below what an earlier job of the batch raised to gets that best.
      if (job.score > at->second) at->second = job.score;
      const std::int64_t target = std::max(d->second.before, batch[top[job.device_id]].score);
      out[i] = Scored{true, at->second, at->second == target ? d->second.rank : 0,
                      job.score > d->second.before && at->second == job.score};
    }
  }
}

}  // namespace zarnivan
