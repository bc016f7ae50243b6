#include "fake_store.h"

#include <nlohmann/json.hpp>

FakeStore::FakeStore() {
  _server.Get(R"(/myket/applications/([^/]+)/purchases/products/([^/]+)/tokens/(.+))",
              [this](const httplib::Request& req, httplib::Response& res) {
                if (req.get_header_value("X-Access-Token") != MYKET_TOKEN || req.matches[1] != PACKAGE) {
                  res.status = 401;
                  return;
                }
                answer(req.matches[2], req.matches[3], res);
              });
  _server.Post("/bazaar/auth/token/", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("grant_type") != "refresh_token" || req.get_param_value("client_id") != BAZAAR_CLIENT ||
        req.get_param_value("client_secret") != BAZAAR_SECRET ||
        req.get_param_value("refresh_token") != BAZAAR_REFRESH) {
      res.status = 401;
      return;
    }
    std::lock_guard lock(_mutex);
    _access = "access-" + std::to_string(++_grants);
    res.set_content(nlohmann::json{{"access_token", _access}, {"expires_in", 3600}}.dump(), "application/json");
  });
  _server.Get(R"(/bazaar/api/validate/([^/]+)/inapp/([^/]+)/purchases/(.+)/)",
              [this](const httplib::Request& req, httplib::Response& res) {
                {
                  std::lock_guard lock(_mutex);
                  if (_access.empty() || req.get_header_value("Authorization") != "Bearer " + _access ||
                      req.matches[1] != PACKAGE) {
                    res.status = 401;
                    return;
                  }
                }
                answer(req.matches[2], req.matches[3], res);
              });
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
}

FakeStore::~FakeStore() {
  _server.stop();
  _thread.join();
}

void FakeStore::add(const std::string& purchase_token, const std::string& sku, int purchase_state) {
  std::lock_guard lock(_mutex);
  _purchases[purchase_token] = {sku, purchase_state};
}

std::string FakeStore::last_token() const {
  std::lock_guard lock(_mutex);
  return _last_token;
}

void FakeStore::answer(const std::string& sku, const std::string& token, httplib::Response& res) {
  ++_checks;
  std::lock_guard lock(_mutex);
  _last_token = token;
  if (token == DOWN) {
    res.status = 500;
    return;
  }
  if (token == MALFORMED) {
    res.status = 400;
    res.set_content(R"({"error":"invalid_request"})", "application/json");
    return;
  }
  auto it = _purchases.find(token);
  if (it == _purchases.end() || it->second.first != sku) {
    res.status = 404;
    res.set_content(R"({"error":"not_found"})", "application/json");
    return;
  }
  res.set_content(nlohmann::json{{"kind", "androidpublisher#productPurchase"},
                                 {"purchaseTime", 1700000000000LL},
                                 {"developerPayload", ""},
                                 {"purchaseState", it->second.second},
                                 {"consumptionState", 1}}
                      .dump(),
                  "application/json");
}

std::vector<std::string> FakeStore::options() const {
  const std::string base = "http://127.0.0.1:" + std::to_string(_port);
  return {"--package-name", PACKAGE,
          "--myket-api", base + "/myket",
          "--myket-access-token", MYKET_TOKEN,
          "--bazaar-api", base + "/bazaar",
          "--bazaar-client-id", BAZAAR_CLIENT,
          "--bazaar-client-secret", BAZAAR_SECRET,
          "--bazaar-refresh-token", BAZAAR_REFRESH};
}
