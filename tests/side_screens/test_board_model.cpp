// The leaderboard screen from a fixture save: the status line's pieces, the
// rows with medals and the player's own row, the list's notes for empty and
// failed results, the mode tabs, the nickname field and every nickname result.

#include "board_model.h"
#include "side_fixture.h"

#include "base/i18n.h"
#include "online/online.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks the leaderboard model in two ways: its static text builders through data tables, and a
// started screen on a fixture save. The server address is a closed port, so successful boards and
// most nickname answers are emitted by hand on the online service, using rows built here in the
// shape of the server's JSON. The model handles such a signal at once, and the tests read rows,
// notes and toasts on the next line. The screen's own opening fetch still fails later, once the
// event loop runs, so tests that depend on the offline state wait for it first.
QJsonObject entry(int rank, const QString &nickname, int score)
{
    return {{"rank", rank}, {"nickname", nickname}, {"score", score}};
}

// A started screen on services whose server is unreachable, once the probe has failed.
struct Board : SideFixture
{
    // Held in the derived struct so that it goes before the services it points to.
    std::unique_ptr<BoardModel> model;

    // Fill in `record` before calling this, because start() saves it for the services to load. On
    // return no event loop has run yet, so the connection state is still unknown.
    BoardModel &open()
    {
        start();
        model = std::make_unique<BoardModel>(services.get(), nav());
        model->start();
        return *model;
    }

    // Runs the event loop while waiting and returns false after ten seconds, so callers have to
    // check the result.
    bool wait_offline() const
    {
        return QTest::qWaitFor([this] { return services->online()->state() == Online::Net::OFFLINE; }, 10000);
    }
};

} // namespace

class TestBoardModel : public QObject
{
    Q_OBJECT

private slots:
    void status_pieces_data();
    void status_pieces();
    void row_text_data();
    void row_text();
    void status_line_offline_queued_and_unranked();
    void own_row_is_the_exact_nickname_only();
    void a_longer_reply_shows_only_the_rows_asked_for();
    void empty_and_failed_results_data();
    void empty_and_failed_results();
    void mode_tab_rebuilds_and_empties_the_list();
    void nickname_card_and_name_line();
    void nickname_button_checks_the_name_first();
    void nickname_result_data();
    void nickname_result();
};

void TestBoardModel::status_pieces_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("queued");
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("nickname");
    QTest::addColumn<QStringList>("pieces");

    // The table's column is a plain int, as is the state that status_pieces() is given here, hence
    // the casts from the enum.
    const int unknown = int(Online::Net::UNKNOWN);
    const int online = int(Online::Net::ONLINE);
    const int offline = int(Online::Net::OFFLINE);
    QTest::newRow("checking, nothing else") << unknown << 0 << 0 << false << QStringList{"Checking connection…"};
    // Differs from the next row only in the nickname: rank 0 means unranked, and the hint to play
    // appears only for a player who has a name.
    QTest::newRow("online, no nickname") << online << 0 << 0 << false << QStringList{};
    QTest::newRow("online, unranked") << online << 0 << 0 << true << QStringList{"Play to get ranked"};
    QTest::newRow("online, ranked") << online << 0 << 12 << true << QStringList{"Your rank: 12"};
    // Shows the fixed order of the pieces: connection first, then the two queued scores, then the
    // rank hint.
    QTest::newRow("offline, queued, unranked")
        << offline << 2 << 0 << true
        << QStringList{"Offline — your score will upload later.", "2 waiting to upload", "Play to get ranked"};
    // A known rank is shown even without a nickname in the save; only the unranked hint depends on
    // the name.
    QTest::newRow("ranked without a nickname here")
        << online << 1 << 3 << false << QStringList{"1 waiting to upload", "Your rank: 3"};
}

