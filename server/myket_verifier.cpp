/*
 * Checks a purchase with one HTTP GET: verify opens a client for the endpoint, builds the path
 * from the stored prefix and package, passes each id through store_http::segment, and leaves
 * reading the response and choosing the verdict to store_http::judge.
 */
#include "myket_verifier.h"

namespace zarnivan {

MyketVerifier::MyketVerifier(store_http::Endpoint api, std::string access_token, std::string package,
                             int timeout_seconds)
    : _api(std::move(api)), _access_token(std::move(access_token)), _package(std::move(package)),
      _timeout(timeout_seconds) {}

Verdict MyketVerifier::verify(const std::string& product_id, const std::string& purchase_token) {
  auto c = store_http::client(_api, _timeout);
  const std::string path = _api.prefix + "/applications/" + store_http::segment(_package) + "/purchases/products/" +
                           store_http::segment(product_id) + "/tokens/" + store_http::segment(purchase_token);
  return store_http::judge(c->Get(path.c_str(), {{"X-Access-Token", _access_token}}));
}

}  // namespace zarnivan
