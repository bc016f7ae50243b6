#pragma once

#include "database.h"
#include "rank_index.h"
#include "score_writer.h"
#include "settings.h"

#include <optional>

namespace zarnivan {

struct BoardEntry {
  std::int64_t rank = 0;
  std::string nickname;
  std::int64_t score = 0;
};

enum class Claim { kept, taken, failed };

struct ScoreOutcome {
  enum Status { ranked, no_nickname, failed } status = failed;
  std::int64_t rank = 0;
  std::int64_t best = 0;
  bool raised = false;  // the stored best moved to this score
};

struct WordReport {
  std::string word;
  std::int64_t devices = 0;
  std::vector<std::string> level_ids;  // sorted, each once
};

struct Session {
  std::string email;
  std::int64_t expires_at = 0;
};

// Every statement the server runs; the same SQL on both backends, always with bound parameters.
// Methods return std::nullopt (or a failed status) when the database did not answer.
// The score writers keep connections of the pool for themselves (one on SQLite, up to eight on PostgreSQL, always
// leaving two), so the pool needs at least two.
class Storage {
public:
  // batch_reads_above: score requests at once above which a PostgreSQL score is read in its writer's batch rather
  // than by its request: a round trip of its own per request costs the process more than the batch's read, but
  // a score read in a batch waits for that batch's commit, and a load that only now and then passes the threshold
  // gives a long tail of those waits.
  explicit Storage(Database& db, int batch_reads_above = Settings{}.batch_reads_above);

  bool ping();
  // The database failed to answer in time within the last STALL_MEMORY (a lock held too long, say).
  bool stalled() const;
  static constexpr std::chrono::milliseconds STALL_MEMORY{2000};

  // A name another device holds, or one that looks the same (the same skeleton), is taken; a device may
  // always send its own name again.
  Claim set_nickname(const std::string& device_id, const std::string& nickname, const std::string& key,
                     const std::string& skeleton, std::int64_t now);
  // Gives names stored before skeletons existed theirs; false when the database failed.
  bool backfill_skeletons(const std::function<std::string(const std::string&)>& skeleton_of);
  ScoreOutcome submit_score(const std::string& device_id, const std::string& mode, std::int64_t score,
                            std::int64_t now_us);
  // The first `limit` rows of a mode's board; equal scores share the first one's rank.
  std::optional<std::vector<BoardEntry>> board_top(const std::string& mode, std::int64_t limit);
  // A device's rank and best in a mode; an empty optional inside when it has none.
  std::optional<std::optional<std::pair<std::int64_t, std::int64_t>>> board_row(const std::string& mode,
                                                                                 const std::string& device_id);
  // Rank of a best score: 1 + the number of strictly higher bests in the mode.
  std::optional<std::int64_t> rank_of(const std::string& mode, std::int64_t best);

  // The stored password hash, an empty text when there is no such account.
  std::optional<std::string> password_hash(const std::string& email);
  Claim create_account(const std::string& email, const std::string& hash, std::int64_t now);
  bool replace_password_hash(const std::string& email, const std::string& hash);

  bool create_session(const std::string& token_hash, const std::string& email, const std::string& device_id,
                      std::int64_t now, std::int64_t expires_at);
  // The live session for a token hash (expires_at 0: never expires); an empty email when none.
  std::optional<Session> session(const std::string& token_hash, std::int64_t now);
  bool extend_session(const std::string& token_hash, std::int64_t expires_at);
  bool revoke_session(const std::string& token_hash);
  bool drop_expired_sessions(const std::string& email, std::int64_t now);

  bool put_save(const std::string& email, const std::string& body, std::int64_t now);
  // The stored copy; an empty optional inside when the account has none.
  std::optional<std::optional<std::string>> get_save(const std::string& email);

  // The account that owns a purchase token; empty text when nobody does.
  std::optional<std::string> receipt_owner(const std::string& store, const std::string& purchase_token);
  // Records the receipt unless another record holds the token; returns its owner afterwards.
  std::optional<std::string> settle_receipt(const std::string& store, const std::string& purchase_token,
                                            const std::string& email, const std::string& product_id,
                                            const std::string& device_id, std::int64_t now);

  // True when this device had not reported the word before (and now has).
  std::optional<bool> report_word(const std::string& word, const std::string& device_id, const std::string& level_id,
                                  std::int64_t now);
  // Words reported by at least min_devices devices, most reported first (then by word).
  std::optional<std::vector<WordReport>> word_reports(std::int64_t min_devices);

  // Counts one more event under key in a fixed window, in one statement (so parallel requests cannot slip
  // past a limit between a check and a count); returns the count and the start of the current window.
  std::optional<std::pair<std::int64_t, std::int64_t>> throttle_hit(const std::string& key, std::int64_t now,
                                                                    std::int64_t window);
  // Whether this device has signed in to the account before (it holds or held a session).
  std::optional<bool> known_device(const std::string& email, const std::string& device_id);
  bool throttle_prune(std::int64_t before);

  // One login attempt under key, checked and counted in one statement: the first `free` attempts go on at once,
  // each later one only once the wait set by the one before has passed, the wait starting at first_wait and
  // doubling up to longest_wait; an attempt turned away changes nothing. After `forget` seconds with nothing
  // to wait for, the count starts again. Returns 0 when this attempt may go on, else the seconds to wait.
  struct Backoff {
    std::int64_t free = 5;
    std::int64_t first_wait = 30;
    std::int64_t longest_wait = 3600;
    std::int64_t forget = 86400;
  };
  std::optional<std::int64_t> backoff_hit(const std::string& key, std::int64_t now, const Backoff& rule);
  bool backoff_clear(const std::string& key);
  bool backoff_prune(std::int64_t now, std::int64_t forget);

private:
  // The score paths: read by the request, then raised in a batch (PostgreSQL lightly loaded; SQLite with its
  // index), or read and raised in the batch alone (PostgreSQL under load).
  ScoreOutcome read_then_raise(const std::string& device_id, const std::string& mode, std::int64_t score,
                               std::int64_t now_us);
  ScoreOutcome score_in_batch(const std::string& device_id, const std::string& mode, std::int64_t score,
                              std::int64_t now_us);
  std::optional<std::int64_t> rank_in(DbConnection& c, const std::string& mode, std::int64_t best);
  // The rank from this process's index, once it stands at the score epoch a read saw (or later).
  std::optional<std::int64_t> indexed_rank(const std::string& mode, std::int64_t best, std::int64_t epoch);
  // Runs one statement outside any transaction; writes take the writer's turn.
  std::optional<DbResult> run(bool write, std::string_view sql, const DbParams& params);

  Database& _db;
  std::unique_ptr<RankIndex> _ranks;  // null: the counts live in the database
  ScoreWriter _writer;
  int _batch_reads_above;
  std::atomic<int> _scoring{0};  // score requests being served
};

}  // namespace zarnivan
