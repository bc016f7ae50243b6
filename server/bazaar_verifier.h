#pragma once

#include "store_http.h"

#include <mutex>

namespace zarnivan {

// Cafe Bazaar's developer API: GET api/validate/{package}/inapp/{sku}/purchases/{token}/ with an OAuth
// bearer token, which is renewed from the refresh token (POST auth/token/) when missing or refused.
class BazaarVerifier : public StoreVerifier {
public:
  BazaarVerifier(store_http::Endpoint api, std::string client_id, std::string client_secret,
                 std::string refresh_token, std::string package, int timeout_seconds);
  Verdict verify(const std::string& product_id, const std::string& purchase_token) override;

private:
  std::string access_token(bool renew);

  store_http::Endpoint _api;
  std::string _client_id;
  std::string _client_secret;
  std::string _refresh_token;
  std::string _package;
  int _timeout;
  std::mutex _mutex;
  std::string _access;
};

}  // namespace zarnivan
