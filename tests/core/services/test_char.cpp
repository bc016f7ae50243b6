// The mascot's lines: which rule wins on the menu and after a race, and how a
// line becomes text.
#include "services/character.h"
#include "service_fixture.h"

#include <QTest>

// These tests check how Char picks a line from the saved state and turns it into text. Each table
// row sets up the store, calls menu_line() or result_line(), and compares the whole CharLine: key,
// argument and mood. Several rows satisfy more than one rule at once, so the order of the rules is
// tested along with their limits. text() is then checked on ready-made lines, and portraits()
// covers the picture files and the digits used in an argument. The metatype declaration lets a
// mood travel through a table column.
Q_DECLARE_METATYPE(CharLine::Mood)

class TestChar : public QObject
{
    Q_OBJECT
private slots:
    void menu_line_data();
    void menu_line();
    void result_line_data();
    void result_line();
    void text_data();
    void text();
    void portraits();
};

void TestChar::menu_line_data()
{
    QTest::addColumn<bool>("first_run");
    QTest::addColumn<int>("streak");
    QTest::addColumn<bool>("played_today");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("best");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<CharLine::Mood>("mood");

    QTest::newRow("first run beats a streak at risk")
        << true << 5 << false << true << 2 << 9 << 800 << "char_welcome" << "" << CharLine::HAPPY;
    // Scores are pending and the rank is 2 here as well, so this row also fixes that a streak at
    // risk wins over both.
    QTest::newRow("streak at risk") << false << 3 << false << true << 2 << 9 << 800 << "char_streak_risk" << "3"
                                    << CharLine::URGE;
    // The streak has not been extended today in this row either, so only its length keeps the
    // warning away: 3 days are warned about, 2 are not.
    QTest::newRow("streak of 2 is not warned") << false << 2 << false << false << 0 << 9 << 0 << "char_idle" << ""
                                               << CharLine::HAPPY;
    // Extending the streak today silences the warning. Pending scores then win over the rank of 2.
    QTest::newRow("streak extended today, scores pending")
        << false << 3 << true << true << 2 << 9 << 800 << "char_pending" << "" << CharLine::HAPPY;
    QTest::newRow("streak extended today, top rank")
        << false << 3 << true << false << 4 << 9 << 800 << "char_top_rank" << "4" << CharLine::CHEER;
    QTest::newRow("rank 10 counts") << false << 0 << false << false << 10 << 9 << 800 << "char_top_rank" << "10"
                                    << CharLine::CHEER;
    // Ranks 1 to 10 earn the rank line. At 11 the rule falls through to the one for having played
    // today, which in turn wins over the record of 800.
    QTest::newRow("rank 11 does not") << false << 3 << true << false << 11 << 9 << 800 << "char_done_today" << ""
                                      << CharLine::CHEER;
    // Rank 0 stands for no rank, so it must not pass as a place within the top ten.
    QTest::newRow("no game yet") << false << 0 << false << false << 0 << 0 << 0 << "char_first_game" << ""
                                 << CharLine::HAPPY;
    QTest::newRow("beat the best") << false << 1 << false << false << 0 << 4 << 1250 << "char_beat_best" << "1250"
                                   << CharLine::URGE;
    // Games have been played but the record is 0, and there is no point in asking the player to
    // beat that, so the idle line is left.
    QTest::newRow("idle") << false << 1 << false << false << 0 << 4 << 0 << "char_idle" << "" << CharLine::HAPPY;
}

void TestChar::menu_line()
{
    QFETCH(bool, first_run);
    QFETCH(int, streak);
    QFETCH(bool, played_today);
    QFETCH(bool, pending);
    QFETCH(int, rank);
    QFETCH(int, games);
    QFETCH(int, best);
    QFETCH(QString, key);
    QFETCH(QString, arg);
    QFETCH(CharLine::Mood, mood);

    ServiceFixture f;
    f.set_local(2026, 2, 10, 21);
    f.store.first_run = first_run;
    f.store.streak_count = streak;
    // The clock stands on 2026-02-10, so the last streak day is either today or yesterday.
    // Yesterday keeps the streak alive but not yet extended, which is the state the warning is
    // for.
    f.store.streak_last = played_today ? "2026-02-10" : "2026-02-09";
    if (pending)
        f.store.pending_scores.append({"rush", 300});
    f.store.games_played = games;
    f.store.best_score = best;
    Char mascot(&f.store, &f.i18n, f.assets());
    // The rank does not come from the store. Char asks this callback for it, so the test can
    // supply any rank without a leaderboard.
    mascot.set_rank_source([rank] { return rank; });

    QCOMPARE(mascot.menu_line(), (CharLine{key, arg, mood}));
}

