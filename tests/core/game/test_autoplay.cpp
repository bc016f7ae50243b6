// The autoplay bot: its stages and output lines on a fresh install, the same
// race on every run, a day already done, a level it cannot spell, and one word
// per frame.
#include "game/autoplay.h"
#include "game_session_fixture.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QTest>

namespace {

// What one bot run leaves behind for a test to check. The lines are in the order the bot gave
// them, so tests can address a stage by its index.
struct BotRun
{
    QStringList lines;
    // Counts the calls of bot.frame() that returned true, each followed by one session step. The
    // final call that returns false is not counted.
    int frames = 0;
    bool finished = false;
};

// Drives the bot as the app does: a session frame between the bot's frames.
BotRun run_bot(GameSession &session, int max_frames = 20000)
{
    // The loop ends in one of two ways: the bot returns false, or max_frames is reached. Only
    // bot.finished() tells them apart, so a stuck bot comes back with finished false and not as an
    // endless test.
    BotRun run;
    Autoplay bot(session, [&](const QString &line) { run.lines.append(line); });
    while (run.frames < max_frames && bot.frame()) {
        session.step(1.0 / 60.0);
        ++run.frames;
    }
    run.finished = bot.finished();
    return run;
}

// The autoplay flag makes the session ignore wheel input and keeps rule toasts and mascot lines
// away, which the tests below rely on.
std::unique_ptr<GameSession> bot_session(SessionRig &rig)
{
    return rig.make({{"autoplay", true}});
}

// Cuts each line before its first " key=" field, so "AUTOPLAY daily done streak=1 collected=3"
// becomes "AUTOPLAY daily done". A line without such a field is kept whole.
QStringList prefixes(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out.append(line.section(QRegularExpression(" [a-z_]+="), 0, 0));
    return out;
}

} // namespace

class TestAutoplay : public QObject
{
    Q_OBJECT
private slots:
    void fresh_install_plays_every_stage();
    void same_race_on_every_run();
    void day_already_done_is_played_again();
    void unspellable_level_is_given_up();
    void one_word_per_frame();
    void runs_on_the_event_loop();
    void nothing_to_play_fails_data();
    void nothing_to_play_fails();
};

void TestAutoplay::fresh_install_plays_every_stage()
{
    SessionRig rig;
    Store &st = rig.f.store;
    st.first_run = true;
    auto s = bot_session(rig);
    // The free hints come with the tutorial's end, which the bot skips.
    QCOMPARE(st.inventory.value("hint"), 0);
    // The two campaign stages, the daily and the race share one store, so each expected number
    // below builds on the stages before it.
    const BotRun run = run_bot(*s);
    QVERIFY(run.finished);
    QCOMPARE(prefixes(run.lines), (QStringList{"AUTOPLAY campaign level done", "AUTOPLAY campaign level done",
                                               "AUTOPLAY daily done", "AUTOPLAY rush over", "AUTOPLAY_DONE"}));
    // m1 pays 150 and masal1 500; m2 another 150.
    QCOMPARE(run.lines[0], QString("AUTOPLAY campaign level done idx=1 coins=650"));
    QCOMPARE(run.lines[1], QString("AUTOPLAY campaign level done idx=2 coins=800"));
    QCOMPARE(st.campaign_index, 2);
    QCOMPARE(st.masal_collected.mid(0, 2), (QStringList{"m1", "m2"}));
    // The day's level depends on today's key. m1 and m2 are already collected by the campaign
    // stages, so the count grows to 3 only if the day gives m3.
    const QString daily_id = rig.masal->daily_id(st.today_key());
    const int collected = daily_id == "m3" ? 3 : 2;
    QCOMPARE(run.lines[2], QStringLiteral("AUTOPLAY daily done streak=1 collected=%1").arg(collected));
    QVERIFY(st.has_ach("daily1"));
    QCOMPARE(st.streak_count, 1);
    QVERIFY(st.daily_run.isEmpty());
    QVERIFY(!st.first_run);

    const Rush &race = *s->rush();
    QVERIFY(race.game_over());
    QCOMPARE(run.lines[3], QStringLiteral("AUTOPLAY rush over score=%1 completed=%2 words=%3")
                               .arg(race.score())
                               .arg(race.completed())
                               .arg(race.words_solved()));
    QVERIFY(race.completed() > 0);
    // The chain is still at its cap when the time runs out, which is also why the chain5
    // achievement is expected below.
    QCOMPARE(race.chain(), Rush::CHAIN_MAX);
    QCOMPARE(run.lines[4], QStringLiteral("AUTOPLAY_DONE collected=%1 coins=%2 words_total=%3")
                               .arg(st.masal_collected.size())
                               .arg(st.coins)
                               .arg(st.words_total));
    const int daily_targets = Puzzle(rig.masal->daily_level(st.today_key())).total_targets();
    // The three targets of m1, the two of m2, then those of the daily level and the race. A word
    // counted twice or missed in any stage breaks the sum.
    QCOMPARE(st.words_total, 3 + 2 + daily_targets + race.words_solved());
    // Every reward path ran: the day's score and the race's are queued.
    QCOMPARE(rig.queued.size(), 2);
    QCOMPARE(rig.queued[0].second, QString("daily"));
    QCOMPARE(rig.queued[1], (QPair<int, QString>{race.score(), "rush"}));
    QCOMPARE(st.games_played, 2);
    QVERIFY(st.has_ach("chain5"));
    QCOMPARE(rig.lines(), QStringList{});
    QCOMPARE(rig.toasts().count("rush_rules") + rig.toasts().count("daily_rules"), 0);
}

