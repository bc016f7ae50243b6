// The day's proverb on the game screen: the run kept in the save and resumed,
// the clean flags, the record of a completed day (also across midnight), the
// daily score and the day's achievements.
#include "game_session_fixture.h"

#include <QTest>

namespace {

// Compact form, so 10 March 2026 becomes 20260310. It is the form compared with today_key(),
// passed to daily_id() and used as the key of daily_best. streak_last and the daily log hold the
// dashed form from day_string(), and a mix of the two would not compare equal.
QString day_key(const QDate &d)
{
    return d.toString("yyyyMMdd");
}

QString day_string(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

// A catalogue of levels whose day's picks differ on two given days.
SessionRig::Options many_levels()
{
    SessionRig::Options o;
    QJsonArray levels;
    // The twelve levels differ in their id alone. Whichever one a day picks, a test can judge باد
    // and then آب to finish it, while daily_id() still tells the picks apart. Each round has one
    // target, so a run has two targets.
    for (int i = 1; i <= 12; ++i)
        levels.append(level_json(QStringLiteral("d%1").arg(i), "باد آب",
                                 {{{"ب", "ا", "د"}, {"باد"}}, {{"آ", "ب", "د"}, {"آب"}}}));
    o.catalogue = QJsonDocument(QJsonObject{{"levels", levels}}).toJson(QJsonDocument::Compact);
    return o;
}

} // namespace

// Each test builds its own SessionRig, so no state passes between tests. The rig outlives the
// sessions made from it: a test plays one session, lets it end, and makes another on the same rig,
// which can know the earlier play through the rig's store. Tests drive a session with judge(),
// hint() or solve_all() and then read the store, the reloaded save, the clipboard or the screens.
// A slot ending in _data supplies the rows for the test of the same name, which Qt Test runs once
// per row.
class TestGameSessionDaily : public QObject
{
    Q_OBJECT
private slots:
    void every_step_is_kept_for_resuming();
    void saved_run_of_today_resumes();
    void saved_run_of_another_day_or_level_is_ignored();
    void back_stores_the_run_and_the_same_day_resumes_it();
    void leaving_the_screen_keeps_the_run();
    void clean_flags_follow_the_hints();
    void clean_flags_survive_a_resume_data();
    void clean_flags_survive_a_resume();
    void completion_keeps_the_record();
    void completion_is_recorded_once();
    void daily_score_data();
    void daily_score();
    void streak_achievement_data();
    void streak_achievement();
    void run_finished_after_midnight_counts_for_its_day();
    void run_after_midnight_keeps_a_daily_streak();
    void replay_after_completion_changes_no_streak();
    void hud_shows_streak_or_coins_data();
    void hud_shows_streak_or_coins();
    void streak_for_a_day_data();
    void streak_for_a_day();
};

void TestGameSessionDaily::every_step_is_kept_for_resuming()
{
    SessionRig rig;
    rig.f.store.inventory["hint"] = 3;
    auto s = rig.make({{"daily", true}});
    QCOMPARE(s->daily_key(), rig.f.store.today_key());
    // Opening the day stores nothing by itself; the run appears with the first step.
    QVERIFY(rig.f.store.daily_run.isEmpty());
    // Reads the store anew at each call, because a QJsonObject taken once would be a copy and
    // would not show later steps.
    auto snap = [&] { return rig.f.store.daily_run.value("snap").toObject(); };

    // داب is not a target but a hidden word, so it lands under "bonus" in the snapshot and not
    // under "solved".
    s->judge("داب");
    QCOMPARE(rig.f.store.daily_run.value("key").toString(), rig.f.store.today_key());
    QCOMPARE(snap().value("bonus").toArray(), QJsonArray{"داب"});
    QVERIFY(rig.f.store.save_pending());

    // Taken before the word is judged, since finding it makes another word the next target.
    const QString first = s->puzzle()->next_target();
    s->judge(first);
    QVERIFY(snap().value("solved").toArray().contains(first));
    s->hint();
    QCOMPARE(snap().value("hints").toInt(), 1);
    QCOMPARE(snap().value("done").toBool(), false);

    // Invalid words and repeats change nothing worth keeping.
    const QJsonObject before = rig.f.store.daily_run;
    s->judge("دا");
    s->judge("داب");
    QCOMPARE(rig.f.store.daily_run, before);
    // The run must also come back equal from the save, not just sit unchanged in memory.
    QCOMPARE(rig.f.reloaded().daily_run, before);
}

void TestGameSessionDaily::saved_run_of_today_resumes()
{
    SessionRig rig;
    rig.f.store.inventory["hint"] = 3;
    QJsonObject saved;
    QStringList solved;
    {
        // This session ends with the inner block, so the one made after it has to get its progress
        // from the store.
        auto s = rig.make({{"daily", true}});
        s->judge("داب");
        s->hint();
        // Asked for after the hint, so this is the word with the revealed letter; the checks below
        // expect one revealed letter for it and a flag of false.
        solved.append(s->puzzle()->next_target());
        s->judge(solved.last());
        // Taken straight from the puzzle, which gives the later comparison a reference that did
        // not pass through the store.
        saved = s->puzzle()->snapshot();
    }
    auto s = rig.make({{"daily", true}});
    const Puzzle &p = *s->puzzle();
    QCOMPARE(p.solved(), solved);
    QCOMPARE(p.bonus_found(), QStringList{"داب"});
    QCOMPARE(p.hints_used(), 1);
    QCOMPARE(p.revealed().value(solved.first()), 1);
    QCOMPARE(p.round_idx(), saved.value("round").toInt());
    // The word found after a revealed letter is still not a clean one.
    QCOMPARE(s->daily_clean(), QList<bool>{false});

    // The current round is dealt from the day's seed, as for every player.
    const QString key = rig.f.store.today_key();
    // A second puzzle is built from the same level, word set and seed and then restored from the
    // snapshot. Its wheel has to match the resumed session's, so a session dealt from a different
    // seed can show up here as a different letter order.
    Puzzle fresh(rig.masal->daily_level(key), &rig.masal->word_set(), std::int64_t(Masal::daily_seed(key)));
    fresh.restore(saved);
    QCOMPARE(p.wheel(), fresh.wheel());
}

void TestGameSessionDaily::saved_run_of_another_day_or_level_is_ignored()
{
    SessionRig rig;
    const QString today = rig.f.store.today_key();
    const QString id = rig.masal->daily_id(today);
    const QJsonObject snap{{"id", id}, {"solved", QJsonArray{"باد"}}, {"bonus", QJsonArray{"داب"}}};
    // Three ways a stored run can fail to fit: a usable snapshot under another day's key, today's
    // key with another level's id, and today's key with a string where the snapshot object
    // belongs. In each case the session must start with nothing found.
    for (const QJsonObject &run :
         {QJsonObject{{"key", "20260309"}, {"snap", snap}},
          QJsonObject{{"key", today}, {"snap", QJsonObject{{"id", "other"}, {"bonus", QJsonArray{"داب"}}}}},
          QJsonObject{{"key", today}, {"snap", "damaged"}}}) {
        // Set before make(), because the session picks up a stored run when it is made.
        rig.f.store.daily_run = run;
        auto s = rig.make({{"daily", true}});
        QVERIFY(s->puzzle()->bonus_found().isEmpty());
        QCOMPARE(s->puzzle()->solved_count(), 0);
        // Left alone until the new day's first step replaces it.
        QCOMPARE(rig.f.store.daily_run, run);
        s->judge("داب");
        QCOMPARE(rig.f.store.daily_run.value("key").toString(), today);
        rig.f.store.daily_run = {};
        // A daily session stores its run once more as it ends, so it has to be gone before the
        // next pass puts its own run in the store.
        s.reset();
    }
}

void TestGameSessionDaily::back_stores_the_run_and_the_same_day_resumes_it()
{
    SessionRig rig;
    {
        auto s = rig.make({{"daily", true}});
        s->judge(s->puzzle()->next_target());
        QVERIFY(s->on_back());
        QCOMPARE(rig.screens, QStringList{"menu"});
        // A judged word by itself leaves a save pending, as the first test shows. Going back must
        // have written it out already.
        QVERIFY(!rig.f.store.save_pending());
    }
    const SaveRecord saved = rig.f.reloaded();
    QCOMPARE(saved.daily_run.value("key").toString(), rig.f.store.today_key());
    QCOMPARE(saved.daily_run.value("snap").toObject().value("solved").toArray().size(), 1);
    // Time moves on but the day must stay the same, or the stored key would no longer match and
    // the run would be ignored.
    rig.f.clock.advance(3600);
    auto again = rig.make({{"daily", true}});
    QCOMPARE(again->puzzle()->solved_count(), 1);
}

void TestGameSessionDaily::leaving_the_screen_keeps_the_run()
{
    SessionRig rig;
    {
        auto s = rig.make({{"daily", true}});
        s->shuffle();
        // Emptied while the session is alive, so a run found after the block can only have been
        // written as the session ended.
        rig.f.store.daily_run = {};
        // The removal's persist step stores whatever the run holds now.
    }
    QCOMPARE(rig.f.store.daily_run.value("key").toString(), rig.f.store.today_key());
    // A campaign screen stores nothing.
    rig.f.store.daily_run = {};
    { auto s = rig.make(); }
    QVERIFY(rig.f.store.daily_run.isEmpty());
}

void TestGameSessionDaily::clean_flags_follow_the_hints()
{
    SessionRig::Options o = many_levels();
    SessionRig rig(o);
    rig.f.store.inventory["hint"] = 5;
    auto s = rig.make({{"daily", true}});
    // باد after one revealed letter, then آب with none, then a finished run.
    s->hint();
    s->judge("باد");
    QCOMPARE(s->daily_clean(), QList<bool>{false});
    s->judge("آب");
    // Flags stand in the order the words were found. The hint belonged to باد, so it does not
    // spoil آب.
    QCOMPARE(s->daily_clean(), (QList<bool>{false, true}));
    QVERIFY(s->puzzle()->done());
    // Finishing the day copies nothing; the text reaches the clipboard through share_result().
    QCOMPARE(rig.bridge.clipboard, QString());
    s->share_result();
    // The expected text comes from the same share object, so this checks what the session passes
    // to it and not the wording.
    QCOMPARE(rig.bridge.clipboard, rig.share->daily_text({false, true}, 0, 1, 1));
    // The player's high-contrast colours reach the squares.
    rig.f.store.high_contrast = true;
    s->share_result();
    QCOMPARE(rig.bridge.clipboard, rig.share->daily_text({false, true}, 0, 1, 1, true));
    // A literal check of the squares, since the comparison above would also hold if daily_text()
    // ignored its last argument.
    QVERIFY(rig.bridge.clipboard.contains(QStringLiteral("🟦🟧")));
}

void TestGameSessionDaily::clean_flags_survive_a_resume_data()
{
    QTest::addColumn<QJsonValue>("stored"); // the flags as the saved run holds them; null: as the game saved them
    QTest::addColumn<QList<bool>>("shared");
    // باد is found without help and آب after a hint, hence true and then false. In the rows below
    // the stored flags are missing or do not fit the one word found, so they are dropped and the
    // list holds just the flag of آب, found after the resume.
    QTest::newRow("saved by the game") << QJsonValue() << QList<bool>{true, false};
    QTest::newRow("an older run without them") << QJsonValue(QJsonValue::Undefined) << QList<bool>{false};
    QTest::newRow("more flags than words found") << QJsonValue(QJsonArray{true, true}) << QList<bool>{false};
    QTest::newRow("flags of the wrong kind") << QJsonValue(QJsonArray{1}) << QList<bool>{false};
}

void TestGameSessionDaily::clean_flags_survive_a_resume()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QList<bool>, shared);
    SessionRig rig(many_levels());
    rig.f.store.inventory["hint"] = 5;
    {
        auto s = rig.make({{"daily", true}});
        s->judge("باد");
        QCOMPARE(s->daily_clean(), QList<bool>{true});
    }
    // The flags are kept beside "snap" in the run, not inside the puzzle's snapshot.
    QCOMPARE(rig.f.reloaded().daily_run.value("clean").toArray(), QJsonArray{true});
    // Null and undefined are different QJsonValue states: null leaves the run as the game saved
    // it, undefined takes the flags out, and any other value replaces them.
    if (!stored.isNull()) {
        QJsonObject run = rig.f.store.daily_run;
        if (stored.isUndefined())
            run.remove("clean");
        else
            run.insert("clean", stored);
        rig.f.store.daily_run = run;
    }
    auto s = rig.make({{"daily", true}});
    QCOMPARE(s->puzzle()->solved_count(), 1);
    s->hint();
    s->judge("آب");
    QVERIFY(s->puzzle()->done());
    s->share_result();
    QCOMPARE(rig.bridge.clipboard, rig.share->daily_text(shared, 0, 1, 1));
}

