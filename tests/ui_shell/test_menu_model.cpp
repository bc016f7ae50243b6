// What the menu shows and where its controls lead, read from a player record
// in a temporary folder on a fake clock: the Journey medals at the ends of the
// catalogue, the chips, the day's card before and after today's proverb, the
// mascot's portrait, and the screen each control opens.

#include "fake_screens.h"
#include "menu_model.h"
#include "service_fixture.h"
#include "shell.h"

#include "services/character.h"
#include "services/economy.h"
#include "services/masal.h"
#include "services/missions.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {


// Sets up a menu on real services and a real shell, with only the views faked, so the tests need
// no QML. The factory is declared before the shell, which holds its address, and so outlives it. A
// model made by menu() borrows the services and calls back into the fixture, so the fixture has to
// outlive the model; the tests get this by declaring the fixture first.
struct MenuFixture : ServiceFixture
{
    // Held by pointer because they can be made only in the constructor's body, after the assets
    // are written and the store is loaded.
    std::unique_ptr<Masal> masal;
    std::unique_ptr<Economy> economy;
    std::unique_ptr<Missions> missions;
    std::unique_ptr<Char> character;
    // Has a view for every name in the shell's own list, so a control can open whichever of those
    // screens it leads to.
    FakeFactory factory{QSet<QString>(Shell::SCREENS.begin(), Shell::SCREENS.end())};
    Shell shell{&store, &i18n, nullptr, &factory};
    int rank = 0;
    int board_fetches = 0;
    // The coins text at the moment of the fetch, from which a test can tell whether the menu had
    // been built by then.
    QString coins_when_fetched;

