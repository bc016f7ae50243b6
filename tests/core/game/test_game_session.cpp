// The game screen's rules without a window: modes and their start, judging
// words, level completion, the first-run tutorial, hints, wheel input, the
// mascot's pause, back and sharing.
#include "game_session_fixture.h"

#include <QSignalSpy>
#include <QJsonDocument>
#include <QTest>

// Each test builds a SessionRig, makes sessions from it and then reads two things: the effects the
// sessions asked for and the store they changed. Sessions made from one rig share its store, so
// later ones see what earlier ones earned or spent. Effects pile up from the making of a session
// on; a test clears them when it wants to check one action alone.
class TestGameSession : public QObject
{
    Q_OBJECT
private slots:
    void mode_from_data_data();
    void mode_from_data();
    void rule_toast_at_creation_data();
    void rule_toast_at_creation();
    void first_run_grants_hints_until_the_tutorial_is_done();
    void target_word_fills_and_completes_a_round();
    void hidden_word_pays_once_data();
    void hidden_word_pays_once();
    void invalid_words_bring_the_remark_on_the_third_data();
    void invalid_words_bring_the_remark_on_the_third();
    void mascot_keeps_its_pause_unless_forced();
    void no_mascot_and_autoplay_say_nothing();
    void campaign_completion_data();
    void campaign_completion();
    void word_achievements_data();
    void word_achievements();
    void card_follows_half_a_second_later();
    void next_level_plays_the_new_index();
    void hud_names_the_level_played_until_the_next_starts();
    void shop_for_hints_returns_to_the_level_as_it_was();
    void hints_reveal_spend_and_solve();
    void hint_refusals();
    void hint_that_finishes_the_level_completes_it();
    void wheel_input_data();
    void wheel_input();
    void wheel_ignores_input_when_it_must();
    void shuffle_drops_the_selection();
    void typed_letters_take_the_next_unused_tile();
    void proverb_as_a_screen_reader_says_it();
    void single_letters_and_covered_boards();
    void back_saves_and_leads_to_the_menu();
    void mission_reports_and_mission_done_toast();
    void share_copies_and_always_toasts();
    void picture_remark_on_relayout();
};

// A flag counts by its value and not by its presence, as the row with false flags shows. With both
// flags true the daily mode wins.
void TestGameSession::mode_from_data_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hint_button");
    QTest::newRow("none") << QVariantMap{} << "campaign" << "Proverb 1" << true;
    QTest::newRow("daily") << QVariantMap{{"daily", true}} << "daily" << "Today's Proverb" << true;
    QTest::newRow("rush") << QVariantMap{{"rush", true}} << "rush" << "Race" << false;
    QTest::newRow("daily wins") << QVariantMap{{"rush", true}, {"daily", true}} << "daily" << "Today's Proverb" << true;
    QTest::newRow("false flags") << QVariantMap{{"rush", false}, {"daily", false}} << "campaign" << "Proverb 1"
                                 << true;
}

void TestGameSession::mode_from_data()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, mode);
    QFETCH(QString, title);
    QFETCH(bool, hint_button);
    SessionRig rig;
    auto s = rig.make(data);
    QCOMPARE(s->mode(), mode);
    QCOMPARE(s->title(), title);
    QCOMPARE(s->has_hint_button(), hint_button);
    QVERIFY(s->puzzle());
    QVERIFY(!s->wheel().isEmpty());
    // The race object exists in race mode and is null in the others, so callers can use the
    // pointer as a test of the mode.
    QCOMPARE(s->rush() != nullptr, mode == "rush");
    QCOMPARE(s->music_intensity(), mode == "rush" ? 0.5 : 0.15);
}

// The rules are shown for a daily not yet in the log and for a race. Autoplay silences both, and
// the campaign has no such toast.
void TestGameSession::rule_toast_at_creation_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<bool>("logged_today");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("daily, not yet played") << QVariantMap{{"daily", true}} << false << QStringList{"daily_rules"};
    QTest::newRow("daily, played today") << QVariantMap{{"daily", true}} << true << QStringList{};
    QTest::newRow("daily under autoplay") << QVariantMap{{"daily", true}, {"autoplay", true}} << false << QStringList{};
    QTest::newRow("rush") << QVariantMap{{"rush", true}} << false << QStringList{"rush_rules"};
    QTest::newRow("rush under autoplay") << QVariantMap{{"rush", true}, {"autoplay", true}} << false << QStringList{};
    QTest::newRow("campaign") << QVariantMap{} << false << QStringList{};
}

void TestGameSession::rule_toast_at_creation()
{
    QFETCH(QVariantMap, data);
    QFETCH(bool, logged_today);
    QFETCH(QStringList, toasts);
    SessionRig rig;
    // The log entry has to be there before the session is made, because the toast is decided at
    // creation.
    if (logged_today)
        rig.f.store.daily_log.append({"m1", rig.f.store.today_string(), 0, 3});
    auto s = rig.make(data);
    QCOMPARE(rig.toasts(), toasts);
    for (const Effect &e : rig.of("toast"))
        QCOMPARE(e.args.value("seconds").toDouble(), 3.0);
}