// Plays one day with two hidden words and one hint, then checks everything a completion writes.
// The expected numbers depend on exactly these steps, so another word or hint here changes both
// the score and the coins.
void TestGameSessionDaily::completion_keeps_the_record()
{
    SessionRig rig;
    Store &st = rig.f.store;
    st.inventory["hint"] = 1;
    st.coins = 0;
    auto s = rig.make({{"daily", true}});
    const QString key = st.today_key();
    const QString id = rig.masal->daily_id(key);
    const int targets = s->puzzle()->total_targets();
    s->judge("داب");
    s->judge("بد");
    s->hint();
    rig.effects.clear();
    rig.solve_all(*s);
    QVERIFY(s->puzzle()->done());

    // One hint takes off 100 and two hidden words add 50 each, so here they cancel out and leave
    // 100 per target.
    const int score = std::max(50, 100 * targets - 100 + 100);
    QCOMPARE(st.daily_best.value(key), score);
    QCOMPARE(rig.queued, (QList<QPair<int, QString>>{{score, "daily"}}));
    QCOMPARE(st.streak_count, 1);
    QCOMPARE(st.streak_last, st.today_string());
    QCOMPARE(st.games_played, 1);
    // The finished run is removed, so opening the same day again starts from nothing instead of
    // resuming a solved puzzle.
    QVERIFY(st.daily_run.isEmpty());
    QCOMPARE(st.masal_collected, QStringList{id});
    QCOMPARE(st.masal_last_date, key);
    QCOMPARE(st.daily_log.size(), 1);
    QCOMPARE(st.daily_log.first(), (DailyLogEntry{id, st.today_string(), 1, targets}));
    QCOMPARE(st.achievements, QStringList{"daily1"});
    // 75 + 50 for the hidden words, 400 + 2 × 50 for the day, 500 for daily1.
    QCOMPARE(st.coins, 75 + 50 + 400 + 100 + 500);
    // Completion writes the save at once and leaves nothing pending.
    QVERIFY(!st.save_pending());
    QCOMPARE(rig.f.reloaded().daily_run, QJsonObject());
    QVERIFY(rig.lines().contains("char_g_done"));
    s->step(0.5);
    QCOMPARE(s->card_heading(), QString("Today's proverb is yours!"));
    QVERIFY(s->card_daily());
    // The treasury and the menu see the day done.
    QVERIFY(rig.masal->logged_today());
}