    explicit MenuFixture(int levels = 12, bool mascot = true)
    {
        QStringList ids;
        // Pads the number to four digits, so 12 levels give m0001 to m0012.
        for (int i = 0; i < levels; ++i)
            ids.append(QStringLiteral("m%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        write_asset(Masal::CATALOGUE_ASSET, catalogue_json(ids));
        write_asset(Masal::WORDS_ASSET, "{\"words\":[\"باد\"]}");
        if (mascot) {
            // Short texts stand in for the pictures: the tests compare only the portrait's path
            // and never decode it.
            write_asset(Char::PORTRAIT_ASSET, "plain");
            write_asset(Char::CHEER_ASSET, "cheer");
        }
        // The clock is set before the store is loaded, so that whatever reads the date from there
        // on sees 10 March 2026.
        set_local(2026, 3, 10, 9);
        store.load_data();
        // The save hands its language on; these tests read English unless they say otherwise.
        i18n.assign_locale(QStringLiteral("en"));
        // The services are made in the order they depend on each other: the economy takes the
        // catalogue, and the missions take the economy.
        masal = std::make_unique<Masal>(&store, assets());
        masal->load();
        economy = std::make_unique<Economy>(&store, masal.get());
        missions = std::make_unique<Missions>(&store, economy.get(), &i18n);
        character = std::make_unique<Char>(&store, &i18n, assets());
        // Starting the shell grants the login gift, so a test that wants another number of coins
        // has to set it after this.
        shell.start({});
    }

    std::unique_ptr<MenuModel> menu()
    {
        MenuServices s;
        s.store = &store;
        s.i18n = &i18n;
        s.masal = masal.get();
        s.missions = missions.get();
        s.character = character.get();
        // Reads the fixture's rank when called and not now, so a test can change it while the
        // model lives.
        s.last_rank = [this] { return rank; };
        // Records what the menu showed when the fetch went out.
        auto holder = std::make_shared<MenuModel *>(nullptr);
        s.fetch_board = [this, holder] {
            ++board_fetches;
            coins_when_fetched = (*holder)->coins_text();
        };
        auto model = std::make_unique<MenuModel>(std::move(s), &shell);
        *holder = model.get();
        // Must come after the cell is filled, because start() sends out the fetch and the callback
        // follows that pointer.
        model->start();
        return model;
    }
};

// Turns the medals into one line, so that a whole row compares as a single string. A small locked
// medal 100 becomes "100:ls", and a done medal without a number becomes ":d".
QString medals_text(const QList<Medal> &medals)
{
    // "number:state[s]" for each medal, rightmost first; states d, c, l.
    QStringList parts;
    for (const Medal &m : medals) {
        const char state = m.state == Medal::DONE ? 'd' : m.state == Medal::CURRENT ? 'c' : 'l';
        parts.append(m.number + u':' + QLatin1Char(state) + (m.small ? QStringLiteral("s") : QString()));
    }
    return parts.join(u' ');
}

} // namespace

class TestMenuModel : public QObject
{
    Q_OBJECT

private slots:
    void medals_data();
    void medals();
    void medals_in_persian_digits();
    void chips_data();
    void chips();
    void journey_and_modes_texts();
    void day_card_before_and_after_todays_proverb();
    void missions_chip_counts_todays_done();
    void without_a_mascot_picture_there_is_no_portrait();
    void start_draws_missions_then_refreshes_the_rank_in_the_background();
    void a_rank_that_arrives_later_shows_at_the_next_build();
    void title_is_the_same_in_both_languages();
    void controls_data();
    void controls();
};

// The strip has one done medal, the current one and three locked ones, numbered from the count of
// finished levels upwards. Numbers below 1 or past the catalogue stay blank: 10 of 12 gives 10, 11
// and 12, then two blanks for 13 and 14. From 100 on the medals are small.
void TestMenuModel::medals_data()
{
    QTest::addColumn<int>("campaign_index");
    QTest::addColumn<int>("campaign_size");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first start") << 0 << 12 << ":d 1:c 2:l 3:l 4:l";
    QTest::newRow("midway") << 5 << 12 << "5:d 6:c 7:l 8:l 9:l";
    QTest::newRow("near the end") << 10 << 12 << "10:d 11:c 12:l :l :l";
    QTest::newRow("all done") << 12 << 12 << "12:d :c :l :l :l";
    QTest::newRow("three digits from 100") << 98 << 300 << "98:d 99:c 100:ls 101:ls 102:ls";
    QTest::newRow("empty catalogue") << 0 << 0 << ":d :c :l :l :l";
}

void TestMenuModel::medals()
{
    QFETCH(int, campaign_index);
    QFETCH(int, campaign_size);
    QFETCH(QString, expected);

    I18n i18n;
    i18n.assign_locale(QStringLiteral("en"));
    QCOMPARE(medals_text(MenuModel::medals_for(campaign_index, campaign_size, i18n)), expected);
}

void TestMenuModel::medals_in_persian_digits()
{
    I18n i18n;
    i18n.assign_locale(QStringLiteral("fa"));
    // The same position as the three-digit row above. The small mark must again start at 100, so
    // it does not depend on which digits are used.
    QCOMPARE(medals_text(MenuModel::medals_for(98, 300, i18n)), QStringLiteral("۹۸:d ۹۹:c ۱۰۰:ls ۱۰۱:ls ۱۰۲:ls"));
}

void TestMenuModel::chips_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("coins");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("expected"); // coins, streak, rank ("" when hidden)

    QTest::newRow("no rank") << "en" << 1250 << 3 << 0 << QStringList{"1250", "3", ""};
    QTest::newRow("ranked") << "en" << 0 << 0 << 42 << QStringList{"0", "0", "42"};
    QTest::newRow("persian") << "fa" << 1250 << 12 << 7 << QStringList{"۱۲۵۰", "۱۲", "۷"};
}

void TestMenuModel::chips()
{
    QFETCH(QString, locale);
    QFETCH(int, coins);
    QFETCH(int, streak);
    QFETCH(int, rank);
    QFETCH(QStringList, expected);

    MenuFixture f;
    // Overrides the English that the fixture's constructor has set; the refresh below brings the
    // texts into this language.
    f.i18n.assign_locale(locale);
    f.rank = rank;
    auto menu = f.menu();
    f.store.coins = coins; // after the login gift of the shell's start
    f.store.streak_count = streak;
    // The model was built before these values were set, so it has to be refreshed to take them up.
    menu->refresh();
    QCOMPARE(menu->coins_text(), expected[0]);
    QCOMPARE(menu->streak_text(), expected[1]);
    // Rank 0 means that none is known: the chip is hidden and its text is empty.
    QCOMPARE(menu->has_rank(), rank > 0);
    QCOMPARE(menu->rank_text(), expected[2]);
}