void TestBoardModel::status_pieces()
{
    QFETCH(int, state);
    QFETCH(int, queued);
    QFETCH(int, rank);
    QFETCH(bool, nickname);
    QFETCH(QStringList, pieces);
    I18n i18n;
    i18n.assign_locale(QStringLiteral("en"));
    QCOMPARE(BoardModel::status_pieces(state, queued, rank, nickname, i18n), pieces);
}

void TestBoardModel::row_text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    // The nickname between a first-strong isolate and its closing mark.
    QTest::newRow("first") << "en" << 1 << "🥇   \u2068Sara\u2069        950";
    QTest::newRow("second") << "en" << 2 << "🥈   \u2068Sara\u2069        950";
    QTest::newRow("third") << "en" << 3 << "🥉   \u2068Sara\u2069        950";
    // Fourth is the first place without a medal, so the number itself takes its position.
    QTest::newRow("fourth") << "en" << 4 << "4   \u2068Sara\u2069        950";
    // Both the rank and the score change to Persian digits while the name is left as it was typed.
    // The isolate marks keep a name in the other writing direction from reordering the numbers
    // around it.
    QTest::newRow("fourth in Persian") << "fa" << 4 << "۴   \u2068Sara\u2069        ۹۵۰";
}

void TestBoardModel::row_text()
{
    QFETCH(QString, locale);
    QFETCH(int, rank);
    QFETCH(QString, text);
    I18n i18n;
    i18n.assign_locale(locale);
    QCOMPARE(BoardModel::row_text(rank, QStringLiteral("Sara"), 950, i18n), text);
}

void TestBoardModel::status_line_offline_queued_and_unranked()
{
    Board b;
    b.record.nickname = QStringLiteral("Sara");
    // One score waits in each of two modes and the line says 2, so the count covers the whole
    // queue and not just the mode on show.
    b.record.pending_scores = {{QStringLiteral("rush"), 500}, {QStringLiteral("daily"), 700}};
    BoardModel &m = b.open();
    // Only the start is compared, because the queue and rank pieces follow it on the same line.
    QVERIFY(m.status_text().startsWith(QStringLiteral("Checking connection…")));
    QVERIFY(b.wait_offline());
    // The failed fetch refreshes the line and fills the list with the offline note.
    QTRY_COMPARE(m.list_note(), QStringLiteral("Offline — your score will upload later."));
    QCOMPARE(m.status_text(),
             QStringLiteral("Offline — your score will upload later.  •  2 waiting to upload  •  Play to get ranked"));
}

void TestBoardModel::own_row_is_the_exact_nickname_only()
{
    Board b;
    b.record.nickname = QStringLiteral("Sara");
    BoardModel &m = b.open();
    // Three spellings of one name differ only in case. Only the second equals the stored "Sara",
    // so only that row may be marked as the player's own.
    emit b.services->online()->board_result(
        true, {{"top", QJsonArray{entry(1, "sara", 990), entry(2, "Sara", 950), entry(3, "SARA", 900),
                                  entry(4, "Reza", 10)}}});
    const QVariantList rows = m.rows();
    QCOMPARE(rows.size(), 4);
    QList<bool> own;
    for (const QVariant &row : rows)
        own.append(row.toMap().value(QStringLiteral("own")).toBool());
    QCOMPARE(own, (QList<bool>{false, true, false, false}));
    const QVariantMap fourth = rows[3].toMap();
    QCOMPARE(fourth.value(QStringLiteral("text")).toString(), QStringLiteral("4   \u2068Reza\u2069        10"));
    // The columns the screen draws.
    QCOMPARE(fourth.value(QStringLiteral("place")).toString(), QStringLiteral("4"));
    QCOMPARE(fourth.value(QStringLiteral("name")).toString(), QStringLiteral("\u2068Reza\u2069"));
    QCOMPARE(fourth.value(QStringLiteral("score")).toString(), QStringLiteral("10"));
    QCOMPARE(rows[0].toMap().value(QStringLiteral("place")).toString(), QStringLiteral("🥇"));
    QCOMPARE(m.list_note(), QString());

    Board nameless;
    BoardModel &n = nameless.open();
    // Both the saved nickname and the entry's are empty here. They are equal as strings, but a
    // player without a name must not be given that row.
    emit nameless.services->online()->board_result(true, {{"top", QJsonArray{entry(1, "", 5)}}});
    QVERIFY(!n.rows().first().toMap().value(QStringLiteral("own")).toBool());
}