void TestGameSessionDaily::completion_is_recorded_once()
{
    SessionRig rig;
    auto s = rig.make({{"daily", true}});
    rig.solve_all(*s);
    QVERIFY(s->over_recorded());
    const int coins = rig.f.store.coins;
    // The same screen playing the day again (as the bot may) records nothing more.
    s->start_mode();
    rig.solve_all(*s);
    QCOMPARE(rig.f.store.games_played, 1);
    QCOMPARE(rig.queued.size(), 1);
    QCOMPARE(rig.f.store.coins, coins);
    // With the mark cleared, the next finish counts as a game again. It pays the daily reward
    // alone, because the daily1 achievement is already held and its coins are not given twice.
    s->clear_over_recorded();
    s->start_mode();
    rig.solve_all(*s);
    QCOMPARE(rig.f.store.games_played, 2);
    QCOMPARE(rig.f.store.coins, coins + GameSession::DAILY_REWARD);
}

void TestGameSessionDaily::daily_score_data()
{
    QTest::addColumn<int>("targets");
    QTest::addColumn<int>("hints");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("score");
    // The score is 100 per target, less 100 per hint, plus 50 per hidden word, and at least 50.
    // Here 600 - 200 + 150 = 550; in the next row 400 - 1000 falls below zero and is raised to 50.
    QTest::newRow("6 targets, 2 hints, 3 hidden") << 6 << 2 << 3 << 550;
    QTest::newRow("4 targets, 10 hints") << 4 << 10 << 0 << 50;
    QTest::newRow("5 targets, 1 hint, 2 hidden") << 5 << 1 << 2 << 500;
    QTest::newRow("just above the floor") << 1 << 0 << 0 << 100;
    // 100 - 100 + 50 gives exactly 50, so the floor changes nothing here.
    QTest::newRow("at the floor") << 1 << 1 << 1 << 50;
}

