#pragma once

#include "store_verifier.h"

#include <httplib.h>

#include <memory>
#include <string>

namespace zarnivan::store_http {

struct Endpoint {
  std::string origin;  // scheme://host[:port]
  std::string prefix;  // path under the origin, without a trailing slash
};

// Splits "https://host:port/some/path"; false when the text is no http(s) URL.
bool split_url(const std::string& url, Endpoint& out);
std::unique_ptr<httplib::Client> client(const Endpoint& endpoint, int timeout_seconds);
// Percent-encodes one path segment.
std::string segment(const std::string& text);
// A store's answer about one purchase: 200 with purchaseState 0 is a purchase; 200 with another state
// (refunded, failed) or 404 (no such purchase) is none; anything else (no answer, refused credentials,
// a malformed request, a store failure) says nothing yet.
Verdict judge(const httplib::Result& result);

}  // namespace zarnivan::store_http
