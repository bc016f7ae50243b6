/*
 * Splits a store URL into origin and prefix, builds a client for the origin, escapes text for a
 * path, and turns the reply into a Verdict. Nothing is shared between calls. The client knows only
 * the origin, so the prefix has to be put into each request path.
 */
#include "store_http.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace zarnivan::store_http {

bool split_url(const std::string& url, Endpoint& out) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return false;
  const std::string scheme = url.substr(0, scheme_end);
  if (scheme != "http" && scheme != "https") return false;
  const std::size_t path_start = url.find('/', scheme_end + 3);
  if (path_start == scheme_end + 3) return false;
  out.origin = url.substr(0, path_start);
  out.prefix = path_start == std::string::npos ? "" : url.substr(path_start);
  while (!out.prefix.empty() && out.prefix.back() == '/') out.prefix.pop_back();
  return true;
}

std::unique_ptr<httplib::Client> client(const Endpoint& endpoint, int timeout_seconds) {
  auto c = std::make_unique<httplib::Client>(endpoint.origin);
  c->set_connection_timeout(timeout_seconds, 0);
  c->set_read_timeout(timeout_seconds, 0);
  c->set_write_timeout(timeout_seconds, 0);
  const char* bundle = "/etc/ssl/certs/ca-certificates.crt";
  if (std::filesystem::exists(bundle)) c->set_ca_cert_path(bundle);
  c->enable_server_certificate_verification(true);
  return c;
}

std::string segment(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a slash, byte 0x2F, becomes "%2F" and cannot start a new
      // segment.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Verdict judge(const httplib::Result& result) {
  if (!result) return Verdict::unavailable;
  if (result->status == 404) return Verdict::invalid;
  if (result->status != 200) return Verdict::unavailable;
  // The false argument turns off exceptions; broken JSON gives a discarded value, which
  // is_object() rejects below.
  const auto body = nlohmann::json::parse(result->body, nullptr, false);
  if (!body.is_object()) return Verdict::unavailable;
  const auto state = body.find("purchaseState");
  if (state == body.end() || !state->is_number_integer()) return Verdict::unavailable;
  return state->get<long long>() == 0 ? Verdict::valid : Verdict::invalid;
}

}  // namespace zarnivan::store_http
