// The server's pure parts: rank counting, input checks, settings and password hashing.
#include "board_cache.h"
#include "hash_worker.h"
#include "migrations.h"
#include "password_hasher.h"
#include "rank_counts.h"
#include "request_body.h"
#include "request_reader.h"
#include "settings.h"
#include "storage.h"
#include "tokens.h"
#include "validation.h"

#include <sodium.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <random>

using namespace zarnivan;

// Calls the server's building blocks directly, without a running server: storage and rank counts
// on temporary SQLite files, the board cache, input checks, settings, the HTTP request reader,
// password hashing and tokens. Expected ranks are worked out by a plain loop over a list of bests,
// and cached boards come from a loader the test controls, so each result is compared with
// something independent of the code under test. The tests share no objects, but libsodium has to
// be ready first, which initTestCase sees to. The cache and worker tests also use threads and
// depend on the order of their steps.
class TestServerUnits : public QObject {
  Q_OBJECT

private slots:
  // sodium_init gives 0 the first time, 1 if it was already done and a negative number on failure,
  // so both 0 and 1 pass.
  void initTestCase() { QVERIFY(sodium_init() >= 0); }

  // Ranks read from the counts must match a plain count of strictly higher bests, for scores at the block edges
  // (where an off-by-one in a range shows) and for many ties, through SQLite's rank index as the server keeps it.
  void ranks_match_a_plain_count() {
    QTemporaryDir dir;
    std::string error;
    auto db = open_database("sqlite:" + dir.filePath("ranks.db").toStdString(), 3, error);
    // The && keeps apply_migrations from being called on a null database; error then holds the
    // reason from whichever step failed.
    QVERIFY2(db && apply_migrations(*db, error), error.c_str());
    Storage storage(*db);
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    // The test's own record of each device's best, with 0 for a device that has not scored yet.
    std::vector<std::int64_t> bests(120, 0);
    for (std::size_t d = 0; d < bests.size(); ++d) {
      // Pads the number to 20 digits, so every id has 24 characters: device 7 is "unit", nineteen
      // zeros and a 7.
      const std::string id = "unit" + std::string(20 - std::to_string(d).size(), '0') + std::to_string(d);
      const std::string n = "n" + std::to_string(d);
      QCOMPARE(storage.set_nickname(id, n, n, n, 0), Claim::kept);
    }
    // Scores on and beside multiples of 256 and 65536, plus both ends of the allowed range.
    const std::vector<std::int64_t> edges = {MIN_SCORE, 2, 255, 256, 257, 511, 512, 65535, 65536, 65537, 131072,
                                             MAX_SCORE - 1, MAX_SCORE};
    for (int step = 0; step < 1500; ++step) {
      // The device is drawn at random, so the devices gain their first scores at different steps.
      const std::size_t d = rng() % bests.size();
      const std::string id = "unit" + std::string(20 - std::to_string(d).size(), '0') + std::to_string(d);
      // A third of the devices keep one block edge each as their best (it never rises), a third stay low
      // (ties, shared blocks), a third go anywhere.
      const std::int64_t score = d % 3 == 0   ? edges[(d / 3) % edges.size()]
                                 : d % 3 == 1 ? 1 + std::int64_t(rng() % 600)
                                              : 1 + std::int64_t(rng() % MAX_SCORE);
      const ScoreOutcome out = storage.submit_score(id, "rush", score, step);
      QCOMPARE(out.status, ScoreOutcome::ranked);
      // A lower score than before must leave the best alone, and the outcome must report the best,
      // not the score just sent.
      bests[d] = std::max(bests[d], score);
      QCOMPARE(out.best, bests[d]);
      // Comparing all devices is slow, so it is done on every 25th step, 60 times in all.
      if (step % 25 != 0) continue;
      for (std::size_t probe = 0; probe < bests.size(); ++probe) {
        // Devices without a score have no rank to compare.
        if (!bests[probe]) continue;
        std::int64_t higher = 0;
        for (auto b : bests) higher += b > bests[probe];
        // An empty result becomes -1, which no expected rank can equal.
        QCOMPARE(storage.rank_of("rush", bests[probe]).value_or(-1), higher + 1);
      }
    }
  }

