// "This is a word" reports and the per-device and per-address limits of the write routes, run once per
// database backend.
#include "server_harness.h"

#include <QtTest>

namespace {

// Sends word reports and other writes to real server processes and checks what is refused, what is
// counted and when a sender is held back. What was stored is read back through the server
// program's own "reports" command, run as a second process on the same database, so the HTTP route
// and the command are tested against each other. Each test that needs a database opens a new one,
// which keeps counts from leaking between rows. The limit tests switch off or stay below the limit
// they are not about, so a 429 can have one cause only.
std::string error_of(const Answer& a) {
  return a.body.is_object() && a.body.contains("error") && a.body["error"].is_string() ? a.body["error"].get<std::string>()
                                                                                       : std::string("<none>");
}

json report(const std::string& word, const std::string& level, int device) {
  return {{"device_id", device_id(device)}, {"word", word}, {"level_id", level}};
}

// zarnivan-server reports ARGS: exit status and standard output.
std::pair<int, QString> reports(const QStringList& args) {
  QProcess p;
  p.start(ZARNIVAN_SERVER_PATH, QStringList{"reports"} + args);
  // A run that hangs or never starts gives -1, which no exit status checked here equals, so the
  // caller's comparison fails. The second wait collects the killed child before the QProcess goes
  // out of scope.
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    return {-1, {}};
  }
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

}  // namespace

