/*
 * Lends each connection to one caller at a time through an idle list under a mutex, while _all
 * owns the connections for the pool's whole life.
 */
#include "connection_pool.h"

namespace zarnivan {

ConnectionPool::ConnectionPool(std::string backend, std::vector<std::unique_ptr<DbConnection>> connections,
                               std::chrono::milliseconds timeout, std::shared_ptr<StallClock> stalls)
    : _backend(std::move(backend)), _timeout(timeout), _stalls(std::move(stalls)), _all(std::move(connections)) {
  for (auto& c : _all) _idle.push_back(c.get());
}

bool ConnectionPool::with_connection(const std::function<void(DbConnection&)>& fn) {
  DbConnection* conn = nullptr;
  {
    std::unique_lock lock(_mutex);
    if (!_returned.wait_for(lock, _timeout, [this] { return !_idle.empty(); })) {
      _stalls->note();
      return false;
    }
    conn = _idle.back();
    _idle.pop_back();
  }
  // The destructor hands the connection back on every way out, including a failed health check or
  // an exception from fn. It unlocks before notifying, so the woken thread can take the mutex at
  // once.
  struct Return {
    ConnectionPool* pool;
    DbConnection* conn;
    ~Return() {
      {
        std::lock_guard lock(pool->_mutex);
        pool->_idle.push_back(conn);
      }
      pool->_returned.notify_one();
    }
  } give_back{this, conn};
  if (!conn->healthy()) return false;
  fn(*conn);
  return true;
}

}  // namespace zarnivan
