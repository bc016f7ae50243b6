/*
 * Runs an HTTP server's connections on one epoll thread and its request handlers on a pool of
 * worker threads. A request is read whole by read_from(), judged by advance(), and queued by
 * dispatch(). A worker answers it into memory, and collect_done() hands the bytes to respond() and
 * flush() for sending. The two sides share only the job, sleeper and result queues under _mutex,
 * the eventfd, and each request's alive flag; connections are touched by the event thread alone.
 * bind() must succeed before run(), and stop() may come from another thread.
 */
#include "http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarnivan {

namespace {

using Clock = std::chrono::steady_clock;

// These two ids share the number space of connection ids in epoll's event data, which is why
// _next_id starts above them.
constexpr std::uint64_t LISTEN_ID = 0;
constexpr std::uint64_t WAKE_ID = 1;
// Also the longest epoll_wait() sleeps, so timeouts and a stop are noticed even when no descriptor
// has events. Deadlines are therefore only as fine as this step.
constexpr auto SWEEP_EVERY = std::chrono::milliseconds(100);
constexpr auto LINGER_FOR = std::chrono::milliseconds(2000);
// Counted from the moment the loop first sees the stop, not from the call to stop().
constexpr auto DRAIN_FOR = std::chrono::seconds(10);
constexpr std::size_t READ_CHUNK = 64 * 1024;

const char* reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Service Unavailable";
  }
}

// A refusal status without a case here, 400 included, is reported to the client as bad_request.
const char* error_code(int status) {
  switch (status) {
    case 408: return "timeout";
    case 411: return "length_required";
    case 413: return "too_large";
    case 414: return "uri_too_long";
    case 415: return "unsupported_encoding";
    case 431: return "headers_too_large";
    case 501: return "not_implemented";
    case 503: return "busy";
    default: return "bad_request";
  }
}

// An answer the front gives on its own, before or instead of a handler.
std::string canned(int status, bool close) {
  // For 503 the body is {"error":"busy"}, 16 bytes, and Content-Length is taken from it, so a
  // longer code needs no other change.
  const std::string body = std::string("{\"error\":\"") + error_code(status) + "\"}";
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  if (status == 503) out += "Retry-After: 1\r\n";
  if (close) out += "Connection: close\r\n";
  return out + "\r\n" + body;
}

