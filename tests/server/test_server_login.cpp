// Who a failed login holds back: the same account from the same address, never the owner elsewhere.
#include "server_harness.h"

#include <QtTest>

namespace {

json login(const std::string& email, const std::string& password, int device) {
  return {{"email", email}, {"password", password}, {"device_id", device_id(device)}};
}

}  // namespace

class TestServerLogin : public QObject {
  Q_OBJECT

  static Answer from(ServerProcess& s, const char* address, const json& body, const char* route = "login") {
    return s.post(std::string("/api/zarnivan/") + route, body, {{"X-Forwarded-For", address}});
  }

private slots:
  void a_stranger_cannot_lock_the_owner_out() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url(), {"--trust-proxy", "--login-fail-limit", "3", "--account-fail-limit", "9"}));
    const std::string owner = "owner@example.com";
    QCOMPARE(from(s, "198.51.100.1", login(owner, "the right password", 1), "register").status, 200);
    for (int i = 0; i < 3; ++i) QCOMPARE(from(s, "203.0.113.5", login(owner, "a wrong guess", 50)).status, 401);
    const Answer held = from(s, "203.0.113.5", login(owner, "the right password", 50));
    QCOMPARE(held.status, 429);  // the guesser's address is held back, even with the right password
    QVERIFY(held.body["error"] == "too_many_attempts");
    QCOMPARE(from(s, "198.51.100.1", login(owner, "the right password", 1)).status, 200);  // the owner is not

    // Guessing spread over many addresses meets the account-wide cap, which the owner's device is spared.
    for (int a = 0; a < 3; ++a) {
      const std::string address = "203.0.113." + std::to_string(10 + a);
      for (int i = 0; i < 2; ++i) QCOMPARE(from(s, address.c_str(), login(owner, "a wrong guess", 60 + a)).status, 401);
    }
    QCOMPARE(from(s, "203.0.113.20", login(owner, "a wrong guess", 70)).status, 429);
    QCOMPARE(from(s, "203.0.113.21", login(owner, "the right password", 71)).status, 429);  // a new device waits
    QCOMPARE(from(s, "192.0.2.7", login(owner, "the right password", 1)).status, 200);  // a known one does not
  }

  void parallel_guesses_meet_one_limit() {
    TestDatabase db;
    QVERIFY2(db.ok(), db.error().c_str());
    ServerProcess s;
    QVERIFY(s.start(db.url(), {"--login-fail-limit", "4", "--hash-concurrency", "8"}));
    QCOMPARE(s.post("/api/zarnivan/register", login("p@example.com", "the right password", 1)).status, 200);
    std::atomic<int> checked{0}, held{0};
    std::vector<std::thread> tries;
    for (int i = 0; i < 24; ++i)
      tries.emplace_back([&] {
        int status = 503;
        for (int k = 0; k < 200 && status == 503; ++k) {
          status = s.post("/api/zarnivan/login", login("p@example.com", "wrong guess", 2)).status;
          if (status == 503) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (status == 401) ++checked;
        if (status == 429) ++held;
      });
    for (auto& t : tries) t.join();
    QCOMPARE(checked.load(), 4);
    QCOMPARE(held.load(), 20);
  }
};

QTEST_GUILESS_MAIN(TestServerLogin)
#include "test_server_login.moc"