// Hints are tied to finishing the tutorial, not to starting it. Otherwise leaving and coming back
// would hand out hints on each visit.
void TestGameSession::first_run_grants_hints_until_the_tutorial_is_done()
{
    SessionRig rig;
    rig.f.store.first_run = true;
    rig.f.store.inventory["hint"] = 1;
    // Left before the last page, again and again: nothing is granted.
    for (int visit = 0; visit < 3; ++visit) {
        // A new session on the same store for each visit. Two steps lead from page 1 to page 3,
        // the last one, and first_run must still be set there so that the next visit starts at
        // page 1 again.
        auto s = rig.make();
        QCOMPARE(s->tutorial_page(), 1);
        QCOMPARE(s->tutorial_text(), QString("Drag through the letters to form a word."));
        QVERIFY(!s->input_enabled());
        s->tutorial_next();
        s->tutorial_next();
        QCOMPARE(s->tutorial_page(), 3);
        QVERIFY(rig.f.store.first_run);
        QCOMPARE(s->hint_count(), 1);
        QVERIFY(s->on_back());
    }
    QCOMPARE(rig.f.reloaded().inventory.value("hint"), 1);
    // The tutorial's end grants the three, once.
    {
        auto s = rig.make();
        s->tutorial_next();
        s->tutorial_next();
        // The third step closes the tutorial: the page goes to 0, the one hint in stock becomes 1
        // + 3 = 4, and the cleared flag is already saved, as the reloaded store shows.
        s->tutorial_next();
        QCOMPARE(s->tutorial_page(), 0);
        QCOMPARE(s->hint_count(), 4);
        QVERIFY(s->input_enabled());
        QVERIFY(!rig.f.store.first_run);
        QCOMPARE(rig.f.reloaded().first_run, false);
        QCOMPARE(rig.f.reloaded().inventory.value("hint"), 4);
    }
    auto again = rig.make();
    QCOMPARE(again->hint_count(), 4);
    QCOMPARE(again->tutorial_page(), 0);
    // With no page open the call must do nothing, or repeated calls would grant three more hints
    // each time.
    again->tutorial_next();
    QCOMPARE(again->hint_count(), 4);

    // Daily and race never grant nor show it.
    rig.f.store.first_run = true;
    auto daily = rig.make({{"daily", true}});
    QCOMPARE(daily->hint_count(), 4);
    QCOMPARE(daily->tutorial_page(), 0);
}

void TestGameSession::target_word_fills_and_completes_a_round()
{
    SessionRig rig;
    auto s = rig.make();
    QCOMPARE(s->level_id(), QString("m1"));
    QCOMPARE(s->progress_text(), QString("0 of 3 words"));
    // The spy is made after the session, so it misses signals from creation and counts the change
    // of round alone.
    QSignalSpy wheel(s.get(), &GameSession::wheel_changed);
    rig.effects.clear();
    // باد is the only target of m1's first round, so one word both fills its blank and moves the
    // wheel on to the four letters of the second round.
    s->judge("باد");
    QCOMPARE(rig.f.store.words_total, 1);
    QCOMPARE(s->just_solved(), QString("باد"));
    QCOMPARE(rig.field("float", "text"), QStringList{"✔ باد"});
    QCOMPARE(rig.of("merge").size(), 1);
    QCOMPARE(rig.of("merge").first().args.value("chain").toInt(), 2);
    QCOMPARE(rig.of("merge").first().args.value("value").toInt(), 64);
    QCOMPARE(rig.field("vibrate", "ms"), QStringList{"25"});
    QCOMPARE(rig.sounds(), QStringList{"levelup"});
    QCOMPARE(rig.field("shake", "strength"), QStringList{"3"});
    QCOMPARE(rig.lines(), QStringList{"char_g_round"});
    QCOMPARE(wheel.count(), 1);
    QCOMPARE(s->round(), 1);
    QCOMPARE(s->progress_text(), QString("1 of 3 words"));
    QCOMPARE(s->wheel().size(), 4);

    // A target of the round that does not end it only redraws the proverb.
    rig.effects.clear();
    // A QSignalSpy is a list of emissions, so clearing it sets its count back to zero.
    wheel.clear();
    QSignalSpy proverb(s.get(), &GameSession::proverb_changed);
    // The second round also asks for برد, so آب leaves it open: no sound, no new wheel, just the
    // proverb drawn anew.
    s->judge("آب");
    QCOMPARE(rig.sounds(), QStringList{});
    QCOMPARE(proverb.count(), 1);
    QCOMPARE(wheel.count(), 0);
    QVERIFY(!s->busy());
}

void TestGameSession::hidden_word_pays_once_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::newRow("campaign") << QVariantMap{};
    QTest::newRow("daily") << QVariantMap{{"daily", true}};
    QTest::newRow("rush") << QVariantMap{{"rush", true}};
}

// A hidden word can be spelled from the wheel but is not a target. It pays 75 coins the first
// time, 10 + 75 = 85 here, and a repeat within the level pays nothing and leaves the total of
// hidden words alone.
void TestGameSession::hidden_word_pays_once()
{
    QFETCH(QVariantMap, data);
    SessionRig rig;
    rig.f.store.coins = 10;
    auto s = rig.make(data);
    rig.effects.clear();
    s->judge("داب");
    QCOMPARE(rig.f.store.coins, 85);
    QCOMPARE(rig.f.store.bonus_total, 1);
    QCOMPARE(rig.toasts(), QStringList{"bonus_found"});
    QCOMPARE(rig.field("toast", "text"), QStringList{"Hidden word! +75"});
    QCOMPARE(rig.field("coins", "coins"), QStringList{"75"});
    QCOMPARE(rig.sounds(), QStringList{"coin"});
    QCOMPARE(rig.lines(), QStringList{"char_g_bonus"});
    // A daily keeps its progress in the store as it goes, so the hidden word must be in the
    // snapshot right after it is judged.
    if (s->mode() == "daily") {
        const QJsonObject snap = rig.f.store.daily_run.value("snap").toObject();
        QCOMPARE(snap.value("bonus").toArray(), QJsonArray{"داب"});
    }
    if (s->mode() != "rush")
        QCOMPARE(s->hud_value(), QString("🪙 85"));

    rig.effects.clear();
    s->judge("داب");
    QCOMPARE(rig.f.store.coins, 85);
    QCOMPARE(rig.f.store.bonus_total, 1);
    // The repeat gets a toast of its own, shown for a shorter time than the rule toasts.
    QCOMPARE(rig.toasts(), QStringList{"already_found"});
    QCOMPARE(rig.field("toast", "seconds"), QStringList{"0.9"});
}

