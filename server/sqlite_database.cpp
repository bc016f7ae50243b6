#include "sqlite_database.h"

#include "connection_pool.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zarnivan {

namespace {

class SqliteConnection : public DbConnection {
public:
  SqliteConnection(sqlite3* db, std::shared_ptr<std::timed_mutex> write_lock, std::chrono::milliseconds timeout,
                   std::shared_ptr<StallClock> stalls)
      : _db(db), _write_lock(std::move(write_lock)), _timeout(timeout), _stalls(std::move(stalls)) {}

  ~SqliteConnection() override {
    for (auto& [sql, prepared] : _statements) sqlite3_finalize(prepared.stmt);
    sqlite3_close(_db);
  }

  DbResult exec(std::string_view sql, const DbParams& params) override {
    DbResult result;
    Prepared* prepared = statement(sql, result);
    if (!prepared) return result;
    sqlite3_stmt* stmt = prepared->stmt;
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int index = prepared->slot(i);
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
      if ((ext & 0xFF) == SQLITE_BUSY || (ext & 0xFF) == SQLITE_LOCKED) _stalls->note();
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
    if (write && !take_turn(_held)) return false;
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

  bool writer_turn(std::unique_lock<std::timed_mutex>& turn) override { return take_turn(turn); }

  bool healthy() override { return true; }

private:
  bool take_turn(std::unique_lock<std::timed_mutex>& turn) {
    turn = std::unique_lock(*_write_lock, std::defer_lock);
    if (turn.try_lock_for(_timeout)) return true;
    _stalls->note();
    return false;
  }

  // A statement with the slot of each parameter $1, $2, ...: SQLite numbers named parameters in the order
  // they first appear, and finding one by name scans them all, which costs a batch of hundreds dearly.
  struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    std::vector<int> slots;  // slots[i]: the index of $(i + 1), 0 when the statement does not use it

    int slot(std::size_t i) const { return i < slots.size() ? slots[i] : 0; }
  };

  Prepared* statement(std::string_view sql, DbResult& result) {
    std::string key(sql);
    if (auto it = _statements.find(key); it != _statements.end()) return &it->second;
    Prepared prepared;
    if (sqlite3_prepare_v3(_db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &prepared.stmt, nullptr) != SQLITE_OK) {
      result.status = DbStatus::failed;
      result.error = sqlite3_errmsg(_db);
      return nullptr;
    }
    for (int index = 1; index <= sqlite3_bind_parameter_count(prepared.stmt); ++index) {
      const char* name = sqlite3_bind_parameter_name(prepared.stmt, index);
      if (!name || name[0] != '$') continue;
      const int number = std::atoi(name + 1);
      if (number < 1) continue;
      if (prepared.slots.size() < static_cast<std::size_t>(number)) prepared.slots.resize(number, 0);
      prepared.slots[number - 1] = index;
    }
    return &_statements.emplace(std::move(key), std::move(prepared)).first->second;
  }

  sqlite3* _db;
  std::shared_ptr<std::timed_mutex> _write_lock;
  std::chrono::milliseconds _timeout;
  std::shared_ptr<StallClock> _stalls;
  std::unique_lock<std::timed_mutex> _held;
  std::unordered_map<std::string, Prepared> _statements;
};

// SQLite's own busy wait sleeps in steps of up to 100 ms; the locks here are held for well under a
// millisecond, so retry in short steps instead, for about the database timeout in all.
int retry_busy(void* timeout_ms, int count) {
  if (count >= 100 + *static_cast<const int*>(timeout_ms)) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(count < 100 ? 50 : 1000));
  return 1;
}

// The database holds e-mails and password hashes: a new file is readable by this user only (SQLite gives
// its -wal and -shm files the same mode), and an existing one loses any access for others.
bool keep_private(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EEXIST) {
    error = "cannot open SQLite database " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRWXO)) {
    for (const std::string& file : {path, path + "-wal", path + "-shm"})
      if (::stat(file.c_str(), &st) == 0) ::chmod(file.c_str(), st.st_mode & ~S_IRWXO & 07777);
    std::fprintf(stderr, "zarnivan-server: warning: %s was readable by other users; it no longer is\n", path.c_str());
  }
  return true;
}

