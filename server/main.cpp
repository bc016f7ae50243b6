#include "api.h"
#include "bazaar_verifier.h"
#include "migrations.h"
#include "myket_verifier.h"
#include "reports_command.h"

#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

using namespace zarnivan;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "zarnivan-server: %s\n", message.c_str());
  return 2;
}

bool store_verifiers(const Settings& s, std::map<std::string, std::unique_ptr<StoreVerifier>>& out,
                     std::string& error) {
  store_http::Endpoint endpoint;
  if (!s.package_name.empty() && !s.bazaar_client_id.empty() && !s.bazaar_client_secret.empty() &&
      !s.bazaar_refresh_token.empty()) {
    if (!store_http::split_url(s.bazaar_api, endpoint)) {
      error = "bad value for --bazaar-api (expected an http(s) URL)";
      return false;
    }
    out["bazaar"] = std::make_unique<BazaarVerifier>(endpoint, s.bazaar_client_id, s.bazaar_client_secret,
                                                     s.bazaar_refresh_token, s.package_name, s.store_timeout);
  }
  if (!s.package_name.empty() && !s.myket_access_token.empty()) {
    if (!store_http::split_url(s.myket_api, endpoint)) {
      error = "bad value for --myket-api (expected an http(s) URL)";
      return false;
    }
    out["myket"] = std::make_unique<MyketVerifier>(endpoint, s.myket_access_token, s.package_name, s.store_timeout);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "reports")
    return reports_command(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  Settings settings;
  std::string error;
  if (!parse_settings(std::vector<std::string>(argv + 1, argv + argc), settings, error)) return fail(error);
  if (settings.help) {
    std::cout << settings_help();
    return 0;
  }
  if (sodium_init() < 0) return fail("libsodium could not start");

  // Stop signals are taken by one thread, so that the server winds down cleanly.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  auto db = open_database(settings.db, settings.db_connections + 2, error);
  if (!db) return fail(error);
  if (!apply_migrations(*db, error)) return fail(error);
  Storage storage(*db);

  const unsigned long long ops = settings.pwhash_ops ? settings.pwhash_ops : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t mem = settings.pwhash_mem ? settings.pwhash_mem : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (ops < crypto_pwhash_OPSLIMIT_INTERACTIVE || mem < crypto_pwhash_MEMLIMIT_INTERACTIVE)
    std::fprintf(stderr, "zarnivan-server: warning: password hashing below libsodium's interactive limits\n");
  const int hash_slots = settings.hash_concurrency
                             ? settings.hash_concurrency
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  PasswordHasher hasher(ops, mem, hash_slots);
  if (!hasher.ready()) return fail("password hashing limits are not usable");

  std::map<std::string, std::unique_ptr<StoreVerifier>> verifiers;
  if (!store_verifiers(settings, verifiers, error)) return fail(error);
  std::string stores;
  for (const auto& [name, v] : verifiers) stores += (stores.empty() ? "" : ", ") + name;

  std::unique_ptr<httplib::Server> server;
  if (!settings.tls_cert.empty()) {
    auto tls = std::make_unique<httplib::SSLServer>(settings.tls_cert.c_str(), settings.tls_key.c_str());
    if (!tls->is_valid()) return fail("cannot load the TLS certificate or key");
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  const int threads = settings.threads;
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_payload_max_length(settings.body_limit);
  server->set_tcp_nodelay(true);
  server->set_keep_alive_max_count(1000);
  server->set_keep_alive_timeout(5);
  server->set_read_timeout(10, 0);
  server->set_write_timeout(10, 0);

  Api api(settings, storage, hasher, std::move(verifiers));
  api.install(*server);

  int port = settings.port;
  if (port == 0) port = server->bind_to_any_port(settings.host);
  else if (!server->bind_to_port(settings.host, port)) port = -1;
  if (port <= 0)
    return fail("cannot listen on " + settings.host + ":" + std::to_string(settings.port));

  std::thread stopper([&server, stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server->stop();
  });
  stopper.detach();

  std::printf("zarnivan-server listening on %s://%s:%d (database: %s; stores: %s)\n",
              settings.tls_cert.empty() ? "http" : "https", settings.host.c_str(), port,
              db->backend_name().c_str(), stores.empty() ? "none" : stores.c_str());
  std::fflush(stdout);
  server->listen_after_bind();
  return 0;
}