// The remark comes when the streak reaches three and sets it back to zero. In the repeat row the
// streak runs 1, 0, 1, 1, 2, 3: the first بد resets it, the second one, already found, leaves it
// as it is. Six invalid words in a row reach three twice.
void TestGameSession::invalid_words_bring_the_remark_on_the_third_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("remarks");
    QTest::addColumn<int>("streak_after");
    QTest::newRow("three invalid") << QStringList{"دا", "دا", "دا"} << 1 << 0;
    QTest::newRow("invalid, hidden, two invalid") << QStringList{"دا", "بد", "دا", "دا"} << 0 << 2;
    QTest::newRow("a repeat does not reset") << QStringList{"دا", "بد", "دا", "بد", "دا", "دا"} << 1 << 0;
    QTest::newRow("a target resets") << QStringList{"دا", "دا", "باد", "دا"} << 0 << 1;
    QTest::newRow("six invalid") << QStringList{"دا", "دا", "دا", "دا", "دا", "دا"} << 2 << 0;
}

void TestGameSession::invalid_words_bring_the_remark_on_the_third()
{
    QFETCH(QStringList, words);
    QFETCH(int, remarks);
    QFETCH(int, streak_after);
    SessionRig rig;
    rig.f.store.coins = 100;
    auto s = rig.make();
    int invalid = 0;
    for (const QString &w : words) {
        // Seven seconds between words outlast the mascot's pause, so a missing remark can only
        // come from the streak.
        rig.f.clock.advance(7.0);
        s->judge(w);
        invalid += w == "دا";
    }
    QCOMPARE(int(rig.lines().count("char_g_wrong3")), remarks);
    QCOMPARE(s->wrong_streak(), streak_after);
    QCOMPARE(int(rig.sounds().count("stone")), invalid);
    QCOMPARE(int(rig.toasts().count("not_a_word")), invalid);
    // Shakes of strength 3 belong to a finished round, which happens in the row with a target.
    // Taking them out leaves one shake for each invalid word.
    QCOMPARE(int(rig.of("shake").size()) - int(rig.field("shake", "strength").count("3")), invalid);
    // Starts from 100 coins so that a price for wrong words would show. Hidden words may raise the
    // sum, hence no exact value.
    QVERIFY(rig.f.store.coins >= 100);
}

void TestGameSession::mascot_keeps_its_pause_unless_forced()
{
    SessionRig rig;
    auto s = rig.make();
    s->judge("داب");
    rig.f.clock.advance(5.0);
    // Another hidden word five seconds later still falls within the pause and stays without a
    // line, although it is paid as usual. The round ended next brings no char_g_round either.
    s->judge("بد");
    QCOMPARE(rig.lines(), QStringList{"char_g_bonus"});
    // The completion line is forced through the pause.
    s->judge("باد");
    rig.f.clock.advance(1.0);
    s->judge("آب");
    rig.f.clock.advance(1.0);
    s->judge("برد");
    QCOMPARE(rig.lines(), (QStringList{"char_g_bonus", "char_g_done"}));
    QCOMPARE(rig.field("say", "text").last(), QString("You completed the proverb!"));
}

void TestGameSession::no_mascot_and_autoplay_say_nothing()
{
    for (bool autoplay : {false, true}) {
        SessionRig::Options o;
        // One flag drives both cases. The first pass has no mascot and no autoplay, the second has
        // a mascot that autoplay keeps quiet, so each reason for silence is checked on its own.
        o.mascot = autoplay;
        SessionRig rig(o);
        auto s = rig.make({{"autoplay", autoplay}});
        QCOMPARE(s->has_mascot(), autoplay);
        s->judge("داب");
        rig.solve_all(*s);
        QVERIFY(s->puzzle()->done());
        QCOMPARE(rig.lines(), QStringList{});
    }
}

// A completion unlocks at most one of these achievements. With masal1 missing at the tenth level,
// masal1 is granted and masal10 is not. The heading depends on something else: whether the proverb
// was collected before, and if so it carries the number of the level just played.
void TestGameSession::campaign_completion_data()
{
    QTest::addColumn<int>("index_before");
    QTest::addColumn<QStringList>("had");
    QTest::addColumn<bool>("collected_before");
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QString>("heading");
    QTest::newRow("first proverb") << 0 << QStringList{} << false << QStringList{"masal1"}
                                   << "A new proverb joined your treasury!";
    QTest::newRow("9 to 10, masal1 missing") << 9 << QStringList{} << false << QStringList{"masal1", "masal10"}
                                             << "A new proverb joined your treasury!";
    QTest::newRow("9 to 10, masal1 held") << 9 << QStringList{"masal1"} << true << QStringList{"masal10"}
                                          << "Proverb 10";
    QTest::newRow("39 to 40") << 39 << QStringList{"masal1", "masal10"} << true << QStringList{"masal40"}
                              << "Proverb 40";
    QTest::newRow("99 to 100") << 99 << QStringList{"masal1", "masal10", "masal40"} << true
                               << QStringList{"masal100"} << "Proverb 100";
    QTest::newRow("nothing new") << 4 << QStringList{"masal1"} << true << QStringList{} << "Proverb 5";
}

