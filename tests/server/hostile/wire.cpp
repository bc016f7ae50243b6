/*
 * Opens loopback TCP connections, wrapped in TLS for https targets, and exchanges raw HTTP bytes
 * over them under deadlines. Callers hold a plain file descriptor, while a mutex-guarded map from
 * descriptor to TLS session lets the same send, peek and read calls serve both kinds of
 * connection. A target is parsed first, then connected, and the descriptor has to be closed
 * through close_fd so that its session goes too. The sockets are non-blocking, so every wait is a
 * poll measured against a deadline.
 */
#include "wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace wire {

namespace {

// The TLS state of each connected socket that has one.
std::mutex tls_mutex;
std::map<int, SSL*> tls_of;

// Null means a plain socket. The lock covers the lookup only, so a connection must not be closed
// by one thread while another still uses it.
SSL* tls_for(int fd) {
  std::lock_guard lock(tls_mutex);
  auto it = tls_of.find(fd);
  return it == tls_of.end() ? nullptr : it->second;
}

SSL_CTX* client_context() {
  // A function-local static is initialised once even when several threads connect at the same
  // moment.
  static SSL_CTX* ctx = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
    // With partial writes SSL_write may take part of the buffer, as send does, and send_all then
    // advances by the count it returns.
    SSL_CTX_set_mode(c, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set1_groups_list(c, "X25519:P-256");  // what phones offer first, whatever this machine's default

    return c;
  }();
  return ctx;
}

// Waits for what TLS asked for after a call that returned n; false on a real error or end of stream.
bool tls_wait(SSL* ssl, int fd, int n, int wait_ms) {
  const int why = SSL_get_error(ssl, n);
  if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE) return false;
  // TLS may have to read during a write or write during a read, so the direction polled comes from
  // the error, not from the operation.
  pollfd p{fd, static_cast<short>(why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
  poll(&p, 1, wait_ms);
  return true;
}

// The session enters the map only once the handshake is complete. On failure it is freed here, and
// the caller still owns the descriptor and closes it.
bool handshake(int fd, Clock::time_point deadline) {
  SSL* ssl = SSL_new(client_context());
  SSL_set_fd(ssl, fd);
  SSL_set_connect_state(ssl);
  for (;;) {
    const int n = SSL_do_handshake(ssl);
    if (n == 1) break;
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    if (left <= 0 || !tls_wait(ssl, fd, n, static_cast<int>(std::min<long long>(left, 100)))) {
      SSL_free(ssl);
      return false;
    }
  }
  std::lock_guard lock(tls_mutex);
  tls_of[fd] = ssl;
  return true;
}

// As send(2) and recv(2) on a non-blocking socket, through TLS when the socket has it.
ssize_t put(int fd, const char* data, std::size_t size) {
  SSL* ssl = tls_for(fd);
  if (!ssl) return ::send(fd, data, size, MSG_NOSIGNAL);
  const int n = SSL_write(ssl, data, static_cast<int>(size));
  if (n > 0) return n;
  const int why = SSL_get_error(ssl, n);
  // Translates TLS results to errno so that send_all needs no TLS knowledge: EAGAIN means wait and
  // retry, EPIPE means give up.
  errno = why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE ? EAGAIN : EPIPE;
  return -1;
}

// A TLS failure other than a wait is reported as 0, so read_response takes it for the end of the
// stream.
ssize_t get_some(int fd, char* buf, std::size_t size) {
  SSL* ssl = tls_for(fd);
  if (!ssl) return ::recv(fd, buf, size, 0);
  const int n = SSL_read(ssl, buf, static_cast<int>(size));
  if (n > 0) return n;
  const int why = SSL_get_error(ssl, n);
  if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
    errno = EAGAIN;
    return -1;
  }
  return 0;
}

}  // namespace

// On failure out may already be partly written, so only error is meaningful then.
bool parse_target(const std::string& url, Target& out, std::string& error) {
  out.tls = url.rfind("https://", 0) == 0;
  const std::string scheme = out.tls ? "https://" : "http://";
  if (url.rfind(scheme, 0) != 0) {
    error = "the URL must start with http:// or https://";
    return false;
  }
  std::string rest = url.substr(scheme.size());
  // Drops the path: localhost:8080/x leaves localhost:8080. Without a slash find gives npos and
  // the whole string stays.
  rest = rest.substr(0, rest.find('/'));
  std::string host;
  std::string port;
  if (!rest.empty() && rest[0] == '[') {
    const auto close = rest.find(']');
    if (close == std::string::npos) {
      error = "bad IPv6 address";
      return false;
    }
    host = rest.substr(1, close - 1);
    // For [::1]:8443 the bracket closes at index 4, so the host is ::1 and the port text starts at
    // index 6.
    if (close + 1 < rest.size() && rest[close + 1] == ':') port = rest.substr(close + 2);
  } else {
    const auto colon = rest.rfind(':');
    host = rest.substr(0, colon);
    if (colon != std::string::npos) port = rest.substr(colon + 1);
  }
  // connect_to does no name lookup, so the one accepted name becomes a number here.
  if (host == "localhost") host = "127.0.0.1";
  in_addr v4{};
  const bool loopback = (inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127) || host == "::1";
  if (!loopback) {
    error = "only loopback addresses are targets (127.0.0.0/8, localhost, ::1)";
    return false;
  }
  out.host = host;
  out.port = port.empty() ? (out.tls ? 443 : 80) : std::atoi(port.c_str());
  if (out.port <= 0 || out.port > 65535) {
    error = "bad port";
    return false;
  }
  return true;
}

