#pragma once

#include "request_context.h"
#include "request_reader.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zarnivan {

// The library's routing and answers, fed whole requests from memory instead of a socket of its own.
class RoutedServer : public httplib::Server {
public:
  using httplib::Server::process_request;
};

struct FrontLimits {
  ReadLimits read;
  std::size_t max_connections = 10000;
  int workers = 32;
  std::size_t queue_max = 2048;                             // requests read and waiting for a worker
  std::chrono::milliseconds queue_wait{2000};               // a request not started by then gets 503
  std::chrono::milliseconds idle_timeout{5000};             // keep-alive wait for the next request
  std::chrono::milliseconds read_timeout{10000};            // a request's head and body must arrive within
  std::chrono::milliseconds write_timeout{10000};
  std::size_t keep_alive_max = 1000;                        // requests on one connection
};

// The server's connections, on one event-driven thread: it accepts, reads each request whole within the
// limits and only then hands it to a worker; idle, slow and half-sent connections cost a socket and a
// small buffer, never a worker. Beyond max_connections the connection idle the longest is closed to make
// room, or, when none is idle, the newcomer gets a 503 at once. A full queue or a request that waited
// too long gets 503 too. A client that goes away while its request is being served is noted in
// request_context, so nothing costly is started for it. With a TLS context every connection speaks TLS on the
// same loop (non-blocking handshakes, reads and writes), under the same limits and timeouts.
class HttpFront {
public:
  HttpFront(RoutedServer& routes, const FrontLimits& limits, SSL_CTX* tls = nullptr);
  ~HttpFront();

  // Port bound (the chosen one when port is 0), or -1. shared: other fronts of this process listen on the same
  // port, and the kernel spreads new connections over them.
  int bind(const std::string& host, int port, bool shared = false);
  // Serves until stop(); then finishes the requests in flight (for up to a few seconds).
  void run();
  void stop();

private:
  struct Connection;
  struct Job {
    std::uint64_t id;
    std::string request;
    std::string peer_ip;
    int peer_port;
    std::string local_ip;
    int local_port;
    request_context::Alive alive;
    std::chrono::steady_clock::time_point queued;
    bool close;
  };
  struct Done {
    std::uint64_t id;
    std::string response;
    bool close;
  };
  // A worker's own wake-up: an idle worker waits on it until a job is handed to it.
  struct Sleeper {
    std::condition_variable wake;
    bool woken = false;
  };

  // The connection's bytes, through TLS when it has it: as read(2) and send(2), with EAGAIN also when TLS
  // must first read (or write) for itself; then wants_write says which the socket must wait for.
  ssize_t receive(Connection& c, char* buf, std::size_t size);
  ssize_t transmit(Connection& c, const char* data, std::size_t size);
  ssize_t tls_result(Connection& c, int n);

  void accept_all();
  // A connection past the limits: a 503 where it costs nothing, then closed.
  void turn_away(int fd) const;
  void on_event(Connection& c, std::uint32_t events);
  void read_from(Connection& c);
  void advance(Connection& c);
  void dispatch(Connection& c);
  void respond(Connection& c, std::string bytes, bool close);
  void flush(Connection& c);
  void finished(Connection& c);
  void refuse(Connection& c, int status);
  void linger(Connection& c);
  void close(Connection& c);
  void watch(Connection& c, std::uint32_t events);
  void set_idle(Connection& c, bool idle);
  void collect_done();
  void sweep();
  void work(Sleeper& me);

  RoutedServer& _routes;
  FrontLimits _limits;
  SSL_CTX* _tls;
  int _listen = -1;
  int _epoll = -1;
  int _wake = -1;     // eventfd: a worker finished, or stop() was called
  int _reserve = -1;  // a spare descriptor, given up to refuse a connection politely when none are left
  std::atomic<bool> _stopping{false};

  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> _connections;  // by id, never reused
  std::list<Connection*> _idle;  // oldest first
  std::uint64_t _next_id = 2;  // 0: the listening socket, 1: the wake-up descriptor
  std::size_t _queued = 0;

  std::mutex _mutex;
  std::deque<Job> _jobs;
  // Idle workers, the last to fall idle at the back and the first woken: the same few warm threads serve a light
  // load instead of every thread in turn, each with a cold stack and allocator cache.
  std::vector<Sleeper*> _sleepers;
  std::vector<std::unique_ptr<Sleeper>> _sleeper_slots;
  std::vector<Done> _done;
  bool _workers_stop = false;
  std::vector<std::thread> _workers;
};

}  // namespace zarnivan