// For a family other than IPv4 or IPv6 the ip becomes empty and the port is left as the caller set
// it; bind() relies on that by starting from -1.
void address_of(const sockaddr_storage& ss, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (ss.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(ss);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (ss.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(ss);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

// A request held in memory, answered into memory.
class MemoryStream : public httplib::Stream {
public:
  // The request and both addresses are kept by reference, so the Job they come from must outlive
  // the stream, as it does in work().
  MemoryStream(const std::string& in, const std::string& peer_ip, int peer_port, const std::string& local_ip,
               int local_port)
      : _in(in), _peer_ip(peer_ip), _peer_port(peer_port), _local_ip(local_ip), _local_port(local_port) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    // _pos never passes the end of the input, so the subtraction cannot wrap. Once all is read
    // this gives 0, which a reader takes as the end of the stream.
    const std::size_t n = std::min(size, _in.size() - _pos);
    std::memcpy(ptr, _in.data() + _pos, n);
    _pos += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = _peer_ip;
    port = _peer_port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = _local_ip;
    port = _local_port;
  }
  // There is no descriptor behind this stream, so code that asks for one gets the invalid value.
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string out;

private:
  const std::string& _in;
  std::size_t _pos = 0;
  const std::string& _peer_ip;
  int _peer_port;
  const std::string& _local_ip;
  int _local_port;
};

}  // namespace

// One client connection, owned by _connections and used only on the event thread. The usual cycle
// is idle, reading, working, writing and back to idle; lingering comes only after a refused
// request and ends in a close. The phase decides what an epoll event means and what the deadline
// is for.
struct HttpFront::Connection {
  enum class Phase { idle, reading, working, writing, lingering };

  Connection(int fd, std::uint64_t id, const ReadLimits& limits) : fd(fd), id(id), reader(limits) {}
  ~Connection() {
    // The TLS state is freed while its descriptor is still open; destroying the object is what
    // closes the socket.
    if (ssl) SSL_free(ssl);
    ::close(fd);
  }

  int fd;
  SSL* ssl = nullptr;
  bool wants_write = false;  // TLS waits to write before it can go on reading (or the reverse)
  std::uint64_t id;
  std::string peer_ip, local_ip;
  int peer_port = 0, local_port = 0;
  RequestReader reader;
  Phase phase = Phase::idle;
  std::string out;
  // Bytes of out before this position have been sent; flush() goes on from here after a full
  // socket buffer.
  std::size_t out_pos = 0;
  bool close_after = false;
  bool peer_done = false;  // the client has sent all it will (end of stream seen)
  bool continued = false;  // "100 Continue" sent for the request being read
  // Set anew on each phase change except to working, where sweep() ignores it: a running handler
  // is not timed out here.
  Clock::time_point deadline;
  std::size_t served = 0;
  // Shared with the Job, so that the worker sees it turn false after this object is gone. Null
  // when no request has been queued since the last answer.
  request_context::Alive alive;
  // Valid only while in_idle is true; it lets set_idle() unlink the connection without searching
  // the list.
  std::list<Connection*>::iterator idle_at;
  bool in_idle = false;
  // The event mask last given to epoll, kept so that watch() can skip a system call that would
  // change nothing.
  std::uint32_t watching = 0;
};

HttpFront::HttpFront(RoutedServer& routes, const FrontLimits& limits, SSL_CTX* tls)
    : _routes(routes), _limits(limits), _tls(tls) {}

HttpFront::~HttpFront() {
  // Connections go first, as closing them is separate from the front's own descriptors. The
  // workers write to _wake, so run() must have returned, and thereby joined them, before this.
  _connections.clear();
  for (int fd : {_listen, _epoll, _wake, _reserve})
    if (fd >= 0) ::close(fd);
}

int HttpFront::bind(const std::string& host, int port, bool shared) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  for (addrinfo* a = found; a && _listen < 0; a = a->ai_next) {
    // The listening socket must not block: accept_all() calls accept until it reports that nothing
    // is left.
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The kernel lets several sockets share a port only if each one sets this before its bind, the
    // first included.
    if (shared) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 4096) == 0) _listen = fd;
    else ::close(fd);
  }
  freeaddrinfo(found);
  if (_listen < 0) return -1;
  // Asks the kernel for the real port, since with port 0 the number is chosen during bind.
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  getsockname(_listen, reinterpret_cast<sockaddr*>(&ss), &len);
  std::string ip;
  int bound = -1;
  address_of(ss, ip, bound);
  return bound;
}

void HttpFront::stop() {
  // The flag is set before the wake-up, so the loop that wakes finds it. If run() has not made the
  // eventfd yet, it checks the flag itself once it has.
  _stopping = true;
  if (_wake >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(_wake, &one, sizeof one);
  }
}

void HttpFront::watch(Connection& c, std::uint32_t events) {
  if (c.watching == events) return;
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = c.id;
  epoll_ctl(_epoll, EPOLL_CTL_MOD, c.fd, &ev);
  c.watching = events;
}

// Repeating the current state does nothing, so callers need not check first. New entries go to the
// back, which leaves the longest idle at the front for accept_all() to give up.
void HttpFront::set_idle(Connection& c, bool idle) {
  if (idle == c.in_idle) return;
  if (idle) c.idle_at = _idle.insert(_idle.end(), &c);
  else _idle.erase(c.idle_at);
  c.in_idle = idle;
}

// Destroys the connection, so a caller must not touch c afterwards. It leaves the idle list first
// because that list holds plain pointers, and the alive flag is cleared so a worker still holding
// the job can tell that the client is gone.
void HttpFront::close(Connection& c) {
  set_idle(c, false);
  if (c.alive) c.alive->store(false);
  if (c.ssl && SSL_is_init_finished(c.ssl)) SSL_shutdown(c.ssl);  // one try at close_notify, never a wait
  _connections.erase(c.id);
}