  // Parameters are numbered $1, $2, ... whatever order they first appear in, some more than once, some not at all,
  // and a statement of hundreds of them.
  void parameters_bind_by_number_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    const QStringList abc = {"a", "b", "c"};
    QTest::newRow("in order") << "SELECT $1 || '-' || $2 || '-' || $3" << abc << "a-b-c";
    // SQLite itself numbers $-parameters by first appearance. Binding values by position would put
    // "a" into $3 here and give a-b-c.
    QTest::newRow("reversed") << "SELECT $3 || '-' || $2 || '-' || $1" << abc << "c-b-a";
    QTest::newRow("repeated") << "SELECT $2 || $1 || $2" << abc << "bab";
    // Three values are passed though $2 never appears in the text, so the unused one must be
    // passed over without an error or a shift.
    QTest::newRow("one left out") << "SELECT $3 || $1" << abc << "ca";
    // $300 comes first and $1 to $299 follow. Its value is the one "z", so the result must start
    // with z and go on with 299 times y.
    QString wide = "SELECT $300";
    for (int i = 1; i < 300; ++i) wide += " || $" + QString::number(i);
    QStringList many;
    for (int i = 1; i < 300; ++i) many << "y";
    QTest::newRow("three hundred") << wide << (many << "z") << "z" + QString("y").repeated(299);
  }

  void parameters_bind_by_number() {
    QFETCH(QString, sql);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    std::string error;
    auto db = open_database("sqlite:" + dir.filePath("params.db").toStdString(), 2, error);
    QVERIFY2(db, error.c_str());
    DbParams params;
    for (const QString& v : values) params.emplace_back(v.toStdString());
    // Declared outside the callback so that the result can be read after with_connection has
    // returned.
    DbResult r;
    db->with_connection([&](DbConnection& c) { r = c.exec(sql.toStdString(), params); });
    QVERIFY2(r.ok(), r.error.c_str());
    QCOMPARE(QString::fromStdString(r.text()), expected);
  }

  // A database from before the score tables were keyed keeps every best, and so every rank, through the changes.
  void keyed_score_tables_keep_the_board() {
    QTemporaryDir dir;
    std::string error;
    auto db = open_database("sqlite:" + dir.filePath("old.db").toStdString(), 3, error);
    QVERIFY2(db && apply_migrations(*db, error), error.c_str());
    const std::vector<std::int64_t> bests = {700, 255, 256, 65536, 700, 9000000};
    {
      // This Storage ends with its block, before the tables are changed beneath it. Whatever it
      // holds in memory cannot help the later checks, which use a new one.
      Storage storage(*db);
      for (std::size_t d = 0; d < bests.size(); ++d) {
        // Eighteen zeros and one digit give ids of 24 characters; this holds while there are at
        // most ten bests.
        const std::string id = "keyed" + std::string(18, '0') + std::to_string(d);
        const std::string n = "k" + std::to_string(d);
        QCOMPARE(storage.set_nickname(id, n, n, n, 0), Claim::kept);
        QCOMPARE(storage.submit_score(id, "rush", bests[d], std::int64_t(d)).status, ScoreOutcome::ranked);
      }
    }
    // The tables as they were made before: rows kept by a hidden row number.
    bool rebuilt = true;
    // Rebuilds the earlier tables by hand, copies the scores over and removes versions 4 and 6
    // from the record, so those steps run again. After the first statement that fails, the &&
    // skips the rest and rebuilt stays false.
    db->with_connection([&](DbConnection& c) {
      for (const char* sql : {
               "CREATE TABLE scores_old (mode TEXT NOT NULL, device_id TEXT NOT NULL REFERENCES devices(device_id),"
               " score BIGINT NOT NULL, reached_at BIGINT NOT NULL, PRIMARY KEY (mode, device_id))",
               "INSERT INTO scores_old SELECT * FROM scores", "DROP TABLE scores",
               "ALTER TABLE scores_old RENAME TO scores",
               "CREATE INDEX scores_board ON scores (mode, score DESC, reached_at, device_id)",
               "CREATE TABLE rank_counts (mode TEXT NOT NULL, level INTEGER NOT NULL, bucket BIGINT NOT NULL,"
               " n BIGINT NOT NULL, PRIMARY KEY (mode, level, bucket))",
               "DROP TABLE score_epoch", "DELETE FROM schema_migrations WHERE version IN (4, 6)"})
        rebuilt = rebuilt && c.exec(sql).ok();
    });
    QVERIFY(rebuilt);
    // The second run over the same database, this time starting from the rebuilt tables.
    QVERIFY2(apply_migrations(*db, error), error.c_str());
    Storage storage(*db);
    auto top = storage.board_top("rush", 10);
    QVERIFY(top);
    QCOMPARE(top->size(), bests.size());
    for (std::size_t d = 0; d < bests.size(); ++d) {
      std::int64_t higher = 0;
      for (auto b : bests) higher += b > bests[d];
      QCOMPARE(storage.rank_of("rush", bests[d]).value_or(-1), higher + 1);
      const std::string id = "keyed" + std::string(18, '0') + std::to_string(d);
      const auto row = storage.board_row("rush", id);
      // The outer value tells whether the read worked, the inner one whether the device has a row;
      // both must be there before they are used.
      QVERIFY(row && *row);
      QCOMPARE((*row)->first, higher + 1);
      QCOMPARE((*row)->second, bests[d]);
    }
    DbResult keyed, counts;
    db->with_connection([&](DbConnection& c) {
      // sqlite_master keeps the text each table was created with. The pattern has no % at its end,
      // so that text must finish with WITHOUT ROWID.
      keyed = c.exec("SELECT count(*) FROM sqlite_master WHERE name = 'scores' AND sql LIKE '%WITHOUT ROWID'");
      counts = c.exec("SELECT count(*) FROM sqlite_master WHERE name = 'rank_counts'");
    });
    QCOMPARE(keyed.integer(), std::int64_t(1));
    QCOMPARE(counts.integer(), std::int64_t(0));  // the counts live in the server's memory
  }

  void rank_count_moves() {
    // Level -1 is below every real level, so the first row passes the comparison.
    std::pair<int, std::int64_t> last{-1, 0};
    for (const auto& d : rank_counts::move_deltas(70000, 9000000)) {
      const std::pair<int, std::int64_t> key{d.level, d.bucket};
      // Strictly greater by level and then bucket rules out both a wrong order and two rows for
      // the same block.
      QVERIFY(key > last);  // ordered, one row each
      // A block that holds both the old and the new score would lose one and gain one; such a row
      // must be left out.
      QVERIFY(d.n != 0);
      last = key;
    }
    // A first score has no old place to leave, so there is one addition per level and nothing to
    // subtract.
    QCOMPARE(rank_counts::move_deltas(0, 5).size(), std::size_t(rank_counts::LEVELS));
    QCOMPARE(rank_counts::move_deltas(300, 301).size(), std::size_t(2));  // same blocks: only the score rows move
    // 300 and 700 lie in different blocks of 256 (numbers 1 and 2) but in the same block of 65536.
    // That makes two rows for the scores and two for the blocks, where 300 to 301 stays in block 1
    // and needs only the first two.
    QCOMPARE(rank_counts::move_deltas(300, 700).size(), std::size_t(4));
  }

  // The public board's copy: read once while fresh, again after the time to live or a drop, and never kept
  // when a drop came while it was being read.
  void board_cache_reads_again_only_when_it_must() {
    std::atomic<int> loads{0};
    std::atomic<std::int64_t> top_score{500};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> block{false};
    std::promise<void> entered;
    // Stands in for the database: counts its calls and returns three rows with the current
    // top_score. When block is set, it reports through entered that it is inside and then waits
    // for release.
    BoardCache cache(3, std::chrono::milliseconds(1000), [&](const std::string&, std::int64_t) {
      ++loads;
      // Read before the wait, so a held-up load returns the score from before the drop, like a
      // query that has already seen old rows.
      const std::int64_t score = top_score;
      // exchange clears the flag in the same step, so one load at most is held up. A second pass
      // through here would set the promise twice, which throws.
      if (block.exchange(false)) {
        entered.set_value();
        released.wait();
      }
      return std::optional<std::vector<BoardEntry>>(
          {{1, "a", score}, {2, "b", 300}, {3, "c", 200}});
    });
    auto first = cache.top("rush", 2);
    QVERIFY(first);
    // The cache hands out finished JSON text, cut to the two rows asked for.
    QCOMPARE(*first, std::string(R"([{"nickname":"a","rank":1,"score":500},{"nickname":"b","rank":2,"score":300}])"));
    // Three rows come from the same load although the first caller asked for two, so the cache
    // reads its full size, whatever the request.
    QVERIFY(cache.top("rush", 3));
    QCOMPARE(loads.load(), 1);
    // Only a best at or above the lowest cached row can change the board.
    QVERIFY(!cache.reaches("rush", 199));
    QVERIFY(cache.reaches("rush", 200));
    QVERIFY(cache.reaches("daily", 1));  // nothing cached for that mode yet
    // A drop: the next fetch reads the database.
    top_score = 600;
    cache.drop("rush");
    QVERIFY(cache.top("rush", 1)->find("600") != std::string::npos);
    QCOMPARE(loads.load(), 2);
    // The time to live: changes made elsewhere show after it.
    top_score = 700;
    // The loader would now return 700, but the copy is younger than one second, so 600 is still
    // served.
    QVERIFY(cache.top("rush", 1)->find("600") != std::string::npos);
    // Longer than the time to live of 1000 ms, so the copy has surely run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    QVERIFY(cache.top("rush", 1)->find("700") != std::string::npos);
    QCOMPARE(loads.load(), 3);
    // A drop while a read is under way: that read answers its own request but is not kept.
    cache.drop("rush");
    block = true;
    // Runs on another thread because the loader will block inside this call.
    auto reading = std::async(std::launch::async, [&] { return cache.top("rush", 1); });
    // Makes sure the load has picked up 700 before the score changes and the drop comes. Without
    // the wait the drop could come first, and the case would not be tested.
    entered.get_future().wait();
    top_score = 800;
    cache.drop("rush");
    release.set_value();
    // The caller whose read was overtaken still gets its answer, the older board with 700.
    QVERIFY(reading.get()->find("700") != std::string::npos);
    QVERIFY(cache.top("rush", 1)->find("800") != std::string::npos);
    // Loads so far: the first read, one after the drop, one after the time to live, the one held
    // up and the one that had to replace it.
    QCOMPARE(loads.load(), 5);
  }

  void email_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");  // empty: refused
    QTest::newRow("plain") << "a@b.co" << "a@b.co";
    QTest::newRow("blanks and case") << "  Ab@Ex.COM\t" << "ab@ex.com";
    // A trailing dot is allowed when another dot stands inside the domain. "x@y." below has no
    // other and is refused.
    QTest::newRow("dot at the end") << "x@y.z." << "x@y.z.";
    QTest::newRow("no dot") << "x@y" << "";
    QTest::newRow("dot first in domain") << "x@.y" << "";
    QTest::newRow("only a dot at the end") << "x@y." << "";
    QTest::newRow("nothing before @") << "@y.z" << "";
    QTest::newRow("nothing after @") << "xy.z@" << "";
    QTest::newRow("two @") << "a@b@c.d" << "";
    QTest::newRow("inner space") << "a b@c.d" << "";
    // The hex escape ends at the @ because that is no hex digit; a letter from a to f in its place
    // would be read as part of the escape.
    QTest::newRow("control character") << QString("a\x01@c.d") << "";
    QTest::newRow("too short") << "@." << "";
    // 250 letters and the five characters of "@b.cd" make 255.
    QTest::newRow("too long") << QString(250, 'a') + "@b.cd" << "";
  }

  void email() {
    QFETCH(QString, input);
    QFETCH(QString, kept);
    const auto got = validation::email(input.toStdString());
    // A refusal gives a null QString, which compares equal to the empty string the rows use.
    QCOMPARE(got ? QString::fromStdString(*got) : QString(), kept);
  }

  void password_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("problem");
    QTest::newRow("eight") << "12345678" << "";
    QTest::newRow("seven") << "1234567" << "password_short";
    // Long enough in characters, but blanks alone do not make a password.
    QTest::newRow("eight blanks") << "        " << "password_short";
    QTest::newRow("empty") << "" << "password_short";
    QTest::newRow("128") << QString(128, 'x') << "";
    QTest::newRow("129") << QString(129, 'x') << "password_long";
    QTest::newRow("eight Persian letters") << QString(8, QChar(0x0633)) << "";
  }

  void password() {
    QFETCH(QString, input);
    QFETCH(QString, problem);
    // An empty string means the password is accepted; otherwise it is the error code.
    QCOMPARE(QString::fromStdString(validation::password_problem(input.toStdString())), problem);
  }

  void nesting_depth() {
    // One brace, two brackets and another brace are open at the deepest point, so a limit of 4
    // passes and 3 does not.
    QVERIFY(nesting_within("{\"a\":[[{}]]}", 4));
    QVERIFY(!nesting_within("{\"a\":[[{}]]}", 3));
    // The escaped quote does not end the string, so the brackets after it are still text and only
    // the outer brace counts.
    QVERIFY(nesting_within("{\"a\":\"[[[[[[\\\"[[[[\"}", 1));  // brackets inside strings do not count
  }

  void settings_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("defaults") << QStringList{} << true << "127.0.0.1" << 8080;
    QTest::newRow("listen") << QStringList{"--listen", "0.0.0.0:9000"} << true << "0.0.0.0" << 9000;
    // The square brackets belong to the way an IPv6 address is written before a port and are not
    // part of the host.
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
      // The message must say something and fit on one line.
      QVERIFY(!error.empty() && error.find('\n') == std::string::npos);
      return;
    }
    QCOMPARE(QString::fromStdString(s.host), host);
    QCOMPARE(s.port, port);
    // No row sets the database or the body limit, so whatever the row changes, these keep their
    // defaults.
    QCOMPARE(s.db, std::string("sqlite:zarnivan.db"));
    QCOMPARE(s.body_limit, std::size_t(512 * 1024));
  }

  void environment_settings_yield_to_the_command_line() {
    qputenv("ZARNIVAN_ATTEMPT_LIMIT", "7");
    qputenv("ZARNIVAN_DB", "postgresql://db.internal/zarnivan");
    Settings s;
    std::string error;
    // Both sources apply at once: the command line wins for the attempt limit, while the database,
    // which it does not name, comes from the environment.
    QVERIFY(parse_settings({"--attempt-limit", "9"}, s, error));
    QCOMPARE(s.attempt_limit, std::int64_t(9));
    QCOMPARE(s.db, std::string("postgresql://db.internal/zarnivan"));
    qputenv("ZARNIVAN_ATTEMPT_LIMIT", "lots");
    QVERIFY(!parse_settings({}, s, error));
    // The message has to name the variable, as the bad value is not on the command line where the
    // user would look.
    QVERIFY(error.find("ZARNIVAN_ATTEMPT_LIMIT") != std::string::npos);
    // The environment belongs to the whole process, so a value left here would reach every later
    // call of parse_settings.
    qunsetenv("ZARNIVAN_ATTEMPT_LIMIT");
    qunsetenv("ZARNIVAN_DB");
  }

  void default_password_hash_is_interactive_argon2id() {
    PasswordHasher hasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, 1);
    const auto h = hasher.hash("a fine password");
    QVERIFY(h);
    // The hash text carries its own cost: m is in KiB, so 65536 is 64 MiB, and t=2 is the number
    // of passes. These are libsodium's interactive limits.
    QVERIFY2(QString::fromStdString(*h).startsWith("$argon2id$v=19$m=65536,t=2,p=1$"), h->c_str());
    QVERIFY(hasher.verify(*h, "a fine password") == PasswordHasher::Result::ok);
    QVERIFY(hasher.verify(*h, "a fine passwore") == PasswordHasher::Result::mismatch);
    // Takes no stored hash, so even a well-chosen password must come out as a mismatch.
    QVERIFY(hasher.verify_nothing("a fine password") == PasswordHasher::Result::mismatch);
    QVERIFY(!hasher.needs_rehash(*h));
    PasswordHasher cheap(1, 8192, 1);
    // The hash was made with two passes over 64 MiB, while this hasher is set to one pass and 8192
    // bytes. Costs that differ from the hasher's own call for a new hash.
    QVERIFY(cheap.needs_rehash(*h));
  }

  // The hash worker is a forked child: it must not keep the server's descriptors (a client connection or a
  // database file would stay open after the server closed it), must yield the cores, and a worker that dies
  // is replaced without failing the hash it was on.
  void hash_worker_is_a_child_apart() {
    // Opened before the worker starts, so that the fork copies both ends into the child.
    int pipe_ends[2];
    QCOMPARE(pipe(pipe_ends), 0);  // inherited across fork unless the child closes it
    HashWorker worker;
    QVERIFY(worker.start());
    // The parent's write end has to go first. After this only a copy in the child could keep the
    // pipe open.
    close(pipe_ends[1]);
    pollfd p{pipe_ends[0], POLLIN, 0};
    QCOMPARE(poll(&p, 1, 5000), 1);  // end of stream: no copy of the write end is left in the child
    char byte;
    // Zero bytes means end of stream; poll alone would also return 1 for waiting data.
    QCOMPARE(read(pipe_ends[0], &byte, 1), ssize_t(0));
    close(pipe_ends[0]);
    // Under SCHED_IDLE the child gets processor time only when little else wants it.
    QCOMPARE(sched_getscheduler(worker.pid()), SCHED_IDLE);

    const auto h = worker.hash("a fine password", crypto_pwhash_OPSLIMIT_INTERACTIVE, 8192);
    QVERIFY(h);
    // Checked by libsodium in this process, not by the worker, so the worker cannot merely agree
    // with itself. 15 is the length of "a fine password".
    QCOMPARE(crypto_pwhash_str_verify(h->c_str(), "a fine password", 15), 0);
    QVERIFY(worker.verify(*h, "a fine password") == HashWorker::Check::ok);
    QVERIFY(worker.verify(*h, "a fine passwore") == HashWorker::Check::mismatch);
    // Text that is no hash at all counts as a wrong password, not as a failure of the worker.
    QVERIFY(worker.verify("not a hash", "a fine password") == HashWorker::Check::mismatch);

    pid_t gone = worker.pid();
    // Killed while idle. The next call has to notice the loss, start a new child and still give
    // the right answer.
    kill(gone, SIGKILL);
    QVERIFY(worker.verify(*h, "a fine password") == HashWorker::Check::ok);
    QVERIFY(worker.pid() != gone);

    // Killed mid-hash (twenty passes over 64 MiB take a second or more).
    gone = worker.pid();
    // The hash runs on a second thread because this one has to send the kill while it is under
    // way.
    auto slow = std::async(std::launch::async, [&] {
      return worker.hash("a fine password", 20, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    });
    // Gives the child time to get into the hash before it is killed.
    QTest::qWait(300);
    kill(gone, SIGKILL);
    // Waits for the repeated hash to end. The pid is compared only after that, when the other
    // thread has finished replacing the child.
    const auto again = slow.get();
    QVERIFY(worker.pid() != gone);
    QVERIFY(again);
    QCOMPARE(crypto_pwhash_str_verify(again->c_str(), "a fine password", 15), 0);
  }

  void request_reader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");  // 0: complete
    QTest::addColumn<QByteArray>("body");
    const QByteArray post = "POST /api/zarnivan/score HTTP/1.1\r\nHost: x\r\n";
    QTest::newRow("get") << QByteArray("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n") << 0 << QByteArray();
    QTest::newRow("bare line ends") << QByteArray("GET /healthz HTTP/1.1\nHost: x\n\n") << 0 << QByteArray();
    QTest::newRow("length") << post + "Content-Length: 5\r\n\r\nhello" << 0 << QByteArray("hello");
    // Two chunks, "hel" and "lo", join into "hello"; the chunk extension and the trailer line are
    // read and thrown away.
    QTest::newRow("chunked") << post + "Transfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2;ext=1\r\nlo\r\n0\r\nX-T: 1\r\n\r\n"
                             << 0 << QByteArray("hello");
    // The size A is hexadecimal for 10.
    QTest::newRow("chunked in capitals") << post + "Transfer-Encoding: Chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n"
                                         << 0 << QByteArray("0123456789");
    // Hex 401 is 1025, one more than body_max. The refusal comes from the size line, before any
    // data of the chunk arrives.
    QTest::newRow("chunked past the limit") << post + "Transfer-Encoding: chunked\r\n\r\n401\r\n" << 413 << QByteArray();
    // The largest 64-bit number: added to a running total it would wrap around to something small,
    // so it has to be refused by comparison.
    QTest::newRow("chunk size of 64 bits") << post + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n" << 413
                                           << QByteArray();
    QTest::newRow("chunk size not hex") << post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << 400 << QByteArray();
    // After the one byte "a" a line end is due, but "b" follows.
    QTest::newRow("chunk without its line end") << post + "Transfer-Encoding: chunked\r\n\r\n1\r\nabc" << 400
                                                << QByteArray();
    QTest::newRow("length past the limit") << post + "Content-Length: 1025\r\n\r\n" << 413 << QByteArray();
    QTest::newRow("no length") << post + "\r\n{}" << 411 << QByteArray();
    QTest::newRow("gzip") << post + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nxx" << 415 << QByteArray();
    QTest::newRow("identity encoding") << post + "Content-Encoding: identity\r\nContent-Length: 2\r\n\r\nxx" << 0
                                       << QByteArray("xx");
    QTest::newRow("unknown coding") << post + "Transfer-Encoding: gzip, chunked\r\n\r\n" << 501 << QByteArray();
    // Two ways to tell where the body ends could disagree, so the request is refused whichever
    // would be right.
    QTest::newRow("length and chunked") << post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n" << 400
                                        << QByteArray();
    QTest::newRow("two lengths") << post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n" << 400 << QByteArray();
    QTest::newRow("signed length") << post + "Content-Length: +3\r\n\r\nabc" << 400 << QByteArray();
    QTest::newRow("space before colon") << post + "Content-Length : 3\r\n\r\nabc" << 400 << QByteArray();
    QTest::newRow("folded header") << post + "X-A: 1\r\n  more\r\n\r\n" << 400 << QByteArray();
    QTest::newRow("bad request line") << QByteArray("GET  /x HTTP/1.1\r\n\r\n") << 400 << QByteArray();
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\n") << 400 << QByteArray();
    // A request line this long also passes line_max, but the answer must be 414, not the 431 that
    // header lines get.
    QTest::newRow("long URL") << "GET /" + QByteArray(300, 'a') + " HTTP/1.1\r\n\r\n" << 414 << QByteArray();
    QTest::newRow("long header line") << "GET / HTTP/1.1\r\nX: " + QByteArray(300, 'a') + "\r\n\r\n" << 431
                                      << QByteArray();
    // Nine short headers, one above the limit of 8. At 8 bytes each they stay far below head_max,
    // so only their number can be the reason.
    QByteArray many = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 9; ++i) many += "X-" + QByteArray::number(i) + ": v\r\n";
    QTest::newRow("too many headers") << many + "\r\n" << 431 << QByteArray();
    // Eight headers are allowed and each line is shorter than 256, but 107 bytes apiece make 856,
    // past head_max.
    QByteArray big = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 8; ++i) big += "X-" + QByteArray::number(i) + ": " + QByteArray(100, 'v') + "\r\n";
    QTest::newRow("head too large") << big + "\r\n" << 431 << QByteArray();
  }

  // Fed one byte at a time, as the slowest client would send it.
  void request_reader() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);
    QFETCH(QByteArray, body);
    ReadLimits limits;
    // Small limits keep the rows short; the sizes in request_reader_data are worked out from these
    // numbers.
    limits.uri_max = 256;
    limits.line_max = 256;
    limits.head_max = 512;
    limits.header_count_max = 8;
    limits.body_max = 1024;
    RequestReader reader(limits);
    RequestReader::State state = RequestReader::State::need_more;
    // Stops at the first state that is not need_more, so bytes after a refusal are not fed.
    for (char c : bytes)
      if ((state = reader.feed(&c, 1)) != RequestReader::State::need_more) break;
    if (refusal) {
      QCOMPARE(int(state), int(RequestReader::State::refused));
      QCOMPARE(reader.refusal(), refusal);
      return;
    }
    QCOMPARE(int(state), int(RequestReader::State::complete));
    // The request as rewritten by the reader: the head, an empty line and the decoded body.
    const std::string out = reader.take();
    const auto end = out.find("\r\n\r\n");
    QVERIFY(end != std::string::npos);
    QCOMPARE(QByteArray::fromStdString(out.substr(end + 4)), body);
    // Lower-cased because header names may come in any case.
    const QByteArray head = QByteArray::fromStdString(out.substr(0, end)).toLower();
    QVERIFY(!head.contains("transfer-encoding") && !head.contains("content-encoding"));
    // The body is no longer chunked or marked as encoded, so its length must be stated, and it
    // counts the decoded bytes: 5 for "hello" sent in two chunks.
    if (!body.isEmpty()) QVERIFY(head.contains("content-length: " + QByteArray::number(body.size())));
  }

  void request_reader_keeps_pipelined_requests() {
    RequestReader reader(ReadLimits{});
    const std::string two = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nhiGET /b HTTP/1.1\r\n\r\n";
    // Complete refers to the first request only; the bytes of the second stay in the reader.
    QCOMPARE(int(reader.feed(two.data(), two.size())), int(RequestReader::State::complete));
    QVERIFY(QString::fromStdString(reader.take()).startsWith("POST /a"));
    // Looks at the bytes kept from before without new input. It follows take, which removes the
    // first request.
    QCOMPARE(int(reader.resume()), int(RequestReader::State::complete));
    QVERIFY(QString::fromStdString(reader.take()).startsWith("GET /b"));
    QCOMPARE(int(reader.resume()), int(RequestReader::State::need_more));
    // Nothing is left over, so the reader is between requests and not in the middle of one.
    QVERIFY(!reader.started());
  }

  void tokens_are_random_and_stored_hashed() {
    const std::string a = tokens::make(), b = tokens::make();
    QVERIFY(a != b);
    QVERIFY(tokens::well_formed(a));
    // One character too many is refused even though each character is allowed.
    QVERIFY(!tokens::well_formed(a + "A"));
    // Base64 padding is not part of a token, so "=" is refused.
    QVERIFY(!tokens::well_formed(std::string(42, 'A') + "="));
    QCOMPARE(tokens::hash(a).size(), std::size_t(64));
    QVERIFY(tokens::hash(a) != tokens::hash(b));
    // The same token gives the same hash every time, which is what makes a lookup by hash
    // possible.
    QVERIFY(tokens::same(tokens::hash(a), tokens::hash(a)));
    QVERIFY(!tokens::same(tokens::hash(a), tokens::hash(b)));
  }
};

QTEST_GUILESS_MAIN(TestServerUnits)
#include "test_server_units.moc"
