/*
 * Turns a database URL into a backend by its prefix, and holds what the backends share: reading
 * result cells with a fallback, and a record of the last stall.
 */
#include "database.h"

#include "postgres_database.h"
#include "sqlite_database.h"

#include <charconv>

namespace zarnivan {

// Parsing stops at the first character that does not fit, so "12.5" gives 12; text without a
// leading number, or a number too large for 64 bits, gives the fallback.
std::int64_t DbResult::integer(std::size_t r, std::size_t c, std::int64_t fallback) const {
  if (r >= rows.size() || c >= rows[r].size() || !rows[r][c]) return fallback;
  const std::string& s = *rows[r][c];
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc()) return fallback;
  return v;
}

std::string DbResult::text(std::size_t r, std::size_t c) const {
  if (r >= rows.size() || c >= rows[r].size() || !rows[r][c]) return {};
  return *rows[r][c];
}

namespace {
std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void StallClock::note() { _last_ms = steady_ms(); }

// Zero means that no stall was ever noted. The steady clock keeps the age right when the wall
// clock is changed.
bool StallClock::recent(std::chrono::milliseconds within) const {
  const std::int64_t last = _last_ms;
  return last != 0 && steady_ms() - last <= within.count();
}

std::unique_ptr<Database> open_database(const std::string& url, int pool_size, std::string& error,
                                        std::chrono::milliseconds timeout) {
  if (url.rfind("sqlite:", 0) == 0) return open_sqlite(url.substr(7), pool_size, error, timeout);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return open_postgres(url, pool_size, error, timeout);
  error = "unsupported database URL (use sqlite:PATH or postgresql://...)";
  return nullptr;
}

}  // namespace zarnivan