sqlite3* open_one(const std::string& path, const int* timeout_ms, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open SQLite database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_handler(db, retry_busy, const_cast<int*>(timeout_ms));
  char* message = nullptr;
  // NORMAL is safe in WAL mode against a crash of this process; only a power loss can drop the last commits.
  // Checkpoints run on a thread of their own (SqlitePool), never inside a request's commit.
  // No memory map: under steady writes each read that found the file changed mapped it anew, and the unmapping
  // (page faults after it, every core's TLB flushed, the address space locked) cost more than reading pages.
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;"
      "PRAGMA journal_size_limit=270532608; PRAGMA cache_size=-32768; PRAGMA mmap_size=0;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    error = "cannot set up SQLite database " + path + ": " + (message ? message : "unknown error");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// The pool plus a thread that copies the write-ahead log back into the database file, so that no request pays
// for a checkpoint. It copies often, but starts the log over only every RESTART_FRAMES frames: a restart holds the
// writer for tens of milliseconds even with nothing left to copy, and restarting every 512 frames kept the writer
// waiting a third of the time under load. The size the log is cut back to after a restart (journal_size_limit,
// 258 MiB) holds that many frames of 4 KiB pages, so the file stops growing: cut back to 64 MiB, a log restarted
// at this length stalled answers for a fifth of a second.
class SqlitePool : public ConnectionPool {
public:
  static constexpr int RESTART_FRAMES = 65536;
  static constexpr std::chrono::milliseconds PERIOD{25};

  SqlitePool(std::vector<std::unique_ptr<DbConnection>> connections, sqlite3* checkpointer,
             std::chrono::milliseconds timeout, std::shared_ptr<StallClock> stalls, std::unique_ptr<int> timeout_ms)
      : ConnectionPool("sqlite", std::move(connections), timeout, std::move(stalls)),
        _timeout_ms(std::move(timeout_ms)),
        _db(checkpointer),
        _thread([this] { run(); }) {}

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
    while (!_wake.wait_for(lock, PERIOD, [this] { return _stop; })) {
      int frames = 0;
      sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
      // Readers that never pause keep the log from starting over; once most of it is copied, a short
      // restart (writers wait for the last few frames only) lets it.
      if (frames > RESTART_FRAMES) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
  }

  std::unique_ptr<int> _timeout_ms;  // read by every connection's busy handler
  sqlite3* _db;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, int pool_size, std::string& error,
                                      std::chrono::milliseconds timeout) {
  if (path.empty()) {
    error = "empty SQLite path";
    return nullptr;
  }
  if (!keep_private(path, error)) return nullptr;
  auto lock = std::make_shared<std::timed_mutex>();
  auto stalls = std::make_shared<StallClock>();
  auto timeout_ms = std::make_unique<int>(static_cast<int>(timeout.count()));
  std::vector<std::unique_ptr<DbConnection>> connections;
  for (int i = 0; i < std::max(1, pool_size); ++i) {
    sqlite3* db = open_one(path, timeout_ms.get(), error);
    if (!db) return nullptr;
    connections.push_back(std::make_unique<SqliteConnection>(db, lock, timeout, stalls));
  }
  // The first statement proves the file is a usable database (not some other file).
  DbResult probe = connections.front()->exec("SELECT count(*) FROM sqlite_master", {});
  if (!probe.ok()) {
    error = "cannot read SQLite database " + path + ": " + probe.error;
    return nullptr;
  }
  sqlite3* checkpointer = open_one(path, timeout_ms.get(), error);
  if (!checkpointer) return nullptr;
  return std::make_unique<SqlitePool>(std::move(connections), checkpointer, timeout, std::move(stalls),
                                      std::move(timeout_ms));
}

}  // namespace zarnivan
