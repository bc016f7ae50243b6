/*
 * Starts the server process and keeps it running until SIGINT or SIGTERM, or runs the reports
 * command instead when that is the first argument. Settings, TLS, database, password hashing and
 * store verifiers are set up in turn, and a failure in any of them ends the process with a message
 * before a port is opened. The routes are then installed once on a RoutedServer that all HttpFront
 * loops share. One loop runs on the main thread and the others on threads of their own; main
 * returns when all have stopped.
 */
#include "api.h"
#include "http_front.h"
#include "bazaar_verifier.h"
#include "migrations.h"
#include "name_skeleton.h"
#include "myket_verifier.h"
#include "reports_command.h"
#include "tls_context.h"

#include <sodium.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

using namespace zarnivan;

namespace {

// Given both to the library's server and to the fronts, so that the two agree on when a connection
// has had its last request.
constexpr std::size_t KEEP_ALIVE_MAX = 1000;
constexpr int TLS_LOOPS_MAX = 4;

// The open-connection cap, lowered to fit the descriptors this process may open (raised to the hard limit).
std::size_t connection_cap(std::size_t wanted) {
  constexpr rlim_t SPARE = 256;  // database, log and store connections
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    // Raising the limit may fail, so it is read back and the cap is worked out from what is really
    // in force.
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  // A small limit is halved instead: 400 descriptors leave 200 for clients, while 1024 leave 768.
  // At 512 both rules give 256, so there is no jump between them.
  if (files.rlim_cur <= SPARE * 2) return std::min<std::size_t>(wanted, files.rlim_cur / 2);
  return std::min<std::size_t>(wanted, files.rlim_cur - SPARE);
}

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "zarnivan-server: %s\n", message.c_str());
  return 2;
}

// Adds a verifier for each store whose settings are all present. A store with missing settings is
// left out without an error; only an API address that cannot be split makes this return false.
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
  // Checked before the settings are parsed, so the command gets its arguments untouched and needs
  // no server setup.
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
  // Stays empty without a certificate, and that emptiness later selects plain HTTP and a single
  // loop.
  TlsContext tls;
  if (!settings.tls_cert.empty()) {
    tls = make_tls_context(settings.tls_cert, settings.tls_key, error);
    if (!tls) return fail(error);
  }

  // Stop signals are taken by one thread, so that the server winds down cleanly.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Must come before any thread is started, since threads inherit the mask. One without it could
  // take the signal and end the process on the spot.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // OpenSSL writes to sockets without MSG_NOSIGNAL, so a client that has gone would otherwise kill
  // the process.
  std::signal(SIGPIPE, SIG_IGN);

  auto db = open_database(settings.db, settings.db_connections + ScoreWriter::MAX_WRITERS, error,
                          std::chrono::milliseconds(settings.db_timeout_ms));
  if (!db) return fail(error);
  // The schema is brought up to date before Storage makes its first use of the tables.
  if (!apply_migrations(*db, error)) return fail(error);
  Storage storage(*db, settings.batch_reads_above);
  if (!storage.backfill_skeletons([](const std::string& name) { return names::skeleton(name); }))
    return fail("cannot give the stored names their skeletons: the database does not answer");

  // 0 stands for libsodium's interactive limit. Lower values are accepted with a warning, not
  // refused.
  const unsigned long long ops = settings.pwhash_ops ? settings.pwhash_ops : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t mem = settings.pwhash_mem ? settings.pwhash_mem : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (ops < crypto_pwhash_OPSLIMIT_INTERACTIVE || mem < crypto_pwhash_MEMLIMIT_INTERACTIVE)
    std::fprintf(stderr, "zarnivan-server: warning: password hashing below libsodium's interactive limits\n");
  const int hash_threads = settings.hash_concurrency ? settings.hash_concurrency : PasswordHasher::usable_cores();
  PasswordHasher hasher(ops, mem, hash_threads);
  if (!hasher.ready()) return fail("password hashing limits are not usable");

  std::map<std::string, std::unique_ptr<StoreVerifier>> verifiers;
  if (!store_verifiers(settings, verifiers, error)) return fail(error);
  // The names are gathered now because the map is moved into the Api below, while announce() needs
  // them later.
  std::string stores;
  for (const auto& [name, v] : verifiers) stores += (stores.empty() ? "" : ", ") + name;

  Api api(settings, storage, hasher, std::move(verifiers));
  auto configure = [&](httplib::Server& server) {
    server.set_payload_max_length(settings.body_limit);
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(KEEP_ALIVE_MAX);
    server.set_keep_alive_timeout(settings.idle_timeout);
    server.set_read_timeout(settings.read_timeout, 0);
    server.set_write_timeout(10, 0);
    api.install(server);
  };
  auto announce = [&](int port) {
    std::printf("zarnivan-server listening on %s://%s:%d (database: %s; stores: %s)\n",
                settings.tls_cert.empty() ? "http" : "https", settings.host.c_str(), port,
                db->backend_name().c_str(), stores.empty() ? "none" : stores.c_str());
    std::fflush(stdout);
  };
  // Waits for a blocked stop signal on a detached thread and calls stop from ordinary code, free
  // of the limits on signal handlers. It handles one signal and ends.
  auto on_stop = [stop_signals](std::function<void()> stop) {
    std::thread([stop_signals, stop] {
      int sig = 0;
      sigwait(&stop_signals, &sig);
      stop();
    }).detach();
  };

  RoutedServer routes;
  configure(routes);
  // Plain HTTP costs the event thread little per connection, and one thread holds every client. TLS handshakes
  // are real CPU work: with TLS there is one event loop per usable core (up to four), each with its share of the
  // connections and request threads, on one port.
  const int loops = tls ? std::clamp(PasswordHasher::usable_cores(), 1, TLS_LOOPS_MAX) : 1;
  FrontLimits limits;
  limits.read.body_max = settings.body_limit;
  limits.max_connections = std::max<std::size_t>(1, connection_cap(settings.max_connections) / loops);
  limits.workers = std::max(1, settings.threads / loops);
  // The right-hand side is still the FrontLimits default, 2048, so four loops get 512 each.
  limits.queue_max = std::max<std::size_t>(1, limits.queue_max / loops);
  limits.idle_timeout = std::chrono::seconds(settings.idle_timeout);
  limits.read_timeout = std::chrono::seconds(settings.read_timeout);
  limits.keep_alive_max = KEEP_ALIVE_MAX;
  std::vector<std::unique_ptr<HttpFront>> fronts;
  int port = settings.port;
  for (int i = 0; i < loops; ++i) {
    fronts.push_back(std::make_unique<HttpFront>(routes, limits, tls.get()));
    port = fronts.back()->bind(settings.host, port, loops > 1);  // port 0 at first: the others take the one chosen
    if (port <= 0) return fail("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  }
  // Started only after every front is bound, as the stop thread walks this vector and it must not
  // change any more.
  on_stop([&fronts] {
    for (auto& f : fronts) f->stop();
  });
  announce(port);
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < fronts.size(); ++i) others.emplace_back([&front = *fronts[i]] { front.run(); });
  fronts.front()->run();
  // All loops must have ended before fronts, routes and the database are destroyed on return.
  for (auto& t : others) t.join();
  return 0;
}