void TestGameSessionDaily::daily_score()
{
    QFETCH(int, targets);
    QFETCH(int, hints);
    QFETCH(int, bonus);
    QFETCH(int, score);
    QCOMPARE(GameSession::daily_score(targets, hints, bonus), score);
}

void TestGameSessionDaily::streak_achievement_data()
{
    QTest::addColumn<int>("streak_before");
    QTest::addColumn<int>("days_ago");
    QTest::addColumn<int>("shields");
    QTest::addColumn<int>("streak_after");
    QTest::addColumn<bool>("streak7");
    QTest::newRow("6 yesterday") << 6 << 1 << 0 << 7 << true;
    QTest::newRow("5 yesterday") << 5 << 1 << 0 << 6 << false;
    // One day was missed and the shield covers it, so the streak goes from 6 to 7 as if played
    // yesterday.
    QTest::newRow("6 two days ago, shield") << 6 << 2 << 1 << 7 << true;
    QTest::newRow("6 two days ago, no shield") << 6 << 2 << 0 << 1 << false;
    // Two days were missed. One shield does not bridge that, and the streak starts again at 1.
    QTest::newRow("9 three days ago") << 9 << 3 << 1 << 1 << false;
}

void TestGameSessionDaily::streak_achievement()
{
    QFETCH(int, streak_before);
    QFETCH(int, days_ago);
    QFETCH(int, shields);
    QFETCH(int, streak_after);
    QFETCH(bool, streak7);
    SessionRig rig;
    Store &st = rig.f.store;
    st.streak_count = streak_before;
    // Counted back from the rig's clock and not the computer's date, so the rows give the same
    // result on any day.
    st.streak_last = day_string(rig.f.clock.local_date().addDays(-days_ago));
    st.inventory["shield"] = shields;
    auto s = rig.make({{"daily", true}});
    rig.solve_all(*s);
    QCOMPARE(st.streak_count, streak_after);
    QCOMPARE(st.has_ach("streak7"), streak7);
    QVERIFY(st.has_ach("daily1"));
}

