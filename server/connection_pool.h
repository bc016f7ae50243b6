#pragma once

#include "database.h"

#include <condition_variable>
#include <mutex>

namespace zarnivan {

// Hands each request thread a connection of its own; a thread waits while all are lent out, up to the
// timeout.
class ConnectionPool : public Database {
public:
  ConnectionPool(std::string backend, std::vector<std::unique_ptr<DbConnection>> connections,
                 std::chrono::milliseconds timeout, std::shared_ptr<StallClock> stalls);
  std::string backend_name() const override { return _backend; }
  bool with_connection(const std::function<void(DbConnection&)>& fn) override;
  std::chrono::milliseconds timeout() const override { return _timeout; }
  int connections() const override { return static_cast<int>(_all.size()); }
  const StallClock& stalls() const override { return *_stalls; }

private:
  std::string _backend;
  std::chrono::milliseconds _timeout;
  std::shared_ptr<StallClock> _stalls;
  std::vector<std::unique_ptr<DbConnection>> _all;
  std::vector<DbConnection*> _idle;
  std::mutex _mutex;
  std::condition_variable _returned;
};

}  // namespace zarnivan
