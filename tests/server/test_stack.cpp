// The production shape on loopback (server/deploy/run-stack.sh): nginx with TLS in front of two server processes
// on one PostgreSQL. Checks what the proxy adds (TLS, limits, rate limits), that the two processes agree on the
// board, and that the stack stops without leaving a process behind.
#include "server_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <signal.h>

#include <thread>
#include <vector>

namespace {

// Adjacent string literals are joined at compile time, so ZARNIVAN_SOURCE_ROOT has to be a quoted
// literal from the build.
constexpr const char* STACK_SCRIPT = ZARNIVAN_SOURCE_ROOT "/server/deploy/run-stack.sh";

// An unreadable file gives an empty map, so callers check for the keys they need. A repeated name
// keeps its last value.
std::map<std::string, std::string> read_env(const QString& path) {
  std::map<std::string, std::string> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const int eq = line.indexOf('=');
    // Skips lines without '=' (index -1) and lines with an empty name (index 0). Only the first
    // '=' splits, so "A=b=c" gives "b=c" for A.
    if (eq > 0) out[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
  }
  return out;
}

// The text after the last colon must begin with a number, or std::stoi throws. Characters after
// the digits are ignored.
std::pair<std::string, int> host_port(const std::string& address) {
  const auto colon = address.rfind(':');
  return {address.substr(0, colon), std::stoi(address.substr(colon + 1))};
}

}  // namespace

// One stack serves all the tests. Qt Test runs initTestCase first, then the slots in the order
// they are declared, then cleanupTestCase. Scores stored by one test are therefore still on the
// board for the next.
class TestStack : public QObject {
  Q_OBJECT

  QTemporaryDir _dir;
  // Directory handed to the script for every action. "stop" must get the same path as "start", and
  // stack.env in it marks a stack that still has to be stopped.
  QString _state;
  std::string _ca;
  int _port = 0;
  // Host and port of each server process, in the order of STACK_SERVERS. direct() indexes this
  // list.
  std::vector<std::pair<std::string, int>> _servers;

