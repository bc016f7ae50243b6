/*
 * Turns HTTP requests into checked calls on storage, the password hasher and the store verifiers,
 * and their results into JSON replies. install() wires the routes before the server listens; POST
 * bodies are parsed there and passed to a handler. Handlers read fields through helpers that leave
 * a finished reply in `problem` on failure, and return it at once. Where storage answers with an
 * optional, an empty one means the database failed and becomes a 503. Requests run on several
 * threads, which share the atomic counters, the write limiter and the board cache.
 */
#include "api.h"

#include "clock.h"
#include "name_skeleton.h"
#include "rank_counts.h"
#include "tokens.h"
#include "validation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

namespace zarnivan {

namespace {

constexpr std::size_t SAVE_LIMIT = 256 * 1024;
constexpr std::size_t PURCHASE_TOKEN_MAX = 1024;
constexpr std::int64_t BOARD_DEFAULT = 50;
constexpr std::int64_t BOARD_MAX = 100;
constexpr std::int64_t RENEW_STEP = 3600;  // a session's expiry moves at most once an hour (or half its lifetime)
constexpr std::int64_t BACKOFF_MEMORY = 24 * 3600;  // a day without tries: a key's login count starts again

const std::set<std::string> PRODUCTS = {"coins_small", "coins_medium", "coins_large", "coins_mega", "supporter_tip"};

bool board_mode(const std::string& mode) {
  return std::find(BOARD_MODES.begin(), BOARD_MODES.end(), mode) != BOARD_MODES.end();
}

// A request's start, for the log line written after its answer on the same thread.
thread_local std::chrono::steady_clock::time_point request_start;
std::mutex log_mutex;

std::string printable(const std::string& s) {
  std::string out;
  for (char c : s.substr(0, 120)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

void log_request(const httplib::Request& req, const httplib::Response& res) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = request_start.time_since_epoch().count() == 0
                        ? 0.0
                        : std::chrono::duration<double, std::milli>(now - request_start).count();
  // Worker threads serve many requests. Without this reset, one refused before the pre-routing
  // handler would be timed from the previous request's start; with it, the log shows 0.00ms.
  request_start = {};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  // Method, path without its query, status and time only: bodies, tokens and passwords never reach the log.
  std::lock_guard lock(log_mutex);
  std::fprintf(stderr, "%s %s %s %d %.2fms\n", stamp, printable(req.method).c_str(), printable(req.path).c_str(),
               res.status, ms);
}

void send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  if (reply.retry_after > 0) res.set_header("Retry-After", std::to_string(reply.retry_after));
  res.set_content(reply.body.dump(), "application/json");
}

}  // namespace

// Settings, storage and hasher are kept by reference and must outlive this object; the verifiers
// are owned. The cache loads boards through the lambda.
Api::Api(const Settings& settings, Storage& storage, PasswordHasher& hasher,
         std::map<std::string, std::unique_ptr<StoreVerifier>> verifiers)
    : _settings(settings),
      _storage(storage),
      _hasher(hasher),
      _verifiers(std::move(verifiers)),
      _boards(BOARD_MAX, std::chrono::milliseconds(settings.board_ttl_ms),
              [&storage](const std::string& mode, std::int64_t limit) { return storage.board_top(mode, limit); }) {}

// The routes capture `this`, so the Api must outlive the server's use of them.
void Api::install(httplib::Server& server) {
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    request_start = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  if (!_settings.quiet) server.set_logger(log_request);
  // Gives a JSON body to errors the library raises itself, such as an unknown path. Replies that
  // already have a body pass unchanged.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const char* code = res.status == 404   ? "not_found"
                       : res.status == 413 ? "too_large"
                       : res.status == 405 ? "method_not_allowed"
                       : res.status < 500  ? "bad_request"
                                           : "internal";
    res.set_content(nlohmann::json{{"error", code}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    send(res, Reply::error(500, "internal"));
  });

  server.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) { send(res, healthz()); });
  server.Get("/api/zarnivan/board",
             [this](const httplib::Request& req, httplib::Response& res) { public_board(req, res); });
  // Not registered through `post` below, because own_board writes the response itself instead of
  // returning a Reply.
  server.Post("/api/zarnivan/board", [this](const httplib::Request& req, httplib::Response& res) {
    Reply problem;
    auto body = RequestBody::parse(req.body, problem);
    if (!body) return send(res, problem);
    own_board(*body, res);
  });

  // Runs the handler when the body parses and otherwise sends `problem`. The inner lambda copies
  // `handler`, since the parameter is gone when requests arrive.
  auto post = [&](const char* path, std::function<Reply(const httplib::Request&, const RequestBody&)> handler) {
    server.Post(path, [handler](const httplib::Request& req, httplib::Response& res) {
      Reply problem;
      auto body = RequestBody::parse(req.body, problem);
      send(res, body ? handler(req, *body) : problem);
    });
  };
  post("/api/zarnivan/nickname",
       [this](const httplib::Request& r, const RequestBody& b) { return nickname(b, client_address(r)); });
  post("/api/zarnivan/score",
       [this](const httplib::Request& r, const RequestBody& b) { return score(b, client_address(r)); });
  post("/api/zarnivan/register",
       [this](const httplib::Request& r, const RequestBody& b) { return sign_in(b, client_address(r), true); });
  post("/api/zarnivan/login",
       [this](const httplib::Request& r, const RequestBody& b) { return sign_in(b, client_address(r), false); });
  post("/api/zarnivan/logout", [this](const httplib::Request&, const RequestBody& b) { return logout(b); });
  post("/api/zarnivan/save", [this](const httplib::Request& r, const RequestBody& b) { return save(r, b); });
  post("/api/zarnivan/verify_purchase",
       [this](const httplib::Request& r, const RequestBody& b) { return verify_purchase(b, client_address(r)); });
  post("/api/zarnivan/report_word",
       [this](const httplib::Request& r, const RequestBody& b) { return report_word(b, client_address(r)); });
}