void TestGameSessionDaily::run_finished_after_midnight_counts_for_its_day()
{
    SessionRig rig(many_levels());
    Store &st = rig.f.store;
    // Find a day whose pick differs from the next day's.
    QDate day(2026, 3, 10);
    // Neighbouring days can share a pick, and then the test could not tell which day a completion
    // was credited to. The search is bounded, and the QVERIFY after it fails the test if no such
    // pair turned up.
    for (int i = 0; i < 30 && rig.masal->daily_id(day_key(day)) == rig.masal->daily_id(day_key(day.addDays(1))); ++i)
        day = day.addDays(1);
    const QString dealt = day_key(day);
    const QString next = day_key(day.addDays(1));
    QVERIFY(rig.masal->daily_id(dealt) != rig.masal->daily_id(next));

    st.streak_count = 4;
    st.streak_last = day_string(day.addDays(-1));
    // Set before make(), since the session takes its day when it is made and keeps it when the
    // clock later passes midnight.
    rig.f.clock.set_local(QDateTime(day, QTime(23, 58)));
    auto s = rig.make({{"daily", true}});
    QCOMPARE(s->daily_key(), dealt);
    QCOMPARE(s->level_id(), rig.masal->daily_id(dealt));
    s->judge("باد");
    rig.f.clock.set_local(QDateTime(day.addDays(1), QTime(0, 3)));
    s->judge("آب");
    QVERIFY(s->puzzle()->done());

    QCOMPARE(st.masal_collected, QStringList{rig.masal->daily_id(dealt)});
    QCOMPARE(st.masal_last_date, dealt);
    QCOMPARE(st.daily_best.keys(), QStringList{dealt});
    QCOMPARE(st.daily_log.size(), 1);
    QCOMPARE(st.daily_log.first().d, day_string(day));
    QCOMPARE(st.daily_log.first().id, rig.masal->daily_id(dealt));
    // The run is credited to the day it was dealt for. The streak was last counted the day before
    // that, so 4 becomes 5 with no day missed.
    QCOMPARE(st.streak_count, 5);
    QCOMPARE(st.streak_last, day_string(day));
    QCOMPARE(st.games_played, 1);
    QVERIFY(st.daily_run.isEmpty());
    const SaveRecord saved = rig.f.reloaded();
    QCOMPARE(saved.streak_last, day_string(day));
    QCOMPARE(saved.daily_log.size(), 1);

    // The new day is still open: its proverb is offered and not yet logged.
    QVERIFY(!rig.masal->logged_today());
    // The proverb's last date is still the day before, so finishing late has not used up the new
    // day.
    QVERIFY(st.masal_last_date != st.today_key());
    s.reset();
    auto today = rig.make({{"daily", true}});
    QCOMPARE(today->daily_key(), next);
    QCOMPARE(today->level_id(), rig.masal->daily_id(next));
    QVERIFY(rig.toasts().contains("daily_rules"));
}

