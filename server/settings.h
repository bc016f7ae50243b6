#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarnivan {

struct Settings {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string db = "sqlite:zarnivan.db";
  int threads = 32;
  int db_connections = 12;
  int batch_reads_above = 512;
  int db_timeout_ms = 1500;
  std::size_t max_connections = 10000;
  int idle_timeout = 5;
  int read_timeout = 10;
  std::size_t body_limit = 512 * 1024;
  std::int64_t login_fail_limit = 5;
  std::int64_t login_window = 900;
  std::int64_t login_backoff = 30;
  std::int64_t login_backoff_max = 3600;
  std::int64_t account_fail_limit = 50;
  std::int64_t attempt_limit = 30;
  std::int64_t device_write_limit = 30;
  std::int64_t address_write_limit = 600;
  int instances = 1;  // processes behind one balancer; each takes its share of the write limits
  std::int64_t session_lifetime = 365LL * 24 * 3600;
  bool trust_proxy = false;
  std::string tls_cert;
  std::string tls_key;
  unsigned long long pwhash_ops = 0;  // 0: libsodium's interactive limit
  std::size_t pwhash_mem = 0;
  int hash_concurrency = 0;  // 0: one per core
  std::string package_name;
  std::string bazaar_api = "https://pardakht.cafebazaar.ir/devapi/v2";
  std::string bazaar_client_id;
  std::string bazaar_client_secret;
  std::string bazaar_refresh_token;
  std::string myket_api = "https://developer.myket.ir/api";
  std::string myket_access_token;
  int store_timeout = 10;
  int board_ttl_ms = 1000;
  bool quiet = false;
  bool help = false;
};

// Reads ZARNIVAN_* environment variables, then the command line (which wins).
// Returns false with a one-line message on a bad option or value.
bool parse_settings(const std::vector<std::string>& args, Settings& out, std::string& error);
std::string settings_help();

}  // namespace zarnivan