// Turns an OpenSSL result into what read() or send() would give: a byte count, 0 for an ended
// stream, or -1 with errno. This lets read_from() and flush() use one loop for plain and TLS
// connections.
ssize_t HttpFront::tls_result(Connection& c, int n) {
  if (n > 0) return n;
  const int why = SSL_get_error(c.ssl, n);
  // The error queue belongs to the thread, which serves all connections, so an entry left here
  // could be blamed on the next one.
  ERR_clear_error();
  switch (why) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
      c.wants_write = why == SSL_ERROR_WANT_WRITE;
      errno = EAGAIN;
      return -1;
    case SSL_ERROR_ZERO_RETURN: return 0;
    case SSL_ERROR_SYSCALL:
      if (errno == 0 || errno == EPIPE || errno == ECONNRESET) return 0;
      return -1;
    default:
      errno = EPROTO;  // not TLS, or broken TLS: the connection is dropped
      return -1;
  }
}

ssize_t HttpFront::receive(Connection& c, char* buf, std::size_t size) {
  if (!c.ssl) return ::read(c.fd, buf, size);
  // Cleared first so that a system-call failure with errno still 0 can be told apart and treated
  // as the end of the stream.
  errno = 0;
  return tls_result(c, SSL_read(c.ssl, buf, static_cast<int>(std::min<std::size_t>(size, INT32_MAX))));
}

// After EAGAIN, OpenSSL expects the same write to be repeated. flush() does so, because out and
// out_pos stay as they were until bytes are accepted.
ssize_t HttpFront::transmit(Connection& c, const char* data, std::size_t size) {
  if (!c.ssl) return ::send(c.fd, data, size, MSG_NOSIGNAL);
  errno = 0;
  return tls_result(c, SSL_write(c.ssl, data, static_cast<int>(std::min<std::size_t>(size, INT32_MAX))));
}

void HttpFront::turn_away(int fd) const {
  // Over TLS an answer would cost a handshake first: the newcomer is only closed.
  if (!_tls) {
    // One attempt on a non-blocking socket with the result ignored: a newcomer over the limit must
    // not hold up the loop.
    const std::string busy = canned(503, true);
    [[maybe_unused]] auto n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
  }
  ::close(fd);
}

void HttpFront::accept_all() {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    int fd = accept4(_listen, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // The call was interrupted, or that client gave up before being accepted; others may still
      // be waiting.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) && _reserve >= 0) {
        // Out of descriptors: spend the spare one to tell the client, instead of leaving it in the backlog.
        ::close(_reserve);
        // Closing the spare made room for exactly this one accept. The spare is reopened after the
        // client's descriptor is closed, ready for the next shortage.
        fd = accept4(_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) turn_away(fd);
        _reserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      }
      return;
    }
    if (_connections.size() >= _limits.max_connections) {
      if (!_idle.empty()) {
        // Makes room for the newcomer, which then goes on through the normal setup below.
        close(*_idle.front());
      } else {
        turn_away(fd);
        continue;
      }
    }
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // From here the Connection owns the descriptor, so each continue below closes it by destroying
    // c.
    auto c = std::make_unique<Connection>(fd, _next_id++, _limits.read);
    if (_tls) {
      c->ssl = SSL_new(_tls);
      if (!c->ssl || SSL_set_fd(c->ssl, fd) != 1) continue;
      SSL_set_accept_state(c->ssl);  // the handshake runs inside the first reads, as bytes come
    }
    address_of(peer, c->peer_ip, c->peer_port);
    sockaddr_storage local{};
    len = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    address_of(local, c->local_ip, c->local_port);
    c->deadline = Clock::now() + _limits.idle_timeout;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = c->id;
    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &ev) != 0) continue;
    c->watching = ev.events;
    // Taken before the move, which leaves c empty; the object itself stays at the same address.
    Connection& ref = *c;
    _connections.emplace(c->id, std::move(c));
    set_idle(ref, true);
  }
}

