// Items, frames and keys bought and spent with coins.
#include "services/economy.h"
#include "services/masal.h"
#include "service_fixture.h"

#include <QSignalSpy>
#include <QTest>

// These tests check that Economy moves coins, inventory and frames together, and that each change
// reaches both the save file and the listeners. Economy works on the fixture's store and on a
// Masal, which it needs for spending keys. The tests set the store directly in memory, call one
// operation, then look at the store, the signals and the record read back by reloaded(). A refused
// operation has to leave all three untouched. The fixture is declared first in each test because
// the services are given pointers into it and must be destroyed before it.
class TestEconomy : public QObject
{
    Q_OBJECT
private slots:
    void item_cost_data();
    void item_cost();
    void buy_item_data();
    void buy_item();
    void use_item();
    void buy_frame_data();
    void buy_frame();
    void buying_a_frame_twice();
    void frame_color_data();
    void frame_color();
    void use_key();
    void shield_spent_by_the_streak_raises_no_event();
};

void TestEconomy::item_cost_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("cost");
    QTest::newRow("hint") << "hint" << 1200;
    QTest::newRow("shield") << "shield" << 2500;
    QTest::newRow("key") << "key" << 4000;
    QTest::newRow("reroll") << "reroll" << 1500;
    QTest::newRow("unknown") << "gem" << 0;
    // Items and frames have separate price lists. An id from the wrong one costs 0, so a price of
    // 0 means that it is not for sale here, not that it is free.
    QTest::newRow("a frame is not an item") << "lapis" << 0;
}

void TestEconomy::item_cost()
{
    QFETCH(QString, id);
    QFETCH(int, cost);
    QCOMPARE(Economy::item_cost(id), cost);
}

void TestEconomy::buy_item_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("coins_after");
    QTest::addColumn<int>("count_after");
    // One purchase gives a whole pack: 12 hints here, 10 of each other item. Having exactly the
    // price is enough, and the next row fails by a single coin.
    QTest::newRow("hints with exactly enough") << "hint" << 1200 << true << 0 << 12;
    QTest::newRow("hints one coin short") << "hint" << 1199 << false << 1199 << 0;
    QTest::newRow("shields") << "shield" << 3000 << true << 500 << 10;
    QTest::newRow("keys") << "key" << 4000 << true << 0 << 10;
    QTest::newRow("swaps") << "reroll" << 1600 << true << 100 << 10;
    // The price of an unknown item is 0, which any purse could pay, so buy_item() must refuse by
    // the id and not rely on the coins.
    QTest::newRow("unknown item") << "gem" << 99999 << false << 99999 << 0;
    QTest::newRow("a frame id") << "turquoise" << 99999 << false << 99999 << 0;
}

void TestEconomy::buy_item()
{
    QFETCH(QString, id);
    QFETCH(int, coins);
    QFETCH(bool, ok);
    QFETCH(int, coins_after);
    QFETCH(int, count_after);
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    f.store.coins = coins;
    // Both signals write into one list so that their order is checked too: listeners hear of the
    // changed inventory before the purchase is announced.
    QStringList events;
    connect(&economy, &Economy::inventory_changed, this, [&] { events.append("inventory_changed"); });
    connect(&economy, &Economy::purchased, this, [&](const QString &what) { events.append("purchased " + what); });

    QCOMPARE(economy.buy_item(id), ok);
    QCOMPARE(f.store.coins, coins_after);
    QCOMPARE(economy.count(id), count_after);
    const QStringList expected = ok ? QStringList{"inventory_changed", "purchased " + id} : QStringList{};
    QCOMPARE(events, expected);
    const SaveRecord saved = f.reloaded();
    // The coins were set in memory only. A refused purchase writes no file, so the reloaded record
    // still shows 0 coins, while a successful one saves the new balance and count together.
    QCOMPARE(saved.coins, ok ? coins_after : 0);
    QCOMPARE(saved.inventory.value(id), ok ? count_after : 0);
}

