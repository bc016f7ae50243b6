// The race on the game screen: the clock per frame, the timer bar and music,
// the hurry line once per low stretch, chains and their banner, the race's
// end and its record, retry.
#include "game_session_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Plays targets of the race, each `gap` seconds of clock after the last.
int play_targets(GameSession &s, int count, double gap)
{
    int played = 0;
    // A gap can use up the clock partway through, so the race is asked again before each word. The
    // count returned may therefore be lower than the count asked for.
    for (int i = 0; i < count && !s.rush()->game_over(); ++i) {
        const QString word = s.puzzle()->next_target();
        if (word.isEmpty())
            break;
        // The gap passes before the word is judged, so it counts against both the race clock and
        // the chain window.
        s.step(gap);
        s.judge(word);
        ++played;
    }
    return played;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot it
// is named after, which then runs once per row. Each test builds its own SessionRig, so nothing
// recorded by one race reaches the next test.
class TestGameSessionRace : public QObject
{
    Q_OBJECT
private slots:
    void timer_bar_and_music_data();
    void timer_bar_and_music();
    void frames_run_the_clock_only_when_they_should();
    void hurry_line_once_per_low_stretch();
    void chain_banner_and_reports();
    void chain5_and_rush800_unlock();
    void race_over_records_once_data();
    void race_over_records_once();
    void retry_starts_a_new_race();
    void completing_a_race_proverb_brings_the_next();
};

void TestGameSessionRace::timer_bar_and_music_data()
{
    QTest::addColumn<double>("run");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("low");
    QTest::addColumn<double>("music");
    // The bar is full at 120 seconds, so a fresh clock of 90 shows 0.75. The music rows fit 1.2 −
    // left / 90 held between 0.3 and 1.0: 90 left gives 0.2, raised to 0.3, and 45 left gives 0.7.
    QTest::newRow("start") << 0.0 << 0.75 << false << 0.3;
    QTest::newRow("81 left") << 9.0 << 81.0 / 120 << false << 0.3;
    QTest::newRow("60 left") << 30.0 << 0.5 << false << 1.2 - 60.0 / 90;
    QTest::newRow("45 left") << 45.0 << 45.0 / 120 << false << 0.7;
    QTest::newRow("18 left") << 72.0 << 18.0 / 120 << false << 1.0;
    // Exactly 15 seconds is not yet low; the next row, a tenth of a second less, is. The music
    // formula would give about 1.03 here and is cut to 1.0.
    QTest::newRow("15 left") << 75.0 << 15.0 / 120 << false << 1.0;
    QTest::newRow("14.9 left") << 75.1 << 14.9 / 120 << true << 1.0;
}

void TestGameSessionRace::timer_bar_and_music()
{
    QFETCH(double, run);
    QFETCH(double, fraction);
    QFETCH(bool, low);
    QFETCH(double, music);
    SessionRig rig;
    auto s = rig.make({{"rush", true}});
    // The whole run goes in as one frame, so this also shows that a long frame is not shortened.
    s->step(run);
    QVERIFY(qAbs(s->timer_fraction() - fraction) < 1e-9);
    QCOMPARE(s->timer_low(), low);
    QVERIFY2(qAbs(s->music_intensity() - music) < 1e-9, qPrintable(QString::number(s->music_intensity())));
}

void TestGameSessionRace::frames_run_the_clock_only_when_they_should()
{
    SessionRig rig;
    auto race = rig.make({{"rush", true}});
    race->step(1.5);
    race->step(2.5);
    QCOMPARE(race->rush()->time_left(), Rush::START_SECONDS - 4.0);
    // A frame of negative length must not hand time back to the player.
    race->step(-3.0);
    QCOMPARE(race->rush()->time_left(), Rush::START_SECONDS - 4.0);

    // With autoplay on, the session's own frames leave the race clock alone, so ten seconds of
    // stepping cost nothing.
    auto bot = rig.make({{"rush", true}, {"autoplay", true}});
    bot->step(10.0);
    QCOMPARE(bot->rush()->time_left(), Rush::START_SECONDS);
}

void TestGameSessionRace::hurry_line_once_per_low_stretch()
{
    SessionRig rig;
    auto s = rig.make({{"rush", true}});
    auto hurries = [&] { return int(rig.lines().count("char_g_hurry")); };
    s->step(70.0); // 20 left
    QCOMPARE(hurries(), 0);
    s->step(5.5); // 14.5
    QCOMPARE(hurries(), 1);
    QVERIFY(s->hurry_said());
    // Five more frames bring the clock from 14.5 down to 12, all of it under 15, and the line must
    // not be spoken again.
    for (int i = 0; i < 5; ++i)
        s->step(0.5);
    QCOMPARE(hurries(), 1);
    // Words lift the clock: up to 25 it is the same stretch; above, the mark clears.
    for (int guard = 0; guard < 40 && s->rush()->time_left() <= 25.0; ++guard) {
        QCOMPARE(play_targets(*s, 1, 0.0), 1);
        // A frame of no length lets the session see the raised clock without running any of it
        // down, so the mark is read after a frame has followed the word.
        s->step(0.0);
        if (s->rush()->time_left() <= 25.0)
            QVERIFY(s->hurry_said());
    }
    QVERIFY(s->rush()->time_left() > 25.0);
    QVERIFY(!s->hurry_said());
    QCOMPARE(hurries(), 1);
    // Whatever the words have lifted the clock to, this leaves 14 seconds: a second low stretch,
    // which earns a second line.
    s->step(s->rush()->time_left() - 14.0);
    QCOMPARE(hurries(), 2);
    QCOMPARE(rig.of("say").last().args.value("text").toString(), QString("The clock! Hurry!"));
}

void TestGameSessionRace::chain_banner_and_reports()
{
    SessionRig::Options o;
    o.missions = true;
    SessionRig rig(o);
    QJsonArray items{Mission{"m_chain", 4, 0, 700, false}.to_json(), Mission{"m_words", 22, 0, 500, false}.to_json(),
                     Mission{"m_levels", 5, 0, 600, false}.to_json()};
    rig.f.store.missions = QJsonObject{{"date", rig.f.store.today_key()}, {"list", items}};
    auto progress = [&](int i) {
        // Reads the mission back from the store's JSON on every call, so it sees what the session
        // has written there and not the values set up above.
        return Mission::from_json(rig.f.store.missions.value("list").toArray().at(i).toObject()).progress;
    };
    auto s = rig.make({{"rush", true}});
    play_targets(*s, 1, 1.0);
    QCOMPARE(rig.of("combo").size(), 0);
    QCOMPARE(s->rush()->chain(), 1);
    play_targets(*s, 1, 1.0);
    QCOMPARE(rig.of("combo").size(), 1);
    const QVariantMap banner = rig.of("combo").first().args;
    QCOMPARE(banner.value("chain").toInt(), 2);
    QCOMPARE(banner.value("text").toString(), QString("Chain x2!"));
    QCOMPARE(banner.value("color").toString(), QString("ffa14e"));
    // The chain mission holds the longest chain, not a sum: chains of 1 and 2 leave it at 2, not
    // 3.
    QCOMPARE(progress(0), 2);
    QVERIFY(!rig.lines().contains("char_g_chain"));
    // The third word in a row is the first to bring the spoken chain line; at two there was only
    // the banner.
    play_targets(*s, 1, 1.0);
    QVERIFY(rig.lines().contains("char_g_chain"));
    play_targets(*s, 2, 1.0);
    QCOMPARE(s->rush()->chain(), 5);
    QCOMPARE(rig.of("combo").last().args.value("color").toString(), QString("55e0ff"));
    // The chain is 5 but the mission stops at its goal of 4, while the word mission, with its goal
    // of 22, counts all five words.
    QCOMPARE(progress(0), 4);
    QCOMPARE(progress(1), 5);
    QCOMPARE(progress(2), s->rush()->completed());
    QCOMPARE(rig.f.store.words_total, 5);
    // A word after the chain window starts again at 1, with no banner.
    const int banners = int(rig.of("combo").size());
    play_targets(*s, 1, Rush::CHAIN_WINDOW + 1.0);
    QCOMPARE(s->rush()->chain(), 1);
    QCOMPARE(int(rig.of("combo").size()), banners);
}

void TestGameSessionRace::chain5_and_rush800_unlock()
{
    SessionRig rig;
    Store &st = rig.f.store;
    auto s = rig.make({{"rush", true}});
    play_targets(*s, 4, 1.0);
    QCOMPARE(s->rush()->chain(), 4);
    QVERIFY(!st.has_ach("chain5"));
    play_targets(*s, 1, 1.0);
    QCOMPARE(s->rush()->chain(), 5);
    QVERIFY(st.has_ach("chain5"));
    QVERIFY(rig.field("toast", "text").contains("Achievement: A x5 chain in a race"));
    for (int i = 0; i < 20 && s->rush()->score() < 800; ++i)
        play_targets(*s, 1, 1.0);
    QVERIFY(s->rush()->score() >= 800);
    // Reaching 800 during play unlocks nothing yet; this achievement is given when the race ends.
    QVERIFY(!st.has_ach("rush800"));
    // Far longer than any clock these words can have built up, so this single frame ends the race.
    s->step(1000.0);
    QVERIFY(st.has_ach("rush800"));
    QCOMPARE(st.achievements, (QStringList{"chain5", "rush800"}));
}

void TestGameSessionRace::race_over_records_once_data()
{
    QTest::addColumn<int>("best_before");
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("new_best");
    QTest::newRow("below the best") << 100000 << 2 << false;
    QTest::newRow("above the best") << 10 << 2 << true;
    // A score of 0 equals the stored best of 0, and only a higher score makes a new best. The race
    // is still recorded: it counts as played and enters the top scores with 0.
    QTest::newRow("no score is never a best") << 0 << 0 << false;
}

void TestGameSessionRace::race_over_records_once()
{
    QFETCH(int, best_before);
    QFETCH(int, words);
    QFETCH(bool, new_best);
    SessionRig rig;
    Store &st = rig.f.store;
    st.best_score = best_before;
    auto s = rig.make({{"rush", true}});
    play_targets(*s, words, 1.0);
    // Score and chain are read before the clock runs out, because the panel has to show the values
    // the race ended with.
    const int score = s->rush()->score();
    const int chain = s->rush()->chain();
    // Drops the effects of the words just played, so the sound and vibration lists checked below
    // hold only those of the race's end.
    rig.effects.clear();
    s->step(500.0);
    QVERIFY(s->rush()->game_over());
    QVERIFY(s->over_visible());
    QCOMPARE(st.games_played, 1);
    QCOMPARE(st.best_score, std::max(best_before, score));
    QCOMPARE(st.top_scores.size(), 1);
    QCOMPARE(st.top_scores.first().s, score);
    QCOMPARE(rig.queued, (QList<QPair<int, QString>>{{score, "rush"}}));
    QCOMPARE(rig.sounds(), QStringList{"gameover"});
    QCOMPARE(rig.field("vibrate", "ms"), QStringList{"120"});
    QCOMPARE(s->music_intensity(), 0.1);
    QCOMPARE(s->over_title(), new_best ? QString("New Best!") : QString("Time's up!"));
    QCOMPARE(s->over_score(), QString::number(score));
    QCOMPARE(s->over_line(), QStringLiteral("Best: %1   ⛓ ×%2").arg(st.best_score).arg(chain));
    // The record is already written when the step returns, with no save left waiting, and a
    // reloaded store finds the race.
    QVERIFY(!st.save_pending());
    QCOMPARE(rig.f.reloaded().games_played, 1);

    // Later frames, a judged word and the bot's own call record nothing more.
    s->step(1.0);
    s->judge("باد");
    s->race_over();
    QCOMPARE(st.games_played, 1);
    QCOMPARE(rig.queued.size(), 1);
    // A resize keeps the panel and its title.
    s->relayout();
    QVERIFY(s->over_visible());
    // The title cannot be worked out afresh here: the stored best already equals the score, so
    // comparing them again would turn "New Best!" into "Time's up!".
    QCOMPARE(s->over_title(), new_best ? QString("New Best!") : QString("Time's up!"));
}

void TestGameSessionRace::retry_starts_a_new_race()
{
    SessionRig rig;
    auto s = rig.make({{"rush", true}});
    play_targets(*s, 2, 1.0);
    s->step(500.0);
    QVERIFY(s->over_visible());
    s->retry();
    QVERIFY(!s->over_visible());
    // The recorded mark has to clear with the panel, or the second race would end without being
    // counted, as the two games played at the end confirm.
    QVERIFY(!s->over_recorded());
    QCOMPARE(s->rush()->time_left(), Rush::START_SECONDS);
    QCOMPARE(s->rush()->score(), 0);
    // The full clock's intensity, as the timer sets it at the relayout.
    QCOMPARE(s->music_intensity(), 0.3);
    QVERIFY(s->input_enabled());
    QCOMPARE(s->hud_value(), QString("0"));
    s->step(500.0);
    QCOMPARE(rig.f.store.games_played, 2);
    QCOMPARE(rig.queued.size(), 2);
}

void TestGameSessionRace::completing_a_race_proverb_brings_the_next()
{
    SessionRig rig;
    auto s = rig.make({{"rush", true}});
    // The spy is attached after make(), so wheel changes during set-up are not counted.
    QSignalSpy wheel(s.get(), &GameSession::wheel_changed);
    const QList<int> order = s->rush()->level_order();
    const QString first = s->level_id();
    int guard = 0;
    while (s->rush()->completed() == 0 && guard++ < 10)
        play_targets(*s, 1, 1.0);
    QCOMPARE(s->rush()->completed(), 1);
    QCOMPARE(rig.of("celebrate").size(), 1);
    QVERIFY(wheel.count() >= 1);
    // The race follows its own level order. The remainder wraps back to the first entry when the
    // order holds a single level, the case in which the id may stay the same.
    QCOMPARE(s->level_id(), rig.masal->levels().at(order.at(1 % order.size())).id);
    // The last call in play_targets is judge(), so the next proverb is in place as soon as the
    // completing word is judged, before another frame runs.
    QVERIFY(!s->puzzle()->done());
    QCOMPARE(s->puzzle()->solved_count(), 0);
    QVERIFY(first != s->level_id() || order.size() == 1);
    // No card and no campaign rewards in a race.
    s->step(1.0);
    QVERIFY(!s->card_visible());
    QCOMPARE(rig.f.store.campaign_index, 0);
    QVERIFY(rig.f.store.masal_collected.isEmpty());
}

// Runs the tests under QCoreApplication, with no window system. The .moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGameSessionRace)
#include "test_game_session_race.moc"
