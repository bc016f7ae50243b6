/*
 * Asks the store over HTTP whether a purchase is valid, under a bearer token that is cached and
 * shared by the threads calling verify(). The cached token is tried first; a 401 leads to one
 * renewal and one more try. Failure to get a token counts as unavailable, not as an invalid
 * purchase.
 */
#include "bazaar_verifier.h"

#include <nlohmann/json.hpp>

namespace zarnivan {

BazaarVerifier::BazaarVerifier(store_http::Endpoint api, std::string client_id, std::string client_secret,
                               std::string refresh_token, std::string package, int timeout_seconds)
    : _api(std::move(api)), _client_id(std::move(client_id)), _client_secret(std::move(client_secret)),
      _refresh_token(std::move(refresh_token)), _package(std::move(package)), _timeout(timeout_seconds) {}

std::string BazaarVerifier::access_token(bool renew) {
  // Held through the POST, so threads that arrive during the first fetch wait and then reuse its
  // token.
  std::lock_guard lock(_mutex);
  if (!_access.empty() && !renew) return _access;
  auto c = store_http::client(_api, _timeout);
  const std::string path = _api.prefix + "/auth/token/";
  httplib::Params form{{"grant_type", "refresh_token"},
                       {"client_id", _client_id},
                       {"client_secret", _client_secret},
                       {"refresh_token", _refresh_token}};
  auto res = c->Post(path.c_str(), form);
  // Cleared before the answer is read, so a failed renewal leaves no refused token behind and the
  // next call posts again.
  _access.clear();
  if (res && res->status == 200) {
    const auto body = nlohmann::json::parse(res->body, nullptr, false);
    if (body.is_object() && body.contains("access_token") && body["access_token"].is_string())
      _access = body["access_token"].get<std::string>();
  }
  return _access;
}

Verdict BazaarVerifier::verify(const std::string& product_id, const std::string& purchase_token) {
  const std::string path = _api.prefix + "/api/validate/" + store_http::segment(_package) + "/inapp/" +
                           store_http::segment(product_id) + "/purchases/" + store_http::segment(purchase_token) +
                           "/";
  for (bool renew : {false, true}) {
    const std::string bearer = access_token(renew);
    if (bearer.empty()) return Verdict::unavailable;
    auto c = store_http::client(_api, _timeout);
    auto res = c->Get(path.c_str(), {{"Authorization", "Bearer " + bearer}});
    if (res && res->status == 401) continue;
    // A request that got no response is judged here too.
    return store_http::judge(res);
  }
  return Verdict::unavailable;
}

}  // namespace zarnivan