void TestGameSession::campaign_completion()
{
    QFETCH(int, index_before);
    QFETCH(QStringList, had);
    QFETCH(bool, collected_before);
    QFETCH(QStringList, unlocked);
    QFETCH(QString, heading);
    SessionRig rig;
    Store &st = rig.f.store;
    st.campaign_index = index_before;
    st.achievements = had;
    // Indices past the catalogue's end give its last level, so the rows from 4 up play m3 while
    // the index keeps counting.
    const QString id = rig.masal->campaign_level(index_before).id;
    if (collected_before)
        st.masal_collected = {id};
    auto s = rig.make();
    QCOMPARE(s->level_id(), id);
    rig.effects.clear();
    rig.solve_all(*s);
    QCOMPARE(st.campaign_index, index_before + 1);
    QCOMPARE(st.achievements, had + unlocked);
    // The level's reward plus 500 for each achievement: 150 + 500 = 650 for the first proverb, 150
    // when nothing is unlocked.
    QCOMPARE(st.coins, GameSession::CAMPAIGN_REWARD + 500 * int(unlocked.size()));
    QCOMPARE(int(rig.toasts().count("ach_unlocked")), int(unlocked.size()));
    QVERIFY(st.masal_collected.contains(id));
    QVERIFY(rig.sounds().contains("bigmerge"));
    QVERIFY(rig.of("celebrate").size() == 1);
    // Completion saves without waiting for the card or for the player to leave, so quitting during
    // the delay loses nothing.
    QVERIFY(!st.save_pending());
    QCOMPARE(rig.f.reloaded().campaign_index, index_before + 1);
    // A single step of exactly CARD_DELAY is enough; the limit is inclusive.
    s->step(GameSession::CARD_DELAY);
    QVERIFY(s->card_visible());
    QCOMPARE(s->card_heading(), heading);
    QVERIFY(!s->card_daily());
    QCOMPARE(s->card_text(), "«" + rig.masal->campaign_level(index_before).text + "»");
}