// A proxy appends the address it saw, so the last entry is taken; the ones before it can be
// written by the client. The value "a, b , c " gives "c". If the last entry is blank, the socket's
// address is used.
std::string Api::client_address(const httplib::Request& req) const {
  if (_settings.trust_proxy && req.has_header("X-Forwarded-For")) {
    const std::string chain = req.get_header_value("X-Forwarded-For");
    const std::size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    const auto first = last.find_first_not_of(" \t");
    const auto end = last.find_last_not_of(" \t");
    if (first != std::string::npos) return last.substr(first, end - first + 1);
  }
  return req.remote_addr;
}

// Charges the address first; if that is over its limit, the device's count is left alone. Both
// keys hold the route name, so routes do not use up each other's share.
std::optional<Reply> Api::throttled(const char* route, const std::string& device_id, const std::string& address) {
  constexpr std::int64_t MINUTE = 60;
  // Counted in this process's memory, not the database: the score route is too hot for a write per request.
  // A balancer that spreads requests one by one over N processes sends each about 1/N of a device's requests,
  // so each process allows 1/N of the limit.
  const std::int64_t n = _settings.instances;
  // Rounds up, so a small positive limit never becomes zero: 100 over 8 instances gives 13, and 3
  // over 8 gives 1. Instances must be at least 1, or this divides by zero.
  auto share = [n](std::int64_t limit) { return (limit + n - 1) / n; };
  const std::int64_t now = unix_seconds();
  const std::string r = route;
  if (auto wait = _writes.hit(r + ":addr:" + address, share(_settings.address_write_limit), MINUTE, now))
    return Reply::too_many(wait);
  if (auto wait = _writes.hit(r + ":dev:" + device_id, share(_settings.device_write_limit), MINUTE, now))
    return Reply::too_many(wait);
  return std::nullopt;
}

Reply Api::busy() {
  Reply r = Reply::error(503, "busy");
  r.retry_after = 1;
  return r;
}

Reply Api::healthz() {
  if (!_storage.ping()) return Reply::error(503, "unavailable");
  if (_storage.stalled()) return Reply::error(503, "database_slow");
  return Reply{200, {{"ok", true}}};
}