void HttpFront::on_event(Connection& c, std::uint32_t events) {
  // EPOLLRDHUP alone means the client has stopped sending. It may still be reading, so the writing
  // phase looks only at errors and full hang-ups.
  const bool hangup = events & (EPOLLERR | EPOLLHUP | EPOLLRDHUP);
  switch (c.phase) {
    case Connection::Phase::working:
      // The client went away while its request waits or runs: nothing more is done for it.
      if (hangup) {
        c.alive->store(false);
        close(c);
      }
      return;
    case Connection::Phase::writing:
      if (events & (EPOLLERR | EPOLLHUP)) close(c);
      else if (events & (EPOLLOUT | EPOLLIN)) flush(c);  // EPOLLIN: TLS had to read before writing on
      return;
    case Connection::Phase::lingering: {
      // Reads the socket directly, even under TLS, since the bytes are thrown away and need no
      // decrypting. The end of the stream or an error closes the connection; otherwise the linger
      // deadline does.
      char sink[READ_CHUNK];
      for (;;) {
        const ssize_t n = ::read(c.fd, sink, sizeof sink);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        close(c);
        return;
      }
    }
    case Connection::Phase::idle:
    case Connection::Phase::reading:
      // Reading comes before the hang-up check, because a last complete request can arrive
      // together with the end of the stream.
      if (events & (EPOLLIN | EPOLLOUT)) read_from(c);  // EPOLLOUT: TLS had to write before reading on
      else if (hangup) close(c);
      return;
  }
}

// Feeds bytes to the reader until it has a whole or refused request, the socket runs dry, or the
// stream ends; advance() then decides. Any other error closes the connection at once.
void HttpFront::read_from(Connection& c) {
  char buf[READ_CHUNK];
  for (;;) {
    const ssize_t n = receive(c, buf, sizeof buf);
    if (n > 0) {
      if (c.phase == Connection::Phase::idle) {
        c.phase = Connection::Phase::reading;
        set_idle(c, false);
        // Set once, at the first bytes, and not moved by later ones, so a client sending a byte at
        // a time still has to finish within read_timeout.
        c.deadline = Clock::now() + _limits.read_timeout;
      }
      if (c.reader.feed(buf, static_cast<std::size_t>(n)) != RequestReader::State::need_more) break;
      if (c.reader.wants_continue() && !c.continued) {
        static const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] auto w = transmit(c, go_on.data(), go_on.size());
        c.continued = true;
      }
      continue;
    }
    if (n == 0) {
      c.peer_done = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      // A TLS read may need to write first, so the mask follows wants_write and drops EPOLLOUT
      // again once that is over. A plain connection already watches the right events.
      if (c.ssl) watch(c, EPOLLIN | EPOLLRDHUP | (c.wants_write ? EPOLLOUT : 0u));
      break;
    }
    close(c);
    return;
  }
  advance(c);
}

void HttpFront::advance(Connection& c) {
  switch (c.reader.state()) {
    case RequestReader::State::refused: refuse(c, c.reader.refusal()); return;
    case RequestReader::State::complete: dispatch(c); return;
    case RequestReader::State::need_more:
      if (c.peer_done) close(c);  // the stream ended inside a request, or between requests
      return;
  }
}

void HttpFront::dispatch(Connection& c) {
  ++c.served;
  // With keep_alive_max at 1000, the 1000th request is answered and the connection then closed.
  const bool last = c.peer_done || c.served >= _limits.keep_alive_max || _stopping;
  // _queued falls only in collect_done(), so it counts running requests and uncollected answers as
  // well as waiting jobs.
  if (_queued >= _limits.queue_max) {
    c.reader.take();
    respond(c, canned(503, last), last);
    return;
  }
  // A new flag for each request, so an earlier job cannot be confused with this one.
  c.alive = std::make_shared<std::atomic<bool>>(true);
  Job job{c.id, c.reader.take(), c.peer_ip, c.peer_port, c.local_ip, c.local_port, c.alive, Clock::now(), last};
  c.phase = Connection::Phase::working;
  // Once the client has ended its side, EPOLLRDHUP would be reported on every wait and on_event()
  // would take it for a departure. With a mask of 0 epoll still reports errors and full hang-ups.
  watch(c, c.peer_done ? 0u : static_cast<std::uint32_t>(EPOLLRDHUP));
  ++_queued;
  Sleeper* woken = nullptr;
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    if (!_sleepers.empty()) {
      woken = _sleepers.back();
      _sleepers.pop_back();
      // Set under the lock together with removal from _sleepers, so the worker's wait condition
      // holds even if the notice arrives before it sleeps.
      woken->woken = true;
    }
  }
  if (woken) woken->wake.notify_one();  // else every worker is busy and takes it when done
}

