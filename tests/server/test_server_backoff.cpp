// The login backoff on each database: which attempts go on, how long the others wait, on a clock of the
// test's own, and that parallel attempts are counted one after another.
#include "server_harness.h"

#include "migrations.h"
#include "storage.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace zarnivan;

namespace {

// An attempt at a time (seconds from the start) and the wait it must get (0: it goes on).
struct Step {
  std::int64_t at;
  std::int64_t wait;
};
using Steps = std::vector<Step>;

// Every attempt time is this base plus a step's offset, so the waits come from the numbers in the
// test and not from how fast it runs.
constexpr std::int64_t START = 1'800'000'000;

json login(const std::string& email, const std::string& password, int device) {
  return {{"email", email}, {"password", password}, {"device_id", device_id(device)}};
}

}  // namespace

// QTest data columns and QFETCH need a metatype for each type they carry. The macro specializes a
// Qt template, so it stands at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Storage::Backoff)
Q_DECLARE_METATYPE(Steps)

class TestServerBackoff : public QObject {
  Q_OBJECT

  TestDatabase _db;
  std::unique_ptr<Database> _database;
  // Built on a reference to *_database, so it is declared after it: members are destroyed in
  // reverse order, and the storage goes before the database it was given.
  std::unique_ptr<Storage> _storage;
  // All rows share one database, so each run of backoff() takes a new number for its key and
  // starts with no attempts counted.
  int _key = 0;

  // -1 when the database did not answer.
  std::int64_t wait_of(const std::string& key, std::int64_t at, const Storage::Backoff& rule) {
    // No step expects a negative wait, so a failed call shows up as a mismatch and cannot pass for
    // an attempt that goes on.
    return _storage->backoff_hit(key, START + at, rule).value_or(-1);
  }

private slots:
  void initTestCase() {
    QVERIFY2(_db.ok(), _db.error().c_str());
    std::string error;
    _database = open_database(_db.url(), 8, error);
    // The && keeps apply_migrations from being called on a null pointer when opening failed; both
    // calls report through the same error string.
    QVERIFY2(_database && apply_migrations(*_database, error), error.c_str());
    _storage = std::make_unique<Storage>(*_database);
  }

  // Qt Test pairs this with backoff() by name and runs that once for each row.
  void backoff_data() {
    QTest::addColumn<Storage::Backoff>("rule");
    QTest::addColumn<Steps>("steps");
    // free, first wait, longest wait, forget
    QTest::newRow("free attempts go on at once, the next waits") << Storage::Backoff{3, 10, 100, 1000}
                                                                 << Steps{{0, 0}, {0, 0}, {0, 0}, {0, 10}};
    // An attempt that goes on sets the next wait: 10 s from 0, 20 s from 10, 40 s from 30, 80 s
    // from 70. From 150 it would be 160 s but is held to 100, so 249 still waits 1 and 250 goes
    // on.
    QTest::newRow("the wait doubles up to the longest")
        << Storage::Backoff{1, 10, 100, 1000}
        << Steps{{0, 0}, {5, 5}, {10, 0}, {29, 1}, {30, 0}, {70, 0}, {150, 0}, {249, 1}, {250, 0}, {350, 0}};
    // The tries at 1, 2 and 9 s leave the end of the wait at 10 s. The one at 10 goes on and
    // doubles the wait to 20 s, so 11 has 19 left.
    QTest::newRow("an attempt turned away adds nothing")
        << Storage::Backoff{2, 10, 100, 1000} << Steps{{0, 0}, {0, 0}, {1, 9}, {2, 8}, {9, 1}, {10, 0}, {11, 19}};
    // The quiet is measured from the end of the wait, not from the last attempt: 0 + 10 + 50 = 60,
    // so at 60 s both free attempts are back.
    QTest::newRow("a long quiet starts the count again")
        << Storage::Backoff{2, 10, 100, 50} << Steps{{0, 0}, {0, 0}, {60, 0}, {60, 0}, {60, 10}, {61, 9}};
    // One second short of 60 the count still stands, so the attempt at 59 is the third and brings
    // the doubled wait of 20 s.
    QTest::newRow("a shorter quiet does not")
        << Storage::Backoff{2, 10, 100, 50} << Steps{{0, 0}, {0, 0}, {59, 0}, {59, 20}};
    QTest::newRow("one free attempt") << Storage::Backoff{1, 5, 100, 1000} << Steps{{0, 0}, {0, 5}, {4, 1}, {5, 0}, {5, 10}};
    QTest::newRow("a first wait above the longest is the longest")
        << Storage::Backoff{1, 500, 60, 1000} << Steps{{0, 0}, {1, 59}, {60, 0}, {61, 59}};
  }

