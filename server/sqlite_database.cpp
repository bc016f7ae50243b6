#include "sqlite_database.h"

#include "connection_pool.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace zarnivan {

namespace {

class SqliteConnection : public DbConnection {
public:
  SqliteConnection(sqlite3* db, std::shared_ptr<std::mutex> write_lock)
      : _db(db), _write_lock(std::move(write_lock)) {}

  ~SqliteConnection() override {
    for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
    sqlite3_close(_db);
  }

  DbResult exec(std::string_view sql, const DbParams& params) override {
    DbResult result;
    sqlite3_stmt* stmt = statement(sql, result);
    if (!stmt) return result;
    for (std::size_t i = 0; i < params.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
      if (index == 0) continue;
      if (const auto* n = std::get_if<std::int64_t>(&params[i]))
        sqlite3_bind_int64(stmt, index, *n);
      else {
        const std::string& s = std::get<std::string>(params[i]);
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const int columns = sqlite3_column_count(stmt);
      DbRow row;
      row.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
        }
      }
      result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      const int ext = sqlite3_extended_errcode(_db);
      result.status = (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
                          ? DbStatus::unique_violation
                          : DbStatus::failed;
      result.error = sqlite3_errmsg(_db);
      result.rows.clear();
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return result;
  }

  bool begin(bool write) override {
    if (write) _held = std::unique_lock(*_write_lock);
    if (exec(write ? "BEGIN IMMEDIATE" : "BEGIN", {}).ok()) return true;
    if (_held.owns_lock()) _held.unlock();
    return false;
  }

  bool commit() override {
    const bool ok = exec("COMMIT", {}).ok();
    if (!ok) exec("ROLLBACK", {});
    if (_held.owns_lock()) _held.unlock();
    return ok;
  }

  void rollback() override {
    exec("ROLLBACK", {});
    if (_held.owns_lock()) _held.unlock();
  }

  bool single_writer() const override { return true; }

  std::unique_lock<std::mutex> writer_turn() override { return std::unique_lock(*_write_lock); }

  bool healthy() override { return true; }

private:
  sqlite3_stmt* statement(std::string_view sql, DbResult& result) {
    std::string key(sql);
    if (auto it = _statements.find(key); it != _statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(_db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
      result.status = DbStatus::failed;
      result.error = sqlite3_errmsg(_db);
      return nullptr;
    }
    _statements.emplace(std::move(key), stmt);
    return stmt;
  }

  sqlite3* _db;
  std::shared_ptr<std::mutex> _write_lock;
  std::unique_lock<std::mutex> _held;
  std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

// SQLite's own busy wait sleeps in steps of up to 100 ms; the locks here are held for well under a
// millisecond, so retry in short steps instead (for about five seconds in all).
int retry_busy(void*, int count) {
  if (count >= 5000) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(count < 100 ? 50 : 1000));
  return 1;
}

sqlite3* open_one(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open SQLite database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_handler(db, retry_busy, nullptr);
  char* message = nullptr;
  // NORMAL is safe in WAL mode against a crash of this process; only a power loss can drop the last commits.
  // Checkpoints run on a thread of their own (SqlitePool), never inside a request's commit.
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;"
      "PRAGMA journal_size_limit=67108864; PRAGMA cache_size=-32768;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    error = "cannot set up SQLite database " + path + ": " + (message ? message : "unknown error");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// The pool plus a thread that copies the write-ahead log back into the database file every second, so that
// no request pays for a checkpoint.
class SqlitePool : public ConnectionPool {
public:
  static constexpr int RESTART_FRAMES = 16384;

  SqlitePool(std::vector<std::unique_ptr<DbConnection>> connections, sqlite3* checkpointer)
      : ConnectionPool("sqlite", std::move(connections)), _db(checkpointer), _thread([this] { run(); }) {}

  ~SqlitePool() override {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    sqlite3_close(_db);
  }

private:
  void run() {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, std::chrono::seconds(1), [this] { return _stop; })) {
      int frames = 0;
      sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
      // Readers that never pause keep the log from starting over; once most of it is copied, a short
      // restart (writers wait for the last few frames only) lets it.
      if (frames > RESTART_FRAMES) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
  }

  sqlite3* _db;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, int pool_size, std::string& error) {
  if (path.empty()) {
    error = "empty SQLite path";
    return nullptr;
  }
  auto lock = std::make_shared<std::mutex>();
  std::vector<std::unique_ptr<DbConnection>> connections;
  for (int i = 0; i < std::max(1, pool_size); ++i) {
    sqlite3* db = open_one(path, error);
    if (!db) return nullptr;
    connections.push_back(std::make_unique<SqliteConnection>(db, lock));
  }
  // The first statement proves the file is a usable database (not some other file).
  DbResult probe = connections.front()->exec("SELECT count(*) FROM sqlite_master", {});
  if (!probe.ok()) {
    error = "cannot read SQLite database " + path + ": " + probe.error;
    return nullptr;
  }
  sqlite3* checkpointer = open_one(path, error);
  if (!checkpointer) return nullptr;
  return std::make_unique<SqlitePool>(std::move(connections), checkpointer);
}

}  // namespace zarnivan