void TestGameSessionDaily::run_after_midnight_keeps_a_daily_streak()
{
    SessionRig rig(many_levels());
    Store &st = rig.f.store;
    const QDate day(2026, 3, 10);
    st.streak_count = 2;
    st.streak_last = day_string(day.addDays(-1));
    rig.f.clock.set_local(QDateTime(day, QTime(23, 59)));
    {
        auto s = rig.make({{"daily", true}});
        rig.f.clock.set_local(QDateTime(day.addDays(1), QTime(0, 1)));
        rig.solve_all(*s, 1.0);
    }
    // 2 becomes 3 for 10 March, although the clock already reads 11 March.
    QCOMPARE(st.streak_count, 3);
    // Played again that same new day: the streak moves on, as for every day played.
    auto s = rig.make({{"daily", true}});
    rig.solve_all(*s, 1.0);
    // This run belongs to 11 March. Had the first one been credited to that day too, this would be
    // a repeat on the same day and the streak would stay at 3.
    QCOMPARE(st.streak_count, 4);
    QCOMPARE(st.streak_last, day_string(day.addDays(1)));
    QCOMPARE(st.daily_log.size(), 2);
    QCOMPARE(st.daily_best.size(), 2);
    QCOMPARE(st.masal_last_date, day_key(day.addDays(1)));
}

