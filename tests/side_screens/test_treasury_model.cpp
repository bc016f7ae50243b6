// The proverb treasury from a fixture save: today's panel before and after
// today's proverb, the rows and the count, the key button and its use, the
// treasury card (day's card, frame colour, occasion, share) and the back
// request closing the card first.

#include "side_fixture.h"
#include "treasury_model.h"

#include "services/economy.h"
#include "rules/jalali.h"
#include "services/masal.h"
#include "services/share.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

// A fixture that also owns the model. Members of the derived struct are destroyed before the base,
// so the model goes before the services it points to.
struct Treasury : SideFixture
{
    std::unique_ptr<TreasuryModel> model;

    // Starts the services only if the test has not done so. A test can therefore fill the record
    // and call open() directly, or call start() first, change the live store and then open. Each
    // call replaces the model, so a reference from an earlier call is no longer valid.
    TreasuryModel &open(const QVariantMap &data = {})
    {
        if (!services)
            start();
        model = std::make_unique<TreasuryModel>(services.get(), nav(), data);
        model->start();
        return *model;
    }

    // Today's proverb collected, as the game records it.
    QString collect_today()
    {
        // Needs started services. A model that is already open learns of the change only at its
        // next relayout().
        const QString id = services->masal()->daily_id(store().today_key());
        store().masal_last_date = store().today_key();
        store().collect_masal(id);
        return id;
    }

    // Needs an open model and an index within its rows; at() does not accept one outside them.
    QVariantMap row(int i) const { return model->rows().at(i).toMap(); }
};

} // namespace

class TestTreasuryModel : public QObject
{
    Q_OBJECT

private slots:
    void today_panel_before_and_after_todays_proverb();
    void rows_follow_the_catalogue_and_the_collection();
    void key_button_data();
    void key_button();
    void show_today_opens_the_days_card_only_when_collected();
    void back_closes_the_card_before_the_screen();
    void card_frame_follows_the_chosen_frame();
    void occasion_stands_before_the_date_on_the_days_card_only();
    void share_copies_the_proverb_and_shows_a_toast();
    void card_carries_the_picture_of_a_level_that_has_one();
};

void TestTreasuryModel::today_panel_before_and_after_todays_proverb()
{
    Treasury t;
    TreasuryModel &m = t.open();
    QVERIFY(!m.today_collected());
    QCOMPARE(m.locked_text(), QStringLiteral("Finish today's proverb to collect it"));
    // Before the proverb is collected the panel is locked, and a press on it opens nothing.
    m.press_today();
    QVERIFY(!m.card_open());
    m.press_daily();
    QCOMPARE(t.last_screen(), QStringLiteral("game"));
    QCOMPARE(t.shown.last().second, (QVariantMap{{QStringLiteral("daily"), true}}));

    const QString id = t.collect_today();
    m.relayout();
    QVERIFY(m.today_collected());
    // The text is taken from the catalogue by id, because the day's proverb depends on the date
    // the fixture runs on.
    const Level level = t.services->masal()->by_id(id);
    QCOMPARE(m.today_text(), QStringLiteral("«") + level.text + QStringLiteral("»"));
    m.press_today();
    QVERIFY(m.card_open());
    QCOMPARE(m.card_level().id, id);
    QCOMPARE(m.card().value(QStringLiteral("day")).toBool(), true);
    QCOMPARE(m.card().value(QStringLiteral("heading")).toString(), QStringLiteral("✨ Today's proverb"));
    QCOMPARE(t.plays(QStringLiteral("bigmerge")), 1);
}

void TestTreasuryModel::rows_follow_the_catalogue_and_the_collection()
{
    Treasury t;
    // level_id() counts from 0 while the ids count from 1, so level_id(1) is m0002 and level_id(3)
    // is m0004, as the texts below show.
    t.record.masal_collected = {Treasury::level_id(1), Treasury::level_id(3)};
    TreasuryModel &m = t.open();

    QCOMPARE(m.rows().size(), 5);
    QCOMPARE(m.count_text(), QStringLiteral("🏺 2 of 5 collected"));
    // The rows keep the order of the catalogue and include locked levels, so the two collected
    // ones stay at 1 and 3 instead of moving to the top.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(t.row(i).value(QStringLiteral("open")).toBool(), i == 1 || i == 3);
    // An English row opens left to right with the Persian proverb isolated,
    // and a locked one asks with Latin question marks.
    QCOMPARE(t.row(1).value(QStringLiteral("text")).toString(), QStringLiteral("\u200e📜 \u2068متن m0002\u2069"));
    QCOMPARE(t.row(0).value(QStringLiteral("text")).toString(),
             QStringLiteral("🔒 ??? — Solve daily proverbs and reach goals to collect them all"));

    // A locked row ignores the press, so its proverb cannot be read through the card either.
    m.press_row(0);
    QVERIFY(!m.card_open());
    m.press_row(3);
    QVERIFY(m.card_open());
    QCOMPARE(m.card_level().id, Treasury::level_id(3));
    QCOMPARE(m.card().value(QStringLiteral("day")).toBool(), false);
    QCOMPARE(m.card().value(QStringLiteral("heading")).toString(), QStringLiteral("📜 Treasury"));
    QCOMPARE(m.card().value(QStringLiteral("text")).toString(), QStringLiteral("«متن m0004»"));
    QCOMPARE(m.card().value(QStringLiteral("meaning")).toString(), QStringLiteral("معنی"));

    // The locale is part of the save, so the Persian count needs a second fixture with the same
    // collection.
    Treasury persian;
    persian.record.masal_collected = t.record.masal_collected;
    persian.record.locale = QStringLiteral("fa");
    const QString count = persian.open().count_text();
    QCOMPARE(count, QStringLiteral("🏺 ")
                        + persian.services->i18n()->format(QStringLiteral("collected_count"), QStringLiteral("۲"),
                                                           QStringLiteral("۵")));
}