// Totals are compared after the word has been counted, so 99 before gives 100 and the achievement.
// At 601 words with both missing, words500 is granted alone: the higher threshold goes first, and
// one word unlocks one achievement.
void TestGameSession::word_achievements_data()
{
    QTest::addColumn<int>("words_before");
    QTest::addColumn<int>("bonus_before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("unlocked");
    QTest::newRow("98 to 99") << 98 << 0 << "باد" << QStringList{};
    QTest::newRow("99 to 100") << 99 << 0 << "باد" << QStringList{"words100"};
    QTest::newRow("499 to 500") << 499 << 0 << "باد" << QStringList{"words500"};
    QTest::newRow("500 on, 100 missing") << 600 << 0 << "باد" << QStringList{"words500"};
    QTest::newRow("49 hidden to 50") << 0 << 49 << "داب" << QStringList{"bonus50"};
    QTest::newRow("48 hidden to 49") << 0 << 48 << "داب" << QStringList{};
}

void TestGameSession::word_achievements()
{
    QFETCH(int, words_before);
    QFETCH(int, bonus_before);
    QFETCH(QString, word);
    QFETCH(QStringList, unlocked);
    SessionRig rig;
    rig.f.store.words_total = words_before;
    rig.f.store.bonus_total = bonus_before;
    auto s = rig.make();
    s->judge(word);
    // Compares the whole list, so an extra achievement fails the row just as a missing one does.
    QCOMPARE(rig.f.store.achievements, unlocked);
    if (!unlocked.isEmpty())
        QVERIFY(rig.field("toast", "text")
                    .contains(rig.f.i18n.format("ach_unlocked", rig.f.i18n.t("ach_" + unlocked.first()))));
}

void TestGameSession::card_follows_half_a_second_later()
{
    SessionRig rig;
    auto s = rig.make();
    rig.solve_all(*s);
    QVERIFY(s->puzzle()->done());
    QVERIFY(s->card_pending());
    QVERIFY(!s->card_visible());
    QVERIFY(!s->input_enabled());
    // 0.3 seconds fall short of the half second; the 0.25 after it make 0.55 and bring the card.
    // Input is off from the last word on, not from the card on.
    s->step(0.3);
    QVERIFY(!s->card_visible());
    s->step(0.25);
    QVERIFY(s->card_visible());
    QVERIFY(!s->card_pending());
    // A done level judges nothing more.
    rig.effects.clear();
    // Without the check for a done level the first word would pay as a hidden one and the second
    // would count as invalid. Neither may leave a single effect.
    s->judge("داب");
    s->judge("دا");
    QCOMPARE(rig.effects.size(), 0);
    // A resize keeps the card.
    s->relayout();
    QVERIFY(s->card_visible());
}

void TestGameSession::next_level_plays_the_new_index()
{
    SessionRig rig;
    rig.f.store.campaign_index = 2;
    auto s = rig.make();
    QCOMPARE(s->level_id(), QString("m3"));
    rig.solve_all(*s);
    // One long step passes the whole delay, so the card is up before next_level is called.
    s->step(1.0);
    QVERIFY(s->card_visible());
    s->next_level();
    QVERIFY(!s->card_visible());
    // Past the end the last level is played again, while the number keeps growing.
    QCOMPARE(s->level_id(), QString("m3"));
    // The title follows the index, which went from 2 to 3, while the level is picked from the
    // catalogue. That is how "Proverb 4" can show m3.
    QCOMPARE(s->title(), QString("Proverb 4"));
    QVERIFY(!s->puzzle()->done());
    QCOMPARE(s->puzzle()->solved_count(), 0);
    QVERIFY(s->input_enabled());
}

void TestGameSession::hud_names_the_level_played_until_the_next_starts()
{
    SessionRig rig;
    rig.f.store.campaign_index = 1;
    auto s = rig.make();
    QCOMPARE(s->title(), QString("Proverb 2"));
    rig.solve_all(*s);
    // The index moves on at completion, so a title read straight from the store would jump to
    // "Proverb 3" while level 2 is still on the screen.
    QCOMPARE(rig.f.store.campaign_index, 2);
    // The half-second wait, then the card over it.
    QCOMPARE(s->title(), QString("Proverb 2"));
    QCOMPARE(s->progress_text(), QString("2 of 2 words"));
    s->step(1.0);
    QVERIFY(s->card_visible());
    QCOMPARE(s->title(), QString("Proverb 2"));
    QCOMPARE(s->card_heading(), QString("A new proverb joined your treasury!"));
    s->next_level();
    QCOMPARE(s->title(), QString("Proverb 3"));
}

void TestGameSession::shop_for_hints_returns_to_the_level_as_it_was()
{
    SessionRig rig;
    rig.f.store.campaign_index = 0;
    auto s = rig.make();
    s->judge("باد"); // m1's first round
    QCOMPARE(s->round(), 1);
    s->judge("آب");
    // No hint is in stock, so this asks for the shop and passes along a record of the level: its
    // first round solved, and one word of the second.
    s->hint();
    QCOMPARE(rig.screens, QStringList{"shop"});
    const QVariantMap back = rig.screen_data.first().value("back_data").toMap();
    // The first session goes away before the next is made, as when screens change. What follows
    // can come only from the record and the store.
    s.reset();

    // The shop's back button hands the record back to a new game screen.
    auto again = rig.make(back);
    QCOMPARE(again->mode(), QString("campaign"));
    QCOMPARE(again->level_id(), QString("m1"));
    QCOMPARE(again->round(), 1);
    // The solved words come back in the order they were found, and the round with them.
    QCOMPARE(again->puzzle()->solved(), (QStringList{"باد", "آب"}));
    // A snapshot of another level is not taken.
    rig.f.store.campaign_index = 1;
    auto other = rig.make(back);
    QCOMPARE(other->level_id(), QString("m2"));
    QCOMPARE(other->puzzle()->solved_count(), 0);
    // Nor is it used twice: the next level starts fresh.
    rig.f.store.campaign_index = 0;
    auto fresh = rig.make(back);
    // Solves what the record left open. The record is still in the data this session was made
    // with, so next_level must not apply it a second time.
    rig.solve_all(*fresh);
    fresh->step(1.0);
    fresh->next_level();
    QCOMPARE(fresh->level_id(), QString("m2"));
    QCOMPARE(fresh->puzzle()->solved_count(), 0);
}

void TestGameSession::hints_reveal_spend_and_solve()
{
    SessionRig rig;
    rig.f.store.inventory["hint"] = 2;
    auto s = rig.make({{"daily", true}});
    // The day's level varies with the date, so the word is asked for and not written down.
    const QString word = s->puzzle()->next_target();
    const int length = int(word.size());
    // A precondition of the counts below: with three letters, the first hint reveals one letter
    // and the second solves the word.
    QVERIFY(length == 3);
    rig.effects.clear();
    s->hint();
    QCOMPARE(rig.f.store.inventory.value("hint"), 1);
    QCOMPARE(s->hint_text(), QString("💡 1"));
    QCOMPARE(s->puzzle()->revealed().value(word), 1);
    QCOMPARE(rig.toasts(), QStringList{"hint_used"});
    QCOMPARE(rig.sounds(), QStringList{"coin"});
    QCOMPARE(rig.lines(), QStringList{"char_g_hint"});
    // An entry is added when a word is solved, not when a hint is taken. After the second hint the
    // list holds one false: solved, but not without help.
    QVERIFY(s->daily_clean().isEmpty());
    QCOMPARE(rig.f.store.daily_run.value("snap").toObject().value("hints").toInt(), 1);

    const QVariantList tokens = s->draw_proverb();
    // The check sits inside a loop over the drawn parts. Without this flag the test would pass if
    // the word were not drawn at all.
    bool seen = false;
    for (const QVariant &token : tokens)
        for (const QVariant &part : token.toList()) {
            const QVariantMap p = part.toMap();
            if (p.value("text") == word) {
                seen = true;
                QCOMPARE(p.value("revealed").toInt(), 1);
                QCOMPARE(p.value("solved").toBool(), false);
            }
        }
    QVERIFY(seen);

    s->hint();
    QVERIFY(s->puzzle()->is_solved(word));
    QCOMPARE(rig.f.store.inventory.value("hint"), 0);
    QCOMPARE(s->daily_clean(), QList<bool>{false});
    // A word finished by a hint is not one the player formed, so the total of words stays at 0.
    QCOMPARE(rig.f.store.words_total, 0);
}

void TestGameSession::hint_refusals()
{
    SessionRig rig;
    auto s = rig.make();
    s->hint();
    QCOMPARE(rig.screens, QStringList{"shop"});
    // The shop is told why it was opened and where its back button leads.
    QCOMPARE(rig.screen_data.first().value("no_hints"), QVariant(true));
    QCOMPARE(rig.screen_data.first().value("back"), QVariant("game"));
    QCOMPARE(s->puzzle()->hints_used(), 0);

    // Hints are now in stock, so the race's refusal is due to the mode and not to an empty
    // inventory.
    rig.f.store.inventory["hint"] = 3;
    auto race = rig.make({{"rush", true}});
    race->hint();
    QCOMPARE(race->puzzle()->hints_used(), 0);
    QCOMPARE(rig.f.store.inventory.value("hint"), 3);

    rig.solve_all(*s);
    // On a done level the hint is neither spent nor answered with the shop: three are left, and
    // the list of screens has not grown.
    s->hint();
    QCOMPARE(rig.f.store.inventory.value("hint"), 3);
    QCOMPARE(rig.screens, QStringList{"shop"});
}

// A level ended by a hint counts in full: the index moves, the reward and masal1 are paid, and the
// card comes. The celebration and the mascot's line are left out, and the total of words holds
// just بام, which was judged.
void TestGameSession::hint_that_finishes_the_level_completes_it()
{
    SessionRig rig;
    rig.f.store.campaign_index = 1; // m2: بام, دام
    rig.f.store.inventory["hint"] = 5;
    auto s = rig.make();
    s->judge("بام");
    rig.effects.clear();
    s->hint();
    s->hint();
    QVERIFY(s->puzzle()->done());
    QCOMPARE(rig.f.store.campaign_index, 2);
    QCOMPARE(rig.f.store.coins, GameSession::CAMPAIGN_REWARD + 500);
    QCOMPARE(rig.f.store.words_total, 1);
    QVERIFY(rig.sounds().contains("bigmerge"));
    QCOMPARE(rig.of("celebrate").size(), 0);
    QVERIFY(!rig.lines().contains("char_g_done"));
    s->step(0.5);
    QVERIFY(s->card_visible());
}

void TestGameSession::wheel_input_data()
{
    // Tiles of m3's first wheel (5 letters); "p" press, "d" drag, "r" release.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QVariantList>("selection");
    QTest::addColumn<int>("judged");
    // The path 3, 4, 2 goes back to 4, the tile before the last, which drops 2. One more move
    // back, to 3, drops 4 as well in the next row.
    QTest::newRow("back along the path undoes one") << QStringList{"p3", "d4", "d2", "d4"} << QVariantList{3, 4} << 0;
    QTest::newRow("back twice undoes two") << QStringList{"p3", "d4", "d2", "d4", "d3"} << QVariantList{3} << 0;
    // Tile 3 is in the path but not directly before the last one, so touching it neither cuts the
    // path short nor adds the tile twice.
    QTest::newRow("onto an older tile: nothing") << QStringList{"p3", "d4", "d2", "d3"} << QVariantList{3, 4, 2}
                                                 << 0;
    QTest::newRow("away and back: not twice") << QStringList{"p1", "d-1", "d1"} << QVariantList{1} << 0;
    // A press beside the tiles still starts the gesture, and the first tile dragged over becomes
    // its start. Without a press, as in the next row, dragging selects nothing.
    QTest::newRow("press outside, then a tile") << QStringList{"p-1", "d2", "d0"} << QVariantList{2, 0} << 0;
    QTest::newRow("drag without press") << QStringList{"d1", "d2"} << QVariantList{} << 0;
    QTest::newRow("single tap is never judged") << QStringList{"p2", "r"} << QVariantList{} << 0;
    QTest::newRow("two letters are judged") << QStringList{"p0", "d1", "r"} << QVariantList{} << 1;
    // The second drag onto the same tile is ignored, and the second release finds an empty
    // selection, so the word is judged once.
    QTest::newRow("doubled release changes nothing") << QStringList{"p0", "d1", "d1", "r", "r"} << QVariantList{}
                                                     << 1;
}

void TestGameSession::wheel_input()
{
    QFETCH(QStringList, events);
    QFETCH(QVariantList, selection);
    QFETCH(int, judged);
    SessionRig rig;
    rig.f.store.campaign_index = 2;
    auto s = rig.make();
    QCOMPARE(s->wheel().size(), 5);
    for (const QString &e : events) {
        if (e == "r")
            s->release();
        else if (e.startsWith('p'))
            s->press(e.mid(1).toInt());
        else
            s->drag(e.mid(1).toInt());
    }
    QCOMPARE(s->selection(), selection);
    // Builds the word from the tiles in selection order and compares it with current_word(), so
    // the two can't drift apart.
    QString word;
    for (const QVariant &i : selection)
        word += s->wheel().at(i.toInt());
    QCOMPARE(s->current_word(), word);
    const QStringList toasts = rig.toasts();
    // Judging a word shows up as one of four things: a float for a target, or a toast for an
    // invalid, hidden or repeated word. Adding them up counts judgements whatever letters the
    // tiles happen to hold.
    const int results = int(rig.of("float").size() + toasts.count("not_a_word") + toasts.count("bonus_found")
                            + toasts.count("already_found"));
    QCOMPARE(results, judged);
    // Each change of the selection comes with one sound, and ignored events must bring neither.
    QCOMPARE(int(rig.of("select").size()), int(rig.sounds().count("ui")));
}

void TestGameSession::wheel_ignores_input_when_it_must()
{
    SessionRig rig;
    auto auto_session = rig.make({{"autoplay", true}});
    auto_session->press(0);
    // Press and drag are both tried, because each can select a tile.
    auto_session->drag(1);
    QVERIFY(auto_session->selection().isEmpty());

    auto race = rig.make({{"rush", true}});
    // Runs the race past its end; from then on the wheel must not react, even though it still
    // belongs to a session.
    race->step(200.0);
    QVERIFY(race->rush()->game_over());
    race->press(0);
    race->drag(1);
    QVERIFY(race->selection().isEmpty());
}

void TestGameSession::shuffle_drops_the_selection()
{
    SessionRig rig;
    rig.f.store.campaign_index = 2;
    auto s = rig.make();
    QStringList letters = s->wheel();
    s->press(0);
    s->drag(1);
    QSignalSpy wheel(s.get(), &GameSession::wheel_changed);
    s->shuffle();
    QVERIFY(s->selection().isEmpty());
    QCOMPARE(wheel.count(), 1);
    QStringList after = s->wheel();
    // Sorting both lists checks that the shuffle keeps the same letters, without assuming that
    // their order changed.
    letters.sort();
    after.sort();
    QCOMPARE(after, letters);
    // The finger lifts after the shuffle. The old selection is gone, so nothing may be judged and
    // no toast may appear.
    s->release();
    QCOMPARE(rig.toasts(), QStringList{});
}

void TestGameSession::typed_letters_take_the_next_unused_tile()
{
    SessionRig::Options o;
    // A level whose wheel holds ب twice and whose one target needs both, so a typed letter has to
    // pick between equal tiles.
    o.catalogue = QJsonDocument(QJsonObject{{"levels", QJsonArray{level_json("k1", "باب", {{{"ب", "ا", "ب", "د"}, {"باب"}}})}}})
                      .toJson(QJsonDocument::Compact);
    SessionRig rig(o);
    rig.f.store.first_run = false;
    auto s = rig.make();
    const QStringList wheel = s->wheel();
    // Tiles are looked up because the order on the wheel need not be that of the catalogue.
    const int first_b = int(wheel.indexOf("ب"));
    const int second_b = int(wheel.indexOf("ب", first_b + 1));
    const int alef = int(wheel.indexOf("ا"));

    QVERIFY(s->type_letter("ب"));
    QVERIFY(s->type_letter("ا"));
    QVERIFY(s->type_letter("ب"));
    // The first ب takes the leftmost tile, the second the next one still unused. A third is
    // refused for want of a tile, and ژ is refused because it is not on the wheel.
    QCOMPARE(s->selection(), (QVariantList{first_b, alef, second_b}));
    QVERIFY(!s->type_letter("ب"));
    QVERIFY(!s->type_letter("ژ"));
    s->step_back();
    QCOMPARE(s->current_word(), QStringLiteral("با"));
    // Returns true only if there was something to clear, so a caller can tell whether the key was
    // used.
    QVERIFY(s->clear_word());
    QVERIFY(!s->clear_word());

    // A finger on the wheel keeps the keyboard out.
    s->press(alef);
    QVERIFY(!s->type_letter("ب"));
    // While a press is held, stepping back, submitting and clearing must leave the finger's
    // selection alone. The word is still ا after them.
    s->step_back();
    s->submit_word();
    QCOMPARE(s->current_word(), QStringLiteral("ا"));
    QVERIFY(!s->clear_word());
    s->release();

    // Typing ends with submit_word(), which judges as a release does. باب is the level's only
    // target, so the level is done.
    for (const char *letter : {"ب", "ا", "ب"})
        s->type_letter(QString::fromUtf8(letter));
    s->submit_word();
    QVERIFY(s->selection().isEmpty());
    QVERIFY(s->puzzle()->done());
}

void TestGameSession::proverb_as_a_screen_reader_says_it()
{
    SessionRig rig;
    rig.f.store.first_run = false;
    auto s = rig.make();
    // Unsolved words are read as blanks with their length, so a listener learns what the eye sees
    // in the empty boxes without hearing the answer. The quotation marks stay in place around the
    // first word.
    QCOMPARE(s->proverb_spoken(),
             QStringLiteral("« blank, 3 letters » blank, 2 letters blank, 3 letters"));
    s->judge("باد");
    QCOMPARE(s->proverb_spoken(), QStringLiteral("«باد» blank, 2 letters blank, 3 letters"));
    // The language changes under a running session. The text is put together on each call, so the
    // next one already has the new words and digits, while the solved word stays.
    rig.f.i18n.assign_locale("fa");
    QCOMPARE(s->proverb_spoken(), QStringLiteral("«باد» جای خالی، ۲ حرف جای خالی، ۳ حرف"));
}

void TestGameSession::single_letters_and_covered_boards()
{
    SessionRig rig;
    rig.f.store.first_run = true;
    auto s = rig.make();
    QCOMPARE(s->tutorial_page(), 1);
    const QStringList letters = s->wheel();
    rig.effects.clear();
    // One letter is no word: it must not count as invalid either, so not even a toast may come.
    // The hint is refused because the tutorial covers the board.
    s->judge("ب");
    s->hint();
    QCOMPARE(rig.effects.size(), 0);
    QCOMPARE(s->puzzle()->hints_used(), 0);
    QCOMPARE(rig.f.store.inventory.value("hint"), 0);
    // The bot plays under the tutorial: judging itself is not covered.
    s->judge("داب");
    QCOMPARE(rig.f.store.bonus_total, 1);
    s->tutorial_next();
    s->tutorial_next();
    s->tutorial_next();
    // The rig started with no hints, so this one can only come from the three granted by the
    // tutorial's end.
    s->hint();
    QCOMPARE(s->puzzle()->hints_used(), 1);
}

void TestGameSession::back_saves_and_leads_to_the_menu()
{
    SessionRig rig;
    auto s = rig.make();
    s->judge("داب");
    QVERIFY(s->on_back());
    QCOMPARE(rig.screens, QStringList{"menu"});
    QVERIFY(!rig.f.store.save_pending());
    // 75 coins are the hidden word's pay, read from the reloaded store. Leaving has to save, since
    // nothing else in this test does so on purpose.
    QCOMPARE(rig.f.reloaded().coins, 75);
}

void TestGameSession::mission_reports_and_mission_done_toast()
{
    SessionRig::Options o;
    o.missions = true;
    SessionRig rig(o);
    // Replaces the day's list in the store with chosen missions, each with its usual reward. The
    // list carries today's key, so that it stands for the current day.
    auto set_today = [&](const QStringList &ids, const QList<int> &targets) {
        QJsonArray items;
        for (qsizetype i = 0; i < ids.size(); ++i)
            items.append(Mission{ids[i], targets[i], 0, mission_kind(ids[i])->reward, false}.to_json());
        rig.f.store.missions = QJsonObject{{"date", rig.f.store.today_key()}, {"list", items}};
    };
    // Reads the progress back from the store by position in the list, so it sees what the session
    // has written there.
    auto progress = [&](int i) {
        return Mission::from_json(rig.f.store.missions.value("list").toArray().at(i).toObject()).progress;
    };
    // The targets are far out of reach, so this part checks progress alone and no mission is done
    // on the way.
    set_today({"m_words", "m_bonus", "m_levels"}, {22, 6, 5});
    rig.f.store.inventory["hint"] = 5;
    {
        auto s = rig.make();
        s->judge("باد");
        s->judge("داب");
        QCOMPARE(progress(0), 1);
        QCOMPARE(progress(1), 0); // داب is not on the second round's wheel
        s->judge("آب");
        // Two hints solve برد, the last word of m1. The level then counts for m_levels, but the
        // word does not count for m_words.
        s->hint();
        s->hint();
        QVERIFY(s->puzzle()->done());
        QCOMPARE(progress(0), 2); // the hinted word is not a formed word
        QCOMPARE(progress(2), 1);
    }
    set_today({"m_daily", "m_bonus", "m_chain"}, {1, 6, 4});
    auto daily = rig.make({{"daily", true}});
    // Judged before any target, while the first round's wheel can still spell it, so here it
    // counts as a hidden word.
    daily->judge("داب");
    QCOMPARE(progress(1), 1);
    rig.effects.clear();
    // m_daily asks for one daily, so finishing the level takes it from 0 to 1 and completes it.
    // The toast names the reward of 800.
    rig.solve_all(*daily);
    QCOMPARE(progress(0), 1);
    QVERIFY(rig.toasts().contains("mission_done"));
    QVERIFY(rig.field("toast", "text").contains("Mission done! +800 coins"));
}

void TestGameSession::share_copies_and_always_toasts()
{
    SessionRig rig;
    auto s = rig.make({{"daily", true}});
    rig.solve_all(*s);
    s->step(0.5);
    // The card has to be up and marked as the daily's before sharing is tried.
    QVERIFY(s->card_daily());
    s->share_result();
    // The clipboard must hold exactly what the share object builds from the session's own record
    // of solved words and the current streak.
    QCOMPARE(rig.bridge.clipboard, rig.share->daily_text(s->daily_clean(), 0, rig.f.store.streak_count, 0));
    s->share_masal();
    QCOMPARE(rig.bridge.clipboard, rig.share->masal_text(s->puzzle()->level()));
    // Sharing must be confirmed even with no clipboard present, so the third call still adds a
    // toast: two with a clipboard, one without.
    rig.bridge.clipboard_present = false;
    s->share_masal();
    QCOMPARE(int(rig.toasts().count("copied")), 3);
    QCOMPARE(rig.field("toast", "seconds").last(), QString("2"));
}

void TestGameSession::picture_remark_on_relayout()
{
    SessionRig::Options o;
    o.pictures = true;
    SessionRig rig(o);
    auto s = rig.make();
    QVERIFY(!s->picture().isEmpty());
    // The remark on the picture is already made when the session is created, which starts the
    // mascot's pause.
    QCOMPARE(rig.lines(), QStringList{"char_g_pic"});
    s->relayout();
    QCOMPARE(rig.lines(), QStringList{"char_g_pic"}); // within the pause
    // 6.5 seconds are enough to end the pause, so the next relayout may bring the remark again.
    rig.f.clock.advance(6.5);
    s->press(0);
    s->drag(1);
    // Comes in the middle of a gesture. The new layout drops the tiles already selected, and the
    // remark is still made.
    s->relayout();
    QVERIFY(s->selection().isEmpty());
    QCOMPARE(rig.lines(), (QStringList{"char_g_pic", "char_g_pic"}));
}

QTEST_GUILESS_MAIN(TestGameSession)
#include "test_game_session.moc"
