// The server's pure parts: rank counting, input checks, settings and password hashing.
#include "migrations.h"
#include "password_hasher.h"
#include "rank_counts.h"
#include "request_body.h"
#include "settings.h"
#include "storage.h"
#include "tokens.h"
#include "validation.h"

#include <sodium.h>

#include <QtTest>

#include <map>
#include <random>

using namespace zarnivan;

class TestServerUnits : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QVERIFY(sodium_init() >= 0); }

  // Ranks read from the stored counts must match a plain count of strictly higher bests, for scores at the
  // block edges (where an off-by-one in a range shows) and for many ties, through the real SQL on SQLite.
  void ranks_match_a_plain_count() {
    QTemporaryDir dir;
    std::string error;
    auto db = open_database("sqlite:" + dir.filePath("ranks.db").toStdString(), 3, error);
    QVERIFY2(db && apply_migrations(*db, error), error.c_str());
    Storage storage(*db);
    std::mt19937_64 rng(7);
    std::vector<std::int64_t> bests(120, 0);
    for (std::size_t d = 0; d < bests.size(); ++d) {
      const std::string id = "unit" + std::string(20 - std::to_string(d).size(), '0') + std::to_string(d);
      QCOMPARE(storage.set_nickname(id, "n" + std::to_string(d), "n" + std::to_string(d), 0), Claim::kept);
    }
    const std::vector<std::int64_t> edges = {MIN_SCORE, 2, 255, 256, 257, 511, 512, 65535, 65536, 65537, 131072,
                                             MAX_SCORE - 1, MAX_SCORE};
    for (int step = 0; step < 1500; ++step) {
      const std::size_t d = rng() % bests.size();
      const std::string id = "unit" + std::string(20 - std::to_string(d).size(), '0') + std::to_string(d);
      // A third of the devices keep one block edge each as their best (it never rises), a third stay low
      // (ties, shared blocks), a third go anywhere.
      const std::int64_t score = d % 3 == 0   ? edges[(d / 3) % edges.size()]
                                 : d % 3 == 1 ? 1 + std::int64_t(rng() % 600)
                                              : 1 + std::int64_t(rng() % MAX_SCORE);
      const ScoreOutcome out = storage.submit_score(id, "rush", score, step);
      QCOMPARE(out.status, ScoreOutcome::ranked);
      bests[d] = std::max(bests[d], score);
      QCOMPARE(out.best, bests[d]);
      if (step % 25 != 0) continue;
      for (std::size_t probe = 0; probe < bests.size(); ++probe) {
        if (!bests[probe]) continue;
        std::int64_t higher = 0;
        for (auto b : bests) higher += b > bests[probe];
        QCOMPARE(storage.rank_of("rush", bests[probe]).value_or(-1), higher + 1);
      }
    }
  }

  void rank_count_moves() {
    std::pair<int, std::int64_t> last{-1, 0};
    for (const auto& d : rank_counts::move_deltas(70000, 9000000)) {
      const std::pair<int, std::int64_t> key{d.level, d.bucket};
      QVERIFY(key > last);  // ordered, one row each
      QVERIFY(d.n != 0);
      last = key;
    }
    QCOMPARE(rank_counts::move_deltas(0, 5).size(), std::size_t(rank_counts::LEVELS));
    QCOMPARE(rank_counts::move_deltas(300, 301).size(), std::size_t(2));  // same blocks: only the score rows move
    QCOMPARE(rank_counts::move_deltas(300, 700).size(), std::size_t(4));
  }

  void email_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");  // empty: refused
    QTest::newRow("plain") << "a@b.co" << "a@b.co";
    QTest::newRow("blanks and case") << "  Ab@Ex.COM\t" << "ab@ex.com";
    QTest::newRow("dot at the end") << "x@y.z." << "x@y.z.";
    QTest::newRow("no dot") << "x@y" << "";
    QTest::newRow("dot first in domain") << "x@.y" << "";
    QTest::newRow("only a dot at the end") << "x@y." << "";
    QTest::newRow("nothing before @") << "@y.z" << "";
    QTest::newRow("nothing after @") << "xy.z@" << "";
    QTest::newRow("two @") << "a@b@c.d" << "";
    QTest::newRow("inner space") << "a b@c.d" << "";
    QTest::newRow("control character") << QString("a\x01@c.d") << "";
    QTest::newRow("too short") << "@." << "";
    QTest::newRow("too long") << QString(250, 'a') + "@b.cd" << "";
  }

  void email() {
    QFETCH(QString, input);
    QFETCH(QString, kept);
    const auto got = validation::email(input.toStdString());
    QCOMPARE(got ? QString::fromStdString(*got) : QString(), kept);
  }

  void password_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("problem");
    QTest::newRow("eight") << "12345678" << "";
    QTest::newRow("seven") << "1234567" << "password_short";
    QTest::newRow("eight blanks") << "        " << "password_short";
    QTest::newRow("empty") << "" << "password_short";
    QTest::newRow("128") << QString(128, 'x') << "";
    QTest::newRow("129") << QString(129, 'x') << "password_long";
    QTest::newRow("eight Persian letters") << QString(8, QChar(0x0633)) << "";
  }

  void password() {
    QFETCH(QString, input);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(validation::password_problem(input.toStdString())), problem);
  }

  void nesting_depth() {
    QVERIFY(nesting_within("{\"a\":[[{}]]}", 4));
    QVERIFY(!nesting_within("{\"a\":[[{}]]}", 3));
    QVERIFY(nesting_within("{\"a\":\"[[[[[[\\\"[[[[\"}", 1));  // brackets inside strings do not count
  }

  void settings_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("defaults") << QStringList{} << true << "127.0.0.1" << 8080;
    QTest::newRow("listen") << QStringList{"--listen", "0.0.0.0:9000"} << true << "0.0.0.0" << 9000;
    QTest::newRow("listen with =") << QStringList{"--listen=[::1]:81"} << true << "::1" << 81;
    QTest::newRow("port out of range") << QStringList{"--listen", "h:70000"} << false << "" << 0;
    QTest::newRow("no port") << QStringList{"--listen", "host"} << false << "" << 0;
    QTest::newRow("zero limit") << QStringList{"--login-fail-limit", "0"} << false << "" << 0;
    QTest::newRow("stray argument") << QStringList{"serve"} << false << "" << 0;
  }

  void settings() {
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    std::vector<std::string> list;
    for (const auto& a : args) list.push_back(a.toStdString());
    Settings s;
    std::string error;
    QCOMPARE(parse_settings(list, s, error), ok);
    if (!ok) {
      QVERIFY(!error.empty() && error.find('\n') == std::string::npos);
      return;
    }
    QCOMPARE(QString::fromStdString(s.host), host);
    QCOMPARE(s.port, port);
    QCOMPARE(s.db, std::string("sqlite:zarnivan.db"));
    QCOMPARE(s.body_limit, std::size_t(512 * 1024));
  }

  void environment_settings_yield_to_the_command_line() {
    qputenv("ZARNIVAN_ATTEMPT_LIMIT", "7");
    qputenv("ZARNIVAN_DB", "postgresql://db.internal/zarnivan");
    Settings s;
    std::string error;
    QVERIFY(parse_settings({"--attempt-limit", "9"}, s, error));
    QCOMPARE(s.attempt_limit, std::int64_t(9));
    QCOMPARE(s.db, std::string("postgresql://db.internal/zarnivan"));
    qputenv("ZARNIVAN_ATTEMPT_LIMIT", "lots");
    QVERIFY(!parse_settings({}, s, error));
    QVERIFY(error.find("ZARNIVAN_ATTEMPT_LIMIT") != std::string::npos);
    qunsetenv("ZARNIVAN_ATTEMPT_LIMIT");
    qunsetenv("ZARNIVAN_DB");
  }

  void default_password_hash_is_interactive_argon2id() {
    PasswordHasher hasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, 1);
    const auto h = hasher.hash("a fine password");
    QVERIFY(h);
    QVERIFY2(QString::fromStdString(*h).startsWith("$argon2id$v=19$m=65536,t=2,p=1$"), h->c_str());
    QVERIFY(hasher.verify(*h, "a fine password"));
    QVERIFY(!hasher.verify(*h, "a fine passwore"));
    QVERIFY(!hasher.needs_rehash(*h));
    PasswordHasher cheap(1, 8192, 1);
    QVERIFY(cheap.needs_rehash(*h));
  }

  void tokens_are_random_and_stored_hashed() {
    const std::string a = tokens::make(), b = tokens::make();
    QVERIFY(a != b);
    QVERIFY(tokens::well_formed(a));
    QVERIFY(!tokens::well_formed(a + "A"));
    QVERIFY(!tokens::well_formed(std::string(42, 'A') + "="));
    QCOMPARE(tokens::hash(a).size(), std::size_t(64));
    QVERIFY(tokens::hash(a) != tokens::hash(b));
    QVERIFY(tokens::same(tokens::hash(a), tokens::hash(a)));
    QVERIFY(!tokens::same(tokens::hash(a), tokens::hash(b)));
  }
};

QTEST_GUILESS_MAIN(TestServerUnits)
#include "test_server_units.moc"
