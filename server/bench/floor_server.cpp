// zarnivan-floor-server --listen HOST:PORT [--threads N] [other options of zarnivan-server, passed over]
// The floor of the load benchmark: cpp-httplib with the game server's connection settings and a handler that
// does nothing, so that the game server's rate can be quoted as a fraction of what the library itself gives.
// The game server listens with a backlog of 4096; the library's default of 5 makes a floor behind nginx refuse
// the connections nginx opens under load, and nginx then answers 502 for it.
#define CPPHTTPLIB_LISTEN_BACKLOG 4096
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 0;
  int threads = 32;
  // Options of the game server that mean nothing here (--db URL, --trust-proxy, ...) are passed over, so that the
  // floor can stand in for it in the same command lines.
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--listen" && i + 1 < argc) {
      const std::string value = argv[++i];
      const auto colon = value.rfind(':');
      host = value.substr(0, colon);
      port = std::stoi(value.substr(colon + 1));
    } else if (name == "--threads" && i + 1 < argc) {
      threads = std::stoi(argv[++i]);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  httplib::Server server;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(5);
  const auto ok = [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":true}", "application/json"); };
  server.Get(R"(/.*)", ok);
  server.Post(R"(/.*)", ok);
  if (port == 0) port = server.bind_to_any_port(host);
  else if (!server.bind_to_port(host, port)) port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "zarnivan-floor-server: cannot listen on %s\n", host.c_str());
    return 2;
  }
  std::printf("zarnivan-floor-server listening on http://%s:%d (trivial handler)\n", host.c_str(), port);
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
