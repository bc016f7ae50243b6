// Black-box tests of zarnivan-server over loopback, run once per database backend.
#include "fake_store.h"
#include "server_harness.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Converts for ServerProcess::start, which takes Qt strings; the order is kept, as it matters on a
// command line.
QStringList options(const std::vector<std::string>& list) {
  QStringList out;
  for (const auto& s : list) out << QString::fromStdString(s);
  return out;
}

// dev1 followed by 20 times x, used wherever a test does not care which device is asking.
const std::string DEVICE = device_id(1);
const std::string PASSWORD = "correct horse";

// Builds the body for register and login alike, since both take the same three fields.
json sign_up(const std::string& email, const std::string& password = PASSWORD, const std::string& dev = DEVICE) {
  return {{"email", email}, {"password", password}, {"device_id", dev}};
}

std::string error_of(const Answer& a) {
  return a.body.is_object() && a.body.contains("error") && a.body["error"].is_string() ? a.body["error"].get<std::string>()
                                                                                       : std::string("<none>");
}

}  // namespace

// START_SERVER(s) declares s_db and then s, so at the end of the scope the server stops before its
// database goes. QVERIFY2 returns from the enclosing function on failure, so the macro fits only
// functions returning void. __VA_OPT__ drops the comma when no options are given.
#define START_SERVER(server, ...)                                   \
  TestDatabase server##_db;                                         \
  QVERIFY2(server##_db.ok(), server##_db.error().c_str());          \
  ServerProcess server;                                             \
  QVERIFY2(server.start(server##_db.url() __VA_OPT__(, ) __VA_ARGS__), "server did not start")

// Checks the server from outside, through its HTTP answers, its log and its exit status. Qt runs
// initTestCase first, and a slot ending in _data supplies the rows for the slot of the same name.
// Tests that need a clean board, short time limits or special options start a server of their own,
// so their records and attempts do not disturb the others. Tests on the shared server must leave
// its 60 ranked devices as they are, because the board checks count them.
class TestServerApi : public QObject {
  Q_OBJECT

  // One server shared by the table-driven checks that leave nothing behind that matters.
  TestDatabase _shared_db;
  // Must stay below _shared_db: members are destroyed in reverse order, so the process ends before
  // its database folder is removed.
  ServerProcess _shared;
  // A valid session of the shared account, which bad_input puts in place of $TOKEN.
  std::string _token;

  // A failed comparison returns from this helper only: the test is marked as failed, but the
  // calling test goes on.
  void name(ServerProcess& s, const std::string& dev, const std::string& nickname) {
    const Answer a = s.post("/api/zarnivan/nickname", {{"device_id", dev}, {"nickname", nickname}});
    QCOMPARE(a.status, 200);
  }

  // Gives an empty string when there is no token field, so a refused sign-up shows as a failed
  // check and not as an exception.
  std::string token_of(const Answer& a) {
    return a.body.is_object() && a.body.contains("token") ? a.body["token"].get<std::string>() : std::string();
  }

private slots:
  void initTestCase() {
    QVERIFY2(_shared_db.ok(), _shared_db.error().c_str());
    QVERIFY(_shared.start(_shared_db.url()));
    const Answer a = _shared.post("/api/zarnivan/register", sign_up("shared@example.com"));
    QCOMPARE(a.status, 200);
    _token = token_of(a);
    QVERIFY(!_token.empty());
    // 60 ranked devices for the board limits.
    for (int i = 0; i < 60; ++i) {
      // Device 1000 + i becomes player i with score 10 + i, so the scores run from 10 to 69
      // without ties. player59 leads, and device 1000 is last at rank 60; the board tests rely on
      // these numbers.
      name(_shared, device_id(1000 + i), "player" + std::to_string(i));
      QCOMPARE(_shared.post("/api/zarnivan/score", {{"device_id", device_id(1000 + i)}, {"score", 10 + i}, {"mode", "rush"}})
                   .status,
               200);
    }
  }

  void health_and_unknown_routes() {
    Answer a = _shared.get("/healthz");
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["ok"], true);
    a = _shared.post_raw("/api/zarnivan/nothing", "{}");
    QCOMPARE(a.status, 404);
    QCOMPARE(error_of(a), std::string("not_found"));
    // The score route answers POST only, so a GET on it is treated like an unknown path.
    a = _shared.get("/api/zarnivan/score");
    QCOMPARE(a.status, 404);
  }

  // The rows set the length rule at 2 to 18 characters and refuse control characters inside a
  // name. kept is the name the server must return; it stays empty in refused rows, where it is not
  // looked at.
  void nickname_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("kept");
    QTest::newRow("trimmed") << "  Ali  " << 200 << "Ali";
    QTest::newRow("two characters") << "Al" << 200 << "Al";
    QTest::newRow("one character") << "A" << 400 << "";
    // Length counts after trimming: taking away the blanks and the tab leaves one character, which
    // is too few.
    QTest::newRow("one character after trimming") << "  A \t" << 400 << "";
    // Each of these letters takes two bytes in UTF-8, so the name is 36 bytes long and passes only
    // if characters are counted.
    QTest::newRow("eighteen Persian letters") << QString(18, QChar(0x0628)) << 200 << QString(18, QChar(0x0628));
    QTest::newRow("nineteen characters") << QString(19, 'x') << 400 << "";
    QTest::newRow("line break") << "Al\ni" << 400 << "";
    QTest::newRow("tab inside") << "Al\ti" << 400 << "";
    // Put together with QChar(0), because a NUL inside a plain string literal would end the text
    // there.
    QTest::newRow("NUL inside") << QString("Al") + QChar(0) + "i" << 400 << "";
    QTest::newRow("only blanks") << "      " << 400 << "";
    // The zero-width non-joiner is part of ordinary Persian spelling, so it must come back
    // although it is invisible.
    QTest::newRow("zero-width non-joiner kept") << QString::fromUtf8("می\u200Cروم") << 200
                                                << QString::fromUtf8("می\u200Cروم");
    // This is valid name text, to be stored and returned unchanged rather than refused.
    QTest::newRow("SQL metacharacters") << "x'); DROP--" << 200 << "x'); DROP--";
    // An emoji like this is one code point but two UTF-16 units and four UTF-8 bytes; two of them
    // are the shortest name allowed.
    QTest::newRow("emoji count as one each") << QString::fromUtf8("😀😀") << 200 << QString::fromUtf8("😀😀");
    // U+00A0 lies outside ASCII, so trimming has to know Unicode blanks too.
    QTest::newRow("no-break spaces trimmed") << QString::fromUtf8("\u00A0Sara\u00A0") << 200 << "Sara";
  }

  void nickname() {
    QFETCH(QString, sent);
    QFETCH(int, status);
    QFETCH(QString, kept);
    // Each row gets its own server and database, so no name kept by an earlier row has a say in
    // the result.
    START_SERVER(s);
    const Answer a = s.post("/api/zarnivan/nickname", {{"device_id", DEVICE}, {"nickname", sent.toStdString()}});
    QCOMPARE(a.status, status);
    if (status == 200)
      QCOMPARE(QString::fromStdString(a.body["nickname"].get<std::string>()), kept);
    else
      QCOMPARE(error_of(a), std::string("invalid"));
  }

  void nickname_belongs_to_one_device() {
    START_SERVER(s);
    const std::string a = device_id(1), b = device_id(2);
    name(s, a, "Sara");
    // Names are compared without regard to case, so sara collides with the Sara of the other
    // device.
    Answer r = s.post("/api/zarnivan/nickname", {{"device_id", b}, {"nickname", "sara"}});
    QCOMPARE(r.status, 409);
    QCOMPARE(error_of(r), std::string("taken"));
    name(s, a, "Sara");   // the holder may send its own name again
    name(s, a, "Sara2");  // and change it, which frees the old one
    name(s, b, "Sara");
    // By now the first device holds Sara2 and the second holds Sara, so the former owner is
    // refused in any spelling of case.
    r = s.post("/api/zarnivan/nickname", {{"device_id", a}, {"nickname", "SARA"}});
    QCOMPARE(r.status, 409);
    // The board shows the current name.
    QCOMPARE(s.post("/api/zarnivan/score", {{"device_id", a}, {"score", 5}, {"mode", "daily"}}).status, 200);
    r = s.get("/api/zarnivan/board?mode=daily");
    QCOMPARE(r.body["top"][0]["nickname"], "Sara2");
  }

  // Each row posts a raw body to one route and states the status and error code expected.
  // bad_input replaces $TOKEN with the token of the shared account, for rows that must get past
  // the session check.
  void bad_input_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    const QByteArray dev = QByteArray::fromStdString(DEVICE);
    // Bodies are byte arrays and not JSON values, because some rows are deliberately not valid
    // JSON or not valid UTF-8.
    auto row = [](const char* name, const char* path, const QByteArray& body, int status, const char* error) {
      QTest::newRow(name) << QString("/api/zarnivan/") + path << body << status << error;
    };
    row("malformed JSON", "nickname", "{\"device_id\":", 400, "bad_json");
    row("empty body", "score", "", 400, "bad_json");
    row("array body", "nickname", "[1,2]", 400, "not_object");
    row("string body", "login", "\"hello\"", 400, "not_object");
    // The bytes ff and fe cannot occur in UTF-8, so the whole body fails as JSON before the
    // nickname is judged.
    row("invalid UTF-8", "nickname", "{\"device_id\":\"" + dev + "\",\"nickname\":\"\xff\xfe\"}", 400, "bad_json");
    // The body is about 200 KB, below the default size limit, and its brackets are never closed.
    // Expecting too_deep means that the depth is limited during parsing, before the missing end is
    // noticed.
    row("deep nesting", "nickname", "{\"a\":" + QByteArray(200000, '['), 400, "too_deep");
    row("device id missing", "nickname", "{\"nickname\":\"Ali\"}", 400, "missing_field");
    row("device id number", "nickname", "{\"device_id\":123,\"nickname\":\"Ali\"}", 400, "wrong_type");
    row("device id short", "nickname", "{\"device_id\":\"abc\",\"nickname\":\"Ali\"}", 400, "bad_device_id");
    // These are 24 letters, the right length, so it is the upper case that is refused.
    row("device id upper case", "nickname", "{\"device_id\":\"ABCDEFGHIJKLMNOPQRSTUVWX\",\"nickname\":\"Ali\"}", 400,
        "bad_device_id");
    row("device id SQL", "score", "{\"device_id\":\"' OR '1'='1' --xxxxxxxxxx\",\"score\":5,\"mode\":\"rush\"}", 400,
        "bad_device_id");
    row("nickname null", "nickname", "{\"device_id\":\"" + dev + "\",\"nickname\":null}", 400, "wrong_type");
    // The value goes in as raw JSON text, so a row can send a string, a fraction or a number too
    // large for a signed integer.
    auto score = [&](const QByteArray& value, const QByteArray& mode = "\"rush\"") {
      return "{\"device_id\":\"" + dev + "\",\"score\":" + value + ",\"mode\":" + mode + "}";
    };
    row("score as text", "score", score("\"12\""), 400, "wrong_type");
    row("score with fraction", "score", score("12.5"), 400, "wrong_type");
    row("score true", "score", score("true"), 400, "wrong_type");
    row("score zero", "score", score("0"), 400, "bad_score");
    row("score negative", "score", score("-5"), 400, "bad_score");
    // One more than the highest accepted score, 10,000,000, which ranks_share_ties submits with
    // success.
    row("score above ten million", "score", score("10000001"), 400, "bad_score");
    // This is 2^64 - 1, which fits an unsigned 64-bit integer only. The answer has to be out of
    // range, not a wrong type and not a wrapped negative number.
    row("score beyond 64 bits", "score", score("18446744073709551615"), 400, "bad_score");
    // 1e3 equals 1000, but a JSON parser reads it as floating point, so it is refused in the same
    // way as 12.5.
    row("score in exponent form", "score", score("1e3"), 400, "wrong_type");
    row("mode campaign", "score", score("5", "\"campaign\""), 400, "bad_mode");
    row("mode missing", "score", "{\"device_id\":\"" + dev + "\",\"score\":5}", 400, "missing_field");
    // Both values bring their own quotes, which lets a row send a bare number as the password.
    auto account = [&](const QByteArray& email, const QByteArray& password) {
      return "{\"email\":" + email + ",\"password\":" + password + ",\"device_id\":\"" + dev + "\"}";
    };
    row("e-mail without dot", "register", account("\"a@b\"", "\"password1\""), 400, "invalid_email");
    row("e-mail without local part", "login", account("\"@b.co\"", "\"password1\""), 400, "invalid_email");
    row("e-mail with two @", "register", account("\"a@b@c.de\"", "\"password1\""), 400, "invalid_email");
    row("e-mail with inner space", "register", account("\"a b@c.de\"", "\"password1\""), 400, "invalid_email");
    row("password seven characters", "register", account("\"a@b.co\"", "\"1234567\""), 400, "password_short");
    // Eight blanks are longer than the seven characters refused above, yet the answer is the same:
    // blanks alone do not make a password.
    row("password of blanks", "login", account("\"a@b.co\"", "\"        \""), 400, "password_short");
    row("password 129 characters", "register", account("\"a@b.co\"", "\"" + QByteArray(129, 'p') + "\""), 400,
        "password_long");
    row("password number", "register", account("\"a@b.co\"", "12345678"), 400, "wrong_type");
    row("e-mail missing", "login", "{\"password\":\"password1\",\"device_id\":\"" + dev + "\"}", 400, "missing_field");
    row("token missing", "save", "{\"save\":{}}", 400, "missing_field");
    row("token number", "save", "{\"token\":42}", 400, "wrong_type");
    row("token garbage", "save", "{\"token\":\"abc' OR 1=1\"}", 401, "bad_token");
    // Real tokens have 43 characters, as register_and_login checks. This one has the right length
    // but belongs to no session, and gets the same answer as garbage.
    row("token unknown", "save", "{\"token\":\"" + QByteArray(43, 'A') + "\"}", 401, "bad_token");
    row("save is a list", "save", "{\"token\":\"$TOKEN\",\"save\":[1]}", 400, "wrong_type");
    row("save is null", "save", "{\"token\":\"$TOKEN\",\"save\":null}", 400, "wrong_type");
    // The token is valid here and refused only because it stands in the URL;
    // log_lines_hold_no_secrets checks that such a token stays out of the log.
    row("token in the URL", "save?token=$TOKEN", "{}", 400, "token_in_url");
    row("logout without token", "logout", "{}", 400, "missing_field");
    // Uses the valid shared session, so a refusal comes from the field under test and not from the
    // token.
    auto receipt = [&](const QByteArray& store, const QByteArray& product, const QByteArray& purchase) {
      return "{\"token\":\"$TOKEN\",\"store\":" + store + ",\"product_id\":" + product +
             ",\"purchase_token\":" + purchase + ",\"device_id\":\"" + dev + "\"}";
    };
    row("store unknown", "verify_purchase", receipt("\"gplay\"", "\"coins_small\"", "\"p1\""), 400, "bad_store");
    // The shared server is started without store options, yet the answer is 402 and not 503, so
    // the product is judged before the store is needed.
    row("product unknown", "verify_purchase", receipt("\"myket\"", "\"coins_huge\"", "\"p1\""), 402,
        "unknown_product");
    row("store in Persian with a quote", "verify_purchase",
        receipt("\"\u0628\u0627\u0632\u0627\u0631'\"", "\"coins_small\"", "\"p1\""), 400, "bad_store");
    row("product SQL", "verify_purchase", receipt("\"myket\"", "\"coins_small' OR '1'='1\"", "\"p1\""), 402,
        "unknown_product");
    row("purchase token empty", "verify_purchase", receipt("\"myket\"", "\"coins_small\"", "\"\""), 400,
        "bad_purchase_token");
    row("purchase token number", "verify_purchase", receipt("\"myket\"", "\"coins_small\"", "7"), 400, "wrong_type");
    // Store and product are valid in this row, so the 401 comes from the account token alone.
    row("receipt with bad account token", "verify_purchase",
        "{\"token\":\"" + QByteArray(43, 'B') +
            "\",\"store\":\"myket\",\"product_id\":\"coins_small\",\"purchase_token\":\"p\",\"device_id\":\"" + dev +
            "\"}",
        401, "bad_token");
  }

  void bad_input() {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    // QFETCH made local copies, so replacing the marker leaves the table itself unchanged.
    body.replace("$TOKEN", QByteArray::fromStdString(_token));
    path.replace("$TOKEN", QString::fromStdString(_token));
    const Answer a = _shared.post_raw(path.toStdString(), body.toStdString());
    QCOMPARE(a.status, status);
    QCOMPARE(QString::fromStdString(error_of(a)), error);
    // The server must still answer after each bad request; a crash would show here, next to the
    // row that caused it.
    QCOMPARE(_shared.get("/healthz").status, 200);
  }

  void body_limits() {
    START_SERVER(s, {"--body-limit", "4096"});
    name(s, DEVICE, "Ali");
    // The body is over 5000 bytes against a limit of 4096, so it is refused for its size before
    // the nickname rule could answer with invalid.
    Answer a = s.post_raw("/api/zarnivan/nickname",
                          "{\"device_id\":\"" + DEVICE + "\",\"nickname\":\"" + std::string(5000, 'x') + "\"}");
    QCOMPARE(a.status, 413);
    QCOMPARE(error_of(a), std::string("too_large"));
    QCOMPARE(s.get("/healthz").status, 200);

    // The default limit (512 KiB) takes a 300 KiB body, and a cloud copy over 256 KiB is refused on its own.
    START_SERVER(d);
    const std::string token = token_of(d.post("/api/zarnivan/register", sign_up("big@example.com")));
    QVERIFY(!token.empty());
    // 300 KiB passes the limit on the body but not the one on the copy, hence save_too_large
    // instead of too_large. The 200 KiB copy after it passes both.
    a = d.post("/api/zarnivan/save", {{"token", token}, {"save", {{"blob", std::string(300 * 1024, 'z')}}}});
    QCOMPARE(a.status, 413);
    QCOMPARE(error_of(a), std::string("save_too_large"));
    a = d.post("/api/zarnivan/save", {{"token", token}, {"save", {{"blob", std::string(200 * 1024, 'z')}}}});
    QCOMPARE(a.status, 200);
    // Blanks alone are no JSON, so 413 rather than 400 shows that the size is judged before the
    // text is parsed.
    a = d.post_raw("/api/zarnivan/save", std::string(600 * 1024, ' '));
    QCOMPARE(a.status, 413);
    QCOMPARE(d.get("/healthz").status, 200);
  }

  // Both rows run the same checks: whichever way the stored scores are read, ranks and bests have
  // to come out equal.
  void ranks_share_ties_data() {
    QTest::addColumn<int>("batch_reads_above");
    QTest::newRow("each score read by its request") << 32;
    QTest::newRow("each score read in its batch") << 0;  // PostgreSQL: the batch's statement reads best and rank
  }

  void ranks_share_ties() {
    QFETCH(int, batch_reads_above);
    START_SERVER(s, QStringList{"--batch-reads-above", QString::number(batch_reads_above)});
    // x gets no nickname below, so that its score can be refused with no_nickname.
    const std::string a = device_id(1), b = device_id(2), c = device_id(3), d = device_id(4), x = device_id(5);
    for (const auto& [dev, nick] : std::vector<std::pair<std::string, std::string>>{
             {a, "Arash"}, {b, "Bahar"}, {c, "Cyrus"}, {d, "Dara"}})
      name(s, dev, nick);
    auto submit = [&](const std::string& dev, std::int64_t score, const char* mode = "rush") {
      return s.post("/api/zarnivan/score", {{"device_id", dev}, {"score", score}, {"mode", mode}});
    };
    // A rank is one plus the number of devices with a higher best. After 100, 200 and 200, a score
    // of 50 has three above it and gets rank 4, not 3.
    QCOMPARE(submit(a, 100).body["rank"], 1);
    QCOMPARE(submit(b, 200).body["rank"], 1);
    QCOMPARE(submit(c, 200).body["rank"], 1);  // a tie shares the rank
    QCOMPARE(submit(d, 50).body["rank"], 4);
    Answer r = submit(a, 80);  // a lower score keeps the best
    QCOMPARE(r.body["rank"], 3);
    QCOMPARE(r.body["best"], 100);
    r = submit(x, 500);
    QCOMPARE(r.status, 403);
    QCOMPARE(error_of(r), std::string("no_nickname"));

    r = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"limit", 10}, {"device_id", a}});
    QCOMPARE(r.status, 200);
    // Bahar stands before Cyrus on the same score for having reached it first. Two devices at rank
    // 1 are followed by rank 3, since the tie uses up rank 2.
    const json expected_top = json::array({{{"rank", 1}, {"nickname", "Bahar"}, {"score", 200}},
                                           {{"rank", 1}, {"nickname", "Cyrus"}, {"score", 200}},
                                           {{"rank", 3}, {"nickname", "Arash"}, {"score", 100}},
                                           {{"rank", 4}, {"nickname", "Dara"}, {"score", 50}}});
    QCOMPARE(r.body["top"], expected_top);
    QCOMPARE(r.body["you"], json({{"rank", 3}, {"score", 100}}));

    // Reaching a tied score later places the device after the one that reached it first.
    QCOMPARE(submit(d, 200).body["rank"], 1);
    QCOMPARE(submit(a, 10'000'000).body["rank"], 1);
    // Arash now leads with 10,000,000, and Bahar, Cyrus and Dara share rank 2 with 200. Dara
    // reached 200 last and so stands at index 3, although its rank is the same.
    r = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"device_id", c}});
    QCOMPARE(r.body["top"][0]["nickname"], "Arash");
    QCOMPARE(r.body["top"][3]["nickname"], "Dara");
    QCOMPARE(r.body["top"][3]["rank"], 2);
    QCOMPARE(r.body["you"]["rank"], 2);

    // Modes keep separate boards; the max score is accepted.
    r = s.post("/api/zarnivan/board", {{"mode", "daily"}, {"device_id", a}});
    // Nobody has a daily score yet: the list is empty, and you is left out rather than sent as
    // null.
    QCOMPARE(r.body["top"], json::array());
    QVERIFY(!r.body.contains("you"));
    QCOMPARE(submit(b, 1, "daily").body["rank"], 1);
    QCOMPARE(submit(c, 2, "daily").body["rank"], 1);
    QCOMPARE(s.post("/api/zarnivan/board", {{"mode", "daily"}, {"device_id", b}}).body["you"]["rank"], 2);
  }

  // Raises that arrive together are written in one batch; the same device may be in it more than once.
  void concurrent_raises_keep_ranks_right_data() {
    QTest::addColumn<int>("processes");
    QTest::addColumn<int>("batch_reads_above");
    QTest::newRow("one process") << 1 << 32;
    // Both write the same new rows at once: the batches must notice the other's rows.
    QTest::newRow("two processes on one database") << 2 << 32;
    // Every score read in its batch (on PostgreSQL), not by its request; the other process moves bests between
    // a batch's read and its write.
    QTest::newRow("one process, scores read in batches") << 1 << 0;
    QTest::newRow("two processes, scores read in batches") << 2 << 0;
  }

  // Sends scores from eight threads for six devices, works out the right bests and ranks on its
  // own, and compares them with the board at the end. Single answers are checked for status only,
  // since the rank given in the middle of the race depends on which scores arrived first.
  void concurrent_raises_keep_ranks_right() {
    QFETCH(int, processes);
    QFETCH(int, batch_reads_above);
    // 8 threads with 150 requests each make 1200 writes from one address. Both limits are set to 0
    // to keep refusals out of the failure count.
    const QStringList unlimited = {"--device-write-limit", "0", "--address-write-limit", "0", "--batch-reads-above",
                                   QString::number(batch_reads_above)};
    START_SERVER(s, unlimited);
    ServerProcess other;
    // s_db comes from START_SERVER, so both processes work on one database; odd threads then talk
    // to the second process.
    if (processes == 2) QVERIFY(other.start(s_db.url(), unlimited));
    constexpr int DEVICES = 6, THREADS = 8, EACH = 150;
    for (int d = 0; d < DEVICES; ++d) name(s, device_id(d), "racer" + std::to_string(d));
    // One row per thread, written by that thread alone, so no lock is needed; the rows are merged
    // after the join.
    std::vector<std::vector<std::int64_t>> sent(THREADS, std::vector<std::int64_t>(DEVICES, 0));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
      threads.emplace_back([&, t] {
        httplib::Client c("127.0.0.1", processes == 2 && t % 2 ? other.port() : s.port());
        // A generator with a fixed seed per thread gives the same scores on each run, though the
        // order in which the threads meet still varies. Unsigned overflow wraps by definition.
        std::uint32_t x = 12345u + t;
        for (int i = 0; i < EACH; ++i) {
          x = x * 1103515245u + 12345u;
          // The low bits of such a generator repeat after short periods, so the device and the
          // score are taken from higher bits.
          const int d = (x >> 8) % DEVICES;
          const std::int64_t score = 1 + (x >> 12) % 700;  // narrow range: ties and shared blocks
          // Noted before the request is sent. A request that fails ends the test at the failure
          // count below, so the comparison only ever sees accepted scores.
          sent[t][d] = std::max(sent[t][d], score);
          const json body = {{"device_id", device_id(d)}, {"score", score}, {"mode", "rush"}};
          auto r = c.Post("/api/zarnivan/score", body.dump(), "application/json");
          // Counted and not compared here, because a failed QCOMPARE would only return from the
          // lambda and not end the test.
          if (!r || r->status != 200) ++failures;
        }
      });
    for (auto& t : threads) t.join();
    QCOMPARE(failures.load(), 0);
    std::vector<std::int64_t> best(DEVICES, 0);
    for (int t = 0; t < THREADS; ++t)
      for (int d = 0; d < DEVICES; ++d) best[d] = std::max(best[d], sent[t][d]);
    for (int d = 0; d < DEVICES; ++d) {
      // Counts strictly higher bests, so equal ones share a rank: 700, 700 and 650 give 1, 1 and
      // 3.
      std::int64_t higher = 0;
      for (auto b : best) higher += b > best[d];
      const Answer a = s.post("/api/zarnivan/board", {{"mode", "rush"}, {"limit", 1}, {"device_id", device_id(d)}});
      QCOMPARE(a.body["you"]["score"].get<std::int64_t>(), best[d]);
      QCOMPARE(a.body["you"]["rank"].get<std::int64_t>(), higher + 1);
    }
    // Ids 0 to 5 were named above, so id 6 is the first without a nickname and must be refused
    // even after all the batches.
    const Answer nameless = s.post("/api/zarnivan/score", {{"device_id", device_id(DEVICES)}, {"score", 5}, {"mode", "rush"}});
    QCOMPARE(nameless.status, 403);
    QCOMPARE(error_of(nameless), std::string("no_nickname"));
  }

  // Reads the board by GET against the 60 devices ranked in initTestCase. Limits of 0 and 101 are
  // the first values refused on either side; entries is not looked at in refused rows.
  void board_limit_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("entries");
    QTest::newRow("default 50") << "mode=rush" << 200 << 50;
    QTest::newRow("one") << "mode=rush&limit=1" << 200 << 1;
    QTest::newRow("hundred, fewer on the board") << "mode=rush&limit=100" << 200 << 60;
    QTest::newRow("zero") << "mode=rush&limit=0" << 400 << 0;
    QTest::newRow("101") << "mode=rush&limit=101" << 400 << 0;
    QTest::newRow("negative") << "mode=rush&limit=-1" << 400 << 0;
    QTest::newRow("words") << "mode=rush&limit=ten" << 400 << 0;
    QTest::newRow("no mode") << "limit=5" << 400 << 0;
    QTest::newRow("bad mode") << "mode=campaign" << 400 << 0;
    // Device 1000 is ranked, so a server that heeded the id in the URL would add you to the
    // answer, and board_limit checks that it is absent.
    QTest::newRow("device id in the URL is not looked at") << "mode=rush&device_id=" + QString::fromStdString(device_id(1000))
                                                           << 200 << 50;
  }

  void board_limit() {
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(int, entries);
    const Answer a = _shared.get("/api/zarnivan/board?" + query.toStdString());
    QCOMPARE(a.status, status);
    if (status != 200) return;
    QCOMPARE(int(a.body["top"].size()), entries);
    QCOMPARE(a.body["top"][0]["score"], 69);  // highest first
    QCOMPARE(a.body["top"][0]["nickname"], "player59");
    QVERIFY(!a.body.contains("you"));
  }

  void board_reports_the_asking_device() {
    // Device 1000 has the lowest score, so its own place is reported although rank 60 lies far
    // outside the five entries asked for.
    Answer a = _shared.post("/api/zarnivan/board", {{"mode", "rush"}, {"limit", 5}, {"device_id", device_id(1000)}});
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["top"].size(), std::size_t(5));
    QCOMPARE(a.body["you"], json({{"rank", 60}, {"score", 10}}));
    // Nothing in the setup ranks device 9. The request also leaves out the limit, so the list
    // falls back to 50 entries.
    a = _shared.post("/api/zarnivan/board", {{"mode", "rush"}, {"device_id", device_id(9)}});
    QCOMPARE(a.body["top"].size(), std::size_t(50));
    QVERIFY(!a.body.contains("you"));  // a device not on the board
  }

  // The POST form must name a device and takes the limit as a JSON number. All rows expect status
  // 400 and differ only in the error code.
  void own_board_bad_input_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    const QByteArray dev = QByteArray::fromStdString(DEVICE);
    QTest::newRow("no device id") << QByteArray("{\"mode\":\"rush\"}") << "missing_field";
    QTest::newRow("bad device id") << QByteArray("{\"mode\":\"rush\",\"device_id\":\"x' OR 1=1\"}") << "bad_device_id";
    QTest::newRow("no mode") << "{\"device_id\":\"" + dev + "\"}" << "missing_field";
    QTest::newRow("bad mode") << "{\"mode\":\"campaign\",\"device_id\":\"" + dev + "\"}" << "bad_mode";
    QTest::newRow("limit zero") << "{\"mode\":\"rush\",\"limit\":0,\"device_id\":\"" + dev + "\"}" << "bad_limit";
    QTest::newRow("limit 101") << "{\"mode\":\"rush\",\"limit\":101,\"device_id\":\"" + dev + "\"}" << "bad_limit";
    // 2^64 - 1 would turn into -1 if forced into a signed 64-bit integer; it has to be refused as
    // out of range, just like 101.
    QTest::newRow("limit huge") << "{\"mode\":\"rush\",\"limit\":18446744073709551615,\"device_id\":\"" + dev + "\"}"
                                << "bad_limit";
    QTest::newRow("limit as text") << "{\"mode\":\"rush\",\"limit\":\"5\",\"device_id\":\"" + dev + "\"}"
                                   << "wrong_type";
  }

  void own_board_bad_input() {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    const Answer a = _shared.post_raw("/api/zarnivan/board", body.toStdString());
    QCOMPARE(a.status, 400);
    QCOMPARE(QString::fromStdString(error_of(a)), error);
  }

  void register_and_login() {
    START_SERVER(s);
    // The address is trimmed and put in lower case. The second registration below is refused
    // because it comes to the same address.
    Answer a = s.post("/api/zarnivan/register", sign_up("  Mina.K@Example.COM "));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["email"], "mina.k@example.com");
    const std::string first = token_of(a);
    QCOMPARE(first.size(), std::size_t(43));
    // The reply must not repeat the password in any field, so the raw text is searched and not the
    // parsed body.
    QVERIFY(!a.text.empty() && a.text.find(PASSWORD) == std::string::npos);

    a = s.post("/api/zarnivan/register", sign_up("mina.k@example.com", "another password"));
    QCOMPARE(a.status, 409);
    QCOMPARE(error_of(a), std::string("email_taken"));

    const Answer wrong_password = s.post("/api/zarnivan/login", sign_up("mina.k@example.com", "wrong password"));
    const Answer wrong_email = s.post("/api/zarnivan/login", sign_up("nobody@example.com"));
    QCOMPARE(wrong_password.status, 401);
    // The whole texts are compared: the reply must not tell whether the e-mail or the password was
    // wrong.
    QCOMPARE(wrong_password.text, wrong_email.text);
    QCOMPARE(wrong_email.status, 401);
    QCOMPARE(error_of(wrong_email), std::string("bad_credentials"));

    a = s.post("/api/zarnivan/login", sign_up("MINA.K@example.com "));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["email"], "mina.k@example.com");
    const std::string second = token_of(a);
    QVERIFY(second != first);
    // A later login adds a session and does not end the earlier one, so both tokens must still
    // work.
    for (const auto& t : {first, second}) QCOMPARE(s.post("/api/zarnivan/save", {{"token", t}}).status, 200);
  }

  void failed_logins_throttle_one_email() {
    START_SERVER(s, {"--login-fail-limit", "3", "--login-backoff", "2"});
    QCOMPARE(s.post("/api/zarnivan/register", sign_up("t@example.com")).status, 200);
    QCOMPARE(s.post("/api/zarnivan/register", sign_up("other@example.com")).status, 200);
    // The third failure reaches the limit but is itself still answered 401; the block starts with
    // the next attempt.
    for (int i = 0; i < 3; ++i) QCOMPARE(s.post("/api/zarnivan/login", sign_up("t@example.com", "bad password")).status, 401);
    Answer a = s.post("/api/zarnivan/login", sign_up("t@example.com"));
    QCOMPARE(a.status, 429);  // even the right password waits out the backoff
    QCOMPARE(error_of(a), std::string("too_many_attempts"));
    // The count belongs to the address in lower case, so a capital letter does not start a new
    // one. Another account is not held back, as the next line checks.
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("T@example.com")).status, 429);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("other@example.com")).status, 200);
    // Waits 3.1 seconds against a backoff of 2, so the result does not hang on rounding to whole
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("t@example.com")).status, 200);
    // A success clears the count.
    for (int i = 0; i < 2; ++i) QCOMPARE(s.post("/api/zarnivan/login", sign_up("t@example.com", "bad password")).status, 401);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("t@example.com")).status, 200);
  }

  void attempts_throttle_one_address() {
    START_SERVER(s, {"--attempt-limit", "4", "--login-window", "2"});
    // Registrations and logins draw on one budget, whether they succeed or fail. The four calls
    // from here on use it up, the one answered 401 included, so the fifth gets 429.
    QCOMPARE(s.post("/api/zarnivan/register", sign_up("a1@example.com")).status, 200);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("a1@example.com")).status, 200);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("a2@example.com")).status, 401);
    QCOMPARE(s.post("/api/zarnivan/register", sign_up("a2@example.com")).status, 200);
    Answer a = s.post("/api/zarnivan/register", sign_up("a3@example.com"));
    QCOMPARE(a.status, 429);
    QCOMPARE(error_of(a), std::string("too_many_attempts"));
    // A forwarded address is not believed unless the server is told it sits behind a proxy.
    a = s.post("/api/zarnivan/login", sign_up("a1@example.com"), {{"X-Forwarded-For", "203.0.113.9"}});
    QCOMPARE(a.status, 429);
    // Longer than the window of two seconds, after which the address may try again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("a1@example.com")).status, 200);

    START_SERVER(p, {"--attempt-limit", "1", "--trust-proxy"});
    // Behind a trusted proxy the forwarded address is the one counted. With a limit of one, the
    // second request from the same address is already refused.
    QCOMPARE(p.post("/api/zarnivan/register", sign_up("b@example.com"), {{"X-Forwarded-For", "198.51.100.1"}}).status,
             200);
    QCOMPARE(p.post("/api/zarnivan/login", sign_up("b@example.com"), {{"X-Forwarded-For", "198.51.100.1"}}).status,
             429);
    // The last address in the list counts. It is new here and passes, whereas counting the first
    // would give 429. A proxy appends the address it saw itself, so earlier entries are only what
    // the client claimed.
    QCOMPARE(p.post("/api/zarnivan/login", sign_up("b@example.com"),
                    {{"X-Forwarded-For", "198.51.100.1, 198.51.100.2"}})
                 .status,
             200);
  }

  void sessions_expire_unless_used() {
    // A session lives four seconds from its last use. used is renewed at about 2.5 s and lasts
    // until about 6.5 s, while idle ends at about 4 s, so the check at about 5 s tells them apart.
    // The last wait of 5.2 s is longer than a whole lifetime.
    START_SERVER(s, {"--session-lifetime", "4"});
    const std::string idle = token_of(s.post("/api/zarnivan/register", sign_up("e@example.com")));
    const std::string used = token_of(s.post("/api/zarnivan/login", sign_up("e@example.com")));
    QVERIFY(!idle.empty() && !used.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", used}}).status, 200);  // use renews
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", idle}}).status, 401);
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", used}}).status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(5200));
    const Answer a = s.post("/api/zarnivan/save", {{"token", used}});
    QCOMPARE(a.status, 401);
    QCOMPARE(error_of(a), std::string("bad_token"));
  }

  void logout_revokes_one_session() {
    START_SERVER(s);
    const std::string one = token_of(s.post("/api/zarnivan/register", sign_up("l@example.com")));
    const std::string two = token_of(s.post("/api/zarnivan/login", sign_up("l@example.com")));
    QCOMPARE(s.post("/api/zarnivan/logout", {{"token", one}}).status, 200);
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", one}}).status, 401);
    // The purchase route has to refuse the revoked token as well, not only the save route.
    QCOMPARE(s.post("/api/zarnivan/verify_purchase", {{"token", one},
                                                      {"store", "myket"},
                                                      {"product_id", "coins_small"},
                                                      {"purchase_token", "p"},
                                                      {"device_id", DEVICE}})
                 .status,
             401);
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", two}}).status, 200);
    QCOMPARE(s.post("/api/zarnivan/logout", {{"token", one}}).status, 200);  // again: nothing left to revoke
    // Logout answers 200 for a text that was never a token, so its answer does not tell whether a
    // session existed.
    QCOMPARE(s.post("/api/zarnivan/logout", {{"token", "not a token"}}).status, 200);
  }

  void cloud_copy_is_replaced_whole() {
    START_SERVER(s);
    const std::string t = token_of(s.post("/api/zarnivan/register", sign_up("c@example.com")));
    const std::string other = token_of(s.post("/api/zarnivan/register", sign_up("d@example.com")));
    // Without a save field the request reads the stored copy, and with one it replaces it. Other
    // tests use the reading form to see whether a token still works.
    Answer a = s.post("/api/zarnivan/save", {{"token", t}});
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body, json::object());  // nothing stored yet

    // Nested lists, SQL text, an emoji, a zero-width non-joiner, quotes and a backslash all have
    // to survive storage. The comparison is between JSON values, so the order of the keys does not
    // matter.
    const json copy = {{"v", 1},
                       {"coins", 500},
                       {"masal_collected", {"m1", "m'2; DROP TABLE saves;--"}},
                       {"streak_last", "2025-03-01"},
                       {"daily_log", {{{"id", "m1"}, {"d", "2025-03-01"}, {"hints", 0}, {"words", 3}}}},
                       {"note", "ناصر \u200c 😀 \"quoted\" \\ back"}};
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", t}, {"save", copy}}).status, 200);
    a = s.post("/api/zarnivan/save", {{"token", t}});
    QCOMPARE(a.body["save"], copy);
    // The second account must not see the copy that the first has just stored.
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", other}}).body, json::object());

    // The second copy leaves out most fields of the first, and they have to be gone afterwards:
    // copies are replaced, not merged.
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", t}, {"save", {{"v", 1}, {"coins", 800}}}}).status, 200);
    a = s.post("/api/zarnivan/save", {{"token", t}});
    QCOMPARE(a.body["save"], json({{"v", 1}, {"coins", 800}}));
  }

  // 402 means that the store's answer speaks against the purchase, and 503 that there was no
  // usable answer, which leaves the purchase undecided. Keeping the two apart lets a client try
  // again only where that makes sense.
  void purchase_verdicts_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("myket purchase") << "myket" << "coins_small" << "good-1" << 200 << "<none>";
    QTest::newRow("bazaar purchase") << "bazaar" << "supporter_tip" << "good-2" << 200 << "<none>";
    QTest::newRow("failed purchase") << "myket" << "coins_mega" << "failed-1" << 402 << "rejected";
    QTest::newRow("unknown to the store") << "bazaar" << "coins_small" << "made-up" << 402 << "rejected";
    // good-1 is a real purchase, but of coins_small. The token alone is not enough; it has to
    // belong to the product named in the request.
    QTest::newRow("token of another product") << "myket" << "coins_large" << "good-1" << 402 << "rejected";
    QTest::newRow("store failing") << "myket" << "coins_small" << FakeStore::DOWN << 503 << "store_unavailable";
    // A refusal of the server's own request says nothing about the purchase, so it counts as an
    // unavailable store and not as a rejection.
    QTest::newRow("store refusing the request") << "bazaar" << "coins_small" << FakeStore::MALFORMED << 503
                                                << "store_unavailable";
    // The token has characters with a meaning in SQL and in URLs, such as the quote, ?, # and &,
    // besides Persian letters. purchase_verdicts checks that it reaches the store unchanged.
    QTest::newRow("SQL and Unicode in the token") << "myket" << "coins_medium"
                                                  << QString::fromUtf8("x'; DROP TABLE receipts;--?#&ناصر") << 200
                                                  << "<none>";
  }

  void purchase_verdicts() {
    QFETCH(QString, store);
    QFETCH(QString, product);
    QFETCH(QString, purchase);
    QFETCH(int, status);
    QFETCH(QString, error);
    FakeStore fake;
    // The server judges by the last argument: purchases added with 0 are accepted, and the one
    // added with 1 is rejected.
    fake.add("good-1", "coins_small", 0);
    fake.add("good-2", "supporter_tip", 0);
    fake.add("failed-1", "coins_mega", 1);
    fake.add("x'; DROP TABLE receipts;--?#&ناصر", "coins_medium", 0);
    START_SERVER(s, options(fake.options()));
    const std::string t = token_of(s.post("/api/zarnivan/register", sign_up("p@example.com")));
    const Answer a = s.post("/api/zarnivan/verify_purchase", {{"token", t},
                                                              {"store", store.toStdString()},
                                                              {"product_id", product.toStdString()},
                                                              {"purchase_token", purchase.toStdString()},
                                                              {"device_id", DEVICE}});
    QCOMPARE(a.status, status);
    QCOMPARE(QString::fromStdString(error_of(a)), error);
    // The store is to be asked exactly once for each request, even in the rows where it fails.
    QCOMPARE(fake.checks(), 1);
    QCOMPARE(QString::fromStdString(fake.last_token()), purchase);
    if (store == "bazaar") QCOMPARE(fake.token_grants(), 1);
  }

  void receipt_settles_once_for_one_account() {
    FakeStore fake;
    fake.add("tok-1", "coins_large", 0);
    START_SERVER(s, options(fake.options()));
    const std::string mine = token_of(s.post("/api/zarnivan/register", sign_up("own@example.com")));
    const std::string theirs = token_of(s.post("/api/zarnivan/register", sign_up("else@example.com")));
    const json receipt = {{"store", "myket"}, {"product_id", "coins_large"}, {"purchase_token", "tok-1"}, {"device_id", DEVICE}};
    // r defaults to a null JSON value, which stands for the common receipt. The token is added to
    // a copy, so receipt itself stays without one.
    auto send = [&](const std::string& token, json r = {}) {
      json body = r.is_null() ? receipt : r;
      body["token"] = token;
      return s.post("/api/zarnivan/verify_purchase", body);
    };
    Answer a = send(mine);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["duplicate"], false);
    // Sending the same receipt again succeeds, so a client that lost the first answer can repeat
    // the request; duplicate tells it that the purchase was settled before.
    a = send(mine);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["duplicate"], true);
    QCOMPARE(fake.checks(), 1);  // the second time is answered from the record
    // The receipt belongs to the account that settled it first. Another account is refused from
    // the record, which is why the number of store checks stays at 1.
    a = send(theirs);
    QCOMPARE(a.status, 402);
    QCOMPARE(error_of(a), std::string("token_used"));
    QCOMPARE(fake.checks(), 1);
    // The same token text at the other store is a different purchase, checked and kept on its own.
    json bazaar = receipt;
    bazaar["store"] = "bazaar";
    a = send(theirs, bazaar);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["duplicate"], false);
    QCOMPARE(fake.checks(), 2);
  }

  void purchase_waits_without_store_credentials() {
    START_SERVER(s);
    const std::string t = token_of(s.post("/api/zarnivan/register", sign_up("n@example.com")));
    // Without store options the server cannot judge a purchase, so it must answer 503, which
    // leaves the matter open, and not a rejection.
    for (const char* store : {"myket", "bazaar"}) {
      const Answer a = s.post("/api/zarnivan/verify_purchase", {{"token", t},
                                                                {"store", store},
                                                                {"product_id", "coins_small"},
                                                                {"purchase_token", "abc"},
                                                                {"device_id", DEVICE}});
      QCOMPARE(a.status, 503);
      QCOMPARE(error_of(a), std::string("store_unavailable"));
    }
  }

  void hostile_text_in_accounts() {
    START_SERVER(s);
    // The quotes and the plus sign belong to the address, and the reply must repeat them
    // unchanged.
    const std::string email = "o'brien+\"x\"@exa-mple.co";
    const std::string password = "pässwörd'); DROP TABLE accounts;-- ناصر";
    Answer a = s.post("/api/zarnivan/register", sign_up(email, password));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body["email"], email);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up(email, password)).status, 200);
    // With a quote and two dashes added this is a different address. A successful login here would
    // mean that the text had been read as SQL.
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("o'brien+\"x\"@exa-mple.co'--", password)).status, 401);
    // Local part and domain are both outside ASCII, and the address must work for registering as
    // well as for logging in.
    const std::string persian = "علی@مثال.ایران";
    QCOMPARE(s.post("/api/zarnivan/register", sign_up(persian, password)).status, 200);
    QCOMPARE(s.post("/api/zarnivan/login", sign_up(persian, password)).status, 200);
  }

  void log_lines_hold_no_secrets() {
    START_SERVER(s);
    const std::string password = "SecretPassword123";
    const std::string t = token_of(s.post("/api/zarnivan/register", sign_up("secret.mail@example.com", password)));
    QCOMPARE(s.post("/api/zarnivan/login", sign_up("secret.mail@example.com", "WrongPassword987")).status, 401);
    QCOMPARE(s.post("/api/zarnivan/save", {{"token", t}, {"save", {{"marker", "SaveBodyMarker"}}}}).status, 200);
    // Puts a live token into the URL on purpose. The log has to show the path with status 400 but
    // without the query, which the checks below look for.
    QCOMPARE(s.post_raw("/api/zarnivan/save?token=" + t, "{}").status, 400);
    // The server is stopped first, so its log is complete when it is read.
    s.stop();
    const QString log = s.log();
    QVERIFY(log.contains(QRegularExpression("POST /api/zarnivan/register 200 [0-9.]+ms")));
    QVERIFY(log.contains(QRegularExpression("POST /api/zarnivan/login 401 [0-9.]+ms")));
    QVERIFY(log.contains(QRegularExpression("POST /api/zarnivan/save 400 [0-9.]+ms")));
    // secret.mail is part of the e-mail address, so addresses count as secrets in the log just
    // like passwords and saved data.
    for (const char* secret : {"SecretPassword123", "WrongPassword987", "secret.mail", "SaveBodyMarker"})
      QVERIFY2(!log.contains(secret), secret);
    QVERIFY(!log.contains(QString::fromStdString(t)));
  }

  void serves_https_with_a_certificate() {
    QTemporaryDir dir;
    const QString key = dir.filePath("key.pem"), cert = dir.filePath("cert.pem");
    QProcess openssl;
    // Makes a key and a self-signed certificate that last for this test only. The openssl command
    // has to be on the path; if it cannot be started, waitForFinished returns false and the test
    // fails.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                              "1", "-subj", "/CN=127.0.0.1"});
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    START_SERVER(s, {"--tls-cert", cert, "--tls-key", key});
    httplib::SSLClient tls("127.0.0.1", s.port());
    // Nobody vouches for a self-signed certificate, so a client that checked it would refuse to
    // connect.
    tls.enable_server_certificate_verification(false);
    // Without keep-alive httplib closes the connection after each request, and the second one
    // would not test reuse.
    tls.set_keep_alive(true);
    auto r = tls.Get("/healthz");
    QVERIFY(r);
    QCOMPARE(r->status, 200);
    // A second request, with a body, on the same connection.
    r = tls.Post("/api/zarnivan/board", json{{"mode", "rush"}, {"device_id", device_id(1)}}.dump(), "application/json");
    QVERIFY(r);
    QCOMPARE(r->status, 200);
    QVERIFY(json::parse(r->body).contains("top"));
    QVERIFY(s.get("/healthz").status != 200);  // plain HTTP gets no answer on the TLS port
  }

  // Each message is only a part of the expected line, so the rows do not depend on its full
  // wording.
  void startup_errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--fast"} << "unknown option --fast";
    QTest::newRow("bad listen") << QStringList{"--listen", "nowhere"} << "bad value for --listen";
    QTest::newRow("bad number") << QStringList{"--login-fail-limit", "many"} << "bad value for --login-fail-limit";
    QTest::newRow("bad database scheme") << QStringList{"--db", "mysql://x"} << "bad value for --db";
    // --db is the last argument, so there is nothing left to take as its value.
    QTest::newRow("missing value") << QStringList{"--db"} << "needs a value";
    QTest::newRow("unreachable SQLite") << QStringList{"--db", "sqlite:/nonexistent-folder/x.db"} << "cannot open";
    // Port 1 on loopback normally has no listener, so the connection is refused at once and the
    // test need not wait for a timeout.
    QTest::newRow("unreachable PostgreSQL") << QStringList{"--db", "postgresql://nobody@127.0.0.1:1/none"}
                                            << "cannot connect to PostgreSQL";
    // The complaint is about the missing key option, so it does not matter whether the certificate
    // file exists.
    QTest::newRow("half a TLS pair") << QStringList{"--tls-cert", "/tmp/x.pem"} << "go together";
    QTest::newRow("unreadable TLS certificate")
        << QStringList{"--tls-cert", "/nonexistent/cert.pem", "--tls-key", "/nonexistent/key.pem"}
        << "cannot load the TLS certificate";
  }

  void startup_errors() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const auto [status, line] = run_server_once(args);
    // A server that starts in spite of the bad options is killed after ten seconds and reported as
    // -1, so that fails here too.
    QCOMPARE(status, 2);
    QVERIFY2(line.startsWith("zarnivan-server: ") && line.contains(message), qPrintable(line));
  }

  void help_lists_every_setting() {
    QProcess p;
    p.start(ZARNIVAN_SERVER_PATH, {"--help"});
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    // Only the options in this list are looked for, so a new setting is not covered until it is
    // added here.
    for (const char* o : {"--listen HOST:PORT", "--db URL", "--login-fail-limit N", "--login-window SECONDS",
                          "--attempt-limit N", "--session-lifetime", "--body-limit", "--tls-cert", "--tls-key",
                          "--myket-access-token", "--bazaar-refresh-token"})
      QVERIFY2(help.contains(o), o);
  }
};

// Creates an application object without a display, which is enough for QProcess. The include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServerApi)
#include "test_server_api.moc"