  void backoff() {
    QFETCH(Storage::Backoff, rule);
    QFETCH(Steps, steps);
    const std::string key = "case" + std::to_string(++_key);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::int64_t wait = wait_of(key, steps[i].at, rule);
      QVERIFY2(wait == steps[i].wait, qPrintable(QString("attempt %1 at %2 s waits %3 s, not %4 s")
                                                     .arg(i + 1).arg(steps[i].at).arg(wait).arg(steps[i].wait)));
    }
  }

  void keys_wait_apart_and_a_clear_frees_one() {
    const Storage::Backoff rule{1, 10, 100, 1000};
    QCOMPARE(wait_of("pair:a", 0, rule), 0);
    QCOMPARE(wait_of("pair:a", 0, rule), 10);
    QCOMPARE(wait_of("pair:b", 0, rule), 0);
    // Without the clear, pair:a would still have 10 s to wait at this same second. pair:b has used
    // its one free attempt and must stay held afterwards.
    QVERIFY(_storage->backoff_clear("pair:a"));
    QCOMPARE(wait_of("pair:a", 0, rule), 0);
    QCOMPARE(wait_of("pair:b", 0, rule), 10);
  }

  void prune_keeps_keys_that_still_count() {
    const Storage::Backoff rule{1, 10, 100, 50};
    QCOMPARE(wait_of("prune", 40, rule), 0);  // free again from 50 s, forgotten from 100 s
    // At 60 s the wait is over but the 50 s of quiet are not, so the key must stay. Had it been
    // dropped, the last attempt below would wait 10 s, not 20.
    QVERIFY(_storage->backoff_prune(START + 60, 50));
    QCOMPARE(wait_of("prune", 60, rule), 0);
    QCOMPARE(wait_of("prune", 60, rule), 20);  // the second wait: the first try was kept
  }

  void parallel_attempts_are_counted_one_after_another() {
    const Storage::Backoff rule{5, 30, 3600, 86400};
    std::atomic<int> passed{0}, held{0}, failed{0};
    std::vector<std::thread> tries;
    for (int i = 0; i < 40; ++i)
      tries.emplace_back([&] {
        // All threads use one key and one instant, so no wait can run out between them and exactly
        // the 5 free attempts may pass. If two calls read the same count before either wrote it,
        // more would.
        const auto wait = _storage->backoff_hit("parallel", START, rule);
        if (!wait) ++failed;
        else if (*wait == 0) ++passed;
        else ++held;
      });
    // The threads hold references to the counters and the rule, so all must end before the totals
    // are read and before this function returns.
    for (auto& t : tries) t.join();
    QCOMPARE(failed.load(), 0);
    QCOMPARE(passed.load(), 5);
    QCOMPARE(held.load(), 35);
  }

  // Through the server: the 429 names the real wait, and the owner's own address is counted apart.
  void the_server_says_how_long_to_wait() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url(), {"--trust-proxy", "--login-fail-limit", "2", "--login-backoff", "40"}));
    const std::string owner = "wait@example.com";
    const httplib::Headers home{{"X-Forwarded-For", "198.51.100.2"}}, away{{"X-Forwarded-For", "203.0.113.8"}};
    QCOMPARE(s.post("/api/zarnivan/register", login(owner, "the right password", 1), home).status, 200);
    // The limit is 2, so both wrong guesses are still answered as bad logins, and the second
    // starts the 40 s wait.
    for (int i = 0; i < 2; ++i) QCOMPARE(s.post("/api/zarnivan/login", login(owner, "a wrong guess", 9), away).status, 401);
    // The right password is sent on purpose: during the wait even that is turned away from this
    // address.
    const Answer held = s.post("/api/zarnivan/login", login(owner, "the right password", 9), away);
    QCOMPARE(held.status, 429);
    QVERIFY(held.body["error"] == "too_many_attempts");
    // atoi gives 0 for an empty or non-numeric header, which falls outside the range checked next.
    const int wait = std::atoi(held.retry_after.c_str());
    QVERIFY2(wait >= 39 && wait <= 40, held.retry_after.c_str());  // the clock may have moved on by a second
    QCOMPARE(s.post("/api/zarnivan/login", login(owner, "the right password", 1), home).status, 200);
  }
};

QTEST_GUILESS_MAIN(TestServerBackoff)
#include "test_server_backoff.moc"
