// Board names that look alike are one name; names that hide or reorder text are refused. Run once per
// database backend.
#include "server_harness.h"

#include <QtTest>

namespace {

std::string error_of(const Answer& a) {
  return a.body.is_object() && a.body.contains("error") && a.body["error"].is_string() ? a.body["error"].get<std::string>()
                                                                                       : std::string("<none>");
}

}  // namespace

class TestServerNames : public QObject {
  Q_OBJECT

  TestDatabase _db;
  ServerProcess _server;
  // Next unused device number. It only grows, because a device that came back in a later row would
  // still hold its earlier name, and its claim would be a rename instead of a first claim.
  int _next = 100;

  Answer claim(const QString& name, int device) {
    return _server.post("/api/zarnivan/nickname", {{"device_id", device_id(device)}, {"nickname", name.toStdString()}});
  }

private slots:
  void initTestCase() {
    QVERIFY2(_db.ok(), _db.error().c_str());
    // A limit of 0 turns the write limits off. Every row posts from the same address, so a count
    // per address could answer 429 in place of the status under test.
    QVERIFY(_server.start(_db.url(), {"--device-write-limit", "0", "--address-write-limit", "0"}));
  }

  void look_alikes_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("status");
    QTest::newRow("Arabic yeh beside Persian yeh") << "علی" << "علي" << 409;
    QTest::newRow("alef maksura beside Persian yeh") << "مصطفی" << "مصطفى" << 409;
    QTest::newRow("Arabic kaf beside Persian kaf") << "کوروش" << "كوروش" << 409;
    QTest::newRow("Cyrillic A in a Latin name") << "Ali" << QString::fromUtf8("\u0410li") << 409;
    QTest::newRow("Cyrillic o and e") << "Hero" << QString::fromUtf8("H\u0435r\u043e") << 409;
    // One letter that differs is enough to keep two names apart: tau and omicron fold to T and O,
    // but the sigma does not fold to S.
    QTest::newRow("Greek capitals") << "TOMAS" << QString::fromUtf8("\u03a4\u039fMA\u03a3") << 200;  // Σ is not S
    QTest::newRow("Greek capitals that do match") << "KAPA" << QString::fromUtf8("\u039a\u0391\u03a1\u0391") << 409;
    QTest::newRow("fullwidth letters") << "ALI7" << QString::fromUtf8("\uff21\uff2c\uff29\uff17") << 409;
    QTest::newRow("letter case") << "Sara" << "sARA" << 409;
    QTest::newRow("German sharp s folds to ss") << "Strasse" << QString::fromUtf8("Stra\u00dfe") << 409;
    QTest::newRow("zero-width non-joiner inside") << "میرزا" << QString::fromUtf8("میر\u200cزا") << 409;
    QTest::newRow("zero-width space inside") << "Nima" << QString::fromUtf8("Ni\u200bma") << 409;
    QTest::newRow("kashida") << "بهار" << QString::fromUtf8("بهـــار") << 409;
    QTest::newRow("short vowel marks") << "سحر" << QString::fromUtf8("سَحَر") << 409;
    QTest::newRow("Arabic-Indic digits beside Persian") << "رضا۴۵" << QString::fromUtf8("رضا\u0664\u0665") << 409;
    QTest::newRow("Arabic presentation form") << "لیلا" << QString::fromUtf8("\ufedf\u06cc\ufedf\ufe8e") << 409;
    QTest::newRow("different names") << "Dara" << "Darab" << 200;
    QTest::newRow("accents are kept apart") << "Jose" << QString::fromUtf8("Jos\u00e9") << 200;
  }

  void look_alikes() {
    QFETCH(QString, held);
    QFETCH(QString, sent);
    QFETCH(int, status);
    // The two declarators run in order, so the first row gets 100 as holder and 101 as other.
    const int holder = _next++, other = _next++;
    QCOMPARE(claim(held, holder).status, 200);
    const Answer a = claim(sent, other);
    QCOMPARE(a.status, status);
    if (status != 409) return;
    QCOMPARE(error_of(a), std::string("taken"));
    // A refusal must depend on who holds the name. The holder moves to the look-alike and then
    // back, which fails if its own entry is counted against it.
    QCOMPARE(claim(sent, holder).status, 200);  // the holder may take the look-alike form itself
    QCOMPARE(claim(held, holder).status, 200);
  }

  void hidden_or_reordering_names_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("right-to-left override") << QString::fromUtf8("Ali\u202e321");
    QTest::newRow("left-to-right mark") << QString::fromUtf8("\u200eAli");
    QTest::newRow("right-to-left isolate") << QString::fromUtf8("Ali\u2067x\u2069");
    QTest::newRow("Arabic letter mark") << QString::fromUtf8("علی\u061c");
    QTest::newRow("zero-width characters only") << QString::fromUtf8("\u200b\u200c\u200d\u2060");
    QTest::newRow("combining marks only") << QString::fromUtf8("\u0301\u0302\u0303");
    QTest::newRow("Arabic vowel marks only") << QString::fromUtf8("\u064e\u064f\u0650");
    QTest::newRow("marks and zero-width joiners") << QString::fromUtf8("\u0301\u200d\u0301");
  }

  void hidden_or_reordering_names() {
    QFETCH(QString, name);
    // A fresh device each time, so no name held from before can explain the refusal.
    const Answer a = claim(name, _next++);
    QCOMPARE(a.status, 400);
    QCOMPARE(error_of(a), std::string("invalid"));
  }

  // Two names that look alike from before skeletons keep working; a third that looks like them does not.
  void names_from_before_keep_working() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url()));
    // The first start creates the tables. The server is stopped before the insert so that the next
    // start finds the rows already there.
    s.stop();
    // Each row carries its plain nickname as its key, and the two keys differ only in the yeh.
    // Claims could not have made this pair, since look_alikes gets 409 for the same two names.
    QVERIFY(exec_sql(db.url(),
                     "INSERT INTO devices (device_id, nickname, nickname_key, created_at, updated_at) VALUES "
                     "('" + device_id(1) + "', 'علی', 'علی', 1, 1), ('" + device_id(2) + "', 'علي', 'علي', 1, 1)"));
    QVERIFY(s.start(db.url()));
    auto name = [&](const char* nick, int device) {
      return s.post("/api/zarnivan/nickname", {{"device_id", device_id(device)}, {"nickname", nick}}).status;
    };
    QCOMPARE(name("علی", 1), 200);
    QCOMPARE(name("علي", 2), 200);  // the later one too, sending its own name again
    QCOMPARE(name("عـلی", 3), 409);
    QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", device_id(2)}, {"score", 5}, {"mode", "rush"}}).status, 200);
    // The board shows the name as the device wrote it, with the Arabic yeh, not a folded form.
    QCOMPARE(s.get("/api/zarnivan/board?mode=rush").body["top"][0]["nickname"], "علي");
  }
};

QTEST_GUILESS_MAIN(TestServerNames)
#include "test_server_names.moc"