class TestServerReports : public QObject {
  Q_OBJECT

private slots:
  void bad_reports_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    const QByteArray dev = QByteArray::fromStdString(device_id(1));
    // Word and level arrive as ready JSON text with their own quotes, so a row can also send a
    // bare number such as 12 or leave a field out.
    auto body = [&](const QByteArray& word, const QByteArray& level) {
      return "{\"device_id\":\"" + dev + "\",\"word\":" + word + ",\"level_id\":" + level + "}";
    };
    QTest::newRow("one letter") << body("\"پ\"", "\"m0001\"") << "bad_word";
    // Nine times the letter beh. Together with the one-letter row it pins both ends of the length
    // rule.
    QTest::newRow("nine letters") << body("\"" + QString(9, QChar(0x0628)).toUtf8() + "\"", "\"m0001\"") << "bad_word";
    // Nicknames fold the Arabic yeh into the Persian one; a reported word that contains it is
    // refused instead.
    QTest::newRow("Arabic yeh") << body("\"علي\"", "\"m0001\"") << "bad_word";
    QTest::newRow("Arabic kaf") << body("\"كتری\"", "\"m0001\"") << "bad_word";
    QTest::newRow("Latin letters") << body("\"word\"", "\"m0001\"") << "bad_word";
    QTest::newRow("zero-width non-joiner") << body("\"می\u200cرم\"", "\"m0001\"") << "bad_word";
    QTest::newRow("space inside") << body("\"پت و\"", "\"m0001\"") << "bad_word";
    QTest::newRow("Persian digits") << body("\"۱۲\"", "\"m0001\"") << "bad_word";
    QTest::newRow("SQL") << body("\"x'); DROP TABLE word_reports;--\"", "\"m0001\"") << "bad_word";
    QTest::newRow("word a number") << body("12", "\"m0001\"") << "wrong_type";
    QTest::newRow("word missing") << "{\"device_id\":\"" + dev + "\",\"level_id\":\"m0001\"}" << "missing_field";
    QTest::newRow("level without m") << body("\"پتو\"", "\"0001\"") << "bad_level_id";
    // The level rows vary one thing each around the accepted form "m0001": three digits are too
    // few, eight too many, and neither a capital M nor a letter among the digits passes.
    QTest::newRow("level three digits") << body("\"پتو\"", "\"m001\"") << "bad_level_id";
    QTest::newRow("level upper case") << body("\"پتو\"", "\"M0001\"") << "bad_level_id";
    QTest::newRow("level with letters") << body("\"پتو\"", "\"m00a1\"") << "bad_level_id";
    QTest::newRow("level too long") << body("\"پتو\"", "\"m00000001\"") << "bad_level_id";
    QTest::newRow("level missing") << "{\"device_id\":\"" + dev + "\",\"word\":\"پتو\"}" << "missing_field";
    QTest::newRow("device id bad") << QByteArray("{\"device_id\":\"x\",\"word\":\"پتو\",\"level_id\":\"m0001\"}")
                                   << "bad_device_id";
  }

  void bad_reports() {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url()));
    // The bytes go out as they are, because some rows leave out a field or give it the wrong type.
    const Answer a = s.post_raw("/api/zarnivan/report_word", body.toStdString());
    QCOMPARE(a.status, 400);
    QCOMPARE(QString::fromStdString(error_of(a)), error);
    s.stop();
    const auto [status, out] = reports({"--db", QString::fromStdString(db.url())});
    QCOMPARE(status, 0);
    QCOMPARE(out, QString());  // nothing was recorded
  }

  void reports_count_each_device_once() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url()));
    // Returns the whole answer, as a repeated report also gets 200 and only "counted" tells it
    // from a new one.
    auto send = [&](const std::string& word, const std::string& level, int device) {
      return s.post("/api/zarnivan/report_word", report(word, level, device));
    };
    Answer a = send("پتو", "m0221", 1);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["counted"], true);
    // The level is not part of what makes a report new. The level sent with a repeat is not kept
    // either: m0422 is missing from the list expected below.
    a = send("پتو", "m0422", 1);  // the same device again, even from another level
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["counted"], false);
    QCOMPARE(send("پتو", "m0103", 2).body["counted"], true);
    QCOMPARE(send("پتو", "m0221", 3).body["counted"], true);
    QCOMPARE(send("آب", "m0001", 1).body["counted"], true);  // two letters, with alef madda
    // Two devices on the same level: the count becomes 2 while m0005 is listed once.
    QCOMPARE(send("کمد", "m0005", 4).body["counted"], true);
    QCOMPARE(send("کمد", "m0005", 5).body["counted"], true);
    QCOMPARE(send("هویجها", "m0100", 6).body["counted"], true);
    QCOMPARE(send("جارو", "m0007", 7).body["counted"], true);
    QCOMPARE(send("جارو", "m0008", 8).body["counted"], true);

    const QString url = QString::fromStdString(db.url());
    // Run while the server still has the database open. Each line is the word, its count and its
    // levels, parted by tabs. The words جارو and کمد tie at 2, and جارو comes first because its
    // UTF-8 starts with byte D8 and the other's with DA.
    auto [status, out] = reports({"--db", url});
    QCOMPARE(status, 0);
    // Most reported first, ties in the word's byte order; level ids each once, in order.
    QCOMPARE(out, QString::fromUtf8("پتو\t3\tm0103,m0221\n"
                                    "جارو\t2\tm0007,m0008\n"
                                    "کمد\t2\tm0005\n"
                                    "آب\t1\tm0001\n"
                                    "هویجها\t1\tm0100\n"));
    // The counts are 3, 2, 2, 1 and 1, so a minimum of 2 leaves three lines and includes words
    // exactly at the minimum.
    std::tie(status, out) = reports({"--db", url, "--min", "2"});
    QCOMPARE(status, 0);
    QCOMPARE(out.count('\n'), 3);
    // One more than the highest count gives an empty list, not an error line on standard output.
    std::tie(status, out) = reports({"--db", url, "--min", "4"});
    QCOMPARE(out, QString());
    // Reports survive a restart of the server.
    s.stop();
    QVERIFY(s.start(db.url()));
    // Device 2 already reported this word before the stop, so the memory of who reported what has
    // to come from the database.
    QCOMPARE(send("پتو", "m0221", 2).body["counted"], false);
  }

  void reports_command_errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no database") << QStringList{};
    QTest::newRow("database file missing") << QStringList{"--db", "sqlite:/nonexistent-folder/none.db"};
    // The rows from here on name a relative file that does not exist. If the database were opened
    // before all arguments were checked, that file could appear.
    QTest::newRow("min zero") << QStringList{"--db", "sqlite:x.db", "--min", "0"};
    QTest::newRow("min words") << QStringList{"--db", "sqlite:x.db", "--min", "many"};
    QTest::newRow("min without value") << QStringList{"--db", "sqlite:x.db", "--min"};
    QTest::newRow("unknown argument") << QStringList{"--db", "sqlite:x.db", "--all"};
  }

  void reports_command_errors() {
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QProcess p;
    // Makes x.db resolve inside the temporary folder, where the last check looks for it and where
    // nothing is left behind.
    p.setWorkingDirectory(dir.path());
    p.start(ZARNIVAN_SERVER_PATH, QStringList{"reports"} + args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("usage: zarnivan-server reports"));
    QVERIFY(!QFile::exists(dir.filePath("x.db")));  // a bad command line creates nothing
  }

  void write_routes_limit_each_device_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("report_word") << "report_word";
    QTest::newRow("nickname") << "nickname";
    QTest::newRow("score") << "score";
  }

  void write_routes_limit_each_device() {
    QFETCH(QString, route);
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    // With the address limit off, only the count per device can refuse the fourth write.
    QVERIFY(s.start(db.url(), {"--device-write-limit", "3", "--address-write-limit", "0"}));
    const std::string path = "/api/zarnivan/" + route.toStdString();
    // Gives each i a valid body for the route. For reports i = 0 and i = 2 carry the same word, so
    // a repeat that adds nothing to the report count still uses up one of the three writes. Names
    // differ with i, which keeps device 2 (i = 10) from asking for a name that device 1 holds.
    auto body = [&](int device, int i) -> json {
      if (route == "report_word") return report(i % 2 ? "پتو" : "کمد", "m0001", device);
      if (route == "nickname") return {{"device_id", device_id(device)}, {"nickname", "name" + std::to_string(i)}};
      return {{"device_id", device_id(device)}, {"score", 10 + i}, {"mode", "rush"}};
    };
    // Scores are sent by devices that have a name. This nickname write does not eat into the three
    // score writes, as each route counts for itself.
    if (route == "score")
      for (int d : {1, 2})
        QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", device_id(d)}, {"nickname", "p" + std::to_string(d)}})
                     .status,
                 200);
    for (int i = 0; i < 3; ++i) QCOMPARE(s.post(path, body(1, i)).status, 200);
    // A plain httplib client, because the Retry-After header is read straight from its response.
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post(path.c_str(), body(1, 3).dump(), "application/json");
    QVERIFY(r);
    QCOMPARE(r->status, 429);
    QCOMPARE(json::parse(r->body)["error"], "too_many_attempts");
    // atoi gives 0 for an absent or non-numeric header, which the lower bound of 1 then rejects.
    const int wait = std::atoi(r->get_header_value("Retry-After").c_str());
    QVERIFY2(wait >= 1 && wait <= 60, r->get_header_value("Retry-After").c_str());
    QCOMPARE(s.post(path, body(2, 10)).status, 200);  // another device is not held back
  }

  void write_routes_limit_each_address() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    // With --trust-proxy the address counted is the one in X-Forwarded-For; all these requests
    // really come from the local machine.
    QVERIFY(s.start(db.url(), {"--address-write-limit", "4", "--trust-proxy"}));
    auto from = [&](const char* address, int device) {
      return s.post("/api/zarnivan/report_word", report("پتو", "m0001", device), {{"X-Forwarded-For", address}});
    };
    // Four different devices use up the address's limit of 4, so the fifth request is refused
    // although device 99 has sent nothing yet. The same device passes from another address.
    for (int d = 0; d < 4; ++d) QCOMPARE(from("198.51.100.7", d).status, 200);
    const Answer a = from("198.51.100.7", 99);  // a fresh made-up device id does not reset the count
    QCOMPARE(a.status, 429);
    QCOMPARE(from("198.51.100.8", 99).status, 200);
    // The routes keep separate counts.
    QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", device_id(5)}, {"nickname", "Nima"}},
                    {{"X-Forwarded-For", "198.51.100.7"}})
                 .status,
             200);
  }

  // Processes behind one balancer, which hands them requests in turn: together they let the limit through,
  // not one limit each.
  void write_limits_are_shared_by_the_instances_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("processes");
    QTest::addColumn<int>("allowed");
    QTest::newRow("per device, two processes") << "--device-write-limit" << 4 << 2 << 4;
    QTest::newRow("per address, three processes") << "--address-write-limit" << 6 << 3 << 6;
    // Each process takes limit / processes, rounded up: 5 over 2 gives 3 each, so 6 pass in total.
    // Limits that divide evenly, 4 over 2 or 6 over 3, let through exactly the limit.
    QTest::newRow("a share is rounded up") << "--device-write-limit" << 5 << 2 << 6;
    QTest::newRow("one process keeps the whole limit") << "--device-write-limit" << 3 << 1 << 3;
  }

  void write_limits_are_shared_by_the_instances() {
    QFETCH(QString, option);
    QFETCH(int, limit);
    QFETCH(int, processes);
    QFETCH(int, allowed);
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    const QString other = option == "--device-write-limit" ? "--address-write-limit" : "--device-write-limit";
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < processes; ++i) {
      servers.push_back(std::make_unique<ServerProcess>());
      // Every process is told how many there are and works out its own share from that.
      QVERIFY(servers.back()->start(db.url(), {option, QString::number(limit), other, "0", "--instances",
                                               QString::number(processes), "--trust-proxy"}));
    }
    int passed = 0;
    // Three times the limit, dealt out in turn, takes each process past its share: with limit 5
    // and two processes, 15 requests fall as 8 and 7 on shares of 3.
    for (int i = 0; i < 3 * limit; ++i) {
      // One device from one address for the per-device limit; for the per-address one, a new device each time.
      const int device = option == "--device-write-limit" ? 1 : 100 + i;
      const Answer a = servers[i % processes]->post("/api/zarnivan/report_word", report(i % 2 ? "پتو" : "کمد", "m0001", device),
                                                    {{"X-Forwarded-For", "198.51.100.9"}});
      // Any other status would lower the number passed and look like a refusal by the limit.
      QVERIFY(a.status == 200 || a.status == 429);
      passed += a.status == 200;
    }
    QCOMPARE(passed, allowed);
  }
};

QTEST_GUILESS_MAIN(TestServerReports)
#include "test_server_reports.moc"