// Returns the id only when it is valid; otherwise `problem` holds the finished reply and the
// caller must send it.
std::optional<std::string> Api::device(const RequestBody& body, Reply& problem) {
  auto id = body.text("device_id", problem);
  if (!id) return std::nullopt;
  if (!validation::device_id(*id)) {
    problem = Reply::error(400, "bad_device_id");
    return std::nullopt;
  }
  return id;
}

Reply Api::nickname(const RequestBody& body, const std::string& address) {
  Reply problem;
  auto id = device(body, problem);
  if (!id) return problem;
  // Counted before the nickname is read, so invalid names use up the limit too.
  if (auto busy = throttled("nickname", *id, address)) return *busy;
  auto raw = body.text("nickname", problem);
  if (!raw) return problem;
  auto name = validation::nickname(*raw);
  if (!name) return Reply::error(400, "invalid");
  switch (_storage.set_nickname(*id, *name, validation::nickname_key(*name), names::skeleton(*name), unix_seconds())) {
    case Claim::kept:
      _boards.drop_all();  // the device may stand on a board under its old name
      return Reply{200, {{"nickname", *name}}};
    case Claim::taken: return Reply::error(409, "taken");
    case Claim::failed: break;
  }
  return Reply::error(503, "unavailable");
}

Reply Api::score(const RequestBody& body, const std::string& address) {
  Reply problem;
  auto id = device(body, problem);
  if (!id) return problem;
  if (auto busy = throttled("score", *id, address)) return *busy;
  auto mode = body.text("mode", problem);
  if (!mode) return problem;
  if (!board_mode(*mode)) return Reply::error(400, "bad_mode");
  auto value = body.integer("score", problem);
  // An integer out of the parser's range and one outside the score limits get the same code,
  // bad_score. Other problems, such as a wrong type, keep their own reply.
  if (!value) return problem.body["error"] == "out_of_range" ? Reply::error(400, "bad_score") : problem;
  if (*value < MIN_SCORE || *value > MAX_SCORE) return Reply::error(400, "bad_score");
  const ScoreOutcome out = _storage.submit_score(*id, *mode, *value, unix_micros());
  if (out.status == ScoreOutcome::no_nickname) return Reply::error(403, "no_nickname");
  if (out.status != ScoreOutcome::ranked) return Reply::error(503, "unavailable");
  // Submissions that are no new best, or that reaches() rules out, leave the cached board alone,
  // so a busy score route does not force constant reloads.
  if (out.raised && _boards.reaches(*mode, out.best)) _boards.drop(*mode);
  return Reply{200, {{"rank", out.rank}, {"best", out.best}}};
}

void Api::public_board(const httplib::Request& req, httplib::Response& res) {
  std::int64_t limit = BOARD_DEFAULT;
  if (req.has_param("limit")) {
    const std::string text = req.get_param_value("limit");
    // Three digits at most keeps stoll from throwing. Signs and spaces are refused here, while 0
    // and 999 pass and fail the range check in board().
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
      return send(res, Reply::error(400, "bad_limit"));
    limit = std::stoll(text);
  }
  // A device id in the URL is not looked at: the public board is the same for everyone (and can be cached),
  // and an id in a URL ends up in logs along the way.
  board(res, req.get_param_value("mode"), limit, {});
}

void Api::own_board(const RequestBody& body, httplib::Response& res) {
  Reply problem;
  auto id = device(body, problem);
  if (!id) return send(res, problem);
  auto mode = body.text("mode", problem);
  if (!mode) return send(res, problem);
  std::int64_t limit = BOARD_DEFAULT;
  if (body.has("limit")) {
    auto n = body.integer("limit", problem);
    if (!n) return send(res, problem.body["error"] == "out_of_range" ? Reply::error(400, "bad_limit") : problem);
    limit = *n;
  }
  board(res, *mode, limit, *id);
}