void TestMenuModel::journey_and_modes_texts()
{
    MenuFixture f(12);
    f.store.campaign_index = 12;
    // The last id is not in the catalogue. The expected count below is asked of the catalogue
    // service and not written as a number, so the menu has to agree with it about such an id.
    f.store.masal_collected = {QStringLiteral("m0001"), QStringLiteral("m0002"), QStringLiteral("gone")};
    auto menu = f.menu();
    QCOMPARE(menu->journey_heading(), QStringLiteral("Journey"));
    QCOMPARE(menu->journey_text(), QStringLiteral("12 / 12"));
    QCOMPARE(medals_text(menu->medals()), QStringLiteral("12:d :c :l :l :l"));
    QCOMPARE(menu->treasury_text(), QStringLiteral("Treasury (%1)").arg(f.masal->collected_count()));
    QCOMPARE(menu->rush_text(), QStringLiteral("Race"));
    QCOMPARE(menu->board_text(), QStringLiteral("Global board"));
    QCOMPARE(menu->shop_text(), QStringLiteral("Shop"));
    QCOMPARE(menu->records_text(), QStringLiteral("Records"));

    f.i18n.assign_locale(QStringLiteral("fa"));
    f.store.campaign_index = 0;
    // The texts are made when the model is built, so neither the new language nor the new position
    // shows before this.
    menu->refresh();
    // Read from the right: levels done first.
    QCOMPARE(menu->journey_text(), QStringLiteral("\u200F۰ / ۱۲"));
    QCOMPARE(menu->journey_heading(), QStringLiteral("سفر"));
}