void TestChar::result_line_data()
{
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("new_best");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<CharLine::Mood>("mood");
    // Rank 2 would also give the podium line, so this row fixes that a new best comes first.
    QTest::newRow("new best") << 1000 << 1200 << true << 2 << "char_new_best" << "" << CharLine::CHEER;
    // A score of 100 against a best of 1000 is far from close. The place alone earns this line,
    // and it becomes the argument.
    QTest::newRow("podium") << 1000 << 100 << false << 3 << "char_podium" << "3" << CharLine::CHEER;
    QTest::newRow("rank 4 is off the podium") << 1000 << 100 << false << 4 << "char_good_run" << ""
                                              << CharLine::HAPPY;
    QTest::newRow("90 percent of the best") << 1000 << 900 << false << 0 << "char_so_close" << "" << CharLine::URGE;
    QTest::newRow("just under 90 percent") << 1000 << 899 << false << 0 << "char_good_run" << "" << CharLine::HAPPY;
    // 90 percent of 15 is 13.5, which is cut to 13, so a score of 13 still counts as close.
    // Rounding up would ask for 14.
    QTest::newRow("90 percent cut to whole points") << 15 << 13 << false << 0 << "char_so_close" << ""
                                                    << CharLine::URGE;
    // With a best of 0 the 90 percent limit is 0 too, and a score of 0 would reach it. The rule
    // for an empty score has to come before that comparison.
    QTest::newRow("nothing scored") << 0 << 0 << false << 0 << "char_try_again" << "" << CharLine::HAPPY;
    QTest::newRow("nothing scored with a best") << 1000 << 0 << false << 0 << "char_try_again" << ""
                                                << CharLine::HAPPY;
    // Any score reaches 90 percent of a best of 0, so without a best there is nothing to be close
    // to and the ordinary line is used.
    QTest::newRow("first points") << 0 << 40 << false << 0 << "char_good_run" << "" << CharLine::HAPPY;
}

void TestChar::result_line()
{
    QFETCH(int, best);
    QFETCH(int, score);
    QFETCH(bool, new_best);
    QFETCH(int, rank);
    QFETCH(QString, key);
    QFETCH(QString, arg);
    QFETCH(CharLine::Mood, mood);
    ServiceFixture f;
    f.store.best_score = best;
    Char mascot(&f.store, &f.i18n, f.assets());
    QCOMPARE(mascot.result_line(score, new_best, rank), (CharLine{key, arg, mood}));
}

void TestChar::text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<CharLine>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("argument filled") << "en" << CharLine{"char_top_rank", "7", CharLine::CHEER}
                                     << "You're #7 in the world!";
    QTest::newRow("argument ignored without a placeholder")
        << "en" << CharLine{"char_idle", "7", CharLine::HAPPY} << "Ready when you are.";
    // An empty argument leaves the placeholder standing in the text instead of cutting a hole in
    // the sentence.
    QTest::newRow("placeholder without an argument")
        << "en" << CharLine{"char_beat_best", "", CharLine::URGE} << "Your record is %s. Beat it?";
    // A key without a translation comes back as the text itself.
    QTest::newRow("unknown key") << "en" << CharLine{"char_nothing", "", CharLine::HAPPY} << "char_nothing";
    QTest::newRow("persian") << "fa" << CharLine{"char_streak_risk", "\u06F5", CharLine::URGE}
                             << "\u06F5 روز پیاپی — امشب رشته را پاره نکن!";
}

void TestChar::text()
{
    QFETCH(QString, locale);
    QFETCH(CharLine, line);
    QFETCH(QString, expected);
    ServiceFixture f;
    f.i18n.assign_locale(locale);
    Char mascot(&f.store, &f.i18n, f.assets());
    QCOMPARE(mascot.text(line), expected);
}

void TestChar::portraits()
{
    ServiceFixture f;
    Char mascot(&f.store, &f.i18n, f.assets());
    // No picture has been written yet. A missing file gives an empty path, and the miss is not
    // remembered, because the same object finds the file once it exists.
    QCOMPARE(mascot.portrait(), QString());
    QCOMPARE(mascot.portrait(true), QString());

    f.write_asset("art/mascot.png", "png");
    QCOMPARE(mascot.portrait(false), f.assets_dir.filePath("art/mascot.png"));
    // The cheering portrait does not fall back to the ordinary one, so a caller that wants a
    // substitute must ask for it with false.
    QCOMPARE(mascot.portrait(true), QString());
    f.write_asset("art/mascot_cheer.png", "png");
    QCOMPARE(mascot.portrait(true), f.assets_dir.filePath("art/mascot_cheer.png"));

    // Digits of the line's number follow the language.
    f.i18n.assign_locale("fa");
    // The first-run line would win and carries no argument, so the flag has to be cleared before
    // the streak of 12 can show its digits.
    f.store.first_run = false;
    f.store.streak_count = 12;
    QCOMPARE(mascot.menu_line().arg, QStringLiteral("\u06F1\u06F2"));
}

QTEST_GUILESS_MAIN(TestChar)
#include "test_char.moc"