void TestGameSessionDaily::replay_after_completion_changes_no_streak()
{
    SessionRig rig;
    Store &st = rig.f.store;
    {
        auto s = rig.make({{"daily", true}});
        rig.solve_all(*s);
    }
    const int streak = st.streak_count;
    const QStringList collected = st.masal_collected;
    const int coins = st.coins;
    auto s = rig.make({{"daily", true}});
    // The stored run was cleared on completion, so the day opens unsolved.
    QCOMPARE(s->puzzle()->solved_count(), 0);
    rig.solve_all(*s);
    QCOMPARE(st.streak_count, streak);
    QCOMPARE(st.masal_collected, collected);
    QCOMPARE(st.daily_log.size(), 1);
    // A new session pays the daily reward again, while the streak, the collected proverb and the
    // log entry stay as the first completion left them.
    QCOMPARE(st.coins, coins + GameSession::DAILY_REWARD);
}

void TestGameSessionDaily::hud_shows_streak_or_coins_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("streak");
    QTest::addColumn<QString>("hud");
    QTest::newRow("no streak") << "en" << 0 << "🪙 120";
    QTest::newRow("streak 3") << "en" << 3 << "🔥 3";
    // The locale changes the digits as well, so 3 is shown as ۳.
    QTest::newRow("streak 3, Persian") << "fa" << 3 << "🔥 ۳";
    QTest::newRow("coins, Persian") << "fa" << 0 << "🪙 ۱۲۰";
}

void TestGameSessionDaily::hud_shows_streak_or_coins()
{
    QFETCH(QString, locale);
    QFETCH(int, streak);
    QFETCH(QString, hud);
    SessionRig rig;
    // The locale, coins and streak are all in place before the session is made.
    rig.f.i18n.assign_locale(locale);
    rig.f.store.coins = 120;
    rig.f.store.streak_count = streak;
    auto s = rig.make({{"daily", true}});
    QCOMPARE(s->hud_value(), hud);
    // The campaign always shows the coins.
    auto c = rig.make();
    QCOMPARE(c->hud_value(), locale == "fa" ? QString("🪙 ۱۲۰") : QString("🪙 120"));
}

void TestGameSessionDaily::streak_for_a_day_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("shields");
    QTest::addColumn<int>("count_after");
    QTest::addColumn<QString>("last_after");
    QTest::addColumn<int>("shields_after");
    QTest::newRow("day before") << "2026-03-09" << 0 << 6 << "2026-03-10" << 0;
    QTest::newRow("same day") << "2026-03-10" << 0 << 5 << "2026-03-10" << 0;
    // A day earlier than the last one counted moves neither the count nor the date back.
    QTest::newRow("a later day already counted") << "2026-03-11" << 0 << 5 << "2026-03-11" << 0;
    // Only 9 March was missed, so one of the two shields is spent, the count goes from 5 to 6 and
    // one shield is left.
    QTest::newRow("gap of one, shield") << "2026-03-08" << 2 << 6 << "2026-03-10" << 1;
    // The same gap without a shield restarts the count at 1, the played day itself.
    QTest::newRow("gap of one, none") << "2026-03-08" << 0 << 1 << "2026-03-10" << 0;
    QTest::newRow("never played") << "" << 0 << 1 << "2026-03-10" << 0;
}

void TestGameSessionDaily::streak_for_a_day()
{
    QFETCH(QString, last);
    QFETCH(int, shields);
    QFETCH(int, count_after);
    QFETCH(QString, last_after);
    QFETCH(int, shields_after);
    SessionRig rig;
    Store &st = rig.f.store;
    st.streak_count = 5;
    st.streak_last = last;
    st.inventory["shield"] = shields;
    // The day is passed in and not read from the clock, which is what lets a run that ends after
    // midnight count for the day it was dealt.
    st.update_streak(QDate(2026, 3, 10));
    QCOMPARE(st.streak_count, last.isEmpty() ? 1 : count_after);
    QCOMPARE(st.streak_last, last_after);
    QCOMPARE(st.inventory.value("shield"), shields_after);
}

// Builds a main() around QCoreApplication, so the tests run without a display. The .moc include
// that follows is needed because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestGameSessionDaily)
#include "test_game_session_daily.moc"