void TestBoardModel::a_longer_reply_shows_only_the_rows_asked_for()
{
    Board b;
    BoardModel &m = b.open();
    QJsonArray top;
    // Ten times the limit, with scores falling as the rank rises. The last row kept must have the
    // rank BOARD_LIMIT, which shows that the cut keeps the top of the reply.
    for (int rank = 1; rank <= 10 * Online::BOARD_LIMIT; ++rank)
        top.append(entry(rank, QStringLiteral("p%1").arg(rank), 100000 - rank));
    emit b.services->online()->board_result(true, {{"top", top}});
    QCOMPARE(m.rows().size(), Online::BOARD_LIMIT);
    QCOMPARE(m.rows().last().toMap().value(QStringLiteral("rank")).toInt(), Online::BOARD_LIMIT);
}

void TestBoardModel::empty_and_failed_results_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("note");
    QTest::newRow("empty board") << true << false << "No scores yet.";
    // This row relies on the test not running the event loop between open() and the emitted
    // failure, so the state is still unknown.
    QTest::newRow("failed while checking") << false << false << "Checking connection…";
    QTest::newRow("failed while offline") << false << true << "Offline — your score will upload later.";
}

void TestBoardModel::empty_and_failed_results()
{
    QFETCH(bool, ok);
    QFETCH(bool, offline);
    QFETCH(QString, note);
    Board b;
    BoardModel &m = b.open();
    if (offline) {
        QVERIFY(b.wait_offline());
        // The offline state can be seen before the opening fetch has filled in its note. Waiting
        // for the note as well keeps that late failure from overwriting the results emitted below.
        QTRY_VERIFY(!m.list_note().isEmpty());
    }
    // Puts a row on the list first, so that finding it empty afterwards shows it was cleared.
    emit b.services->online()->board_result(true, {{"top", QJsonArray{entry(1, "Reza", 10)}}});
    QCOMPARE(m.rows().size(), 1);
    emit b.services->online()->board_result(ok, {{"top", QJsonArray{}}});
    // A relayout must keep the list empty with the same note, not bring back the old row.
    m.relayout();
    QVERIFY(m.rows().isEmpty());
    QCOMPARE(m.list_note(), note);
}

void TestBoardModel::mode_tab_rebuilds_and_empties_the_list()
{
    Board b;
    BoardModel &m = b.open();
    QCOMPARE(m.mode(), QStringLiteral("rush"));
    QCOMPARE(m.title(), QStringLiteral("🌍 Global board"));
    emit b.services->online()->board_result(true, {{"top", QJsonArray{entry(1, "Reza", 10)}}});
    QCOMPARE(m.rows().size(), 1);
    // A window size change keeps the rows.
    m.relayout();
    QCOMPARE(m.rows().size(), 1);
    QCOMPARE(m.rows().at(0).toMap().value(QStringLiteral("rank")).toInt(), 1);

    m.press_mode(QStringLiteral("daily"));
    QCOMPARE(m.mode(), QStringLiteral("daily"));
    QVERIFY(m.rows().isEmpty());
    // The new mode's fetch is still out, so there are neither rows nor a note until it answers.
    QCOMPARE(m.list_note(), QString());
    QCOMPARE(b.plays(QStringLiteral("ui")), 1);
    const QVariantMap daily = m.tabs().at(1).toMap();
    QCOMPARE(daily.value(QStringLiteral("text")).toString(), QStringLiteral("Daily"));
    QVERIFY(daily.value(QStringLiteral("selected")).toBool());
    QVERIFY(!m.tabs().at(0).toMap().value(QStringLiteral("selected")).toBool());

    // The selected tab again still rebuilds.
    m.press_mode(QStringLiteral("daily"));
    QCOMPARE(b.plays(QStringLiteral("ui")), 2);
    // A mode the screen has no tab for is ignored and the current one stays.
    m.press_mode(QStringLiteral("weekly"));
    QCOMPARE(m.mode(), QStringLiteral("daily"));
    m.press_back();
    QCOMPARE(b.last_screen(), QStringLiteral("menu"));
}

