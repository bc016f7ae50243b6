/*
 * Gives server tests a database of their own and a real server process, and turns HTTP replies
 * into simple values. A TestDatabase yields a URL, ServerProcess::start hands it to the server and
 * learns the chosen port from its output, and the request methods then talk to that port with a
 * new client each time. The database object has to outlive the server, because its temporary
 * folder is removed with it.
 */
#include "server_harness.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

std::string test_backend() {
  const char* b = std::getenv("ZARNIVAN_TEST_BACKEND");
  return b && *b ? b : "sqlite";
}

namespace {

std::string pg_admin_url(std::string& error) {
  const char* env = std::getenv("ZARNIVAN_PG_ENV");
  QFile f(env ? env : "");
  if (!env || !f.open(QIODevice::ReadOnly)) {
    error = "no PostgreSQL cluster (ZARNIVAN_PG_ENV)";
    return {};
  }
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith("PG_URL=")) return line.mid(7).toStdString();
  }
  error = "PG_URL missing in " + std::string(env);
  return {};
}

}  // namespace

TestDatabase::TestDatabase() {
  if (test_backend() == "sqlite") {
    _url = "sqlite:" + _dir.filePath("zarnivan.db").toStdString();
    return;
  }
  const std::string admin = pg_admin_url(_error);
  if (admin.empty()) return;
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter keeps databases
  // within one program apart: the third one in process 4242 is zt_4242_2.
  const std::string name = "zt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  PGconn* c = PQconnectdb(admin.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    _error = PQerrorMessage(c);
    PQfinish(c);
    return;
  }
  // Process ids come round again, so an earlier run may have left a database of this name, and
  // CREATE DATABASE would then fail.
  PGresult* r = PQexec(c, ("DROP DATABASE IF EXISTS " + name).c_str());
  PQclear(r);
  r = PQexec(c, ("CREATE DATABASE " + name).c_str());
  const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!made) _error = PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
  // Replaces what follows the last slash of the admin URL with the new name. On failure the URL
  // stays empty, which is what ok() looks at.
  if (made) _url = admin.substr(0, admin.rfind('/') + 1) + name;
}

ServerProcess::~ServerProcess() { stop(); }

bool ServerProcess::start(const std::string& db_url, const QStringList& extra) {
  stop();
  _process = std::make_unique<QProcess>();
  _log_path = _log_dir.filePath("server.log");
  // Appending keeps the log of earlier runs when the same object is started again.
  _process->setStandardErrorFile(_log_path, QIODevice::Append);
  QStringList args{"--listen", "127.0.0.1:0", "--db", QString::fromStdString(db_url), "--pwhash-ops", "1",
                   "--pwhash-mem", "8192", "--threads", "8"};
  args += extra;
  _process->start(ZARNIVAN_SERVER_PATH, args);
  if (!_process->waitForStarted(5000)) return false;
  QByteArray out;
  // Up to 100 waits of 100 ms, about ten seconds in all; a process that has ended breaks the loop
  // early.
  for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
    if (!_process->waitForReadyRead(100) && _process->state() != QProcess::Running) break;
    out += _process->readAllStandardOutput();
  }
  // Port 0 was asked for, so the real port is known only from this line of output.
  const auto m = QRegularExpression("listening on https?://[^ ]*:(\\d+)").match(QString::fromUtf8(out));
  if (!m.hasMatch()) return false;
  _port = m.captured(1).toInt();
  return true;
}

void ServerProcess::stop() {
  if (!_process) return;
  if (_process->state() != QProcess::NotRunning) {
    _process->terminate();
    // A server that does not end within ten seconds is killed, so it cannot hold up the remaining
    // tests.
    if (!_process->waitForFinished(10000)) {
      _process->kill();
      _process->waitForFinished(5000);
    }
  }
  _process.reset();
}

void ServerProcess::kill_hard() {
  if (!_process) return;
  _process->kill();
  _process->waitForFinished(5000);
  _process.reset();
}

QString ServerProcess::log() const {
  QFile f(_log_path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

namespace {

Answer answer_of(const httplib::Result& r) {
  Answer a;
  if (!r) return a;
  a.status = r->status;
  a.text = r->body;
  a.retry_after = r->get_header_value("Retry-After");
  // Parsing without exceptions gives a discarded value for bad JSON, which the next line turns
  // into null.
  a.body = json::parse(r->body, nullptr, false);
  if (a.body.is_discarded()) a.body = nullptr;
  return a;
}

httplib::Client client_for(int port) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(20, 0);
  return c;
}

}  // namespace

Answer ServerProcess::post(const std::string& path, const json& body, const httplib::Headers& headers) {
  auto c = client_for(_port);
  return answer_of(c.Post(path.c_str(), headers, body.dump(), "application/json"));
}

// Sends the text untouched, unlike post, so malformed JSON and invalid UTF-8 can reach the server.
Answer ServerProcess::post_raw(const std::string& path, const std::string& body) {
  auto c = client_for(_port);
  return answer_of(c.Post(path.c_str(), body, "application/json"));
}

Answer ServerProcess::get(const std::string& path) {
  auto c = client_for(_port);
  return answer_of(c.Get(path.c_str()));
}

std::pair<int, QString> run_server_once(const QStringList& args) {
  QProcess p;
  p.start(ZARNIVAN_SERVER_PATH, args);
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    // -1 stands for a server that was still running after ten seconds or did not start.
    return {-1, {}};
  }
  const QString err = QString::fromUtf8(p.readAllStandardError());
  return {p.exitCode(), err.section('\n', 0, 0)};
}

std::string device_id(int n) {
  std::string s = "dev" + std::to_string(n);
  // Pads to the fixed length: 1000 gives dev1000 and 17 times x.
  s.resize(24, 'x');
  return s;
}

bool exec_sql(const std::string& url, const std::string& sql) {
  if (url.rfind("sqlite:", 0) == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) return false;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
  PGconn* c = PQconnectdb(url.c_str());
  PGresult* r = PQexec(c, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(c);
  return ok;
}
