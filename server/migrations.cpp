#include "migrations.h"

#include "clock.h"
#include "rank_counts.h"

#include <string>

namespace zarnivan {

namespace {

struct Migration {
  std::int64_t version;
  std::vector<const char*> statements;
  const char* backend = nullptr;  // when set, only this backend runs the statements; the others record the version
};

// The block rows (every level above a single score) of every board, made at once in key order. A rank sums a few
// hundred of them; rows that came into being one by one as scores arrived lie all over the table, each on a page
// of its own (at 10 million devices 270 to 430 pages read for a rank, against 31 to 45 in key order).
const char* block_rows_sql() {
  static const std::string sql = [] {
    std::string modes, levels;
    for (const char* mode : BOARD_MODES) modes += std::string(modes.empty() ? "" : ", ") + "('" + mode + "')";
    for (int level = 1; level < rank_counts::LEVELS; ++level)
      levels += std::string(level > 1 ? ", " : "") + "(" + std::to_string(level) + ", " +
                std::to_string(MAX_SCORE >> rank_counts::SHIFT[level]) + ")";
    return "INSERT INTO rank_counts (mode, level, bucket, n) SELECT m, l, b, 0 FROM (VALUES " + modes +
           ") AS modes(m) CROSS JOIN (VALUES " + levels +
           ") AS levels(l, top) CROSS JOIN LATERAL generate_series(0, top) AS b ORDER BY m, l, b "
           "ON CONFLICT (mode, level, bucket) DO NOTHING";
  }();
  return sql.c_str();
}

// Portable SQL only: both backends run exactly these statements, except where a version names its backend.
const std::vector<Migration>& migrations() {
  static const std::vector<Migration> list = {
      {1,
       {
           "CREATE TABLE devices ("
           " device_id TEXT PRIMARY KEY,"
           " nickname TEXT NOT NULL,"
           " nickname_key TEXT NOT NULL UNIQUE,"
           " created_at BIGINT NOT NULL,"
           " updated_at BIGINT NOT NULL)",
           "CREATE TABLE scores ("
           " mode TEXT NOT NULL,"
           " device_id TEXT NOT NULL REFERENCES devices(device_id),"
           " score BIGINT NOT NULL,"
           " reached_at BIGINT NOT NULL,"
           " PRIMARY KEY (mode, device_id))",
           "CREATE INDEX scores_board ON scores (mode, score DESC, reached_at, device_id)",
           // Counts of best scores per score and per block of scores, so a rank is a sum of a few hundred rows.
           "CREATE TABLE rank_counts ("
           " mode TEXT NOT NULL,"
           " level INTEGER NOT NULL,"
           " bucket BIGINT NOT NULL,"
           " n BIGINT NOT NULL,"
           " PRIMARY KEY (mode, level, bucket))",
           "CREATE TABLE accounts ("
           " email TEXT PRIMARY KEY,"
           " password_hash TEXT NOT NULL,"
           " created_at BIGINT NOT NULL)",
           "CREATE TABLE sessions ("
           " token_hash TEXT PRIMARY KEY,"
           " email TEXT NOT NULL REFERENCES accounts(email),"
           " device_id TEXT NOT NULL,"
           " created_at BIGINT NOT NULL,"
           " expires_at BIGINT NOT NULL)",
           "CREATE INDEX sessions_email ON sessions (email)",
           "CREATE TABLE saves ("
           " email TEXT PRIMARY KEY REFERENCES accounts(email),"
           " body TEXT NOT NULL,"
           " updated_at BIGINT NOT NULL)",
           "CREATE TABLE receipts ("
           " store TEXT NOT NULL,"
           " purchase_token TEXT NOT NULL,"
           " email TEXT NOT NULL REFERENCES accounts(email),"
           " product_id TEXT NOT NULL,"
           " device_id TEXT NOT NULL,"
           " created_at BIGINT NOT NULL,"
           " PRIMARY KEY (store, purchase_token))",
           "CREATE TABLE throttle ("
           " key TEXT PRIMARY KEY,"
           " window_start BIGINT NOT NULL,"
           " n BIGINT NOT NULL)",
       }},
      {2,
       {
           // Words players say are real; one row per device and word, so a device counts once per word.
           "CREATE TABLE word_reports ("
           " word TEXT NOT NULL,"
           " device_id TEXT NOT NULL,"
           " level_id TEXT NOT NULL,"
           " created_at BIGINT NOT NULL,"
           " PRIMARY KEY (word, device_id))",
       }},
      {3,
       {
           // What a name looks like (names::skeleton): no two live names may look the same. Names from
           // before are given theirs at start; one that collides keeps working under a marker of its own.
           "ALTER TABLE devices ADD COLUMN name_skeleton TEXT",
           "CREATE UNIQUE INDEX devices_name_skeleton ON devices (name_skeleton) WHERE name_skeleton IS NOT NULL",
       }},
      {4,
       {
           // SQLite keeps a table by a hidden row number unless told otherwise, so every lookup by key went
           // through the key's index and then the table: a rank summed hundreds of count rows twice over.
           "CREATE TABLE rank_counts_keyed ("
           " mode TEXT NOT NULL,"
           " level INTEGER NOT NULL,"
           " bucket BIGINT NOT NULL,"
           " n BIGINT NOT NULL,"
           " PRIMARY KEY (mode, level, bucket)) WITHOUT ROWID",
           "INSERT INTO rank_counts_keyed SELECT mode, level, bucket, n FROM rank_counts",
           "DROP TABLE rank_counts",
           "ALTER TABLE rank_counts_keyed RENAME TO rank_counts",
           "CREATE TABLE scores_keyed ("
           " mode TEXT NOT NULL,"
           " device_id TEXT NOT NULL REFERENCES devices(device_id),"
           " score BIGINT NOT NULL,"
           " reached_at BIGINT NOT NULL,"
           " PRIMARY KEY (mode, device_id)) WITHOUT ROWID",
           "INSERT INTO scores_keyed SELECT mode, device_id, score, reached_at FROM scores",
           "DROP TABLE scores",
           "ALTER TABLE scores_keyed RENAME TO scores",
           "CREATE INDEX scores_board ON scores (mode, score DESC, reached_at, device_id)",
       },
       "sqlite"},
      {5,
       {
           // Login attempts per account and address, and per account: after the free ones each must wait
           // until next_at, the wait doubling; held says whether the latest attempt was turned away.
           "CREATE TABLE login_backoff ("
           " key TEXT PRIMARY KEY,"
           " tries BIGINT NOT NULL,"
           " wait BIGINT NOT NULL,"
           " next_at BIGINT NOT NULL,"
           " held BIGINT NOT NULL)",
       }},
      {6,
       {
           // Each server process on SQLite keeps the rank counts in its memory (RankIndex), read from the bests;
           // every batch of raises counts the epoch up, so that a process sees when another one raised bests.
           "DROP TABLE rank_counts",
           "CREATE TABLE score_epoch (id INTEGER PRIMARY KEY CHECK (id = 1), n BIGINT NOT NULL)",
           "INSERT INTO score_epoch (id, n) VALUES (1, 0)",
       },
       "sqlite"},
      {7,
       {
           // Half of each page is left free, so that a count's update stays on its page (a heap-only update)
           // and the key order holds; the table is then rewritten in that order, which at 10 million devices
           // takes some seconds, in which ranks wait.
           "ALTER TABLE rank_counts SET (fillfactor = 50)",
           block_rows_sql(),
           "SET LOCAL statement_timeout = 0",
           "CLUSTER rank_counts USING rank_counts_pkey",
       },
       "postgresql"},
  };
  return list;
}

}  // namespace

std::int64_t schema_version() { return migrations().back().version; }

bool apply_migrations(Database& db, std::string& error) {
  bool ok = false;
  const bool reached = db.with_connection([&](DbConnection& c) {
    DbResult made = c.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    if (!made.ok()) {
      // Another process may have created it at the same instant.
      made = c.exec("SELECT count(*) FROM schema_migrations");
      if (!made.ok()) {
        error = "cannot create the schema table: " + made.error;
        return;
      }
    }
    DbResult newest = c.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (!newest.ok()) {
      error = "cannot read the schema version: " + newest.error;
      return;
    }
    if (newest.integer() > schema_version()) {
      error = "the database schema (version " + std::to_string(newest.integer()) +
              ") is newer than this server (version " + std::to_string(schema_version()) + ")";
      return;
    }
    for (const Migration& m : migrations()) {
      if (!c.begin(true)) {
        error = "cannot start a transaction";
        return;
      }
      DbResult claim = c.exec(
          "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2) "
          "ON CONFLICT (version) DO NOTHING RETURNING version",
          {m.version, unix_seconds()});
      if (!claim.ok()) {
        c.rollback();
        error = "cannot record schema version " + std::to_string(m.version) + ": " + claim.error;
        return;
      }
      if (claim.empty()) {
        c.rollback();
        continue;
      }
      const bool runs = !m.backend || db.backend_name() == m.backend;
      for (const char* sql : m.statements) {
        if (!runs) break;
        DbResult r = c.exec(sql);
        if (!r.ok()) {
          c.rollback();
          error = "schema version " + std::to_string(m.version) + " failed: " + r.error;
          return;
        }
      }
      if (!c.commit()) {
        error = "cannot commit schema version " + std::to_string(m.version);
        return;
      }
    }
    ok = true;
  });
  if (!reached) error = "the database does not answer";
  return ok && reached;
}

}  // namespace zarnivan