void TestMenuModel::day_card_before_and_after_todays_proverb()
{
    MenuFixture f;
    auto menu = f.menu();
    QVERIFY(!menu->today_done());
    QCOMPARE(menu->call_text(), QStringLiteral("Daily"));
    QCOMPARE(menu->daily_heading(), QStringLiteral("Today's Proverb"));
    QCOMPARE(menu->portrait(), QStringLiteral("image://picture/art/mascot.png"));
    QCOMPARE(MenuModel::portrait_asset(f.store), Char::PORTRAIT_ASSET);
    QCOMPARE(menu->target(QStringLiteral("call")).screen, QStringLiteral("game"));
    QVERIFY(!menu->mascot_line().isEmpty());
    // Text keys such as "rush_rules" contain underscores, so one in the line would mean that a key
    // was shown in place of its text.
    QVERIFY(!menu->mascot_line().contains(u'_'));
    // 2026-03-10 is 19 Esfand 1404: the day and month, no year.
    QVERIFY(menu->date_text().contains(QStringLiteral("19")));
    QVERIFY(!menu->date_text().contains(QStringLiteral("1404")));

    // Yesterday's proverb does not count for today.
    f.store.masal_last_date = QStringLiteral("20260309");
    menu->refresh();
    QVERIFY(!menu->today_done());

    f.store.masal_last_date = f.store.today_key();
    menu->refresh();
    QVERIFY(menu->today_done());
    QCOMPARE(menu->call_text(), QStringLiteral("Today: done ✔"));
    QCOMPARE(menu->portrait(), QStringLiteral("image://picture/art/mascot_cheer.png"));
    QCOMPARE(MenuModel::portrait_asset(f.store), Char::CHEER_ASSET);
    const MenuTarget call = menu->target(QStringLiteral("call"));
    QCOMPARE(call.screen, QStringLiteral("masal"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(call.data, (QVariantMap{{QStringLiteral("show_today"), true}}));
}

void TestMenuModel::missions_chip_counts_todays_done()
{
    MenuFixture f;
    auto menu = f.menu();
    // The three missions are there because menu() has started the model, which draws them.
    QCOMPARE(menu->missions_text(), QStringLiteral("0 of 3 done"));

    QJsonObject state = f.store.missions;
    QJsonArray list = state.value(QStringLiteral("list")).toArray();
    QCOMPARE(list.size(), 3);
    // Marks the first and third missions as done, with their progress at the target, and leaves
    // the second open, which gives the 2 of 3 expected below.
    for (int i : {0, 2}) {
        QJsonObject mission = list[i].toObject();
        mission.insert(QStringLiteral("done"), true);
        mission.insert(QStringLiteral("progress"), mission.value(QStringLiteral("target")));
        // JSON values are copies, so the changed mission is put back into the list, the list into
        // the state and the state into the store.
        list[i] = mission;
    }
    state.insert(QStringLiteral("list"), list);
    f.store.missions = state;
    f.i18n.assign_locale(QStringLiteral("fa"));
    menu->refresh();
    QCOMPARE(menu->missions_text(), QStringLiteral("۲ از ۳ انجام شد"));
}

void TestMenuModel::without_a_mascot_picture_there_is_no_portrait()
{
    MenuFixture f(12, false);
    auto menu = f.menu();
    QCOMPARE(menu->portrait(), QString());
    // The mascot still has something to say when there is no picture of it.
    QVERIFY(!menu->mascot_line().isEmpty());
}

void TestMenuModel::start_draws_missions_then_refreshes_the_rank_in_the_background()
{
    MenuFixture f;
    // Proves that the shell's start has not drawn the missions, so that the date found below must
    // come from the start of the menu.
    QVERIFY(f.store.missions.isEmpty());
    auto menu = f.menu();
    QCOMPARE(f.store.missions.value(QStringLiteral("date")).toString(), QStringLiteral("20260310"));
    QCOMPARE(f.board_fetches, 1);
    // The menu was built before the fetch went out.
    QCOMPARE(f.coins_when_fetched, QStringLiteral("250"));
}

void TestMenuModel::a_rank_that_arrives_later_shows_at_the_next_build()
{
    MenuFixture f;
    auto menu = f.menu();
    // The spy is attached after the start, so it counts just the one refresh below.
    QSignalSpy changes(menu.get(), &MenuModel::changed);
    f.rank = 5;
    // The source already gives 5, but the model keeps what it read at its last build until it is
    // refreshed.
    QVERIFY(!menu->has_rank());
    menu->refresh();
    QVERIFY(menu->has_rank());
    QCOMPARE(menu->rank_text(), QStringLiteral("5"));
    QCOMPARE(changes.count(), 1);
}

void TestMenuModel::title_is_the_same_in_both_languages()
{
    MenuFixture f;
    auto menu = f.menu();
    const QString english = menu->title();
    f.i18n.assign_locale(QStringLiteral("fa"));
    menu->refresh();
    QCOMPARE(menu->title(), english);
    QCOMPARE(english, QStringLiteral("۞  زرنیوان  ۞"));
}

// Each row names a control, whether today's proverb is done, and the screen and data that a press
// must lead to. The call is listed in both states because it changes its destination: the daily
// game before the proverb is done, the proverb's page after.
void TestMenuModel::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("today_done");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("data");

    const QVariantMap none;
    QTest::newRow("settings") << "settings" << false << "settings" << none;
    QTest::newRow("heart") << "account" << false << "account" << none;
    QTest::newRow("call, not done") << "call" << false << "game" << QVariantMap{{"daily", true}};
    QTest::newRow("call, done") << "call" << true << "masal" << QVariantMap{{"show_today", true}};
    QTest::newRow("missions chip") << "tasks" << false << "tasks" << none;
    QTest::newRow("journey strip") << "journey" << false << "game" << none;
    QTest::newRow("race") << "rush" << false << "game" << QVariantMap{{"rush", true}};
    // Opens the same screen as the finished call, but without the request to show today's proverb,
    // even though today is done.
    QTest::newRow("treasury") << "treasury" << true << "masal" << none;
    QTest::newRow("global board") << "board" << false << "board" << none;
    QTest::newRow("shop") << "shop" << false << "shop" << none;
    QTest::newRow("records") << "records" << false << "records" << none;
}

void TestMenuModel::controls()
{
    QFETCH(QString, control);
    QFETCH(bool, today_done);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, data);

    MenuFixture f;
    // Set before the model is made, so that its first build already sees the day as done.
    if (today_done)
        f.store.masal_last_date = f.store.today_key();
    auto menu = f.menu();
    menu->press(control);
    // The destination is checked in the shell and also in the view made last, so the data must
    // have reached the screen itself.
    QCOMPARE(f.shell.current_name(), screen);
    QCOMPARE(f.shell.current_data(), data);
    QCOMPARE(f.factory.last()->data, data);
}

// Runs without a GUI application, which is enough because the screens are plain objects and no
// window is opened.
QTEST_GUILESS_MAIN(TestMenuModel)
#include "test_menu_model.moc"