void TestTreasuryModel::key_button_data()
{
    QTest::addColumn<int>("collected");
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("text");

    // With all five collected a key has nothing left to open, so the button is hidden although
    // three keys are held. With none held it stays, in another colour, as the way to the shop.
    QTest::newRow("every proverb collected") << 5 << 3 << false << "#6b4f9e" << "🗝 Use a key (3)";
    QTest::newRow("no key held") << 2 << 0 << true << "#3a4160" << "🗝 Use a key (0)";
    QTest::newRow("keys held") << 2 << 2 << true << "#6b4f9e" << "🗝 Use a key (2)";
}

void TestTreasuryModel::key_button()
{
    QFETCH(int, collected);
    QFETCH(int, keys);
    QFETCH(bool, shown);
    QFETCH(QString, color);
    QFETCH(QString, text);

    Treasury t;
    // Collects the first levels in catalogue order, which makes level_id(collected) the first one
    // still locked. With two collected that is index 2, the level the key is expected to open.
    for (int i = 0; i < collected; ++i)
        t.record.masal_collected.append(Treasury::level_id(i));
    t.record.inventory[QStringLiteral("key")] = keys;
    TreasuryModel &m = t.open();
    QCOMPARE(m.key_shown(), shown);
    QCOMPARE(m.key_color(), color);
    QCOMPARE(m.key_text(), text);
    if (!shown) {
        // Every row opens a card once everything is collected.
        for (int i = 0; i < 5; ++i)
            QVERIFY(t.row(i).value(QStringLiteral("open")).toBool());
        return;
    }

    m.press_key();
    // Without a key the press leads to the shop and the collection stays as it was.
    if (keys == 0) {
        QCOMPARE(t.last_screen(), QStringLiteral("shop"));
        QCOMPARE(t.store().masal_collected.size(), collected);
        return;
    }
    // With a key the press stays on this screen: one key is spent, the next locked level is
    // collected and its card opens. From two collected and two keys this gives "3 of 5" and one
    // key left.
    QVERIFY(t.shown.isEmpty());
    QCOMPARE(t.store().inventory.value(QStringLiteral("key")), keys - 1);
    QCOMPARE(t.store().masal_collected.last(), Treasury::level_id(collected));
    QVERIFY(t.row(collected).value(QStringLiteral("open")).toBool());
    QCOMPARE(m.count_text(), QStringLiteral("🏺 %1 of 5 collected").arg(collected + 1));
    QVERIFY(m.card_open());
    QCOMPARE(m.card_level().id, Treasury::level_id(collected));
    // A level won with a key is not shown as today's proverb, so its card has no day heading.
    QCOMPARE(m.card().value(QStringLiteral("day")).toBool(), false);
    QCOMPARE(t.plays(QStringLiteral("coin")), 1);
}

void TestTreasuryModel::show_today_opens_the_days_card_only_when_collected()
{
    // The flag is only a request: the card opens when the flag is given and today's proverb has
    // been collected. The three blocks below try the flag alone, both together, and the collected
    // proverb alone.
    const QVariantMap show{{QStringLiteral("show_today"), true}};
    {
        // The day changed after the menu was built.
        Treasury t;
        QVERIFY(!t.open(show).card_open());
    }
    {
        Treasury t;
        // collect_today() uses the services and the store, so start() must come before it; open()
        // then sees that the services exist and does not start them again.
        t.start();
        t.collect_today();
        TreasuryModel &m = t.open(show);
        QVERIFY(m.card_open());
        QVERIFY(m.card().value(QStringLiteral("day")).toBool());
    }
    {
        Treasury t;
        t.start();
        t.collect_today();
        QVERIFY(!t.open().card_open());
    }
}