void TestEconomy::use_item()
{
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    QSignalSpy changed(&economy, &Economy::inventory_changed);

    // Nothing is held, so the call reports failure and stays silent. Listeners are told only when
    // a count really changes.
    QVERIFY(!economy.use_item("hint"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(economy.count("hint"), 0);

    f.store.inventory["hint"] = 2;
    QVERIFY(economy.use_item("hint"));
    QCOMPARE(economy.count("hint"), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.reloaded().inventory.value("hint"), 1);

    // A count edited below zero in the save is not spent further.
    f.store.inventory["shield"] = -3;
    // The test for holding an item has to be "more than zero". A test for "not zero" would accept
    // -3 and count down to -4.
    QVERIFY(!economy.use_item("shield"));
    QCOMPARE(f.store.inventory.value("shield"), -3);
}

void TestEconomy::buy_frame_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("coins_after");
    QTest::addColumn<QString>("active_after");
    QTest::newRow("turquoise") << "turquoise" << 6000 << true << 0 << "turquoise";
    QTest::newRow("lapis short of coins") << "lapis" << 8999 << false << 8999 << "classic";
    QTest::newRow("rosewater") << "rosewater" << 7000 << true << 1000 << "rosewater";
    // Classic is in the owned list of a new save, so buying it is refused like any frame already
    // owned, whatever the coins.
    QTest::newRow("classic is owned from the start") << "classic" << 100 << false << 100 << "classic";
    QTest::newRow("unknown frame") << "gold" << 99999 << false << 99999 << "classic";
    QTest::newRow("an item id") << "hint" << 99999 << false << 99999 << "classic";
}

void TestEconomy::buy_frame()
{
    QFETCH(QString, id);
    QFETCH(int, coins);
    QFETCH(bool, ok);
    QFETCH(int, coins_after);
    QFETCH(QString, active_after);
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    f.store.coins = coins;
    QSignalSpy purchased(&economy, &Economy::purchased);
    QSignalSpy changed(&economy, &Economy::inventory_changed);

    QCOMPARE(economy.buy_frame(id), ok);
    QCOMPARE(f.store.coins, coins_after);
    // Buying a frame also puts it on, while a refused purchase leaves the active one as it was.
    QCOMPARE(f.store.frame_active, active_after);
    QCOMPARE(f.store.frames_owned.contains(id), ok || id == QLatin1String("classic"));
    QCOMPARE(purchased.count(), ok ? 1 : 0);
    // Frames are not part of the inventory, so a view that shows frames must listen to purchased
    // and not to inventory_changed.
    QCOMPARE(changed.count(), 0);
    if (ok) {
        QCOMPARE(purchased.first().first().toString(), id);
        const SaveRecord saved = f.reloaded();
        QCOMPARE(saved.frame_active, id);
        // The new frame is added behind classic, and both the owned list and the active frame are
        // in the file when buy_frame() returns.
        QCOMPARE(saved.frames_owned, (QStringList{"classic", id}));
    }
}

void TestEconomy::buying_a_frame_twice()
{
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    f.store.coins = 20000;
    QVERIFY(economy.buy_frame("turquoise"));
    // Another frame is put on by hand, so that the refused second purchase can be seen not to
    // switch back to turquoise.
    f.store.frame_active = "classic";
    QVERIFY(!economy.buy_frame("turquoise"));
    // 20000 less 6000 for the first purchase. The second one takes nothing.
    QCOMPARE(f.store.coins, 14000);
    QCOMPARE(f.store.frame_active, QStringLiteral("classic"));
    QCOMPARE(f.store.frames_owned.count("turquoise"), 1);
}

void TestEconomy::frame_color_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("color");
    QTest::newRow("classic") << "classic" << "f2c230";
    QTest::newRow("turquoise") << "turquoise" << "3fb8b0";
    QTest::newRow("rosewater") << "rosewater" << "e08aa8";
    QTest::newRow("lapis") << "lapis" << "6f8cf0";
    // The active id comes from the save and may name a frame that this list does not have. The
    // colour of classic is used then, so callers get a colour in each of these cases.
    QTest::newRow("unknown falls back to gold") << "velvet" << "f2c230";
    QTest::newRow("empty falls back to gold") << "" << "f2c230";
}

void TestEconomy::frame_color()
{
    QFETCH(QString, active);
    QFETCH(QString, color);
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    f.store.frame_active = active;
    QCOMPARE(economy.frame_color(), color);
}

void TestEconomy::use_key()
{
    ServiceFixture f;
    f.write_asset(Masal::CATALOGUE_ASSET, catalogue_json({"p1", "p2"}));
    Masal masal(&f.store, f.assets());
    // The catalogue file must be written before load(), and load() must run before keys are used,
    // or there is no proverb for a key to open.
    masal.load();
    Economy economy(&f.store, &masal);
    // No key is held at this point. The answer depends only on whether a proverb is left to
    // collect, so callers must check the count of keys separately.
    QVERIFY(economy.key_is_useful());

    QVERIFY(economy.use_key().is_empty()); // no key held
    QVERIFY(f.store.masal_collected.isEmpty());

    f.store.inventory["key"] = 3;
    // With p2 already collected the key must open p1. This shows that a key is not wasted on a
    // proverb the player has.
    f.store.masal_collected = {"p2"};
    QSignalSpy changed(&economy, &Economy::inventory_changed);
    QCOMPARE(economy.use_key().id, QStringLiteral("p1"));
    QCOMPARE(economy.count("key"), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.store.masal_collected, (QStringList{"p2", "p1"}));
    QVERIFY(!economy.key_is_useful());

    // Everything collected: the key is kept.
    QVERIFY(economy.use_key().is_empty());
    QCOMPARE(economy.count("key"), 2);
    const SaveRecord saved = f.reloaded();
    QCOMPARE(saved.inventory.value("key"), 2);
    QCOMPARE(saved.masal_collected, (QStringList{"p2", "p1"}));
}

void TestEconomy::shield_spent_by_the_streak_raises_no_event()
{
    ServiceFixture f;
    Masal masal(&f.store, f.assets());
    Economy economy(&f.store, &masal);
    f.set_local(2026, 1, 10);
    f.store.streak_count = 4;
    // The last streak day is the 8th and today is the 10th, so one day was missed. The shield
    // covers the 9th, and today brings the streak from 4 to 5.
    f.store.streak_last = "2026-01-08";
    f.store.inventory["shield"] = 1;
    QSignalSpy changed(&economy, &Economy::inventory_changed);
    f.store.update_streak();
    QCOMPARE(f.store.streak_count, 5);
    QCOMPARE(economy.count("shield"), 0);
    // The store takes the shield from the inventory itself, without going through Economy. A view
    // that shows the number of shields must read it again after update_streak().
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestEconomy)
#include "test_economy.moc"
