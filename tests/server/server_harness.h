#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

using json = nlohmann::json;

// "sqlite" or "postgresql", from ZARNIVAN_TEST_BACKEND.
std::string test_backend();

// A database of its own for one test: a file in a temporary folder, or a fresh database in the
// throwaway PostgreSQL cluster named by ZARNIVAN_PG_ENV.
class TestDatabase {
public:
  TestDatabase();
  const std::string& url() const { return _url; }
  bool ok() const { return !_url.empty(); }
  const std::string& error() const { return _error; }
  QString folder() const { return _dir.path(); }

private:
  QTemporaryDir _dir;
  std::string _url;
  std::string _error;
};

struct Answer {
  int status = 0;  // 0: no answer
  json body;       // null when the body is not JSON
  std::string text;
  std::string retry_after;  // the Retry-After header, empty when there is none
};

// One zarnivan-server process on a free loopback port.
class ServerProcess {
public:
  ServerProcess() = default;
  ~ServerProcess();

  // Starts with --listen 127.0.0.1:0, the database and cheap password hashing, plus extra options.
  bool start(const std::string& db_url, const QStringList& extra = {});
  void stop();       // SIGTERM, then wait
  void kill_hard();  // SIGKILL
  int port() const { return _port; }
  QString log() const;

  Answer post(const std::string& path, const json& body, const httplib::Headers& headers = {});
  Answer post_raw(const std::string& path, const std::string& body);
  Answer get(const std::string& path);

private:
  std::unique_ptr<QProcess> _process;
  QString _log_path;
  QTemporaryDir _log_dir;
  int _port = 0;
};

// Runs the server with the given options and returns its exit status and first line of standard error.
std::pair<int, QString> run_server_once(const QStringList& args);

// A 24-character device id made from n.
std::string device_id(int n);

// Runs statements on a test's database behind the server's back, as a database from before would be.
bool exec_sql(const std::string& url, const std::string& sql);