// Two rigs with separate stores must give the same race line and the same level order. Comparing
// the order as well catches races that differ but happen to score alike.
void TestAutoplay::same_race_on_every_run()
{
    QStringList races;
    QList<QList<int>> orders;
    for (int i = 0; i < 2; ++i) {
        SessionRig rig;
        auto s = bot_session(rig);
        const BotRun run = run_bot(*s);
        QVERIFY(run.finished);
        // Index 3 is the race's line, after two campaign lines and the daily one.
        races.append(run.lines[3]);
        orders.append(s->rush()->level_order());
    }
    QCOMPARE(races[0], races[1]);
    QCOMPARE(orders[0], orders[1]);
}

void TestAutoplay::day_already_done_is_played_again()
{
    SessionRig rig;
    Store &st = rig.f.store;
    {
        // This session is an ordinary one, without the autoplay flag. It is destroyed at the end
        // of the block, before the bot's session is made on the same store.
        auto daily = rig.make({{"daily", true}});
        rig.solve_all(*daily);
    }
    QCOMPARE(st.streak_count, 1);
    const QStringList collected = st.masal_collected;
    auto s = bot_session(rig);
    QStringList lines;
    // Holds the coins at the moment each line is given, which run_bot does not record. The
    // difference between entries 2 and 1 is then what the daily stage alone paid.
    QList<int> coins_at;
    Autoplay bot(*s, [&](const QString &line) {
        lines.append(line);
        coins_at.append(st.coins);
    });
    for (int i = 0; i < 20000 && bot.frame(); ++i)
        s->step(1.0 / 60.0);
    QVERIFY(bot.finished());
    QVERIFY(lines[2].startsWith("AUTOPLAY daily done streak=1 "));
    QCOMPARE(st.streak_count, 1);
    QCOMPARE(st.daily_log.size(), 1);
    // Nothing follows the collected field in this line, so the text after "collected=" converts as
    // a whole number.
    QCOMPARE(lines[2].section("collected=", 1).toInt(), int(st.masal_collected.size()));
    for (const QString &id : collected)
        QVERIFY(st.masal_collected.contains(id));
    // The replay pays its 400 again and queues its score again.
    QCOMPARE(coins_at[2] - coins_at[1], GameSession::DAILY_REWARD);
    const int score = GameSession::daily_score(Puzzle(rig.masal->daily_level(st.today_key())).total_targets(), 0, 0);
    QCOMPARE(rig.queued.count({score, "daily"}), 2);
    QCOMPARE(st.games_played, 3); // the first run, the replay and the race
    // The replay adds neither a day to the streak nor a second entry to the log or the best
    // scores.
    QCOMPARE(st.daily_best.size(), 1);
}