// Tries to send at once instead of waiting for an event. That can run through to finished() and
// close the connection, so callers must not use c afterwards.
void HttpFront::respond(Connection& c, std::string bytes, bool close_after) {
  c.out = std::move(bytes);
  c.out_pos = 0;
  c.close_after = close_after;
  c.phase = Connection::Phase::writing;
  c.deadline = Clock::now() + _limits.write_timeout;
  flush(c);
}

void HttpFront::flush(Connection& c) {
  while (c.out_pos < c.out.size()) {
    const ssize_t n = transmit(c, c.out.data() + c.out_pos, c.out.size() - c.out_pos);
    if (n > 0) {
      c.out_pos += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A TLS write that must read first waits for input; everything else waits for room in the
      // socket buffer.
      watch(c, c.ssl && !c.wants_write ? EPOLLIN : EPOLLOUT);
      return;
    }
    close(c);
    return;
  }
  finished(c);
}

void HttpFront::finished(Connection& c) {
  // Swapping with an empty string gives the memory back, where clear() would keep a large answer's
  // buffer through the idle wait.
  std::string().swap(c.out);
  c.alive.reset();
  c.continued = false;
  if (c.close_after || _stopping) {
    if (c.reader.state() == RequestReader::State::refused) linger(c);
    else close(c);
    return;
  }
  watch(c, EPOLLIN | EPOLLRDHUP);
  // Bytes of a following request may already be in the reader. No epoll event would announce them,
  // so they are advanced here.
  c.reader.resume();
  if (c.reader.started()) {
    c.phase = Connection::Phase::reading;
    c.deadline = Clock::now() + _limits.read_timeout;
    advance(c);
  } else {
    c.phase = Connection::Phase::idle;
    c.deadline = Clock::now() + _limits.idle_timeout;
    set_idle(c, true);
    if (c.ssl && SSL_has_pending(c.ssl)) read_from(c);  // already decrypted: epoll will not say so
  }
}

void HttpFront::refuse(Connection& c, int status) { respond(c, canned(status, true), true); }

// After refusing a request whose body may still be coming, the rest is read and dropped for a moment, so
// that the client reads the answer instead of a reset connection.
void HttpFront::linger(Connection& c) {
  // The TLS closing notice has to go out before the write side is shut, as nothing can be sent
  // after that.
  if (c.ssl) SSL_shutdown(c.ssl);
  shutdown(c.fd, SHUT_WR);
  c.phase = Connection::Phase::lingering;
  c.deadline = Clock::now() + LINGER_FOR;
  watch(c, EPOLLIN | EPOLLRDHUP);
}

void HttpFront::collect_done() {
  std::vector<Done> done;
  {
    std::lock_guard lock(_mutex);
    // Only the swap is under the lock, so workers are not held up while answers are sent.
    done.swap(_done);
  }
  for (Done& d : done) {
    --_queued;
    auto it = _connections.find(d.id);
    // The client left while the job was queued or running. Since ids are not reused, its answer
    // cannot reach another connection; the count above is lowered all the same.
    if (it == _connections.end()) continue;
    Connection& c = *it->second;
    if (d.response.empty()) close(c);
    else respond(c, std::move(d.response), d.close);
  }
}

void HttpFront::sweep() {
  const auto now = Clock::now();
  // Gathered first, because closing erases from the map being walked. The pointers stay good,
  // since handling one connection destroys no other.
  std::vector<Connection*> late;
  for (auto& [id, c] : _connections)
    if (c->phase != Connection::Phase::working && c->deadline <= now) late.push_back(c.get());
  for (Connection* c : late) {
    if (c->phase == Connection::Phase::reading) refuse(*c, 408);
    else close(*c);
  }
}