void Api::board(httplib::Response& res, const std::string& mode, std::int64_t limit, const std::string& device_id) {
  if (!board_mode(mode)) return send(res, Reply::error(400, "bad_mode"));
  if (limit < 1 || limit > BOARD_MAX) return send(res, Reply::error(400, "bad_limit"));
  auto top = _boards.top(mode, limit);
  if (!top) return send(res, Reply::error(503, "unavailable"));
  // The cache returns finished JSON text, so the body is joined as a string:
  // {"top":...,"you":{"rank":7,"score":1200}}.
  std::string body = "{\"top\":" + *top;
  if (!device_id.empty()) {
    // Two nested optionals: an empty outer one is a storage failure, an empty inner one a device
    // without a row, for which "you" is left out.
    auto mine = _storage.board_row(mode, device_id);
    if (!mine) return send(res, Reply::error(503, "unavailable"));
    if (*mine)
      body += ",\"you\":" + nlohmann::json{{"rank", (*mine)->first}, {"score", (*mine)->second}}.dump();
  }
  body += '}';
  res.status = 200;
  res.set_content(body, "application/json");
}

// The client gets the token and storage gets its hash. A lifetime of zero or less is stored as
// expiry 0; otherwise now 1000 with lifetime 600 gives 1600.
Reply Api::issue_session(const std::string& email, const std::string& device_id, std::int64_t now) {
  const std::string token = tokens::make();
  const std::int64_t expires = _settings.session_lifetime > 0 ? now + _settings.session_lifetime : 0;
  if (!_storage.create_session(tokens::hash(token), email, device_id, now, expires))
    return Reply::error(503, "unavailable");
  return Reply{200, {{"token", token}, {"email", email}}};
}

// Register and login share everything up to `create`. The field checks come first, so a malformed
// request uses up neither a place nor an attempt.
Reply Api::sign_in(const RequestBody& body, const std::string& address, bool create) {
  Reply problem;
  auto raw_email = body.text("email", problem);
  if (!raw_email) return problem;
  auto password = body.text("password", problem);
  if (!password) return problem;
  auto id = device(body, problem);
  if (!id) return problem;
  auto email = validation::email(*raw_email);
  if (!email) return Reply::error(400, "invalid_email");
  if (const std::string p = validation::password_problem(*password); !p.empty()) return Reply::error(400, p);

  // No more sign-ins at once than the password pool can take: the rest are refused before any counting or
  // database work, so a flood holds neither the database connections nor the threads that boards need.
  struct Admission {
    std::atomic<std::size_t>& n;
    ~Admission() { --n; }
  } admitted{_signing_in};
  // The guard exists before the increment, so a refused request is also taken off the count. With
  // a capacity of 4, the fifth raises it to 5, is refused, and brings it back to 4.
  if (++_signing_in > _hasher.capacity()) return busy();
  const std::int64_t now = unix_seconds();
  const std::int64_t window = _settings.login_window;
  // Clears old rows on every 256th admitted attempt, without a timer. The unsigned counter may
  // wrap, since its range is a multiple of 256.
  if (++_attempts % 256 == 0) {
    _storage.throttle_prune(now - window);
    _storage.backoff_prune(now, BACKOFF_MEMORY);
  }
  // Each count is taken before the work it limits, so parallel attempts cannot all pass one check.
  auto over = [&](const std::string& key, std::int64_t limit, std::optional<Reply>& reply) {
    // Gives the count and the window's start. With a window of 900 begun at 1000, a refusal at
    // 1300 says to wait 1000 + 900 - 1300 = 600 seconds. A storage failure refuses too, so the
    // limit does not lapse with it.
    auto hit = _storage.throttle_hit(key, now, window);
    if (!hit) reply = Reply::error(503, "unavailable");
    else if (hit->first > limit) reply = Reply::too_many(hit->second + window - now);
    return reply.has_value();
  };
  std::optional<Reply> refused;
  if (over("addr:" + address, _settings.attempt_limit, refused)) return *refused;

  if (create) {
    // An empty string means the address has no account. Looking first saves the costly hashing
    // when the address is taken.
    auto existing = _storage.password_hash(*email);
    if (!existing) return Reply::error(503, "unavailable");
    if (!existing->empty()) return Reply::error(409, "email_taken");
    auto hash = _hasher.hash(*password);
    if (!hash) return busy();
    // Two registrations can both pass the lookup above, so this call makes the final decision; the
    // loser gets the same email_taken.
    switch (_storage.create_account(*email, *hash, now)) {
      case Claim::kept: return issue_session(*email, *id, now);
      case Claim::taken: return Reply::error(409, "email_taken");
      case Claim::failed: break;
    }
    return Reply::error(503, "unavailable");
  }

  // Failures count per account and address, so a stranger elsewhere cannot lock the owner out; a device
  // that has signed in to the account before skips the account-wide cap, which holds back guessing spread
  // over many addresses. Past its free attempts each key waits longer after every try.
  auto backed_off = [&](const std::string& key, std::int64_t free, std::optional<Reply>& reply) {
    const Storage::Backoff rule{free, _settings.login_backoff, _settings.login_backoff_max, BACKOFF_MEMORY};
    auto wait = _storage.backoff_hit(key, now, rule);
    if (!wait) reply = Reply::error(503, "unavailable");
    else if (*wait > 0) reply = Reply::too_many(*wait);
    return reply.has_value();
  };
  const std::string pair_key = "fail:" + *email + "|" + address;
  if (backed_off(pair_key, _settings.login_fail_limit, refused)) return *refused;
  auto known = _storage.known_device(*email, *id);
  if (!known) return Reply::error(503, "unavailable");
  if (!*known && backed_off("acct:" + *email, _settings.account_fail_limit, refused)) return *refused;
  auto stored = _storage.password_hash(*email);
  if (!stored) return Reply::error(503, "unavailable");
  // An unknown address costs the same hashing work as a wrong password, and gets the same answer.
  const PasswordHasher::Result checked =
      stored->empty() ? _hasher.verify_nothing(*password) : _hasher.verify(*stored, *password);
  // Without a verdict on the password the answer is 503 and not 401, so a full pool is not
  // mistaken for a wrong password.
  if (checked == PasswordHasher::Result::busy || checked == PasswordHasher::Result::failed) return busy();
  if (checked != PasswordHasher::Result::ok) return Reply::error(401, "bad_credentials");
  // Clears this account and address pair. The account-wide count stays, so one good login does not
  // wipe out what spread guessing has built up.
  _storage.backoff_clear(pair_key);
  // Only here is the plain password known to be right, so an outdated hash can be replaced. If
  // hashing fails, the login goes on.
  if (_hasher.needs_rehash(*stored))
    if (auto fresh = _hasher.hash(*password)) _storage.replace_password_hash(*email, *fresh);
  _storage.drop_expired_sessions(*email, now);
  return issue_session(*email, *id, now);
}

