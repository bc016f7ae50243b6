#pragma once

#include "board_cache.h"
#include "password_hasher.h"
#include "rate_limiter.h"
#include "request_body.h"
#include "settings.h"
#include "storage.h"
#include "store_verifier.h"

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>

namespace zarnivan {

// The game's HTTP interface: checks every request, answers JSON, and logs one line per request.
class Api {
public:
  Api(const Settings& settings, Storage& storage, PasswordHasher& hasher,
      std::map<std::string, std::unique_ptr<StoreVerifier>> verifiers);

  void install(httplib::Server& server);

private:
  Reply healthz();
  static Reply busy();  // the password pool is full: try again in a second
  Reply nickname(const RequestBody& body, const std::string& address);
  Reply score(const RequestBody& body, const std::string& address);
  // GET: the top of a board, the same for every client. POST with a device id: the same and the device's row.
  void public_board(const httplib::Request& req, httplib::Response& res);
  void own_board(const RequestBody& body, httplib::Response& res);
  void board(httplib::Response& res, const std::string& mode, std::int64_t limit, const std::string& device_id);
  Reply sign_in(const RequestBody& body, const std::string& address, bool create);
  Reply logout(const RequestBody& body);
  Reply save(const httplib::Request& req, const RequestBody& body);
  Reply verify_purchase(const RequestBody& body, const std::string& address);
  Reply report_word(const RequestBody& body, const std::string& address);

  // The account e-mail behind a token, or the reply to give instead.
  std::optional<std::string> account(const RequestBody& body, Reply& problem);
  std::optional<std::string> device(const RequestBody& body, Reply& problem);
  std::string client_address(const httplib::Request& req) const;
  // The 429 to give when this device or address has used up its share of a write route this minute.
  std::optional<Reply> throttled(const char* route, const std::string& device_id, const std::string& address);
  Reply issue_session(const std::string& email, const std::string& device_id, std::int64_t now);

  const Settings& _settings;
  Storage& _storage;
  PasswordHasher& _hasher;
  std::map<std::string, std::unique_ptr<StoreVerifier>> _verifiers;
  std::atomic<unsigned> _attempts{0};
  std::atomic<std::size_t> _signing_in{0};
  RateLimiter _writes;
  BoardCache _boards;
};

}  // namespace zarnivan
