/*
 * Serves the database interface over libpq. open_postgres connects the whole pool at once and
 * gives its connections one shared StallClock, on which timeouts are noted. Each exec looks up or
 * prepares its statement, sends the parameters as text and copies the reply into a DbResult, so no
 * libpq result outlives the call. The prepared names belong to one server session and must be
 * forgotten when the connection is reset.
 */
#include "postgres_database.h"

#include "connection_pool.h"

#include <libpq-fe.h>

#include <unordered_map>

namespace zarnivan {

namespace {

constexpr Oid INT8_OID = 20;
constexpr Oid TEXT_OID = 25;

std::string first_line(const char* message) {
  std::string s = message ? message : "";
  if (auto nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
  return s;
}

// Without a processor of its own, libpq prints server notices to stderr.
void ignore_notice(void*, const char*) {}

class PostgresConnection : public DbConnection {
public:
  PostgresConnection(PGconn* conn, std::chrono::milliseconds timeout, std::shared_ptr<StallClock> stalls)
      : _conn(conn), _timeout(timeout), _stalls(std::move(stalls)) {
    PQsetNoticeProcessor(_conn, ignore_notice, nullptr);
    limit_statements();
  }
  ~PostgresConnection() override { PQfinish(_conn); }

  DbResult exec(std::string_view sql, const DbParams& params) override {
    DbResult result;
    // On null the failed prepare has already written its status and error into result.
    const std::string* name = prepared(sql, params, result);
    if (!name) return result;
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const auto& p : params) {
      if (const auto* n = std::get_if<std::int64_t>(&p))
        texts.push_back(std::to_string(*n));
      else
        texts.push_back(std::get<std::string>(p));
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& t : texts) {
      values.push_back(t.c_str());
      lengths.push_back(static_cast<int>(t.size()));
    }
    // The null formats array declares every parameter as text, and the final 0 asks for text
    // results; integers therefore travel as decimal digits.
    PGresult* res = PQexecPrepared(_conn, name->c_str(), static_cast<int>(values.size()), values.data(),
                                   lengths.data(), nullptr, 0);
    read(res, result);
    return result;
  }

  bool begin(bool) override { return exec("BEGIN", {}).ok(); }

  bool commit() override {
    if (exec("COMMIT", {}).ok()) return true;
    exec("ROLLBACK", {});
    return false;
  }

  void rollback() override { exec("ROLLBACK", {}); }

  bool single_writer() const override { return false; }

  bool writer_turn(std::unique_lock<std::timed_mutex>&) override { return true; }

  bool healthy() override {
    if (PQstatus(_conn) == CONNECTION_OK) return true;
    // PQreset opens a new server session, which knows neither the prepared statements nor the SET
    // values. A name kept in the map would make the next exec of that statement fail, so the map
    // is cleared and the limits are set again.
    PQreset(_conn);
    _statements.clear();
    if (PQstatus(_conn) != CONNECTION_OK) return false;
    limit_statements();
    return true;
  }

private:
  // A statement (or the lock it waits for) that takes longer is cut off, so a stuck table gives fast errors. No
  // statement here runs long enough to repay compiling it: PostgreSQL's JIT, which goes by the planner's cost
  // estimate, would compile a batch's read of ranks among millions of counts on every run (38 ms, seen at 10 million
  // devices, for a statement that then runs in 65).
  void limit_statements() {
    const std::string sql = "SET statement_timeout = " + std::to_string(_timeout.count()) + "; SET jit = off";
    PQclear(PQexec(_conn, sql.c_str()));
  }

  // The SQL text is the key and nothing is evicted, so changing values belong in params: built
  // into the text, each would leave another statement on the server. The first call's parameter
  // types stay fixed for that text.
  const std::string* prepared(std::string_view sql, const DbParams& params, DbResult& result) {
    std::string key(sql);
    if (auto it = _statements.find(key); it != _statements.end()) return &it->second;
    std::vector<Oid> types;
    for (const auto& p : params) types.push_back(std::holds_alternative<std::int64_t>(p) ? INT8_OID : TEXT_OID);
    // Only successful prepares enter the map, so names run s0, s1, s2 without a clash.
    std::string name = "s" + std::to_string(_statements.size());
    PGresult* res = PQprepare(_conn, name.c_str(), key.c_str(), static_cast<int>(types.size()), types.data());
    read(res, result);
    if (!result.ok()) return nullptr;
    return &_statements.emplace(std::move(key), std::move(name)).first->second;
  }

  void read(PGresult* res, DbResult& result) {
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
      const int rows = PQntuples(res);
      const int cols = PQnfields(res);
      result.rows.reserve(rows);
      for (int r = 0; r < rows; ++r) {
        DbRow row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c) {
          // PQgetvalue gives an empty string for NULL too, so NULL is asked for separately.
          if (PQgetisnull(res, r, c))
            row.emplace_back();
          else
            row.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
        }
        result.rows.push_back(std::move(row));
      }
    } else {
      const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
      result.status = (state && std::string_view(state) == "23505") ? DbStatus::unique_violation : DbStatus::failed;
      // query_canceled (the statement timeout) and lock_not_available
      if (state && (std::string_view(state) == "57014" || std::string_view(state) == "55P03")) _stalls->note();
      result.error = first_line(res ? PQresultErrorMessage(res) : PQerrorMessage(_conn));
    }
    // Frees the memory behind the values and messages, so everything above copies them first;
    // PQclear accepts null.
    PQclear(res);
  }

  PGconn* _conn;
  std::chrono::milliseconds _timeout;
  std::shared_ptr<StallClock> _stalls;
  std::unordered_map<std::string, std::string> _statements;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, int pool_size, std::string& error,
                                        std::chrono::milliseconds timeout) {
  auto stalls = std::make_shared<StallClock>();
  std::vector<std::unique_ptr<DbConnection>> connections;
  for (int i = 0; i < std::max(1, pool_size); ++i) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
      // The message belongs to the connection and must be copied before PQfinish. Connections
      // already in the vector are closed by their destructors on return.
      error = "cannot connect to PostgreSQL: " + first_line(conn ? PQerrorMessage(conn) : "out of memory");
      PQfinish(conn);
      return nullptr;
    }
    connections.push_back(std::make_unique<PostgresConnection>(conn, timeout, stalls));
  }
  return std::make_unique<ConnectionPool>("postgresql", std::move(connections), timeout, std::move(stalls));
}

}  // namespace zarnivan