void TestTreasuryModel::back_closes_the_card_before_the_screen()
{
    Treasury t;
    t.record.masal_collected = {Treasury::level_id(0), Treasury::level_id(1)};
    TreasuryModel &m = t.open();
    m.press_row(0);
    QVERIFY(m.card_open());
    // The backdrop catches the taps meant for the rows below.
    m.press_row(1);
    QCOMPARE(m.card_level().id, Treasury::level_id(0));

    // The first back request closes the card and is used up. The second finds nothing to close and
    // returns false, which leaves the screen itself to the caller.
    QVERIFY(m.on_back());
    QVERIFY(!m.card_open());
    QVERIFY(!m.on_back());

    m.press_row(1);
    // A new layout also closes an open card, so a card does not survive a relayout.
    m.relayout();
    QVERIFY(!m.card_open());
    m.press_back();
    QCOMPARE(t.last_screen(), QStringLiteral("menu"));
}

void TestTreasuryModel::card_frame_follows_the_chosen_frame()
{
    Treasury t;
    t.record.masal_collected = {Treasury::level_id(0)};
    TreasuryModel &m = t.open();
    m.press_row(0);
    // The colour of the frame in use when the save names no other.
    QCOMPARE(m.card().value(QStringLiteral("frame_color")).toString(), QStringLiteral("#f2c230"));

    t.store().frames_owned.append(QStringLiteral("turquoise"));
    t.store().frame_active = QStringLiteral("turquoise");
    // The card is closed and opened again, so the colour is checked on a card built after the
    // frame was changed.
    m.close_card();
    m.press_row(0);
    QCOMPARE(m.card().value(QStringLiteral("frame_color")).toString(), QStringLiteral("#3fb8b0"));
}

void TestTreasuryModel::occasion_stands_before_the_date_on_the_days_card_only()
{
    Treasury t;
    // The date is set before start() and before the proverb is collected, so the services, the
    // day's proverb and the occasion all belong to the same day.
    t.set_local(2025, 3, 21); // 1 Farvardin 1404
    t.start();
    QCOMPARE(Jalali::occasion(t.clock), QStringLiteral("nowruz"));
    t.collect_today();
    // A second collected level is needed to have an ordinary card to compare with the day's card.
    t.store().collect_masal(Treasury::level_id(4));
    const QString date = Jalali::format_today(t.clock, *t.services->i18n(), true);
    QCOMPARE(date, QStringLiteral("1 فروردین 1404"));

    TreasuryModel &m = t.open();
    m.press_today();
    QCOMPARE(m.card().value(QStringLiteral("date")).toString(), QStringLiteral("Happy Nowruz! — ") + date);
    m.close_card();
    m.press_row(4);
    // On the same day the ordinary card shows the bare date, so the greeting depends on the card
    // as well as on the date.
    QCOMPARE(m.card().value(QStringLiteral("date")).toString(), date);
}

void TestTreasuryModel::share_copies_the_proverb_and_shows_a_toast()
{
    Treasury t;
    t.record.masal_collected = {Treasury::level_id(2)};
    TreasuryModel &m = t.open();
    // The spy is connected before the first press, so a toast sent while no card is open would be
    // counted. None may come, as there is no proverb to copy yet.
    QSignalSpy toasts(&m, &TreasuryModel::toast);
    m.press_share();
    QCOMPARE(toasts.count(), 0);

    m.press_row(2);
    m.press_share();
    // The expected text comes from the share service itself, so the test checks which proverb was
    // copied and not how the message is worded.
    QCOMPARE(t.share.clipboard, t.services->share()->masal_text(t.services->masal()->by_id(Treasury::level_id(2))));
    QCOMPARE(t.plays(QStringLiteral("coin")), 1);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Copied — paste it anywhere!"));
    QCOMPARE(toasts.at(0).at(2).toDouble(), 1.8);
}

// The picture goes to the card as a file URL; a level without one gives "".
void TestTreasuryModel::card_carries_the_picture_of_a_level_that_has_one()
{
    Treasury t;
    t.record.masal_collected = {Treasury::level_id(1), Treasury::level_id(3)};
    const QString picture = QStringLiteral("masal/img/%1.jpg").arg(Treasury::level_id(3));
    // The file is written before the model opens. Its content is no real image: the model only
    // gives out the file's address and does not decode it.
    SideFixture::write(t.assets_dir, picture, "jpeg");
    TreasuryModel &m = t.open();

    m.press_row(3);
    // The expected address goes through QUrl as well, so the file scheme and any escaping of the
    // temporary path match. For level_id(3) the path ends in masal/img/m0004.jpg.
    QCOMPARE(m.card().value(QStringLiteral("picture")).toString(),
             QUrl::fromLocalFile(t.assets_dir.filePath(picture)).toString());
    m.close_card();
    m.press_row(1);
    // A missing picture does not keep the card from opening.
    QVERIFY(m.card_open());
    QCOMPARE(m.card().value(QStringLiteral("picture")).toString(), QString());
}

QTEST_GUILESS_MAIN(TestTreasuryModel)
#include "test_treasury_model.moc"
