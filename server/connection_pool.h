#pragma once

#include "database.h"

#include <condition_variable>
#include <mutex>

namespace zarnivan {

// Hands each request thread a connection of its own; a thread waits while all are lent out.
class ConnectionPool : public Database {
public:
  ConnectionPool(std::string backend, std::vector<std::unique_ptr<DbConnection>> connections);
  std::string backend_name() const override { return _backend; }
  bool with_connection(const std::function<void(DbConnection&)>& fn) override;

private:
  std::string _backend;
  std::vector<std::unique_ptr<DbConnection>> _all;
  std::vector<DbConnection*> _idle;
  std::mutex _mutex;
  std::condition_variable _returned;
};

}  // namespace zarnivan