void TestBoardModel::nickname_card_and_name_line()
{
    Board b;
    BoardModel &m = b.open();
    QVERIFY(!m.has_nickname());
    QCOMPARE(m.nickname_max(), 18);
    QCOMPARE(m.nickname_placeholder(), QStringLiteral("Nickname"));
    QCOMPARE(m.name_line(), QString());

    Board named;
    named.record.nickname = QStringLiteral("Sara");
    BoardModel &n = named.open();
    QVERIFY(n.has_nickname());
    QCOMPARE(n.name_line(), QStringLiteral("👤 Sara"));
}

void TestBoardModel::nickname_button_checks_the_name_first()
{
    Board b;
    BoardModel &m = b.open();
    QSignalSpy toasts(&m, &BoardModel::toast);
    QSignalSpy results(b.services->online(), &Online::nickname_result);
    // The first name is one character once its spaces are trimmed, below the minimum of 2; the
    // second has 19 letters, one above the maximum of 18.
    for (const QString &bad : {QStringLiteral(" a "), QStringLiteral("abcdefghijklmnopqrs")}) {
        m.press_nickname(bad);
        QCOMPARE(toasts.last().at(0).toString(), QStringLiteral("2 to 18 characters"));
        QCOMPARE(toasts.last().at(1).toString(), QStringLiteral("#e05a5a"));
    }
    QCOMPARE(results.count(), 0);

    // A valid name goes to the server; this one cannot be reached.
    m.press_nickname(QStringLiteral("  Sara  "));
    // Exactly one result is expected, so this would also fail if one of the bad names above had
    // sent a request.
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(toasts.last().at(0).toString(), QStringLiteral("Offline — your score will upload later."));
}

void TestBoardModel::nickname_result_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("color");
    QTest::newRow("saved") << true << "" << "Saved!" << "#f2c230";
    QTest::newRow("taken") << false << "taken" << "That name is taken" << "#e05a5a";
    QTest::newRow("invalid") << false << "invalid" << "2 to 18 characters" << "#e05a5a";
    // Any reason other than "taken" or "invalid" falls back to the offline text.
    QTest::newRow("anything else") << false << "offline" << "Offline — your score will upload later." << "#e05a5a";
}

void TestBoardModel::nickname_result()
{
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QString, toast);
    QFETCH(QString, color);
    Board b;
    BoardModel &m = b.open();
    emit b.services->online()->board_result(true, {{"top", QJsonArray{entry(1, "Reza", 10)}}});
    QSignalSpy toasts(&m, &BoardModel::toast);
    // A hand-emitted signal stores nothing, so the test puts the name in the store itself, before
    // the model hears that it was saved.
    if (ok)
        b.store().nickname = QStringLiteral("Sara");
    emit b.services->online()->nickname_result(ok, message);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.last().at(0).toString(), toast);
    QCOMPARE(toasts.last().at(1).toString(), color);
    QCOMPARE(toasts.last().at(2).toDouble(), 1.8);
    // The coin sound marks success only; a refused name shows its toast without it.
    QCOMPARE(b.plays(QStringLiteral("coin")), ok ? 1 : 0);
    // The rows stay while a saved name's fresh fetch is out.
    QCOMPARE(m.rows().size(), 1);
}

// The waits above need the event loop of the QCoreApplication this creates; no display is needed.
QTEST_GUILESS_MAIN(TestBoardModel)
#include "test_board_model.moc"
