#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Both app stores' purchase APIs on a loopback port: the Myket access-token check and the Cafe Bazaar
// OAuth exchange, with purchases set up by the test.
class FakeStore {
public:
  static constexpr const char* PACKAGE = "ir.zarnivan.test";
  static constexpr const char* MYKET_TOKEN = "myket-secret";
  static constexpr const char* BAZAAR_CLIENT = "client";
  static constexpr const char* BAZAAR_SECRET = "client-secret";
  static constexpr const char* BAZAAR_REFRESH = "refresh-me";
  static constexpr const char* DOWN = "store-is-down";  // a purchase token the store fails on
  static constexpr const char* MALFORMED = "store-says-400";  // one it calls a malformed request

  FakeStore();
  ~FakeStore();

  // purchase_state 0 is a completed purchase, 1 a failed one.
  void add(const std::string& purchase_token, const std::string& sku, int purchase_state);
  int port() const { return _port; }
  int checks() const { return _checks; }
  int token_grants() const { return _grants; }
  std::string last_token() const;
  // The server options that point both stores here.
  std::vector<std::string> options() const;

private:
  void answer(const std::string& sku, const std::string& token, httplib::Response& res);

  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
  mutable std::mutex _mutex;
  std::map<std::string, std::pair<std::string, int>> _purchases;
  std::string _access;
  std::string _last_token;
  std::atomic<int> _checks{0};
  std::atomic<int> _grants{0};
};