// The timeout applies to the TCP connect and again to the TLS handshake, so an https connect may
// take about twice as long.
int connect_to(const Target& t, Ms timeout) {
  sockaddr_storage ss{};
  socklen_t len = 0;
  if (t.host.find(':') != std::string::npos) {
    auto& a = reinterpret_cast<sockaddr_in6&>(ss);
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<std::uint16_t>(t.port));
    inet_pton(AF_INET6, t.host.c_str(), &a.sin6_addr);
    len = sizeof a;
  } else {
    auto& a = reinterpret_cast<sockaddr_in&>(ss);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(t.port));
    inet_pton(AF_INET, t.host.c_str(), &a.sin_addr);
    len = sizeof a;
  }
  const int fd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  int err = 0;
  socklen_t errlen = sizeof err;
  // A refused connection also ends the poll, so SO_ERROR has to be read to learn whether the
  // connect worked.
  if (poll(&p, 1, static_cast<int>(timeout.count())) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errlen) != 0 ||
      err != 0) {
    ::close(fd);
    return -1;
  }
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (t.tls && !handshake(fd, Clock::now() + timeout)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Accepts -1, so request can call it after a failed connect. The map entry goes before the
// descriptor is closed, or another thread could be given the same number and find the old session.
void close_fd(int fd) {
  if (fd < 0) return;
  if (SSL* ssl = tls_for(fd)) {
    {
      std::lock_guard lock(tls_mutex);
      tls_of.erase(fd);
    }
    SSL_free(ssl);
  }
  ::close(fd);
}

bool send_all(int fd, const std::string& bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = put(fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
  }
  return true;
}

bool readable(int fd, Ms wait) {
  SSL* ssl = tls_for(fd);
  pollfd p{fd, POLLIN, 0};
  if (!ssl) return poll(&p, 1, static_cast<int>(wait.count())) == 1;
  // Over TLS the socket is readable for records that carry no answer too (session tickets): peek past them.
  const auto deadline = Clock::now() + wait;
  for (;;) {
    char one;
    // Peeking comes before polling because TLS may already hold decrypted bytes, for which the
    // socket would not become readable again.
    const int n = SSL_peek(ssl, &one, 1);
    if (n > 0) return true;
    const int why = SSL_get_error(ssl, n);
    if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE) return true;  // the end, or an error
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) return false;
  }
}

Response read_response(int fd, Ms timeout) {
  Response r;
  std::string data;
  const auto deadline = Clock::now() + timeout;
  std::size_t head_end = std::string::npos;
  // Stays npos when there is no Content-Length, and the loop then reads until the peer closes.
  std::size_t want = std::string::npos;
  for (;;) {
    if (head_end != std::string::npos && want != std::string::npos && data.size() >= head_end + want) break;
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    // A timeout discards what has arrived, so a partial answer is reported as status 0.
    if (left <= 0) return Response{};
    if (!readable(fd, Ms(left))) continue;
    char buf[16384];
    const ssize_t n = get_some(fd, buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (head_end == std::string::npos) {
      const auto e = data.find("\r\n\r\n");
      if (e == std::string::npos) continue;
      head_end = e + 4;
      std::string head = data.substr(0, head_end);
      // Skip interim answers such as 100 Continue.
      if (head.rfind("HTTP/1.1 1", 0) == 0) {
        data.erase(0, head_end);
        head_end = std::string::npos;
        continue;
      }
      std::string lower = head;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const auto cl = lower.find("\r\ncontent-length:");
      // CR, LF and the header name with its colon make 17 characters, so the number starts at cl +
      // 17; strtoull skips blanks before it.
      if (cl != std::string::npos) want = std::strtoull(head.c_str() + cl + 17, nullptr, 10);
    }
  }
  // The status starts at offset 9, after "HTTP/1.1 ", and its three digits end at 12.
  if (head_end == std::string::npos || data.size() < 12) return Response{};
  r.head = data.substr(0, head_end);
  r.status = std::atoi(data.c_str() + 9);
  r.body = data.substr(head_end, want == std::string::npos ? std::string::npos : want);
  return r;
}

// A failed connect or send gives status 0. The read gets the full timeout afresh, so the whole
// call can last longer than timeout.
Response request(const Target& t, const std::string& raw, Ms timeout, double* elapsed) {
  const auto start = Clock::now();
  const int fd = connect_to(t, timeout);
  Response r;
  if (fd >= 0 && send_all(fd, raw, start + timeout)) r = read_response(fd, timeout);
  close_fd(fd);
  if (elapsed) *elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return r;
}

std::string get(const std::string& path, bool keep_alive) {
  return "GET " + path + " HTTP/1.1\r\nHost: zarnivan\r\n" + (keep_alive ? "" : "Connection: close\r\n") + "\r\n";
}

std::string post(const std::string& path, const std::string& json, bool keep_alive) {
  return "POST " + path + " HTTP/1.1\r\nHost: zarnivan\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(json.size()) + "\r\n" + (keep_alive ? "" : "Connection: close\r\n") + "\r\n" + json;
}

}  // namespace wire
