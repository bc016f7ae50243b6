// zarnivan-hostile: the table of hostile clients, run against a server (or a proxy in front of servers)
// on this machine. Bounded in count and time; loopback targets only.
//
//   zarnivan-hostile --url http[s]://127.0.0.1:PORT [--pid PID]... [--pg-url URL | --sqlite PATH]
//                    [--case NAME]... [--phone-seconds N] [--lock-seconds N] [--fail-limit N]
//
// --pid names the server processes whose memory is watched; --pg-url / --sqlite name the database the
// lock case holds. One PASS/FAIL line per case, then "N passed, N failed"; exit status 1 on any failure.
#include "memory_watch.h"
#include "wire.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace wire;

namespace {

struct Options {
  Target target;
  std::vector<int> pids;
  std::string pg_url;
  std::string sqlite_path;
  std::set<std::string> cases;
  int phone_seconds = 30;
  int lock_seconds = 15;
  int fail_limit = 5;
};

struct Outcome {
  bool pass = false;
  std::string detail;
};

constexpr long MEMORY_LIMIT_KIB = 20 * 1024;
// /healthz reports a stall for a while after the database answers again.
constexpr int HEALTH_RECOVERY_MS = 3000;
constexpr std::size_t HUNDRED_MB = 100u * 1024 * 1024;

std::string run_id() {
  static const std::string id = [] {
    std::random_device rd;
    return std::to_string(rd() % 1000000);
  }();
  return id;
}

std::string device(int n) {
  std::string s = "h" + run_id() + "d" + std::to_string(n);
  s.resize(24, 'z');
  return s;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::string ms(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f ms", v);
  return buf;
}

std::string memory_note(MemoryWatch& m) {
  return m.watching() ? ", memory +" + std::to_string(m.growth_kib() / 1024) + " MB" : ", memory not watched";
}

bool memory_ok(MemoryWatch& m) { return !m.watching() || m.growth_kib() < MEMORY_LIMIT_KIB; }

bool one_of(int status, std::initializer_list<int> allowed) {
  return std::find(allowed.begin(), allowed.end(), status) != allowed.end();
}

// Streams bytes from make() until total bytes are sent or the server answers, then reads the answer.
Response stream_until_answer(const Target& t, const std::string& head, const std::function<std::string()>& make,
                             std::size_t total, std::size_t& sent, Ms answer_within = Ms(10000)) {
  sent = 0;
  const int fd = connect_to(t);
  if (fd < 0) return {};
  const auto deadline = Clock::now() + Ms(20000);
  bool ok = send_all(fd, head, deadline);
  while (ok && sent < total && !readable(fd, Ms(0))) {
    const std::string piece = make();
    ok = send_all(fd, piece, deadline);
    if (ok) sent += piece.size();
  }
  Response r = read_response(fd, answer_within);
  close_fd(fd);
  return r;
}

Outcome chunked_body(const Options& o) {
  MemoryWatch m(o.pids);
  const std::string data(64 * 1024, ' ');
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  const std::string chunk = size + data + "\r\n";
  std::size_t sent = 0;
  const Response r = stream_until_answer(
      o.target,
      "POST /api/zarnivan/score HTTP/1.1\r\nHost: zarnivan\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\n\r\n",
      [&] { return chunk; }, HUNDRED_MB, sent);
  return {r.status == 413 && memory_ok(m),
          "status " + std::to_string(r.status) + " after " + std::to_string(sent >> 20) + " MB sent" + memory_note(m)};
}

Outcome no_length_body(const Options& o) {
  MemoryWatch m(o.pids);
  const std::string data(64 * 1024, 'x');
  std::size_t sent = 0;
  const auto start = Clock::now();
  const Response r = stream_until_answer(
      o.target, "POST /api/zarnivan/score HTTP/1.1\r\nHost: zarnivan\r\nContent-Type: application/json\r\n\r\n{\"a\":\"",
      [&] {
        std::this_thread::sleep_for(Ms(5));
        return data;
      },
      HUNDRED_MB, sent);
  const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return {r.status >= 400 && r.status < 500 && memory_ok(m),
          "status " + std::to_string(r.status) + " in " + ms(took) + memory_note(m)};
}

std::string gzip_of_spaces(std::size_t inflated) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  const std::string block(1 << 20, ' ');
  std::string out;
  char buf[65536];
  for (std::size_t done = 0; done < inflated; done += block.size()) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    z.avail_in = static_cast<uInt>(block.size());
    const int flush = done + block.size() >= inflated ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, flush);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

Outcome compressed_body(const Options& o) {
  const std::string body = gzip_of_spaces(HUNDRED_MB);
  MemoryWatch m(o.pids);
  const Response r = request(o.target,
                             "POST /api/zarnivan/score HTTP/1.1\r\nHost: zarnivan\r\nContent-Type: application/json\r\n"
                             "Content-Encoding: gzip\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                             Ms(10000));
  // 413 (inflated only up to the limit) or 415 (compressed bodies refused) both keep the memory.
  return {one_of(r.status, {413, 415}) && memory_ok(m),
          "status " + std::to_string(r.status) + " for " + std::to_string(body.size() >> 10) +
              " KiB of gzip inflating to 100 MB" + memory_note(m)};
}

Outcome header_flood(const Options& o) {
  MemoryWatch m(o.pids);
  std::string lines;
  while (lines.size() < 64 * 1024) lines += "X-Flood: aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
  std::size_t sent = 0;
  const Response r = stream_until_answer(o.target, "GET /healthz HTTP/1.1\r\nHost: zarnivan\r\n",
                                         [&] { return lines; }, HUNDRED_MB, sent);
  return {one_of(r.status, {431, 400}) && memory_ok(m),
          "status " + std::to_string(r.status) + " after " + std::to_string(sent >> 10) + " KiB sent" + memory_note(m)};
}

Outcome big_head(const Options& o, const std::string& raw, std::initializer_list<int> allowed) {
  MemoryWatch m(o.pids);
  const Response r = request(o.target, raw, Ms(10000));
  return {one_of(r.status, allowed) && memory_ok(m), "status " + std::to_string(r.status) + memory_note(m)};
}

Outcome many_headers(const Options& o) {
  std::string raw = "GET /healthz HTTP/1.1\r\nHost: zarnivan\r\n";
  for (int i = 0; i < 10000; ++i) raw += "X-H" + std::to_string(i) + ": v\r\n";
  return big_head(o, raw + "\r\n", {431, 400});
}

Outcome long_header_line(const Options& o) {
  return big_head(o, "GET /healthz HTTP/1.1\r\nHost: zarnivan\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n",
                  {431, 400});
}

Outcome long_url(const Options& o) {
  return big_head(o, "GET /api/zarnivan/board?mode=rush&x=" + std::string(1 << 20, 'a') + " HTTP/1.1\r\nHost: z\r\n\r\n",
                  {414});
}

// Board fetches on fresh connections every gap while something else goes on; latencies in ms.
std::vector<double> board_latencies(const Target& t, const std::function<bool()>& go_on, Ms gap, int& failures) {
  std::vector<double> out;
  failures = 0;
  while (go_on()) {
    double took = 0;
    const Response r = request(t, get("/api/zarnivan/board?mode=rush&limit=10"), Ms(5000), &took);
    if (r.status != 200) ++failures;
    out.push_back(took);
    std::this_thread::sleep_for(gap);
  }
  return out;
}

Outcome slowloris(const Options& o) {
  std::vector<int> slow;
  for (int i = 0; i < 200; ++i) {
    const int fd = connect_to(o.target);
    if (fd < 0) continue;
    // Half dawdle over the head, half over a body they never finish.
    const std::string start = i % 2 ? "GET /api/zarnivan/board?mode=rush HTTP/1.1\r\nHost: zarnivan\r\n"
                                     : "POST /api/zarnivan/score HTTP/1.1\r\nHost: zarnivan\r\nContent-Length: 1000\r\n\r\n{";
    send_all(fd, start, Clock::now() + Ms(1000));
    slow.push_back(fd);
  }
  std::atomic<bool> stop{false};
  std::thread drip([&] {
    while (!stop) {
      for (std::size_t i = 0; i < slow.size(); ++i)
        send_all(slow[i], i % 2 ? "X-Slow: a\r\n" : "\"", Clock::now() + Ms(100));
      for (int k = 0; k < 10 && !stop; ++k) std::this_thread::sleep_for(Ms(100));
    }
  });
  const auto until = Clock::now() + Ms(6000);
  int failures = 0;
  const auto lat = board_latencies(o.target, [&] { return Clock::now() < until; }, Ms(20), failures);
  stop = true;
  drip.join();
  for (int fd : slow) close_fd(fd);
  const double p99 = percentile(lat, 0.99);
  return {slow.size() == 200 && failures == 0 && p99 < 100,
          std::to_string(slow.size()) + " slow connections; board p99 " + ms(p99) + " over " +
              std::to_string(lat.size()) + " fetches, " + std::to_string(failures) + " failed"};
}

Outcome idle_keep_alive(const Options& o) {
  std::vector<int> idle;
  int answered = 0;
  for (int i = 0; i < 2000; ++i) {
    const int fd = connect_to(o.target);
    if (fd < 0) break;
    idle.push_back(fd);
    if (send_all(fd, get("/healthz", true), Clock::now() + Ms(2000)) && read_response(fd, Ms(2000)).status == 200)
      ++answered;
  }
  double took = 0;
  const Response r = request(o.target, get("/api/zarnivan/board?mode=rush"), Ms(5000), &took);
  for (int fd : idle) close_fd(fd);
  return {answered == 2000 && r.status == 200 && took < 1000,
          std::to_string(answered) + " of 2000 idle keep-alive connections answered; new client: status " +
              std::to_string(r.status) + " in " + ms(took)};
}

Outcome phone_clients(const Options& o) {
  std::mutex mutex;
  std::vector<int> open;
  std::vector<double> waits;
  int bad = 0;
  std::vector<std::thread> clients;
  const int total = 20 * o.phone_seconds;
  const auto start = Clock::now();
  for (int i = 0; i < total; ++i) {
    std::this_thread::sleep_until(start + Ms(50 * i));
    clients.emplace_back([&] {
      const auto t0 = Clock::now();
      const int fd = connect_to(o.target);
      Response r;
      if (fd >= 0 && send_all(fd, get("/api/zarnivan/board?mode=daily&limit=20", true), t0 + Ms(3000)))
        r = read_response(fd, Ms(3000));
      const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      std::lock_guard lock(mutex);
      waits.push_back(took);
      if (r.status != 200) ++bad;
      open.push_back(fd);  // a phone keeps its connection until the server closes it
    });
  }
  for (auto& c : clients) c.join();
  for (int fd : open) close_fd(fd);
  const double worst = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
  return {bad == 0 && worst < 1000 && static_cast<int>(waits.size()) == total,
          std::to_string(total) + " clients at 20 a second: " + std::to_string(bad) + " not answered, slowest " +
              ms(worst) + ", p99 " + ms(percentile(waits, 0.99))};
}

// Each of the 64 flooding connections sends at most one attempt per gap: about 640 a second, some twenty
// times what two hash threads can serve, without making the case a test of how fast this machine (which
// also runs the server) opens connections. The connections start spread over the gap, as many clients'
// attempts arrive: started together, all 64 would land at once every gap, and over TLS the board's own
// handshake would queue behind 64 others on two cores — a burst of handshakes, not the login flood.
constexpr int FLOODERS = 64;
constexpr Ms FLOOD_GAP{100};

Outcome login_flood(const Options& o) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::map<int, int> statuses;
  std::vector<std::thread> flood;
  const auto flood_start = Clock::now();
  for (int w = 0; w < FLOODERS; ++w)
    flood.emplace_back([&, w] {
      std::this_thread::sleep_until(flood_start + FLOOD_GAP * w / FLOODERS);
      for (int i = 0; !stop; ++i) {
        const std::string email = "flood" + run_id() + "-" + std::to_string(w) + "-" + std::to_string(i) + "@example.com";
        const std::string body = "{\"email\":\"" + email + "\",\"password\":\"flood password\",\"device_id\":\"" +
                                 device(1000 + w) + "\"}";
        const auto next = Clock::now() + FLOOD_GAP;
        const Response r = request(o.target, post(w % 2 ? "/api/zarnivan/register" : "/api/zarnivan/login", body),
                                   Ms(15000));
        {
          std::lock_guard lock(mutex);
          ++statuses[r.status];
        }
        std::this_thread::sleep_until(next);
      }
    });
  std::this_thread::sleep_for(Ms(500));
  const auto until = Clock::now() + Ms(5000);
  int failures = 0;
  const auto lat = board_latencies(o.target, [&] { return Clock::now() < until; }, Ms(20), failures);
  stop = true;
  for (auto& t : flood) t.join();
  double health = 0;
  const Response h = request(o.target, get("/healthz"), Ms(5000), &health);
  std::ostringstream counts;
  for (auto [status, n] : statuses) counts << " " << status << "×" << n;
  const double p99 = percentile(lat, 0.99);
  return {p99 < 50 && failures == 0 && h.status == 200 && health < 1000,
          "board p50 " + ms(percentile(lat, 0.5)) + ", p99 " + ms(p99) + " during the flood (" + std::to_string(failures) + " failed), /healthz after it " +
              std::to_string(h.status) + " in " + ms(health) + "; flood answers:" + counts.str()};
}

Outcome wrong_passwords(const Options& o) {
  const std::string email = "owner" + run_id() + "@example.com";
  const std::string account = "{\"email\":\"" + email + "\",\"password\":\"the right one\",\"device_id\":\"" + device(1) + "\"}";
  const Response made = request(o.target, post("/api/zarnivan/register", account), Ms(10000));
  if (made.status != 200) return {false, "could not register: status " + std::to_string(made.status)};
  std::atomic<int> checked{0}, throttled{0}, other{0};
  std::vector<std::thread> tries;
  for (int i = 0; i < 40; ++i)
    tries.emplace_back([&, i] {
      const std::string body = "{\"email\":\"" + email + "\",\"password\":\"wrong guess " + std::to_string(i) +
                               "\",\"device_id\":\"" + device(2) + "\"}";
      // A 503 (the password pool full) says nothing about the limit: ask again, a bounded number of times.
      Response r;
      for (int k = 0; k < 100 && (k == 0 || r.status == 503); ++k) {
        if (k) std::this_thread::sleep_for(Ms(20));
        r = request(o.target, post("/api/zarnivan/login", body), Ms(15000));
      }
      if (r.status == 401) ++checked;
      else if (r.status == 429) ++throttled;
      else ++other;
    });
  for (auto& t : tries) t.join();
  return {checked <= o.fail_limit && checked + throttled == 40,
          std::to_string(checked) + " checked (limit " + std::to_string(o.fail_limit) + "), " +
              std::to_string(throttled) + " refused with 429, " + std::to_string(other) + " other"};
}

// Holds a lock on the score table from outside the server; returns a release function, or null.
std::function<void()> hold_lock(const Options& o, std::string& error) {
  if (!o.pg_url.empty()) {
    PGconn* c = PQconnectdb(o.pg_url.c_str());
    PGresult* r = PQexec(c, "BEGIN; LOCK TABLE scores IN ACCESS EXCLUSIVE MODE");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error = PQerrorMessage(c);
    PQclear(r);
    if (!ok) {
      PQfinish(c);
      return nullptr;
    }
    return [c] {
      PQclear(PQexec(c, "ROLLBACK"));
      PQfinish(c);
    };
  }
  sqlite3* db = nullptr;
  sqlite3_open(o.sqlite_path.c_str(), &db);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return [db] {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
}

Outcome database_lock(const Options& o) {
  if (o.pg_url.empty() && o.sqlite_path.empty()) return {true, "skipped: no --pg-url or --sqlite"};
  for (int d = 0; d < 10; ++d)
    request(o.target,
            post("/api/zarnivan/nickname", "{\"device_id\":\"" + device(d) + "\",\"nickname\":\"lock" + run_id() +
                                               std::to_string(d) + "\"}"),
            Ms(5000));
  std::string error;
  auto release = hold_lock(o, error);
  if (!release) return {false, "could not lock: " + error};
  const auto until = Clock::now() + std::chrono::seconds(o.lock_seconds);
  double slowest = 0;
  int refused = 0, answered = 0, health_down = 0;
  for (int i = 0; Clock::now() < until; ++i) {
    double took = 0;
    const std::string body = "{\"device_id\":\"" + device(i % 10) + "\",\"score\":" + std::to_string(100 + i) +
                             ",\"mode\":\"rush\"}";
    const Response r = request(o.target, post("/api/zarnivan/score", body), Ms(20000), &took);
    slowest = std::max(slowest, took);
    ++answered;
    refused += r.status == 503;
    double h_took = 0;
    const Response h = request(o.target, get("/healthz"), Ms(20000), &h_took);
    slowest = std::max(slowest, h_took);
    health_down += h.status == 503;
    std::this_thread::sleep_for(Ms(200));
  }
  release();
  // Recovery without a restart.
  int after = 0;
  const auto back_by = Clock::now() + Ms(5000);
  while (Clock::now() < back_by && after != 200) {
    after = request(o.target, post("/api/zarnivan/score", "{\"device_id\":\"" + device(0) +
                                                              "\",\"score\":99999,\"mode\":\"rush\"}"),
                    Ms(5000))
                .status;
    if (after != 200) std::this_thread::sleep_for(Ms(200));
  }
  int health_after = 0;
  while (Clock::now() < back_by + Ms(HEALTH_RECOVERY_MS) && health_after != 200) {
    health_after = request(o.target, get("/healthz"), Ms(5000)).status;
    if (health_after != 200) std::this_thread::sleep_for(Ms(200));
  }
  return {refused > 0 && health_down > 0 && slowest < 3000 && after == 200 && health_after == 200,
          std::to_string(refused) + " of " + std::to_string(answered) + " scores refused with 503, /healthz 503 " +
              std::to_string(health_down) + " times, slowest answer " + ms(slowest) + "; after: score " +
              std::to_string(after) + ", /healthz " + std::to_string(health_after)};
}

const std::vector<std::pair<std::string, std::function<Outcome(const Options&)>>>& table() {
  static const std::vector<std::pair<std::string, std::function<Outcome(const Options&)>>> cases = {
      {"chunked_100mb", chunked_body},
      {"no_length_stream", no_length_body},
      {"gzip_bomb", compressed_body},
      {"header_lines_100mb", header_flood},
      {"ten_thousand_headers", many_headers},
      {"megabyte_header_line", long_header_line},
      {"megabyte_url", long_url},
      {"slowloris_200", slowloris},
      {"idle_keep_alive_2000", idle_keep_alive},
      {"phone_clients", phone_clients},
      {"login_flood", login_flood},
      {"wrong_passwords_40", wrong_passwords},
      {"database_lock", database_lock},
  };
  return cases;
}

int usage(const std::string& problem) {
  std::fprintf(stderr, "zarnivan-hostile: %s\nusage: zarnivan-hostile --url http[s]://127.0.0.1:PORT [--pid PID]... "
                       "[--pg-url URL | --sqlite PATH] [--case NAME]... [--phone-seconds N] [--lock-seconds N] "
                       "[--fail-limit N]\ncases:",
               problem.c_str());
  for (const auto& [name, run] : table()) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string url;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage(a + " needs a value");
    const std::string v = argv[++i];
    if (a == "--url") url = v;
    else if (a == "--pid") o.pids.push_back(std::atoi(v.c_str()));
    else if (a == "--pg-url") o.pg_url = v;
    else if (a == "--sqlite") o.sqlite_path = v;
    else if (a == "--case") o.cases.insert(v);
    else if (a == "--phone-seconds") o.phone_seconds = std::clamp(std::atoi(v.c_str()), 1, 120);
    else if (a == "--lock-seconds") o.lock_seconds = std::clamp(std::atoi(v.c_str()), 1, 120);
    else if (a == "--fail-limit") o.fail_limit = std::atoi(v.c_str());
    else return usage("unknown option " + a);
  }
  std::string error;
  if (!parse_target(url, o.target, error)) return usage(error);
  for (const auto& name : o.cases) {
    bool known = false;
    for (const auto& [n, run] : table()) known |= n == name;
    if (!known) return usage("unknown case " + name);
  }
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  int passed = 0, failed = 0;
  for (const auto& [name, run] : table()) {
    if (!o.cases.empty() && !o.cases.count(name)) continue;
    const auto start = Clock::now();
    const Outcome out = run(o);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s %s (%.1f s): %s\n", out.pass ? "PASS" : "FAIL", name.c_str(), took, out.detail.c_str());
    std::fflush(stdout);
    (out.pass ? passed : failed)++;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
