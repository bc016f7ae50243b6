#pragma once

#include "store_http.h"

namespace zarnivan {

// Myket's developer API: GET applications/{package}/purchases/products/{sku}/tokens/{token}
// with the console's access token in X-Access-Token.
class MyketVerifier : public StoreVerifier {
public:
  MyketVerifier(store_http::Endpoint api, std::string access_token, std::string package, int timeout_seconds);
  Verdict verify(const std::string& product_id, const std::string& purchase_token) override;

private:
  store_http::Endpoint _api;
  std::string _access_token;
  std::string _package;
  int _timeout;
};

}  // namespace zarnivan
