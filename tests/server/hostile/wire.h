#pragma once

#include <chrono>
#include <string>

// Plain sockets (or TLS straight over them) for the hostile client: it must send what no well-behaved HTTP
// library would.
namespace wire {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

struct Target {
  std::string host;
  int port = 0;
  bool tls = false;
};

// Parses http://HOST:PORT or https://HOST:PORT; only loopback hosts are accepted (127.0.0.0/8, localhost,
// ::1). Over https the server's certificate is not checked: the target is this machine's own test server.
bool parse_target(const std::string& url, Target& out, std::string& error);

// A connected socket (with its TLS handshake done, for an https target), or -1.
int connect_to(const Target& t, Ms timeout = Ms(3000));
void close_fd(int fd);
// Sends everything unless the peer stops reading or the deadline passes; false on error.
bool send_all(int fd, const std::string& bytes, Clock::time_point deadline);
// Whether bytes (or the end of the stream) are waiting to be read.
bool readable(int fd, Ms wait);

struct Response {
  int status = 0;  // 0: no answer
  std::string body;
  std::string head;
};
// Reads one response (Content-Length or up to the end of the stream) within the timeout.
Response read_response(int fd, Ms timeout);
// One request on a fresh connection, closed after; the time taken in ms via elapsed.
Response request(const Target& t, const std::string& raw, Ms timeout, double* elapsed = nullptr);
std::string get(const std::string& path, bool keep_alive = false);
std::string post(const std::string& path, const std::string& json, bool keep_alive = false);

}  // namespace wire