void TestAutoplay::unspellable_level_is_given_up()
{
    SessionRig::Options o;
    o.catalogue = small_catalogue(true);
    SessionRig rig(o);
    rig.f.store.campaign_index = 2; // m3: its second round cannot spell سیب
    auto s = bot_session(rig);
    // The cap is lower than usual, and staying below it shows that the bot gave the level up by
    // itself.
    const BotRun run = run_bot(*s, 5000);
    QVERIFY(run.finished);
    QVERIFY(run.frames < 5000);
    // Both campaign stages meet m3 again, since giving it up leaves the index at 2 and pays
    // nothing. The bot still reports the stage first and the skip after it.
    QCOMPARE(run.lines.mid(0, 4),
             (QStringList{"AUTOPLAY campaign level done idx=2 coins=0", "AUTOPLAY skipped level id=m3",
                          "AUTOPLAY campaign level done idx=2 coins=0", "AUTOPLAY skipped level id=m3"}));
    QCOMPARE(rig.f.store.campaign_index, 2);
    QVERIFY(run.lines.last().startsWith("AUTOPLAY_DONE "));
    const QStringList heads = prefixes(run.lines);
    QCOMPARE(heads.count("AUTOPLAY daily done"), 1);
    QCOMPARE(heads.count("AUTOPLAY rush over"), 1);
    // The skip line follows the daily line only when the day's level is m3.
    const qsizetype daily_at = heads.indexOf("AUTOPLAY daily done");
    QCOMPARE(heads.at(daily_at + 1) == "AUTOPLAY skipped level",
             rig.masal->daily_id(rig.f.store.today_key()) == "m3");
}

void TestAutoplay::one_word_per_frame()
{
    SessionRig rig;
    auto s = bot_session(rig);
    Autoplay bot(*s, [](const QString &) {});
    // The first frame forms no word. Each of the next two judges one, باد and then آب, which
    // leaves برد as the last target of m1.
    QVERIFY(bot.frame());
    QCOMPARE(rig.f.store.words_total, 0);
    QVERIFY(s->autoplay());
    QVERIFY(bot.frame());
    QCOMPARE(rig.f.store.words_total, 1);
    QVERIFY(bot.frame());
    QCOMPARE(rig.f.store.words_total, 2);
    QCOMPARE(bot.next_target(), QString("برد"));
}

void TestAutoplay::runs_on_the_event_loop()
{
    QStringList stepped;
    {
        SessionRig rig;
        auto s = bot_session(rig);
        // The reference run steps the bot directly on a rig of its own, so the second run starts
        // from an equally fresh store.
        stepped = run_bot(*s).lines;
    }
    SessionRig rig;
    auto s = bot_session(rig);
    QStringList lines;
    // Starts at a value the check refuses. If the timer below ends the loop first, code is still
    // -1 and the test fails where it would otherwise hang.
    int code = -1;
    Autoplay bot(*s, [&](const QString &line) { lines.append(line); });
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    bot.run(
        [&](int exit_code) {
            code = exit_code;
            loop.quit();
        },
        1);
    loop.exec();
    QCOMPARE(code, 0);
    QCOMPARE(lines, stepped);
}

void TestAutoplay::nothing_to_play_fails_data()
{
    // Four ways to have no level: an empty list, text that does not parse, a list replaced by a
    // string, and no bytes at all. They must all end in the same failure.
    QTest::addColumn<QByteArray>("catalogue");
    QTest::newRow("no levels") << QByteArray(R"({"levels":[]})");
    QTest::newRow("not JSON") << QByteArray("{levels: oops");
    QTest::newRow("levels of the wrong kind") << QByteArray(R"({"levels":"m1"})");
    QTest::newRow("no file content") << QByteArray();
}

void TestAutoplay::nothing_to_play_fails()
{
    QFETCH(QByteArray, catalogue);
    SessionRig::Options o;
    o.catalogue = catalogue;
    SessionRig rig(o);
    auto s = bot_session(rig);
    QVERIFY(s->wheel().isEmpty());
    // This bot is not the one run_bot drives; that one is local to the helper. It is asked for its
    // first frame only below, where it must refuse at once and report exit code 1.
    Autoplay bot(*s, [](const QString &) {});
    const BotRun run = run_bot(*s, 100);
    QVERIFY(run.finished);
    QCOMPARE(run.lines, QStringList{"AUTOPLAY failed: the catalogue holds no level to play"});
    QCOMPARE(rig.f.store.coins, 0);
    QVERIFY(!bot.frame());
    QCOMPARE(bot.exit_code(), 1);
    // A player's race on it simply runs out.
    auto race = rig.make({{"rush", true}});
    QVERIFY(race->wheel().isEmpty());
    race->judge("باد");
    // Judging on an empty wheel must be harmless, and the clock must still run: 200 seconds are
    // more than the race lasts.
    race->step(200.0);
    QVERIFY(race->over_visible());
}

QTEST_GUILESS_MAIN(TestAutoplay)
#include "test_autoplay.moc"