// A worker's life: take a job, answer it or give it up, put the result in _done and ring the event
// thread. It never touches a Connection, only the job's own copies.
void HttpFront::work(Sleeper& me) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      // Woken for a job another worker took first: back to sleep.
      while (_jobs.empty() && !_workers_stop) {
        me.woken = false;
        // dispatch() removes a sleeper before waking it, so adding it again here leaves no
        // duplicate.
        _sleepers.push_back(&me);
        me.wake.wait(lock, [&] { return me.woken || _workers_stop; });
      }
      // On shutdown the jobs still queued are taken first; a worker ends only when none is left.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    Done done{job.id, {}, job.close};
    if (!job.alive->load()) {
      done.close = true;  // nobody is waiting for this one
    } else if (Clock::now() - job.queued > _limits.queue_wait) {
      done.response = canned(503, job.close);
    } else {
      MemoryStream stream(job.request, job.peer_ip, job.peer_port, job.local_ip, job.local_port);
      bool closed = false;
      // Lets the handler on this thread ask whether its client is still there; cleared afterwards
      // so that the flag does not outlast the request.
      request_context::set(job.alive);
      const bool ok = _routes.process_request(stream, job.close, closed, nullptr);
      request_context::set(nullptr);
      done.response = std::move(stream.out);
      done.close = job.close || closed || !ok;
    }
    {
      std::lock_guard lock(_mutex);
      _done.push_back(std::move(done));
    }
    // Written after the result is in _done, so the loop finds it on waking. Several writes may add
    // up to one wake-up, which collects them all.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(_wake, &one, sizeof one);
  }
}

void HttpFront::run() {
  _epoll = epoll_create1(EPOLL_CLOEXEC);
  _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  _reserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = LISTEN_ID;
  epoll_ctl(_epoll, EPOLL_CTL_ADD, _listen, &ev);
  ev.data.u64 = WAKE_ID;
  epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &ev);
  if (_stopping) stop();  // a stop that came before the wake-up descriptor existed
  for (int i = 0; i < std::max(1, _limits.workers); ++i) {
    _sleeper_slots.push_back(std::make_unique<Sleeper>());
    _workers.emplace_back([this, &me = *_sleeper_slots.back()] { work(me); });
  }

  std::vector<epoll_event> events(512);
  auto next_sweep = Clock::now() + SWEEP_EVERY;
  Clock::time_point drain_until{};
  for (;;) {
    const int n = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()),
                             static_cast<int>(SWEEP_EVERY.count()));
    for (int i = 0; i < n; ++i) {
      // An id and not a pointer: a connection closed by an earlier event of the same batch is
      // simply not found, and its stale event is skipped.
      const std::uint64_t id = events[i].data.u64;
      if (id == LISTEN_ID) {
        if (!_stopping) accept_all();
      } else if (id == WAKE_ID) {
        std::uint64_t count = 0;
        // Resets the counter before collecting, so a result added after the swap rings again
        // instead of being missed.
        [[maybe_unused]] auto r = ::read(_wake, &count, sizeof count);
        collect_done();
      } else if (auto it = _connections.find(id); it != _connections.end()) {
        on_event(*it->second, events[i].events);
      }
    }
    const auto now = Clock::now();
    if (now >= next_sweep) {
      sweep();
      next_sweep = now + SWEEP_EVERY;
    }
    if (_stopping) {
      if (_listen >= 0) {
        ::close(_listen);
        // Marks the first pass after a stop, so the listening socket, the drain limit and the idle
        // connections are dealt with once.
        _listen = -1;
        drain_until = now + DRAIN_FOR;
        while (!_idle.empty()) close(*_idle.front());
      }
      // Only requests being served or answered hold up the end; half-read requests and lingering
      // connections are left to the destructor.
      bool busy = false;
      for (auto& [id, c] : _connections)
        busy |= c->phase == Connection::Phase::working || c->phase == Connection::Phase::writing;
      if (!busy || now >= drain_until) break;
    }
  }
  {
    std::lock_guard lock(_mutex);
    // Changed under the lock so that a worker about to sleep cannot miss it.
    _workers_stop = true;
  }
  for (auto& s : _sleeper_slots) s->wake.notify_one();
  for (auto& t : _workers) t.join();
  _workers.clear();
  // These point into _sleeper_slots and are dropped first; both wait until the workers that use
  // them have been joined.
  _sleepers.clear();
  _sleeper_slots.clear();
}

}  // namespace zarnivan
