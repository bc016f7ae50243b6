/*
 * Turns calls about names, scores, accounts, sessions, saves, receipts, word reports and limits
 * into SQL with bound parameters, and keeps "the database failed" apart from "there is no such
 * row" in what it returns. Single statements go through run(), which borrows a connection and
 * takes the writer's turn for a write. A score goes from submit_score to one of two paths, and
 * both hand the raise to _writer. Ranks come from the in-memory index when _ranks is set, else
 * from counts in the database. _ranks has to be built before _writer, which is given its pointer.
 */
#include "storage.h"

#include "rank_counts.h"
#include "tokens.h"

#include <algorithm>
#include <map>

namespace zarnivan {

// On SQLite, where a batch of raises costs pages written more than anything, each process keeps the rank counts in
// its memory and watches the score epoch for raises of other processes; on PostgreSQL the counts are stored.
Storage::Storage(Database& db, int batch_reads_above)
    : _db(db),
      _ranks(db.backend_name() == "sqlite" ? std::make_unique<RankIndex>() : nullptr),
      _writer(db, _ranks.get()),
      _batch_reads_above(batch_reads_above) {}

// Two kinds of failure reach the caller: nullopt when no statement ran (no connection, or the
// writer's turn did not come), and a result whose status is not ok when the statement itself
// failed. Callers test both, in that order. The turn lives inside the lambda, so it is given back
// after the statement and before the connection is.
std::optional<DbResult> Storage::run(bool write, std::string_view sql, const DbParams& params) {
  std::optional<DbResult> out;
  _db.with_connection([&](DbConnection& c) {
    std::unique_lock<std::timed_mutex> turn;
    if (write && !c.writer_turn(turn)) return;
    out = c.exec(sql, params);
  });
  return out;
}

bool Storage::ping() {
  // Reads the scores table, not a constant: a database that answers but holds that table locked cannot serve
  // the game, and behind a balancer the process that is asked need not be one that met the lock before.
  auto r = run(false, "SELECT COUNT(*) FROM (SELECT 1 FROM scores LIMIT 1) AS probe", {});
  return r && r->ok();
}

bool Storage::stalled() const { return _db.stalls().recent(STALL_MEMORY); }

// The upsert settles only a clash on device_id, so a clash on another unique column surfaces as
// unique_violation and becomes taken. When the name is unchanged the stored skeleton stays: a
// device that backfill_skeletons gave a marker can send its name again without its real skeleton
// colliding with the other device's.
Claim Storage::set_nickname(const std::string& device_id, const std::string& nickname, const std::string& key,
                            const std::string& skeleton, std::int64_t now) {
  auto r = run(true,
               "INSERT INTO devices (device_id, nickname, nickname_key, name_skeleton, created_at, updated_at) "
               "VALUES ($1, $2, $3, $4, $5, $5) ON CONFLICT (device_id) DO UPDATE SET "
               "name_skeleton = CASE WHEN devices.nickname = excluded.nickname THEN devices.name_skeleton "
               "ELSE excluded.name_skeleton END, "
               "nickname = excluded.nickname, nickname_key = excluded.nickname_key, updated_at = excluded.updated_at",
               {device_id, nickname, key, skeleton, now});
  if (!r) return Claim::failed;
  if (r->status == DbStatus::unique_violation) return Claim::taken;
  return r->ok() ? Claim::kept : Claim::failed;
}

// Needs no offset: every row handled leaves the IS NULL set, so the next query finds the ones
// still to do, and a run broken off by a failure can simply be started again. With 2500 names it
// reads 1000, 1000 and 500, then stops; with 2000, a third, empty read ends it.
bool Storage::backfill_skeletons(const std::function<std::string(const std::string&)>& skeleton_of) {
  constexpr std::int64_t BATCH = 1000;
  for (;;) {
    auto names = run(false, "SELECT device_id, nickname FROM devices WHERE name_skeleton IS NULL LIMIT $1", {BATCH});
    if (!names || !names->ok()) return false;
    for (std::size_t i = 0; i < names->rows.size(); ++i) {
      const std::string device = names->text(i, 0);
      // The IS NULL condition is tested again here because the device may have changed its name
      // since the batch was read; the skeleton set_nickname stored then must not be replaced by
      // that of the old name.
      auto r = run(true, "UPDATE devices SET name_skeleton = $2 WHERE device_id = $1 AND name_skeleton IS NULL",
                   {device, skeleton_of(names->text(i, 1))});
      // Another name already looks like this one: it keeps working, under a marker no skeleton can equal.
      if (r && r->status == DbStatus::unique_violation)
        r = run(true, "UPDATE devices SET name_skeleton = $2 WHERE device_id = $1", {device, "\x01" + device});
      if (!r || !r->ok()) return false;
    }
    if (static_cast<std::int64_t>(names->rows.size()) < BATCH) return true;
  }
}

// Works on the caller's connection instead of borrowing a second one. With bests 900, 700, 700 and
// 500, a best of 700 has rank 2 and 500 has rank 4; the top score counts nobody above it and gets
// 1.
std::optional<std::int64_t> Storage::rank_in(DbConnection& c, const std::string& mode, std::int64_t best) {
  static const std::string sql = "SELECT 1 + " + rank_counts::higher_count_sql("$2");
  DbResult r = c.exec(sql, {mode, best});
  if (!r.ok()) return std::nullopt;
  return r.integer();
}

// Call only when _ranks is set. The epoch check comes first: without it the count could miss
// raises the caller's read already saw, so nullopt is returned rather than a rank from an index
// that is behind.
std::optional<std::int64_t> Storage::indexed_rank(const std::string& mode, std::int64_t best, std::int64_t epoch) {
  if (!_writer.ranks_at(epoch)) return std::nullopt;
  return 1 + _ranks->higher(mode, best);
}

// With the index, the epoch is read from the database first, so the rank covers raises that other
// processes had committed by then.
std::optional<std::int64_t> Storage::rank_of(const std::string& mode, std::int64_t best) {
  if (_ranks) {
    auto epoch = run(false, "SELECT n FROM score_epoch", {});
    if (!epoch || !epoch->ok()) return std::nullopt;
    return indexed_rank(mode, best, epoch->integer());
  }
  std::optional<std::int64_t> rank;
  _db.with_connection([&](DbConnection& c) { rank = rank_in(c, mode, best); });
  return rank;
}

ScoreOutcome Storage::submit_score(const std::string& device_id, const std::string& mode, std::int64_t score,
                                   std::int64_t now_us) {
  if (_ranks) return read_then_raise(device_id, mode, score, now_us);
  // Takes the count back on every way out, exceptions included. It is built before the increment
  // below and does not add one itself, so the two stay paired.
  struct Serving {
    std::atomic<int>& n;
    ~Serving() { --n; }
  } serving{_scoring};
  // The count includes this request: with a threshold of 8, the eighth request at once still reads
  // for itself and the ninth goes to the batch.
  if (++_scoring > _batch_reads_above) return score_in_batch(device_id, mode, score, now_us);
  return read_then_raise(device_id, mode, score, now_us);
}

// The status starts as failed and is set to ranked last, so each early return after a database
// failure reports it without further code.
ScoreOutcome Storage::score_in_batch(const std::string& device_id, const std::string& mode, std::int64_t score,
                                     std::int64_t now_us) {
  ScoreOutcome out;
  auto done = _writer.score(mode, device_id, score, now_us);
  if (!done) return out;
  if (!done->known) {
    out.status = ScoreOutcome::no_nickname;
    return out;
  }
  out.rank = done->rank;
  // Ranks start at 1, so 0 means the batch brought none and it has to be asked for separately, for
  // the best the batch left stored.
  if (out.rank == 0) {
    auto rank = rank_of(mode, done->best);
    if (!rank) return out;
    out.rank = *rank;
  }
  out.status = ScoreOutcome::ranked;
  out.best = done->best;
  out.raised = done->raised;
  return out;
}

ScoreOutcome Storage::read_then_raise(const std::string& device_id, const std::string& mode, std::int64_t score,
                                      std::int64_t now_us) {
  // One statement reads the device, its best, and (counts in the database) the rank of the best it will have, the
  // higher of the two: a raise leaves that rank as it is, since the device stood below its new best before.
  static const std::string current_sql =
      "SELECT d.device_id, s.score, 1 + " +
      rank_counts::higher_count_sql("CASE WHEN s.score >= $3 THEN s.score ELSE $3 END") +
      " FROM devices d LEFT JOIN scores s ON s.device_id = d.device_id AND s.mode = $1 WHERE d.device_id = $2";
  // Score and epoch come from one statement, so they belong to the same state of the database;
  // read apart, the epoch could be older than the score.
  static const std::string best_sql =
      "SELECT d.device_id, s.score, (SELECT n FROM score_epoch) FROM devices d "
      "LEFT JOIN scores s ON s.device_id = d.device_id AND s.mode = $1 WHERE d.device_id = $2";
  ScoreOutcome out;
  std::int64_t best = 0, epoch = 0;
  bool read = false;
  _db.with_connection([&](DbConnection& c) {
    DbResult cur = _ranks ? c.exec(best_sql, {mode, device_id}) : c.exec(current_sql, {mode, device_id, score});
    if (!cur.ok()) return;
    // The LEFT JOIN gives a row even for a device with no score in this mode, so an empty result
    // can only mean an unknown device.
    if (cur.empty()) {
      out.status = ScoreOutcome::no_nickname;
      return;
    }
    read = true;
    // A device without a score here counts as having best 0, so a first score of 0 goes no further
    // than this read and stores nothing.
    best = cur.integer(0, 1, 0);
    if (_ranks) epoch = cur.integer(0, 2);
    else out.rank = cur.integer(0, 2);
  });
  if (!read) return out;
  // Equal and lower scores end here without a write. With a best of 700 and a score of 650, the
  // CASE in current_sql has already ranked 700, the best that stays.
  if (score <= best) {
    if (_ranks) {
      auto rank = indexed_rank(mode, best, epoch);
      if (!rank) return out;
      out.rank = *rank;
    }
    out.status = ScoreOutcome::ranked;
    out.best = best;
    return out;
  }
  // No connection is held while the raise waits for its batch: the pool serves other requests meanwhile, and
  // batches grow with the load instead of stopping at the pool's size.
  auto raised = _writer.raise(mode, device_id, score, now_us, best);
  if (!raised) return out;
  // raise() returns the best stored afterwards, which can be above this score. If the read saw
  // 700, this request sends 800 and another reaches 900 first, *raised is 900: the rank is looked
  // up for 900, best is 900 and raised stays false.
  if (_ranks || *raised != score) {
    // The index is read after the raise moved it; in the database, another raise of this device went higher
    // meanwhile, so the rank read was for a best it no longer has.
    auto rank = _ranks ? indexed_rank(mode, *raised, 0) : rank_of(mode, *raised);
    if (!rank) return out;
    out.rank = *rank;
  }
  out.status = ScoreOutcome::ranked;
  out.raised = *raised == score;
  out.best = *raised;
  return out;
}

// Ties are ordered by who reached the score first, then by device_id, so that a limit cutting
// through equal scores picks the same rows each time.
std::optional<std::vector<BoardEntry>> Storage::board_top(const std::string& mode, std::int64_t limit) {
  auto top = run(false,
                 "SELECT d.nickname, s.score FROM scores s JOIN devices d ON d.device_id = s.device_id "
                 "WHERE s.mode = $1 ORDER BY s.score DESC, s.reached_at ASC, s.device_id ASC LIMIT $2",
                 {mode, limit});
  if (!top || !top->ok()) return std::nullopt;
  std::vector<BoardEntry> rows;
  rows.reserve(top->rows.size());
  for (std::size_t i = 0; i < top->rows.size(); ++i) {
    // Starts from the row's position and then takes over the rank above on a tie: 900, 700, 700,
    // 500 become 1, 2, 2, 4, which agrees with rank_of. A run of ties works because the row above
    // already carries the shared rank.
    BoardEntry e{static_cast<std::int64_t>(i) + 1, top->text(i, 0), top->integer(i, 1)};
    // The list is the head of the whole board, so equal scores share the first one's rank.
    if (i > 0 && rows.back().score == e.score) e.rank = rows.back().rank;
    rows.push_back(std::move(e));
  }
  return rows;
}

// Has three outcomes: an outer nullopt when the database failed, an empty inner optional when the
// device has no score in the mode, else the pair in the order rank, best.
std::optional<std::optional<std::pair<std::int64_t, std::int64_t>>> Storage::board_row(const std::string& mode,
                                                                                       const std::string& device_id) {
  static const std::string sql = "SELECT s.score, 1 + " + rank_counts::higher_count_sql("s.score") +
                                 " FROM scores s WHERE s.mode = $1 AND s.device_id = $2";
  static const std::string indexed_sql =
      "SELECT s.score, (SELECT n FROM score_epoch) FROM scores s WHERE s.mode = $1 AND s.device_id = $2";
  auto mine = run(false, _ranks ? indexed_sql : sql, {mode, device_id});
  if (!mine || !mine->ok()) return std::nullopt;
  if (mine->empty()) return std::optional<std::pair<std::int64_t, std::int64_t>>();
  const std::int64_t best = mine->integer(0, 0);
  // The second column differs by query: the epoch with the index, the finished rank without it.
  auto rank = _ranks ? indexed_rank(mode, best, mine->integer(0, 1)) : std::optional<std::int64_t>(mine->integer(0, 1));
  if (!rank) return std::nullopt;
  return std::make_optional(std::make_pair(*rank, best));
}

std::optional<std::string> Storage::password_hash(const std::string& email) {
  auto r = run(false, "SELECT password_hash FROM accounts WHERE email = $1", {email});
  if (!r || !r->ok()) return std::nullopt;
  return r->text();
}

// There is no check beforehand: the insert itself decides, so of two parallel sign-ups with one
// e-mail the loser gets taken.
Claim Storage::create_account(const std::string& email, const std::string& hash, std::int64_t now) {
  auto r = run(true, "INSERT INTO accounts (email, password_hash, created_at) VALUES ($1, $2, $3)",
               {email, hash, now});
  if (!r) return Claim::failed;
  if (r->status == DbStatus::unique_violation) return Claim::taken;
  return r->ok() ? Claim::kept : Claim::failed;
}

// True means the statement ran, not that a row matched; an unknown e-mail also gives true. The
// same holds for the other plain updates and deletes below.
bool Storage::replace_password_hash(const std::string& email, const std::string& hash) {
  auto r = run(true, "UPDATE accounts SET password_hash = $2 WHERE email = $1", {email, hash});
  return r && r->ok();
}

bool Storage::create_session(const std::string& token_hash, const std::string& email, const std::string& device_id,
                             std::int64_t now, std::int64_t expires_at) {
  auto r = run(true,
               "INSERT INTO sessions (token_hash, email, device_id, created_at, expires_at) "
               "VALUES ($1, $2, $3, $4, $5)",
               {token_hash, email, device_id, now, expires_at});
  return r && r->ok();
}

// A session whose expires_at equals now is already over. An unknown or expired token gives an
// empty Session, while nullopt is kept for a failed database, so callers can tell "signed out"
// from "try again".
std::optional<Session> Storage::session(const std::string& token_hash, std::int64_t now) {
  auto r = run(false,
               "SELECT token_hash, email, expires_at FROM sessions "
               "WHERE token_hash = $1 AND (expires_at = 0 OR expires_at > $2)",
               {token_hash, now});
  if (!r || !r->ok()) return std::nullopt;
  if (r->empty() || !tokens::same(r->text(), token_hash)) return Session{};
  return Session{r->text(0, 1), r->integer(0, 2)};
}

bool Storage::extend_session(const std::string& token_hash, std::int64_t expires_at) {
  auto r = run(true, "UPDATE sessions SET expires_at = $2 WHERE token_hash = $1", {token_hash, expires_at});
  return r && r->ok();
}

bool Storage::revoke_session(const std::string& token_hash) {
  auto r = run(true, "DELETE FROM sessions WHERE token_hash = $1", {token_hash});
  return r && r->ok();
}

// The bounds mirror those in session(): what is deleted here is no longer live there, and
// expires_at 0, which never expires, is spared.
bool Storage::drop_expired_sessions(const std::string& email, std::int64_t now) {
  auto r = run(true, "DELETE FROM sessions WHERE email = $1 AND expires_at > 0 AND expires_at <= $2", {email, now});
  return r && r->ok();
}

// The last write wins: the whole body is replaced, without comparing updated_at with the stored
// one.
bool Storage::put_save(const std::string& email, const std::string& body, std::int64_t now) {
  auto r = run(true,
               "INSERT INTO saves (email, body, updated_at) VALUES ($1, $2, $3) "
               "ON CONFLICT (email) DO UPDATE SET body = excluded.body, updated_at = excluded.updated_at",
               {email, body, now});
  return r && r->ok();
}

// An account that stored an empty body gets an empty string, one without a save an empty inner
// optional.
std::optional<std::optional<std::string>> Storage::get_save(const std::string& email) {
  auto r = run(false, "SELECT body FROM saves WHERE email = $1", {email});
  if (!r || !r->ok()) return std::nullopt;
  if (r->empty()) return std::optional<std::string>();
  return std::optional<std::string>(r->text());
}

std::optional<std::string> Storage::receipt_owner(const std::string& store, const std::string& purchase_token) {
  auto r = run(false, "SELECT email FROM receipts WHERE store = $1 AND purchase_token = $2", {store, purchase_token});
  if (!r || !r->ok()) return std::nullopt;
  return r->text();
}

// The first record of a token stays. If account A settled it and B sends it too, B's insert does
// nothing and the read returns A, so the caller has to compare the owner with its own e-mail.
// Repeating the call is harmless, also after the insert worked and only the read failed.
std::optional<std::string> Storage::settle_receipt(const std::string& store, const std::string& purchase_token,
                                                   const std::string& email, const std::string& product_id,
                                                   const std::string& device_id, std::int64_t now) {
  auto put = run(true,
                 "INSERT INTO receipts (store, purchase_token, email, product_id, device_id, created_at) "
                 "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (store, purchase_token) DO NOTHING",
                 {store, purchase_token, email, product_id, device_id, now});
  if (!put || !put->ok()) return std::nullopt;
  return receipt_owner(store, purchase_token);
}

std::optional<bool> Storage::report_word(const std::string& word, const std::string& device_id,
                                         const std::string& level_id, std::int64_t now) {
  auto r = run(true,
               "INSERT INTO word_reports (word, device_id, level_id, created_at) VALUES ($1, $2, $3, $4) "
               "ON CONFLICT (word, device_id) DO NOTHING RETURNING word",
               {word, device_id, level_id, now});
  if (!r || !r->ok()) return std::nullopt;
  // RETURNING gives a row only for a real insert. A repeat by the same device gives none, even
  // from another level, and the level of the first report is the one kept.
  return !r->empty();
}

std::optional<std::vector<WordReport>> Storage::word_reports(std::int64_t min_devices) {
  std::optional<std::vector<WordReport>> out;
  _db.with_connection([&](DbConnection& c) {
    DbResult counts = c.exec(
        "SELECT word, COUNT(*) FROM word_reports GROUP BY word HAVING COUNT(*) >= $1",
        {min_devices});
    // Lists levels for words below min_devices too; those stay in the map unused.
    DbResult levels = c.exec("SELECT DISTINCT word, level_id FROM word_reports ORDER BY word, level_id", {});
    if (!counts.ok() || !levels.ok()) return;
    std::map<std::string, std::vector<std::string>> by_word;
    for (std::size_t i = 0; i < levels.rows.size(); ++i) by_word[levels.text(i, 0)].push_back(levels.text(i, 1));
    std::vector<WordReport> list;
    for (std::size_t i = 0; i < counts.rows.size(); ++i) {
      WordReport w{counts.text(i, 0), counts.integer(i, 1), {}};
      // Moving the list out is fine because GROUP BY gives each word once. A word absent from the
      // second read gets an empty list.
      w.level_ids = std::move(by_word[w.word]);
      list.push_back(std::move(w));
    }
    // Sorted here, so that both backends order ties the same way (byte order of the word).
    std::sort(list.begin(), list.end(), [](const WordReport& a, const WordReport& b) {
      return a.devices != b.devices ? a.devices > b.devices : a.word < b.word;
    });
    out = std::move(list);
  });
  return out;
}

// With a window of 60 that began at 100, a hit at 159 adds one, and a hit at 160 starts a new
// window at 160 with a count of 1. Both CASEs see the row as it was before the update, so their
// order does not matter. The count goes on past any limit; comparing it is left to the caller.
std::optional<std::pair<std::int64_t, std::int64_t>> Storage::throttle_hit(const std::string& key, std::int64_t now,
                                                                           std::int64_t window) {
  auto r = run(true,
               "INSERT INTO throttle (key, window_start, n) VALUES ($1, $2, 1) ON CONFLICT (key) DO UPDATE SET "
               "n = CASE WHEN throttle.window_start + $3 <= $2 THEN 1 ELSE throttle.n + 1 END, "
               "window_start = CASE WHEN throttle.window_start + $3 <= $2 THEN $2 ELSE throttle.window_start END "
               "RETURNING n, window_start",
               {key, now, window});
  if (!r || !r->ok()) return std::nullopt;
  return std::make_pair(r->integer(0, 0), r->integer(0, 1));
}

// There is no condition on expires_at: a session past its expiry still counts as long as its row
// exists.
std::optional<bool> Storage::known_device(const std::string& email, const std::string& device_id) {
  auto r = run(false, "SELECT 1 FROM sessions WHERE email = $1 AND device_id = $2 LIMIT 1", {email, device_id});
  if (!r || !r->ok()) return std::nullopt;
  return !r->empty();
}

// Pass a time at least one full window back; a later one deletes windows still running, and their
// keys begin again at 1.
bool Storage::throttle_prune(std::int64_t before) {
  auto r = run(true, "DELETE FROM throttle WHERE window_start < $1", {before});
  return r && r->ok();
}

std::optional<std::int64_t> Storage::backoff_hit(const std::string& key, std::int64_t now, const Backoff& rule) {
  // The SET expressions all read the row as it was, under the row's lock (PostgreSQL) or the one writer
  // (SQLite), so parallel attempts are counted one after another.
  static const std::string held = "login_backoff.next_at > $2";
  // Measured from the end of the last wait, not from the last attempt, so a long wait does not use
  // up the time to forget.
  static const std::string forgotten = "login_backoff.next_at + $6 <= $2";
  // Applies to the first attempt of a count. It sets a wait only when a single attempt is free,
  // since that attempt has then used up the allowance.
  static const std::string first_wait = "CASE WHEN $3 > 1 THEN 0 ELSE $4 END";
  // A wait of 0 marks a count still within its free attempts. With the default rule, attempts 1 to
  // 4 leave it at 0 and the fifth, still let through, sets 30; later ones let through set 60, 120
  // and so on to 1920, then 3600 because 3840 would pass the cap.
  static const std::string next_wait =
      "CASE WHEN login_backoff.tries + 1 < $3 THEN 0 WHEN login_backoff.wait = 0 THEN $4 "
      "WHEN login_backoff.wait * 2 > $5 THEN $5 ELSE login_backoff.wait * 2 END";
  // Held is tested first in every CASE, so an attempt turned away writes back tries, wait and
  // next_at unchanged, and knocking early does not lengthen the wait.
  static const std::string sql =
      "INSERT INTO login_backoff (key, tries, wait, next_at, held) VALUES ($1, 1, " + first_wait + ", $2 + " +
      first_wait + ", 0) ON CONFLICT (key) DO UPDATE SET "
      "held = CASE WHEN " + held + " THEN 1 ELSE 0 END, "
      "tries = CASE WHEN " + held + " THEN login_backoff.tries WHEN " + forgotten +
      " THEN 1 ELSE login_backoff.tries + 1 END, "
      "wait = CASE WHEN " + held + " THEN login_backoff.wait WHEN " + forgotten + " THEN " + first_wait +
      " ELSE " + next_wait + " END, "
      "next_at = CASE WHEN " + held + " THEN login_backoff.next_at WHEN " + forgotten + " THEN $2 + " + first_wait +
      " ELSE $2 + " + next_wait + " END "
      "RETURNING held, next_at";
  // At least 1, because std::clamp below needs its upper bound not to be under its lower one. The
  // first wait is also kept at 1 or more: a 0 would read as "no wait set yet" and never double.
  const std::int64_t longest = std::max<std::int64_t>(1, rule.longest_wait);
  auto r = run(true, sql,
               {key, now, std::max<std::int64_t>(1, rule.free), std::clamp<std::int64_t>(rule.first_wait, 1, longest),
                longest, rule.forget});
  if (!r || !r->ok() || r->rows.empty()) return std::nullopt;
  // 0 means go on, so a refused attempt must return at least 1. With next_at 1030, an attempt at
  // 1010 gets 20, and one at 1030 is let through.
  return r->integer(0, 0) ? std::max<std::int64_t>(1, r->integer(0, 1) - now) : 0;
}

// Removing the row gives the key its full free attempts again, as the next attempt is inserted as
// the first.
bool Storage::backoff_clear(const std::string& key) {
  auto r = run(true, "DELETE FROM login_backoff WHERE key = $1", {key});
  return r && r->ok();
}

// Uses the same condition as forgotten in backoff_hit, so with the same forget value it removes
// only rows the next attempt would have started over anyway. A smaller value would reset counts
// early.
bool Storage::backoff_prune(std::int64_t now, std::int64_t forget) {
  auto r = run(true, "DELETE FROM login_backoff WHERE next_at + $2 <= $1", {now, forget});
  return r && r->ok();
}

}  // namespace zarnivan