// Resolves a token to its account and, as a side effect, may push the session's expiry forward.
// The e-mail it returns is never empty, which verify_purchase() relies on.
std::optional<std::string> Api::account(const RequestBody& body, Reply& problem) {
  auto token = body.text("token", problem);
  if (!token) return std::nullopt;
  if (!tokens::well_formed(*token)) {
    problem = Reply::error(401, "bad_token");
    return std::nullopt;
  }
  const std::string hash = tokens::hash(*token);
  const std::int64_t now = unix_seconds();
  auto s = _storage.session(hash, now);
  // A failed database gives 503, while an empty e-mail means no usable session and gives 401, so
  // an outage does not look like a bad token.
  if (!s) {
    problem = Reply::error(503, "unavailable");
    return std::nullopt;
  }
  if (s->email.empty()) {
    problem = Reply::error(401, "bad_token");
    return std::nullopt;
  }
  const std::int64_t lifetime = _settings.session_lifetime;
  // A lifetime of 86400 gives a step of 3600, so the expiry moves once 82800 seconds or fewer
  // remain. A lifetime of 600 gives 300. For a lifetime of 1, half rounds to 0, and the floor of 1
  // stops a write on each request.
  const std::int64_t step = std::min(RENEW_STEP, std::max<std::int64_t>(1, lifetime / 2));
  if (lifetime > 0 && s->expires_at - now <= lifetime - step) _storage.extend_session(hash, now + lifetime);
  return s->email;
}

Reply Api::logout(const RequestBody& body) {
  Reply problem;
  auto token = body.text("token", problem);
  if (!token) return problem;
  // A malformed token gets the same reply as a successful logout, without a query.
  if (tokens::well_formed(*token) && !_storage.revoke_session(tokens::hash(*token)))
    return Reply::error(503, "unavailable");
  return Reply{};
}

