/*
 * Runs password hashing in a forked child, reached over a socket pair with one message per request
 * and one per reply. The parent's hash and verify pack a request and pass it to ask, which starts
 * the child when needed and replaces it after a failure; the child loops over receiving, answering
 * and sending until its socket closes.
 */
#include "hash_worker.h"

#include <sched.h>
#include <signal.h>
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zarnivan {

namespace {

// A request: the operation, opslimit and memlimit (8 bytes each), the password's length (4 bytes), the
// password, then the stored hash for a check. A reply: one status byte, then the new hash's text.
constexpr char HASH = 'h';
constexpr char VERIFY = 'v';
constexpr char OK = 'k';
constexpr char MISMATCH = 'm';
constexpr char FAILED = 'f';
// The fields lie at offsets 0, 1, 9 and 17, so the password starts at 21; answer reads at these
// same offsets.
constexpr std::size_t HEAD = 1 + 8 + 8 + 4;
constexpr std::size_t REQUEST_MAX = 64 * 1024;
constexpr int WORKER_FD = 3;

// Bytes go out in the machine's own order, which suits a child forked from the same program.
template <typename T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T take(const char* at) {
  T value;
  // The fields are not aligned in the message, so the value is copied out and not read through a
  // cast pointer.
  std::memcpy(&value, at, sizeof value);
  return value;
}

ssize_t send_message(int fd, const char* data, std::size_t size) {
  ssize_t n;
  do n = ::send(fd, data, size, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t receive_message(int fd, char* data, std::size_t size) {
  ssize_t n;
  do n = ::recv(fd, data, size, 0);
  while (n < 0 && errno == EINTR);
  return n;
}

std::string answer(const char* request, std::size_t size) {
  if (size < HEAD) return {FAILED};
  const auto ops = take<std::uint64_t>(request + 1);
  const auto mem = take<std::uint64_t>(request + 9);
  const auto length = take<std::uint32_t>(request + 17);
  // Compared by subtraction, which cannot wrap because size is at least HEAD here; a length beyond
  // the message is refused before anything is read.
  if (length > size - HEAD) return {FAILED};
  const char* password = request + HEAD;
  if (request[0] == HASH) {
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(text, password, length, ops, mem) != 0) return {FAILED};
    return std::string(1, OK) + text;
  }
  if (request[0] == VERIFY) {
    const std::string stored(password + length, size - HEAD - length);
    return {crypto_pwhash_str_verify(stored.c_str(), password, length) == 0 ? OK : MISMATCH};
  }
  return {FAILED};
}

// The child's whole life: it came from fork() in a threaded process, so it keeps to system calls, the
// allocator and libsodium, and leaves by _exit.
[[noreturn]] void serve_requests(int fd, pid_t parent) {
  // The kernel now kills the child when the thread that forked it ends, so that thread has to live
  // as long as the worker is needed. The check below covers a parent that died before this call
  // took effect.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(0);
  sched_param idle{};
  sched_setscheduler(0, SCHED_IDLE, &idle);
  // Only the socket stays open: a client connection or a database file held here would outlive its close.
  if (fd != WORKER_FD && dup2(fd, WORKER_FD) < 0) _exit(1);
  close_range(WORKER_FD + 1, ~0U, 0);
  // The spare byte reveals a request over the limit: 65,536 bytes pass, while anything longer is
  // cut to 65,537 and answered with FAILED.
  static char request[REQUEST_MAX + 1];
  for (;;) {
    const ssize_t n = receive_message(WORKER_FD, request, sizeof request);
    if (n <= 0) _exit(0);
    const std::string reply =
        static_cast<std::size_t>(n) > REQUEST_MAX ? std::string(1, FAILED) : answer(request, static_cast<std::size_t>(n));
    if (send_message(WORKER_FD, reply.data(), reply.size()) < 0) _exit(0);
  }
}

std::string request_for(char op, unsigned long long ops, std::size_t mem, const std::string& password,
                        const std::string& stored) {
  std::string out(1, op);
  put<std::uint64_t>(out, ops);
  put<std::uint64_t>(out, mem);
  put<std::uint32_t>(out, static_cast<std::uint32_t>(password.size()));
  return out + password + stored;
}

}  // namespace

HashWorker::~HashWorker() { stop(); }

bool HashWorker::start() {
  if (_pid > 0) return true;
  int ends[2];
  // SOCK_SEQPACKET keeps message borders, so one receive yields one whole request or reply and no
  // length prefix is needed.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (pid == 0) {
    close(ends[0]);
    serve_requests(ends[1], parent);
  }
  // With the parent's copy of the child's end closed, a dead child shows up as a failed send or an
  // ended receive, not as an endless wait.
  close(ends[1]);
  _socket = ends[0];
  _pid = pid;
  return true;
}

void HashWorker::stop() {
  if (_socket >= 0) close(_socket);
  _socket = -1;
  if (_pid > 0) {
    kill(_pid, SIGKILL);
    // Waiting reaps the killed child, which would otherwise stay behind as a zombie.
    while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  _pid = 0;
}

std::optional<std::string> HashWorker::ask(const std::string& request) {
  if (request.size() > REQUEST_MAX) return std::nullopt;
  // A worker that has died (killed, or out of memory) is replaced and asked once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!start()) return std::nullopt;
    if (send_message(_socket, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char reply[1 + crypto_pwhash_STRBYTES];
      const ssize_t n = receive_message(_socket, reply, sizeof reply);
      if (n > 0) return std::string(reply, static_cast<std::size_t>(n));
    }
    // Clears the pid as well, without which start would take the dead worker for a running one. It
    // also drops the old socket, so no late reply can be matched to the next request.
    stop();
  }
  return std::nullopt;
}

std::optional<std::string> HashWorker::hash(const std::string& password, unsigned long long opslimit,
                                            std::size_t memlimit) {
  const auto reply = ask(request_for(HASH, opslimit, memlimit, password, {}));
  if (!reply || reply->size() < 2 || (*reply)[0] != OK) return std::nullopt;
  return reply->substr(1);
}

HashWorker::Check HashWorker::verify(const std::string& stored, const std::string& password) {
  // The costs are sent as zero because the stored hash text carries its own parameters.
  const auto reply = ask(request_for(VERIFY, 0, 0, password, stored));
  if (!reply || reply->size() != 1) return Check::failed;
  return (*reply)[0] == OK ? Check::ok : (*reply)[0] == MISMATCH ? Check::mismatch : Check::failed;
}

}  // namespace zarnivan
