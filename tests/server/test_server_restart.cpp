// What the server stores must outlive the process: a clean stop, and a kill -9 in the middle of a load.
#include "fake_store.h"
#include "server_harness.h"

#include <sqlite3.h>

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Stops or kills a running server, starts it again on the same database and compares what it then
// answers with what was acknowledged before. One test covers a clean stop for every kind of stored
// data, another a kill in the middle of parallel writes, and two more check what a start does to
// files or tables left in an earlier state. Ranks are recomputed here from the plain list of
// bests, so counts that drifted from the scores would show. Tests tied to one database backend
// skip themselves on the other.
QStringList options(const std::vector<std::string>& list) {
  QStringList out;
  for (const auto& s : list) out << QString::fromStdString(s);
  return out;
}

}  // namespace

class TestServerRestart : public QObject {
  Q_OBJECT

private slots:
  void everything_survives_a_restart() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    const std::string dev = device_id(7);
    const json copy = {{"v", 1}, {"coins", 1234}, {"achievements", {"first_word"}}};
    std::string token;
    {
      // The store lives only in this block, around the first server, so the second one has no
      // receipt source to ask.
      FakeStore fake;
      fake.add("receipt-1", "coins_mega", 0);
      ServerProcess s;
      QVERIFY(s.start(db.url(), options(fake.options())));
      QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", dev}, {"nickname", "Keeper"}}).status, 200);
      QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", dev}, {"score", 4321}, {"mode", "rush"}}).status, 200);
      QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", dev}, {"score", 77}, {"mode", "daily"}}).status, 200);
      const Answer reg = s.post("/api/zarnivan/register",
                                {{"email", "keep@example.com"}, {"password", "keep me safe"}, {"device_id", dev}});
      QCOMPARE(reg.status, 200);
      // Kept across the restart and used below without a new login, which shows that sessions are
      // stored too.
      token = reg.body["token"].get<std::string>();
      QCOMPARE(s.post("/api/zarnivan/save", {{"token", token}, {"save", copy}}).status, 200);
      QCOMPARE(s.post("/api/zarnivan/verify_purchase", {{"token", token},
                                                        {"store", "myket"},
                                                        {"product_id", "coins_mega"},
                                                        {"purchase_token", "receipt-1"},
                                                        {"device_id", dev}})
                   .status,
               200);
      s.stop();
    }
    // Started again without any store: only the stored record can answer for the receipt.
    ServerProcess s;
    // No store options are passed this time.
    QVERIFY(s.start(db.url()));
    Answer a = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"device_id", dev}});
    QCOMPARE(a.body["top"], json::array({{{"rank", 1}, {"nickname", "Keeper"}, {"score", 4321}}}));
    QCOMPARE(a.body["you"]["rank"], 1);
    QCOMPARE(s.get("/api/zarnivan/board?mode=daily").body["top"][0]["score"], 77);
    // Another device asks for the name in other letter case. The 409 shows that the restarted
    // server still compares folded names.
    QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", device_id(8)}, {"nickname", "keeper"}}).status, 409);
    // A save request without a "save" field reads the stored copy back.
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", token}}).body["save"], copy);
    QCOMPARE(s.post("/api/zarnivan/login", {{"email", "keep@example.com"}, {"password", "keep me safe"}, {"device_id", dev}})
                 .status,
             200);
    // The account exists already, so even its own e-mail, password and device cannot register
    // again.
    QCOMPARE(s.post("/api/zarnivan/register", {{"email", "keep@example.com"}, {"password", "keep me safe"}, {"device_id", dev}})
                 .status,
             409);
    a = s.post("/api/zarnivan/verify_purchase", {{"token", token},
                                                 {"store", "myket"},
                                                 {"product_id", "coins_mega"},
                                                 {"purchase_token", "receipt-1"},
                                                 {"device_id", dev}});
    QCOMPARE(a.status, 200);
    // The receipt is accepted but flagged as used, so it cannot count as a new purchase after a
    // restart.
    QCOMPARE(a.body["duplicate"], true);
  }

  // The file holds e-mails and password hashes: only the server's user may read it, or its log files.
  void sqlite_files_are_private() {
    if (test_backend() != "sqlite") QSKIP("SQLite only");
    TestDatabase db;
    // Cuts off the seven characters of "sqlite:" to get the plain file path.
    const QString path = QString::fromStdString(db.url().substr(7));
    ServerProcess s;
    QVERIFY(s.start(db.url()));
    // Causes a write, so that the -wal and -shm files are there to be checked while the server
    // runs.
    QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", device_id(1)}, {"nickname", "Parsa"}}).status, 200);
    for (const QString& file : {path, path + "-wal", path + "-shm"}) {
      QVERIFY2(QFile::exists(file), qPrintable(file));
      // Qt may report the owner's rights under both the Owner and the User flags, so both are
      // masked out. Whatever is left, a group, other or execute bit, fails the comparison.
      QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
               QFile::Permissions());
    }
    // A file left readable by others from before is closed to them at the next start.
    s.stop();
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ReadGroup));
    QVERIFY(s.start(db.url()));
    QVERIFY(!(QFile::permissions(path) & QFile::ReadOther));
    QVERIFY(s.log().contains("no longer is"));
  }

  // A PostgreSQL database from before the rank counts were laid out in key order: the counts it holds move
  // into the new layout whole, so every rank stays, and scores after it count as before.
  void rank_counts_keep_their_sums_in_key_order() {
    if (test_backend() != "postgresql") QSKIP("PostgreSQL only");
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    // Holds neighbours on both sides of 256 and 65536 and one tie. In order of score the ranks are
    // 1 for 9000000, 2 for 65536, 3 for 65535, 4 for both 700s, 6 for 256 and 7 for 255.
    std::vector<std::int64_t> bests = {700, 255, 256, 65536, 700, 9000000, 65535};
    ServerProcess s;
    QVERIFY(s.start(db.url()));
    for (std::size_t d = 0; d < bests.size(); ++d) {
      QCOMPARE(s.post("/api/zarnivan/nickname", {{"device_id", device_id(int(d))}, {"nickname", "r" + std::to_string(d)}})
                   .status,
               200);
      QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", device_id(int(d))}, {"score", bests[d]}, {"mode", "rush"}})
                   .status,
               200);
    }
    s.stop();
    // As the table was: only the rows that scores made, on full pages, and the layout not yet recorded.
    for (const char* sql : {"DELETE FROM rank_counts WHERE n = 0", "ALTER TABLE rank_counts RESET (fillfactor)",
                            "DELETE FROM schema_migrations WHERE version = 7"})
      QVERIFY2(exec_sql(db.url(), sql), sql);
    // With version 7 gone from schema_migrations, this start carries out that step again on the
    // table as it was stripped above.
    QVERIFY(s.start(db.url()));
    // The expected rank is one more than the number of strictly higher bests, so equal scores
    // share a rank.
    auto check_ranks = [&] {
      for (std::size_t d = 0; d < bests.size(); ++d) {
        std::int64_t higher = 0;
        for (auto b : bests) higher += b > bests[d];
        const Answer a = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"device_id", device_id(int(d))}});
        QCOMPARE(a.body["you"]["rank"].get<std::int64_t>(), higher + 1);
      }
    };
    check_ranks();
    // Moves 255 from the last place to just below 9000000. Its old count has to go as well as the
    // new one come: 65536 drops from rank 2 to 3, and 256 from 6 to 7.
    bests[1] = 8000000;
    QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", device_id(1)}, {"score", bests[1]}, {"mode", "rush"}})
                 .body["rank"],
             2);
    check_ranks();
  }

  void acknowledged_scores_survive_kill_9() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    // A hundred devices write without pause from one address, which any limit left on would soon
    // refuse.
    QVERIFY(s.start(db.url(), {"--device-write-limit", "0", "--address-write-limit", "0"}));
    constexpr int WRITERS = 4, DEVICES_EACH = 25;
    // Device numbers are w * 100 + d, so the writers' ranges (0 to 24, 100 to 124 and so on) stay
    // apart as long as DEVICES_EACH is below 100.
    for (int w = 0; w < WRITERS; ++w)
      for (int d = 0; d < DEVICES_EACH; ++d)
        QCOMPARE(s.post("/api/zarnivan/nickname",
                        {{"device_id", device_id(w * 100 + d)}, {"nickname", "k" + std::to_string(w * 100 + d)}})
                     .status,
                 200);

    // Each writer raises its devices' scores in turns and remembers what the server acknowledged.
    std::vector<std::vector<std::int64_t>> acked(WRITERS, std::vector<std::int64_t>(DEVICES_EACH, 0));
    // Writer w is the only thread that touches row w of either table, and the main thread reads
    // them after the joins, so no lock is needed.
    std::vector<std::vector<std::int64_t>> sent(WRITERS, std::vector<std::int64_t>(DEVICES_EACH, 0));
    std::atomic<bool> stop{false};
    std::atomic<int> acks{0};
    const int port = s.port();
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
      writers.emplace_back([&, w] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(5, 0);
        for (std::int64_t round = 1; !stop && round < 100000; ++round) {
          for (int d = 0; d < DEVICES_EACH && !stop; ++d) {
            // d % 7 is at most 6, so the next round is higher for every device and each post
            // raises its best: device 3 sends 13, then 23. Device 10 sends the same values, which
            // makes the ties.
            const std::int64_t score = round * 10 + d % 7;  // ties across devices on purpose
            // Noted before the request goes out, because the server may store a score and be
            // killed before its reply arrives.
            sent[w][d] = score;
            const json body = {{"device_id", device_id(w * 100 + d)}, {"score", score}, {"mode", "rush"}};
            auto r = c.Post("/api/zarnivan/score", body.dump(), "application/json");
            // No reply means the connection failed, as it does after the kill. The score stays in
            // sent but not in acked.
            if (!r) return;
            if (r->status == 200) {
              acked[w][d] = score;
              ++acks;
            }
          }
        }
      });
    }
    // Waits up to four seconds (200 times 20 ms) and leaves early once 1500 writes are
    // acknowledged.
    for (int i = 0; i < 200 && acks < 1500; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QVERIFY(acks >= 200);
    // The kill comes before stop is set, so it lands while the writers are still sending.
    s.kill_hard();
    stop = true;
    for (auto& t : writers) t.join();

    // The file is checked before the server opens it again. For a sound database, integrity_check
    // returns a single row with "ok".
    if (test_backend() == "sqlite") {
      sqlite3* file = nullptr;
      QCOMPARE(sqlite3_open(db.url().substr(7).c_str(), &file), SQLITE_OK);
      sqlite3_stmt* st = nullptr;
      QCOMPARE(sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
      QCOMPARE(sqlite3_step(st), SQLITE_ROW);
      QCOMPARE(QString(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), QString("ok"));
      sqlite3_finalize(st);
      sqlite3_close(file);
    }

    QVERIFY(s.start(db.url()));
    // The limit of 100 equals the number of devices, so the board returns every best and the size
    // check notices a lost one.
    const Answer board = s.get("/api/zarnivan/board?mode=rush&limit=100");
    QCOMPARE(board.status, 200);
    QCOMPARE(int(board.body["top"].size()), WRITERS * DEVICES_EACH);
    std::map<std::string, std::int64_t> best;
    for (const auto& e : board.body["top"]) best[e["nickname"].get<std::string>()] = e["score"].get<std::int64_t>();
    for (int w = 0; w < WRITERS; ++w)
      for (int d = 0; d < DEVICES_EACH; ++d) {
        const std::int64_t kept = best["k" + std::to_string(w * 100 + d)];
        // Any value from the last acknowledged to the last sent is right. If 53 was acknowledged
        // and 63 was sent as the kill came, both may be kept, while 43 would mean an acknowledged
        // write was lost.
        QVERIFY2(kept >= acked[w][d] && kept <= sent[w][d],
                 qPrintable(QString("device %1: kept %2, acknowledged %3").arg(w * 100 + d).arg(kept).arg(acked[w][d])));
      }
    // Ranks come from the counts kept beside the scores; after the crash they must still agree.
    for (int w = 0; w < WRITERS; ++w)
      for (int d = 0; d < DEVICES_EACH; ++d) {
        const std::int64_t mine = best["k" + std::to_string(w * 100 + d)];
        std::int64_t higher = 0;
        for (const auto& [n, v] : best) higher += v > mine;
        // Only one board row is asked for, yet "you" must carry the right rank for devices far
        // below it.
        const Answer you = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"limit", 1}, {"device_id", device_id(w * 100 + d)}});
        QCOMPARE(you.body["you"]["rank"].get<std::int64_t>(), higher + 1);
      }
  }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "test_server_restart.moc"
