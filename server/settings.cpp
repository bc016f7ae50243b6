/*
 * Turns environment variables and command-line arguments into a Settings object by way of one
 * table of options. Each row pairs a name and its help text with a function that checks a text
 * value and stores it in one field. The parser runs the rows over the environment first and over
 * the arguments second, so a later write replaces an earlier one. The help text is printed from
 * the same rows, so a new option needs a field in Settings and a row here, but no parsing code.
 */
#include "settings.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>

namespace zarnivan {

namespace {

// One row of the table. apply returns false for a value it refuses and then leaves the Settings as
// they were; it writes no message, since parse_settings knows whether the value came from a
// variable or an argument.
struct Option {
  const char* name;   // without the leading dashes
  const char* value;  // placeholder shown in the help; null for a flag
  const char* help;
  std::function<bool(Settings&, const std::string&)> apply;
};

// Accepts only a whole decimal number between low and high, both included, and leaves out
// untouched otherwise. Empty text, a leading space or a plus sign, and numbers too large for 64
// bits all come back from from_chars as errors.
bool to_int(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops quietly at the first character it can't use, so "12x" would pass as 12
  // without the check that it reached the end of the text.
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// Builds a setter for any numeric field. The cast to T is unchecked, so low and high must
// themselves fit in the field's type: an int field needs a high no greater than the largest int,
// an unsigned one a low of at least 0.
template <typename T>
std::function<bool(Settings&, const std::string&)> number(T Settings::*field, std::int64_t low, std::int64_t high) {
  return [field, low, high](Settings& s, const std::string& v) {
    std::int64_t n = 0;
    if (!to_int(v, low, high, n)) return false;
    s.*field = static_cast<T>(n);
    return true;
  };
}

// Takes any text, the empty one included, so "--tls-cert=" on the command line clears a path that
// came from the environment.
std::function<bool(Settings&, const std::string&)> text(std::string Settings::*field) {
  return [field](Settings& s, const std::string& v) {
    s.*field = v;
    return true;
  };
}

// A bare "--quiet" arrives here with an empty value, which is why empty means true; a variable set
// to nothing therefore turns its flag on as well. "--quiet=no" turns off a flag that the
// environment turned on. The words are matched in lower case only.
std::function<bool(Settings&, const std::string&)> flag(bool Settings::*field) {
  return [field](Settings& s, const std::string& v) {
    if (v.empty() || v == "1" || v == "true" || v == "yes" || v == "on") s.*field = true;
    else if (v == "0" || v == "false" || v == "no" || v == "off") s.*field = false;
    else return false;
    return true;
  };
}

// Splits at the last colon, because an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. Both parts are required, so ":8080" and "localhost:" are refused. Nothing
// is stored until both have passed.
bool listen(Settings& s, const std::string& v) {
  const std::size_t colon = v.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::int64_t port = 0;
  if (!to_int(v.substr(colon + 1), 0, 65535, port)) return false;
  std::string host = v.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  s.host = host;
  s.port = static_cast<int>(port);
  return true;
}

// Checks only how the URL begins (rfind from position 0 is a starts-with test) and that a path
// follows "sqlite:". The rest is stored unread, so a wrong host or path is not noticed here.
bool database(Settings& s, const std::string& v) {
  if (v.rfind("sqlite:", 0) != 0 && v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0) return false;
  if (v == "sqlite:") return false;
  s.db = v;
  return true;
}

// Upper bound for rows without a tighter one. The fields it is used with are at least 64 bits
// wide, so even the product of two such values still fits in them.
constexpr std::int64_t BIG = std::numeric_limits<int>::max();

// Built on the first call and kept until the program exits, so pointers to its rows stay valid.
// Row order is the order of the help text. The defaults quoted in the help are plain text,
// separate from the initializers in Settings, and the two must be changed together.
const std::vector<Option>& options() {
  static const std::vector<Option> list = {
      {"listen", "HOST:PORT", "address to serve on; port 0 picks a free one (default 127.0.0.1:8080)", listen},
      {"db", "URL", "sqlite:PATH or postgresql://... (default sqlite:zarnivan.db in the working folder)", database},
      {"threads", "N", "request threads; a thread is taken only while a whole request is served (default 32)",
       number(&Settings::threads, 1, 1024)},
      {"db-timeout", "MS",
       "longest wait for a statement, a database lock or a free database connection; then 503 and /healthz "
       "reports it (default 1500)",
       number(&Settings::db_timeout_ms, 50, 600000)},
      {"max-connections", "N",
       "open connections at most; beyond it the longest idle one is closed, or the newcomer gets 503 "
       "(default 10000, lowered to fit the open-file limit)",
       number(&Settings::max_connections, 16, 1000000)},
      {"idle-timeout", "SECONDS", "a keep-alive connection waits this long for its next request (default 5)",
       number(&Settings::idle_timeout, 1, 300)},
      {"read-timeout", "SECONDS", "a request's head and body must arrive within this time, else 408 (default 10)",
       number(&Settings::read_timeout, 1, 300)},
      {"db-connections", "N",
       "database connections shared by the request threads (default 12); the score writers keep up to 8 more",
       number(&Settings::db_connections, 1, 1024)},
      {"batch-reads-above", "N",
       "score requests at once above which each score's best and rank are read in its writer's batch rather than "
       "by the request itself (PostgreSQL; default 512)",
       number(&Settings::batch_reads_above, 0, 1000000)},
      {"body-limit", "BYTES", "largest request body accepted (default 524288)",
       number(&Settings::body_limit, 1024, 64LL * 1024 * 1024)},
      {"login-fail-limit", "N",
       "login attempts per e-mail and client address before each further one must wait (429 with Retry-After); "
       "a success clears it (default 5)",
       number(&Settings::login_fail_limit, 1, BIG)},
      {"account-fail-limit", "N",
       "login attempts per e-mail from all addresses before each further one must wait, for devices that never "
       "signed in to it (default 50)",
       number(&Settings::account_fail_limit, 1, BIG)},
      {"login-backoff", "SECONDS", "the first wait after those attempts; each further attempt doubles it (default 30)",
       number(&Settings::login_backoff, 1, BIG)},
      {"login-backoff-max", "SECONDS", "the longest wait between login attempts (default 3600)",
       number(&Settings::login_backoff_max, 1, BIG)},
      {"login-window", "SECONDS", "window of the attempt limit per address (default 900)",
       number(&Settings::login_window, 1, BIG)},
      {"attempt-limit", "N", "register and login attempts per client address within the window (default 30)",
       number(&Settings::attempt_limit, 1, BIG)},
      {"device-write-limit", "N",
       "requests per device and minute to each of nickname, score, verify_purchase and report_word; 0 no limit "
       "(default 30)",
       number(&Settings::device_write_limit, 0, BIG)},
      {"address-write-limit", "N",
       "requests per client address and minute to each of those routes; 0 no limit (default 600)",
       number(&Settings::address_write_limit, 0, BIG)},
      {"instances", "N",
       "server processes that a balancer spreads requests over, request by request: each counts the two write "
       "limits above divided by N, rounded up (default 1)",
       number(&Settings::instances, 1, 1024)},
      {"session-lifetime", "SECONDS",
       "idle time after which an account token expires; every use renews it; 0 never expires (default 31536000)",
       number(&Settings::session_lifetime, 0, std::numeric_limits<std::int64_t>::max() / 4)},
      {"trust-proxy", nullptr,
       "take the client address from the last X-Forwarded-For entry (only behind a load balancer that sets it)",
       flag(&Settings::trust_proxy)},
      {"tls-cert", "PATH", "PEM certificate chain; with --tls-key serves HTTPS", text(&Settings::tls_cert)},
      {"tls-key", "PATH", "PEM private key", text(&Settings::tls_key)},
      {"pwhash-ops", "N", "Argon2id passes (default: libsodium's interactive limit); lower only for tests",
       number(&Settings::pwhash_ops, 1, BIG)},
      {"pwhash-mem", "BYTES", "Argon2id memory (default: libsodium's interactive limit); lower only for tests",
       number(&Settings::pwhash_mem, 8192, 4LL * 1024 * 1024 * 1024)},
      {"hash-concurrency", "N", "password hashes computed at once, each in a worker process of its own; twice as many may wait, more get 503 "
       "(default: the cores this process may run on)",
       number(&Settings::hash_concurrency, 1, 1024)},
      {"package-name", "NAME", "the game's Android package name, as the stores know it", text(&Settings::package_name)},
      {"bazaar-api", "URL", "Cafe Bazaar developer API base (default https://pardakht.cafebazaar.ir/devapi/v2)",
       text(&Settings::bazaar_api)},
      {"bazaar-client-id", "ID", "Cafe Bazaar API client id", text(&Settings::bazaar_client_id)},
      {"bazaar-client-secret", "SECRET", "Cafe Bazaar API client secret (prefer the environment variable)",
       text(&Settings::bazaar_client_secret)},
      {"bazaar-refresh-token", "TOKEN", "Cafe Bazaar API refresh token (prefer the environment variable)",
       text(&Settings::bazaar_refresh_token)},
      {"myket-api", "URL", "Myket developer API base (default https://developer.myket.ir/api)",
       text(&Settings::myket_api)},
      {"myket-access-token", "TOKEN", "Myket console access token (prefer the environment variable)",
       text(&Settings::myket_access_token)},
      {"store-timeout", "SECONDS", "limit of each call to a store (default 10)",
       number(&Settings::store_timeout, 1, 300)},
      {"board-ttl", "MILLISECONDS",
       "longest time the public board may lag changes made through other server processes (default 1000)",
       number(&Settings::board_ttl_ms, 0, 3'600'000)},
      {"quiet", nullptr, "no request log lines", flag(&Settings::quiet)},
      {"help", nullptr, "show this help", flag(&Settings::help)},
  };
  return list;
}

// Makes "db-timeout" into ZARNIVAN_DB_TIMEOUT. Option names must stay plain ASCII, since toupper
// is undefined for a negative char.
std::string env_name(const char* option) {
  std::string name = "ZARNIVAN_";
  for (const char* p = option; *p; ++p) name += *p == '-' ? '_' : static_cast<char>(std::toupper(*p));
  return name;
}

}  // namespace

// Fields that nobody sets keep what out held on entry, so the caller passes in the defaults.
// Values are stored as they are read: after a false return, out may hold some of them and should
// not be used. The program name must not be in args, as the first element is already read as an
// option.
bool parse_settings(const std::vector<std::string>& args, Settings& out, std::string& error) {
  for (const Option& o : options()) {
    // Help can be asked for only on the command line; ZARNIVAN_HELP has no effect.
    if (std::string(o.name) == "help") continue;
    const std::string var = env_name(o.name);
    // A variable that is set but empty still counts as given: a numeric option refuses it, and the
    // start fails instead of falling back to the default.
    if (const char* v = std::getenv(var.c_str())) {
      if (!o.apply(out, v)) {
        // The message leaves the value out, which for the database may be a URL with a password in
        // it.
        error = "bad value in " + var;
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument " + arg + " (see --help)";
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inline_value = false;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    const Option* found = nullptr;
    // Names must match in full; "--thread" is unknown, not short for "--threads".
    for (const Option& o : options())
      if (name == o.name) found = &o;
    if (!found) {
      error = "unknown option --" + name + " (see --help)";
      return false;
    }
    // A flag never takes the next argument, so in "--quiet yes" the "yes" is refused on the next
    // pass as unexpected. "--threads=" counts as an inline value, so it fails as an empty number
    // and does not swallow what follows.
    if (found->value && !inline_value) {
      if (i + 1 >= args.size()) {
        error = "--" + name + " needs a value " + found->value;
        return false;
      }
      // Moving i on keeps the loop from reading the value as an option.
      value = args[++i];
    }
    if (!found->apply(out, value)) {
      error = "bad value for --" + name + (found->value ? std::string(" (expected ") + found->value + ")" : "");
      return false;
    }
  }
  // Checked after both sources are read, so the certificate may come from the environment and the
  // key from the command line.
  if (out.tls_cert.empty() != out.tls_key.empty()) {
    error = "--tls-cert and --tls-key go together";
    return false;
  }
  return true;
}

std::string settings_help() {
  std::string s =
      "Usage: zarnivan-server [OPTION...]\n"
      "       zarnivan-server reports --db URL [--min N]   (words players reported as real)\n"
      "The Zarnivan game server: leaderboard, accounts, cloud copies and purchase receipts.\n\n";
  for (const Option& o : options()) {
    std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
    // Descriptions start at column 34. "  --listen HOST:PORT" is 20 characters and gets 14 spaces;
    // a left side of 34 or more puts its description on the next line, at the same indent.
    if (left.size() < 34) left.resize(34, ' ');
    else left += "\n" + std::string(34, ' ');
    s += left + o.help + "\n";
  }
  s += "\nEvery option can also be given as an environment variable: ZARNIVAN_ and the option's name in\n"
       "upper case with '_' for '-' (ZARNIVAN_DB, ZARNIVAN_MYKET_ACCESS_TOKEN, ...). The command line wins.\n"
       "A store answers purchase checks only when --package-name and its credentials are set.\n";
  return s;
}

}  // namespace zarnivan