  // Returns the script's exit code, or -1 when the time limit passes. Blocks until the script
  // ends, and leaves its stdout and stderr together in output for failure messages.
  int run_stack(const QString& action, QString& output) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZARNIVAN_BUILD_DIR", ZARNIVAN_BUILD_ROOT);
    // The board's time to live is tied to the 400 ms wait in instances_agree_on_the_board: raise
    // one and the other must grow too.
    env.insert("ZARNIVAN_STACK_SERVER_ARGS", "--board-ttl 200 --pwhash-ops 1 --pwhash-mem 8192");
    // The environment starts as a copy of the caller's, so these two are dropped to keep a
    // developer's own settings out of the run.
    env.remove("ZARNIVAN_STACK_DB");
    env.remove("ZARNIVAN_STACK_EXEMPT");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {STACK_SCRIPT, action, _state});
    if (!p.waitForFinished(120000)) {
      p.kill();
      // Waits for the killed process to end, so that QProcess is not destroyed while it is still
      // running.
      p.waitForFinished();
      output = "timed out";
      return -1;
    }
    output = QString::fromUtf8(p.readAll());
    return p.exitCode();
  }

  // Each call makes a new client, so threads can call this at once without sharing a connection.
  // Certificates are checked against the stack's own CA, and a mismatch makes the request fail
  // with no result.
  std::unique_ptr<httplib::SSLClient> tls() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", _port);
    c->set_ca_cert_path(_ca.c_str());
    c->enable_server_certificate_verification(true);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(20, 0);
    return c;
  }

  // Goes round nginx, so a test decides which process handles a request and the proxy's limits do
  // not apply.
  std::unique_ptr<httplib::Client> direct(std::size_t i) const {
    auto c = std::make_unique<httplib::Client>(_servers[i].first, _servers[i].second);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(20, 0);
    return c;
  }

  // A failed request gives null JSON, and parsing runs with exceptions off, so an invalid body
  // gives a discarded value instead of a throw.
  static json body_of(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

public:
  // A failed check leaves the test early: the stack still stops.
  ~TestStack() override {
    // This body runs before _dir is destroyed, so the state directory is still there for the
    // script. After a normal cleanupTestCase the file is gone and nothing is stopped twice.
    if (QFile::exists(_state + "/stack.env")) {
      QString output;
      run_stack("stop", output);
    }
  }

private slots:
  void initTestCase() {
    std::signal(SIGPIPE, SIG_IGN);  // nginx may close the connection while a long request is still being sent
    QVERIFY(_dir.isValid());
    _state = _dir.filePath("stack");
    QString output;
    QCOMPARE(run_stack("start", output), 0);
    const auto env = read_env(_state + "/stack.env");
    // Must come before the at() calls below, which throw on a missing key. A missing stack.env
    // also ends here, with the script's output as the message.
    QVERIFY2(env.count("STACK_URL") && env.count("STACK_CA") && env.count("STACK_SERVERS"), qPrintable(output));
    _ca = env.at("STACK_CA");
    _port = host_port(env.at("STACK_URL")).second;
    for (const QString& s : QString::fromStdString(env.at("STACK_SERVERS")).split(','))
      _servers.push_back(host_port(s.toStdString()));
    QCOMPARE(int(_servers.size()), 2);
  }

  void serves_over_tls_only() {
    auto c = tls();
    auto r = c->Get("/healthz");
    QVERIFY(r);
    QCOMPARE(r->status, 200);
    QVERIFY(body_of(r)["ok"] == true);
    QCOMPARE(r->get_header_value("Strict-Transport-Security"), std::string("max-age=31536000"));
    // Plain HTTP on the TLS port gets no game answer.
    httplib::Client plain("127.0.0.1", _port);
    auto p = plain.Get("/healthz");
    // Either outcome is accepted: no usable response at all, or nginx's own 400 for plain HTTP
    // sent to a TLS port.
    QVERIFY(!p || p->status == 400);
  }

  void instances_agree_on_the_board() {
    // A name set through one process and a score sent through the other.
    const std::string a = device_id(7001), b = device_id(7002);
    auto one = direct(0), two = direct(1);
    QCOMPARE(one->Post("/api/zarnivan/nickname", json{{"device_id", a}, {"nickname", "Stack A"}}.dump(),
                      "application/json")->status, 200);
    QCOMPARE(two->Post("/api/zarnivan/nickname", json{{"device_id", b}, {"nickname", "Stack B"}}.dump(),
                      "application/json")->status, 200);
    // Each process reads the board first, so that both hold a copy that the other's score makes old.
    QCOMPARE(one->Get("/api/zarnivan/board?mode=rush")->status, 200);
    QCOMPARE(two->Get("/api/zarnivan/board?mode=rush")->status, 200);
    auto sa = body_of(two->Post("/api/zarnivan/score", json{{"device_id", a}, {"mode", "rush"}, {"score", 500}}.dump(),
                               "application/json"));
    auto sb = body_of(one->Post("/api/zarnivan/score", json{{"device_id", b}, {"mode", "rush"}, {"score", 900}}.dump(),
                               "application/json"));
    QVERIFY(sb["rank"] == 1);
    QVERIFY(sa["best"] == 500);
    QTest::qWait(400);  // past the copies' time to live (--board-ttl 200)
    // The comparison is exact, so a test that runs earlier and stores a rush score would break it.
    const json expected = json::array({{{"rank", 1}, {"nickname", "Stack B"}, {"score", 900}},
                                       {{"rank", 2}, {"nickname", "Stack A"}, {"score", 500}}});
    QVERIFY(body_of(one->Get("/api/zarnivan/board?mode=rush"))["top"] == expected);
    QVERIFY(body_of(two->Get("/api/zarnivan/board?mode=rush"))["top"] == expected);
    // Through nginx, whichever process answers.
    auto c = tls();
    for (int i = 0; i < 4; ++i) QVERIFY(body_of(c->Get("/api/zarnivan/board?mode=rush"))["top"] == expected);
    // The exact rank of a device is the same from both.
    const std::string mine = json{{"mode", "rush"}, {"limit", 1}, {"device_id", a}}.dump();
    // The limit of 1 is below this device's rank of 2, so the rank has to come from "you" and not
    // from the listed rows.
    QVERIFY(body_of(one->Post("/api/zarnivan/board", mine, "application/json"))["you"]["rank"] == 2);
    QVERIFY(body_of(two->Post("/api/zarnivan/board", mine, "application/json"))["you"]["rank"] == 2);
  }

  // "kind" selects the branch in proxy_limits and must match its text exactly. An unknown kind
  // falls through to the last branch, the path outside the game.
  void proxy_limits_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("body over the limit") << "long body" << 413;
    QTest::newRow("chunked body over the limit") << "long chunked body" << 413;
    QTest::newRow("header block over the limit") << "long header" << 431;
    QTest::newRow("ten thousand headers") << "many headers" << 431;
    QTest::newRow("request line over the limit") << "long url" << 414;
    QTest::newRow("a path outside the game") << "other path" << 404;
  }

  void proxy_limits() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    auto c = tls();
    const std::string big(600 * 1024, 'a');
    auto send = [&]() -> httplib::Result {
      if (kind == "long body") {
        return c->Post("/api/zarnivan/score", big, "application/json");
      } else if (kind == "long chunked body") {
        // Without a length the library sends the body chunked.
        return c->Post("/api/zarnivan/score",
                   [&, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                     if (sent < big.size()) {
                       sink.write(big.data() + sent, 16384);
                       sent += 16384;
                     } else {
                       sink.done();
                     }
                     return true;
                   },
                   "application/json");
      } else if (kind == "long header") {
        return c->Get("/healthz", {{"X-Filler", std::string(40 * 1024, 'h')}});
      } else if (kind == "many headers") {
        httplib::Headers h;
        // Each header is tiny, 9 to 12 bytes with its line ending, but together they make about
        // 119 kB, more than the single long header above.
        for (int i = 0; i < 10000; ++i) h.emplace("X-H" + std::to_string(i), "v");
        return c->Get("/healthz", h);
      } else if (kind == "long url") {
        return c->Get(("/healthz?" + std::string(16 * 1024, 'u')).c_str());
      } else {
        return c->Get("/etc/passwd");
      }
    };
    auto r = send();
    // A connection cut without a response fails here: the proxy has to refuse with a proper
    // status.
    QVERIFY2(r, qPrintable(kind));
    QCOMPARE(r->status, status);
  }

  void rate_limit_answers_429_with_retry_after() {
    // The account routes allow a burst of 10 per address, then 5 a second: 40 requests at once get at most 10
    // plus what the elapsed time refills past nginx, the rest 429.
    constexpr int REQUESTS = 40;
    // Sized before the threads start, and each thread writes only its own index, so no lock is
    // needed. The results are read after the joins.
    std::vector<int> status(REQUESTS, 0);
    std::vector<std::string> retry(REQUESTS);
    std::vector<std::thread> senders;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < REQUESTS; ++i)
      senders.emplace_back([&, i] {
        auto r = tls()->Post("/api/zarnivan/login", "{}", "application/json");
        // Leaves the status at 0, which counts as neither passed nor throttled and so fails the
        // sum check below.
        if (!r) return;
        status[i] = r->status;
        retry[i] = r->get_header_value("Retry-After");
      });
    for (auto& t : senders) t.join();
    const double seconds = timer.elapsed() / 1000.0;
    int throttled = 0, passed = 0;
    for (int i = 0; i < REQUESTS; ++i) {
      if (status[i] == 429) {
        ++throttled;
        QCOMPARE(retry[i], std::string("1"));
      } else if (status[i] != 0) {
        // Any answer other than 429 counts, whatever the server thought of the empty login.
        ++passed;
      }
    }
    QCOMPARE(throttled + passed, REQUESTS);
    // nginx lets one request through before it counts the burst of 10, hence 11. With 1.3 s
    // elapsed the bound is 11 + int(6.5) = 17. The timer spans all the sends and joins, so it
    // cannot understate the refill.
    QVERIFY2(passed <= 11 + int(5 * seconds), qPrintable(QString("%1 passed in %2 s").arg(passed).arg(seconds)));
    // On a slow run the bound above stops proving anything: at 6 s it is 41, more than the 40
    // sent. This check still demands that the limit took effect.
    QVERIFY(throttled > 0);
    // Another family of routes keeps its own allowance.
    auto r = tls()->Get("/api/zarnivan/board?mode=rush");
    QVERIFY(r);
    QCOMPARE(r->status, 200);
  }

  // Process ids are collected while the stack is still up, so there is something to look for after
  // the stop.
  void cleanupTestCase() {
    std::vector<int> pids;
    for (const QString& name : QDir(_state).entryList({"server-*.pid", "nginx.pid"})) {
      QFile f(_state + "/" + name);
      if (f.open(QIODevice::ReadOnly)) pids.push_back(f.readAll().trimmed().toInt());
    }
    // Two server processes and one nginx.
    QCOMPARE(int(pids.size()), 3);
    QString output;
    QCOMPARE(run_stack("stop", output), 0);
    // Signal 0 delivers nothing and only asks whether the process exists. An unreadable id becomes
    // 0, which addresses the test's own process group, so the call succeeds and the check fails.
    for (int pid : pids) QVERIFY2(kill(pid, 0) != 0, qPrintable(QString::number(pid)));
    httplib::Client gone("127.0.0.1", _port);
    gone.set_connection_timeout(1, 0);
    QVERIFY(!gone.Get("/healthz"));
    // Its absence also tells the destructor that no stack is left to stop.
    QVERIFY(!QFile::exists(_state + "/stack.env"));
  }
};

// Provides a QCoreApplication for QProcess and the timed wait, without needing a display.
QTEST_GUILESS_MAIN(TestStack)
#include "test_stack.moc"
