#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarnivan {

// A bound statement parameter: placeholders are written $1, $2, ... on both backends.
using DbParam = std::variant<std::int64_t, std::string>;
using DbParams = std::vector<DbParam>;
// A column value read back as text; empty when SQL NULL.
using DbValue = std::optional<std::string>;
using DbRow = std::vector<DbValue>;

enum class DbStatus { ok, unique_violation, failed };

struct DbResult {
  DbStatus status = DbStatus::ok;
  std::vector<DbRow> rows;
  std::string error;

  bool ok() const { return status == DbStatus::ok; }
  bool empty() const { return rows.empty(); }
  // Integer of row r, column c; fallback when absent or NULL.
  std::int64_t integer(std::size_t r = 0, std::size_t c = 0, std::int64_t fallback = 0) const;
  std::string text(std::size_t r = 0, std::size_t c = 0) const;
};

// One connection, used by one thread at a time.
class DbConnection {
public:
  virtual ~DbConnection() = default;
  virtual DbResult exec(std::string_view sql, const DbParams& params = {}) = 0;
  // Write transactions are serialised where the backend needs it (SQLite has one writer).
  virtual bool begin(bool write) = 0;
  virtual bool commit() = 0;
  virtual void rollback() = 0;
  // True when write transactions already run one at a time (no row needs locking against another writer).
  virtual bool single_writer() const = 0;
  // Takes the turn a single write statement outside a transaction needs (left empty where writers need
  // none); false when it did not come within the database timeout.
  virtual bool writer_turn(std::unique_lock<std::timed_mutex>& turn) = 0;
  // Repairs a broken link before reuse; false when the database cannot be reached.
  virtual bool healthy() = 0;
};

// When the database last failed to answer in time (a statement cut off, a lock or a connection not had
// within the timeout), shared by a pool and its connections.
class StallClock {
public:
  void note();
  // A stall within the last `within`.
  bool recent(std::chrono::milliseconds within) const;

private:
  std::atomic<std::int64_t> _last_ms{0};
};

constexpr std::chrono::milliseconds DEFAULT_DB_TIMEOUT{1500};

// A pool of connections shared by the request threads.
class Database {
public:
  virtual ~Database() = default;
  virtual std::string backend_name() const = 0;
  // Runs fn with a connection of its own; false (without calling fn) when none can be had within the
  // timeout.
  virtual bool with_connection(const std::function<void(DbConnection&)>& fn) = 0;
  // The longest a statement, a lock or a free connection is waited for.
  virtual std::chrono::milliseconds timeout() const = 0;
  // How many connections the pool holds.
  virtual int connections() const = 0;
  virtual const StallClock& stalls() const = 0;
};

// Opens "sqlite:PATH" or "postgresql://..." / "postgres://..." with pool_size connections.
// On failure returns null and sets error to one line.
std::unique_ptr<Database> open_database(const std::string& url, int pool_size, std::string& error,
                                        std::chrono::milliseconds timeout = DEFAULT_DB_TIMEOUT);

}  // namespace zarnivan
