#pragma once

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
  // Held while a single write statement runs outside a transaction; empty where writers need no turn.
  virtual std::unique_lock<std::mutex> writer_turn() = 0;
  // Repairs a broken link before reuse; false when the database cannot be reached.
  virtual bool healthy() = 0;
};

// A pool of connections shared by the request threads.
class Database {
public:
  virtual ~Database() = default;
  virtual std::string backend_name() const = 0;
  // Runs fn with a connection of its own; false (without calling fn) when none can be had.
  virtual bool with_connection(const std::function<void(DbConnection&)>& fn) = 0;
};

// Opens "sqlite:PATH" or "postgresql://..." / "postgres://..." with pool_size connections.
// On failure returns null and sets error to one line.
std::unique_ptr<Database> open_database(const std::string& url, int pool_size, std::string& error);

}  // namespace zarnivan