Reply Api::save(const httplib::Request& req, const RequestBody& body) {
  // Account tokens stay out of URLs, which end up in logs along the way.
  if (req.has_param("token")) return Reply::error(400, "token_in_url");
  Reply problem;
  auto email = account(body, problem);
  if (!email) return problem;
  if (body.has("save")) {
    const auto& copy = body.raw("save");
    if (!copy.is_object()) return Reply::error(400, "wrong_type", "save");
    // The size limit applies to this compact dump, so the client's spacing does not count against
    // it.
    const std::string text = copy.dump();
    if (text.size() > SAVE_LIMIT) return Reply::error(413, "save_too_large");
    if (!_storage.put_save(*email, text, unix_seconds())) return Reply::error(503, "unavailable");
    return Reply{};
  }
  auto stored = _storage.get_save(*email);
  if (!stored) return Reply::error(503, "unavailable");
  Reply reply;
  if (*stored) {
    // Parsed without exceptions: text that is not a JSON object gives a reply without "save", as
    // does an account with none stored.
    auto copy = nlohmann::json::parse(**stored, nullptr, false);
    if (copy.is_object()) reply.body["save"] = std::move(copy);
  }
  return reply;
}

Reply Api::verify_purchase(const RequestBody& body, const std::string& address) {
  Reply problem;
  auto email = account(body, problem);
  if (!email) return problem;
  auto store = body.text("store", problem);
  if (!store) return problem;
  if (*store != "bazaar" && *store != "myket") return Reply::error(400, "bad_store");
  auto product = body.text("product_id", problem);
  if (!product) return problem;
  auto purchase = body.text("purchase_token", problem);
  if (!purchase) return problem;
  if (purchase->empty() || purchase->size() > PURCHASE_TOKEN_MAX) return Reply::error(400, "bad_purchase_token");
  auto id = device(body, problem);
  if (!id) return problem;
  if (!PRODUCTS.count(*product)) return Reply::error(402, "unknown_product");
  if (auto busy = throttled("verify_purchase", *id, address)) return *busy;

  auto owner = _storage.receipt_owner(*store, *purchase);
  if (!owner) return Reply::error(503, "unavailable");
  // An unclaimed receipt has an empty owner, which cannot match because account() never returns an
  // empty e-mail. A repeat by the same account is accepted without asking the store again.
  if (*owner == *email) return Reply{200, {{"status", "accepted"}, {"duplicate", true}}};
  if (!owner->empty()) return Reply::error(402, "token_used");

  auto verifier = _verifiers.find(*store);
  if (verifier == _verifiers.end()) return Reply::error(503, "store_unavailable");
  switch (verifier->second->verify(*product, *purchase)) {
    case Verdict::invalid: return Reply::error(402, "rejected");
    // Nothing has been recorded yet, so the client can send the same token again later.
    case Verdict::unavailable: return Reply::error(503, "store_unavailable");
    case Verdict::valid: break;
  }
  // Two accounts can send one token at once and both pass the first lookup. The owner returned
  // here settles it, and the other account gets token_used.
  owner = _storage.settle_receipt(*store, *purchase, *email, *product, *id, unix_seconds());
  if (!owner) return Reply::error(503, "unavailable");
  if (*owner != *email) return Reply::error(402, "token_used");
  return Reply{200, {{"status", "accepted"}, {"duplicate", false}}};
}

Reply Api::report_word(const RequestBody& body, const std::string& address) {
  Reply problem;
  auto id = device(body, problem);
  if (!id) return problem;
  auto word = body.text("word", problem);
  if (!word) return problem;
  if (!validation::report_word(*word)) return Reply::error(400, "bad_word");
  auto level = body.text("level_id", problem);
  if (!level) return problem;
  if (!validation::level_id(*level)) return Reply::error(400, "bad_level_id");
  // Counted after the field checks, unlike in nickname() and score(), so malformed reports do not
  // use up the limit.
  if (auto busy = throttled("report_word", *id, address)) return *busy;
  auto counted = _storage.report_word(*word, *id, *level, unix_seconds());
  if (!counted) return Reply::error(503, "unavailable");
  return Reply{200, {{"counted", *counted}}};
}

}  // namespace zarnivan
