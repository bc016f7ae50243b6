// The shop from a fixture save: the three tabs, item rows and purchases with
// exactly enough and one coin short, the key left out when useless, looks
// bought and chosen (with the background's repaint and the new colours), the
// coins tab away from a phone and with a ready store, the purchase result,
// the supporter line and the toasts.

#include "shop_model.h"
#include "side_fixture.h"

#include "online/account.h"
#include "services/economy.h"
#include "online/iap.h"
#include "look/ui_kit.h"

#include <QTest>

namespace {

// The side fixture with a shop model on top. The model belongs to the derived part, so it is
// destroyed before the services it was given a pointer to.
struct Shop : SideFixture
{
    std::unique_ptr<ShopModel> model;

    // Starts the services only if the test has not done so. A test that must prepare the store
    // connection first calls start() itself and then open(), while the others fill the record and
    // let this do both. The reference returned is good until the model is replaced or reset.
    ShopModel &open(const QVariantMap &data = {})
    {
        if (!services)
            start();
        model = std::make_unique<ShopModel>(services.get(), nav(), data);
        model->start();
        return *model;
    }

    // Returns the first row with the id, or an empty map if there is none. That is enough on the
    // items tab. On the looks tab a theme and a frame can share an id, as "classic" does, so
    // look() is used there.
    QVariantMap row(const QString &id) const
    {
        for (const QVariant &row : model->rows()) {
            if (row.toMap().value(QStringLiteral("id")).toString() == id)
                return row.toMap();
        }
        return {};
    }

    // Matches the kind as well as the id, so that the theme "classic" and the frame "classic" are
    // told apart.
    QVariantMap look(const QString &kind, const QString &id) const
    {
        for (const QVariant &row : model->rows()) {
            const QVariantMap map = row.toMap();
            if (map.value(QStringLiteral("kind")).toString() == kind && map.value(QStringLiteral("id")).toString() == id)
                return map;
        }
        return {};
    }

    // Products are kept in a list of their own, which row() and look() do not search.
    QVariantMap product(const QString &id) const
    {
        for (const QVariant &row : model->products()) {
            if (row.toMap().value(QStringLiteral("id")).toString() == id)
                return row.toMap();
        }
        return {};
    }

    // Keeps the order of the rows, so a comparison checks the order on the screen as well as which
    // items are there.
    QStringList ids() const
    {
        QStringList out;
        for (const QVariant &row : model->rows())
            out.append(row.toMap().value(QStringLiteral("id")).toString());
        return out;
    }
};

} // namespace

class TestShopModel : public QObject
{
    Q_OBJECT

private slots:
    void opens_on_items_and_tabs_switch();
    void key_left_out_when_every_proverb_is_collected();
    void item_purchase_data();
    void item_purchase();
    void owned_line_shows_the_count_held();
    void look_in_use_does_nothing();
    void selecting_an_owned_theme_recolours_at_once();
    void buying_a_theme_or_frame_data();
    void buying_a_theme_or_frame();
    void coins_tab_away_from_a_phone();
    void coins_tab_with_a_ready_store();
    void purchase_result_rebuilds_then_shows_its_toast();
    void no_hints_toast_when_sent_for_hints();
    void way_back_data();
    void way_back();
    void opens_on_the_tab_asked_for();
};

void TestShopModel::opens_on_items_and_tabs_switch()
{
    Shop s;
    s.record.coins = 1234;
    // A tab name the shop does not know falls back to the items tab.
    ShopModel &m = s.open({{QStringLiteral("tab"), QStringLiteral("nowhere")}});
    QCOMPARE(m.tab(), QStringLiteral("items"));
    QCOMPARE(m.balance_text(), QStringLiteral("1234"));
    QVERIFY(!m.supporter_shown());
    QCOMPARE(m.items_hint(), QStringLiteral("Items are unlimited — buy as many as you like."));

    m.press_tab(QStringLiteral("themes"));
    QCOMPARE(m.tab(), QStringLiteral("themes"));
    // Themes and frames share this tab, so the count covers both kinds.
    QCOMPARE(m.rows().size(), 8);
    QVERIFY(m.items_hint().isEmpty());
    const QVariantMap open_tab = m.tabs().at(1).toMap();
    QCOMPARE(open_tab.value(QStringLiteral("text")).toString(), QStringLiteral("Looks"));
    QVERIFY(open_tab.value(QStringLiteral("open")).toBool());
    // The tab is already open, yet the press still clicks: two presses, two plays.
    m.press_tab(QStringLiteral("themes"));
    QCOMPARE(s.plays(QStringLiteral("ui")), 2);
    m.press_tab(QStringLiteral("coins"));
    // The coins tab fills products() and leaves rows() empty, so code reading the wrong list would
    // see an empty shop.
    QVERIFY(m.rows().isEmpty());
    QCOMPARE(m.products().size(), IAP::PRODUCT_ORDER.size());
    m.press_back();
    QCOMPARE(s.last_screen(), QStringLiteral("menu"));
}

void TestShopModel::key_left_out_when_every_proverb_is_collected()
{
    Shop s;
    // Written before open(), and only for the bulb. The hint row can then name its icon, while the
    // reroll row, with no picture to show, has an empty one.
    Shop::write(s.assets_dir, QStringLiteral("icons/bulb.png"), "picture");
    ShopModel &m = s.open();
    QCOMPARE(s.ids(), (QStringList{"hint", "shield", "key", "reroll"}));
    QCOMPARE(s.row(QStringLiteral("hint")).value(QStringLiteral("icon")).toString(), QStringLiteral("bulb"));
    QCOMPARE(s.row(QStringLiteral("key")).value(QStringLiteral("name")).toString(), QStringLiteral("Treasury key"));
    QCOMPARE(s.row(QStringLiteral("reroll")).value(QStringLiteral("icon")).toString(), QString());

    // Five levels are all the fixture has. They are collected directly in the store, which does
    // not rebuild the model, so relayout() has to follow before the key can disappear.
    for (int i = 0; i < 5; ++i)
        s.store().collect_masal(Shop::level_id(i));
    m.relayout();
    QCOMPARE(s.ids(), (QStringList{"hint", "shield", "reroll"}));
}

// The rows sit on either side of the price. A hint costs 1200, so 1200 coins buy it and leave 0,
// while 1199 are refused and stay untouched.
void TestShopModel::item_purchase_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("bought");

    QTest::newRow("hint, exactly enough") << "hint" << 1200 << true;
    QTest::newRow("hint, one short") << "hint" << 1199 << false;
    QTest::newRow("key, exactly enough") << "key" << 4000 << true;
    QTest::newRow("reroll, one short") << "reroll" << 1499 << false;
}

void TestShopModel::item_purchase()
{
    QFETCH(QString, item);
    QFETCH(int, coins);
    QFETCH(bool, bought);

    Shop s;
    s.record.coins = coins;
    ShopModel &m = s.open();
    // The label is compared with the cost from the economy table, but the coins in the rows are
    // plain numbers. A price change there means changing the rows as well.
    const int cost = Economy::item_cost(item);
    const QVariantMap before = s.row(item);
    QCOMPARE(before.value(QStringLiteral("button_text")).toString(), QStringLiteral("Buy %1").arg(cost));
    // A row the player cannot afford is shown as not enabled and in grey, but the model still
    // accepts the press below and answers it with a toast.
    QCOMPARE(before.value(QStringLiteral("enabled")).toBool(), bought);
    QCOMPARE(before.value(QStringLiteral("button_color")).toString(),
             bought ? QStringLiteral("#6b4f9e") : QStringLiteral("#3a4160"));

    m.press_item(item);
    // One purchase adds a whole pack rather than a single item, so the expected count is taken
    // from the item's table entry. Each item named in the rows has to be in that table.
    const int pack = std::find_if(Economy::ITEMS.begin(), Economy::ITEMS.end(),
                                  [&](const ItemInfo &i) { return i.id == item; })->pack;
    if (bought) {
        QCOMPARE(s.store().coins, 0);
        QCOMPARE(s.store().inventory.value(item), pack);
        QCOMPARE(m.balance_text(), QStringLiteral("0"));
        QCOMPARE(m.toast_text(), QStringLiteral("Purchased!"));
        QCOMPARE(m.toast_color(), QStringLiteral("#f2c230"));
        QCOMPARE(s.plays(QStringLiteral("coin")), 1);
        // The row is read again without a relayout(), so the purchase itself must have rebuilt the
        // list with the new count.
        QCOMPARE(s.row(item).value(QStringLiteral("owned")).toString(), QStringLiteral("You have: %1").arg(pack));
    } else {
        QCOMPARE(s.store().coins, coins);
        QCOMPARE(s.store().inventory.value(item), 0);
        QCOMPARE(m.toast_text(), QStringLiteral("Not enough coins"));
        QCOMPARE(m.toast_color(), QStringLiteral("#e05a5a"));
        QCOMPARE(s.plays(QStringLiteral("coin")), 0);
    }
    // A later rebuild takes the toast away.
    m.relayout();
    QCOMPARE(m.toast_text(), QString());
}

void TestShopModel::owned_line_shows_the_count_held()
{
    Shop s;
    s.record.locale = QStringLiteral("fa");
    // A count of 12 is shown in Persian digits. An item the player has none of gets an empty line
    // instead of a zero, as the hint row shows.
    s.record.inventory[QStringLiteral("shield")] = 12;
    s.open();
    QVERIFY(s.row(QStringLiteral("shield")).value(QStringLiteral("owned")).toString().contains(QStringLiteral("۱۲")));
    QCOMPARE(s.row(QStringLiteral("hint")).value(QStringLiteral("owned")).toString(), QString());
}

void TestShopModel::look_in_use_does_nothing()
{
    Shop s;
    // Plenty of coins, so that a lack of money cannot be the reason why nothing happens.
    s.record.coins = 100000;
    ShopModel &m = s.open();
    m.press_tab(QStringLiteral("themes"));
    const QVariantMap classic = s.look(QStringLiteral("theme"), QStringLiteral("classic"));
    QCOMPARE(classic.value(QStringLiteral("button_text")).toString(), QStringLiteral("Active"));
    QCOMPARE(classic.value(QStringLiteral("button_color")).toString(), QStringLiteral("#3a6a48"));
    // The button of the look in use stays enabled even though pressing it has no effect.
    QVERIFY(classic.value(QStringLiteral("enabled")).toBool());

    // Opening the tab has already clicked, so the count is taken here and must not move after the
    // two presses.
    const int clicks = s.plays(QStringLiteral("ui"));
    m.press_theme(QStringLiteral("classic"));
    m.press_frame(QStringLiteral("classic"));
    QCOMPARE(s.plays(QStringLiteral("ui")), clicks);
    QCOMPARE(s.repaints, 0);
    QCOMPARE(s.store().coins, 100000);
}

void TestShopModel::selecting_an_owned_theme_recolours_at_once()
{
    Shop s;
    // Garden is owned and the record sets no coins, so the press below can only be a selection:
    // the balance is 0 before and after it.
    s.record.themes_owned = {QStringLiteral("classic"), QStringLiteral("garden")};
    ShopModel &m = s.open();
    m.press_tab(QStringLiteral("themes"));
    // Kept as a copy from before the press, because the accent changes with the theme and both
    // values are needed for the comparison.
    const QString classic_accent = s.services->ui()->accent();
    const QVariantMap garden = s.look(QStringLiteral("theme"), QStringLiteral("garden"));
    QCOMPARE(garden.value(QStringLiteral("button_text")).toString(), QStringLiteral("Select"));
    QCOMPARE(garden.value(QStringLiteral("button_color")).toString(), classic_accent);

    m.press_theme(QStringLiteral("garden"));
    QCOMPARE(s.store().theme_active, QStringLiteral("garden"));
    QCOMPARE(s.store().coins, 0);
    QCOMPARE(s.repaints, 1);
    // One click is for opening the tab and one for the selection.
    QCOMPARE(s.plays(QStringLiteral("ui")), 2);
    const QString garden_accent = s.services->ui()->accent();
    QVERIFY(garden_accent != classic_accent);
    // The shop's own rows take the new palette.
    QCOMPARE(s.look(QStringLiteral("theme"), QStringLiteral("classic")).value(QStringLiteral("button_color")).toString(),
             garden_accent);
    QCOMPARE(s.look(QStringLiteral("theme"), QStringLiteral("garden")).value(QStringLiteral("button_text")).toString(),
             QStringLiteral("Active"));

    Store reread(s.clock, s.data_dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.theme_active, QStringLiteral("garden"));
}

// The coins again sit on the edge of each price: sunset costs 3000 and lapis 9000, bought to the
// last coin, while neon at 5000 and turquoise at 6000 are each missed by one.
void TestShopModel::buying_a_theme_or_frame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("coins");
    QTest::addColumn<bool>("bought");

    QTest::newRow("theme, exactly enough") << "theme" << "sunset" << 3000 << true;
    QTest::newRow("theme, one short") << "theme" << "neon" << 4999 << false;
    QTest::newRow("frame, exactly enough") << "frame" << "lapis" << 9000 << true;
    QTest::newRow("frame, one short") << "frame" << "turquoise" << 5999 << false;
}

void TestShopModel::buying_a_theme_or_frame()
{
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(int, coins);
    QFETCH(bool, bought);

    Shop s;
    s.record.coins = coins;
    ShopModel &m = s.open();
    m.press_tab(QStringLiteral("themes"));
    const QVariantMap before = s.look(kind, id);
    QVERIFY(before.value(QStringLiteral("button_text")).toString().startsWith(QStringLiteral("Buy ")));
    // A look keeps the purple buy colour even when it is too dear, unlike an item row, which turns
    // grey. Only "enabled" tells the two cases apart here.
    QCOMPARE(before.value(QStringLiteral("button_color")).toString(), QStringLiteral("#6b4f9e"));
    QCOMPARE(before.value(QStringLiteral("enabled")).toBool(), bought);

    const bool theme = kind == QLatin1String("theme");
    if (theme)
        m.press_theme(id);
    else
        m.press_frame(id);

    // Read after the press, from the theme fields or the frame fields according to the kind, so
    // that the checks below serve both.
    const QString active = theme ? s.store().theme_active : s.store().frame_active;
    const QStringList owned = theme ? s.store().themes_owned : s.store().frames_owned;
    if (bought) {
        // Buying a look also puts it on at once, with no second press to select it.
        QCOMPARE(active, id);
        QVERIFY(owned.contains(id));
        QCOMPARE(s.store().coins, 0);
        QCOMPARE(s.plays(QStringLiteral("coin")), 1);
        // Only a theme repaints the shell's background.
        QCOMPARE(s.repaints, theme ? 1 : 0);
        QCOMPARE(s.look(kind, id).value(QStringLiteral("button_text")).toString(), QStringLiteral("Active"));
        // The colour is written out for lapis, the one frame the rows buy. A row that buys another
        // frame would need its own colour here. The economy gives it without a leading hash.
        if (!theme)
            QCOMPARE(s.services->economy()->frame_color(), QStringLiteral("6f8cf0"));
    } else {
        QCOMPARE(active, QStringLiteral("classic"));
        QVERIFY(!owned.contains(id));
        QCOMPARE(s.store().coins, coins);
        QCOMPARE(m.toast_text(), QStringLiteral("Not enough coins"));
        QCOMPARE(s.repaints, 0);
    }
}

void TestShopModel::coins_tab_away_from_a_phone()
{
    Shop s;
    ShopModel &m = s.open();
    // Without a phone store the products are still listed, but each is disabled and a two-line
    // warning says why.
    m.press_tab(QStringLiteral("coins"));
    QCOMPARE(m.warning(), (QStringList{"Purchases are not available yet.", "Purchases work on the phone version."}));
    for (const QVariant &product : m.products())
        QVERIFY(!product.toMap().value(QStringLiteral("enabled")).toBool());

    const QVariantMap large = s.product(QStringLiteral("coins_large"));
    QCOMPARE(large.value(QStringLiteral("ribbon")).toString(), QStringLiteral("Most popular"));
    QCOMPARE(large.value(QStringLiteral("bonus")).toString(), QStringLiteral("+25% extra"));
    QCOMPARE(large.value(QStringLiteral("amount")).toString(), QStringLiteral("40000 coins"));
    QCOMPARE(large.value(QStringLiteral("accent")).toString(), QStringLiteral("#f2c230"));
    // The store has sent no price, so the button shows a plain "Buy".
    QCOMPARE(large.value(QStringLiteral("price_text")).toString(), QStringLiteral("Buy"));
    QCOMPARE(s.product(QStringLiteral("coins_mega")).value(QStringLiteral("accent")).toString(), QStringLiteral("#ffc76f"));
    const QVariantMap tip = s.product(QStringLiteral("supporter_tip"));
    QVERIFY(tip.value(QStringLiteral("supporter")).toBool());
    QCOMPARE(tip.value(QStringLiteral("accent")).toString(), QStringLiteral("#ff8fae"));
    QCOMPARE(tip.value(QStringLiteral("icon")).toString(), QStringLiteral("heart"));
    // The small pack is the plain case, with neither ribbon nor bonus, which shows that those on
    // the large pack belong to that product alone.
    const QVariantMap small = s.product(QStringLiteral("coins_small"));
    QCOMPARE(small.value(QStringLiteral("ribbon")).toString(), QString());
    QCOMPARE(small.value(QStringLiteral("bonus")).toString(), QString());
    QVERIFY(!small.value(QStringLiteral("lighter")).toBool());

    // The player is not signed in either, but the press gives the store's message and opens no
    // screen. The missing store is therefore handled before the missing account.
    m.press_product(QStringLiteral("coins_small"));
    QCOMPARE(m.toast_text(), QStringLiteral("Purchases are not available yet."));
    QVERIFY(s.shown.isEmpty());

    QCOMPARE(m.account_button().value(QStringLiteral("text")).toString(), QStringLiteral("Sign in to buy coins"));
    m.press_account();
    QCOMPARE(s.last_screen(), QStringLiteral("account"));
    // The account screen is told where to go next and what to hand over, so that the player comes
    // back to the coins tab and not to the default one.
    QCOMPARE(s.shown.last().second,
             (QVariantMap{{QStringLiteral("then"), QStringLiteral("shop")},
                          {QStringLiteral("shop_data"), QVariantMap{{QStringLiteral("tab"), QStringLiteral("coins")}}}}));
}

void TestShopModel::coins_tab_with_a_ready_store()
{
    // The same ready store is tried signed out and signed in, with a new fixture each time so that
    // no screens or purchases are left from the first round.
    for (bool signed_in : {false, true}) {
        Shop s;
        s.android = true;
        if (signed_in)
            s.sign_in(QStringLiteral("reza@example.com"));
        // Called here and not left to open(), because the services have to exist before the
        // connection and the prices are reported to them. The platform and the sign-in are set
        // before it.
        s.start();
        s.myket.connection.connected();
        // Only one price is reported. The medium pack then shows "Buy" in place of a price but can
        // still be bought, since being enabled does not depend on a known price.
        s.myket.products.received({{QStringLiteral("coins_small"), QStringLiteral("۵۰٬۰۰۰ ریال")}});
        ShopModel &m = s.open();
        m.press_tab(QStringLiteral("coins"));
        QVERIFY(m.warning().isEmpty());
        QCOMPARE(s.product(QStringLiteral("coins_small")).value(QStringLiteral("price_text")).toString(),
                 QStringLiteral("۵۰٬۰۰۰ ریال"));
        QCOMPARE(s.product(QStringLiteral("coins_medium")).value(QStringLiteral("price_text")).toString(),
                 QStringLiteral("Buy"));
        QVERIFY(s.product(QStringLiteral("coins_medium")).value(QStringLiteral("enabled")).toBool());

        // Signed out, the press leads to the account screen and no purchase reaches the store.
        // Signed in, it goes straight to the store and no screen is opened.
        m.press_product(QStringLiteral("coins_medium"));
        if (!signed_in) {
            QCOMPARE(s.last_screen(), QStringLiteral("account"));
            QVERIFY(s.myket.purchases.isEmpty());
        } else {
            QCOMPARE(m.account_button().value(QStringLiteral("text")).toString(),
                     QStringLiteral("Signed in as reza@example.com"));
            QVERIFY(s.shown.isEmpty());
            QCOMPARE(s.myket.purchases, QStringList{QStringLiteral("coins_medium")});
        }
    }
}

void TestShopModel::purchase_result_rebuilds_then_shows_its_toast()
{
    Shop s;
    ShopModel &m = s.open();
    m.press_tab(QStringLiteral("coins"));
    // The store grants before it reports.
    s.store().coins += 3000;
    s.store().supporter_level = 2;
    // The signal is emitted by hand and the coins and level were set directly above, so the new
    // balance and supporter line prove that the model rebuilds on the signal. A rebuild clears the
    // toast, so the toast has to be set after it or the message would be lost.
    emit s.services->iap()->purchase_finished(QStringLiteral("supporter_tip"), true, QString());
    QCOMPARE(m.tab(), QStringLiteral("coins"));
    QCOMPARE(m.balance_text(), QStringLiteral("3000"));
    QVERIFY(m.supporter_shown());
    QCOMPARE(m.supporter_text(), QStringLiteral("Supporter ×2"));
    QCOMPARE(m.toast_text(), QStringLiteral("Purchased!"));

    // The reason passed along is not shown to the player: "cancelled" still gives the general
    // failure text.
    emit s.services->iap()->purchase_finished(QStringLiteral("coins_small"), false, QStringLiteral("cancelled"));
    QCOMPARE(m.toast_text(), QStringLiteral("Purchase failed"));
    QCOMPARE(m.toast_color(), QStringLiteral("#e05a5a"));
    m.toast_expired();
    QCOMPARE(m.toast_text(), QString());

    // A removed shop hears nothing.
    s.model.reset();
    // There is nothing to compare here. If the connection outlived the model, this signal would
    // reach a destroyed object, so the test is that the call returns normally.
    emit s.services->iap()->purchase_finished(QStringLiteral("coins_small"), true, QString());
}

void TestShopModel::no_hints_toast_when_sent_for_hints()
{
    Shop s;
    ShopModel &m = s.open({{QStringLiteral("no_hints"), true}});
    QCOMPARE(m.tab(), QStringLiteral("items"));
    QCOMPARE(m.toast_text(), QStringLiteral("No hints left — get more in the shop"));
    QCOMPARE(m.toast_color(), QStringLiteral("#e05a5a"));

    // A shop opened without the flag must start with no toast, which ties the message above to
    // "no_hints".
    Shop plain;
    QCOMPARE(plain.open().toast_text(), QString());
}

// Each row gives the data the shop is opened with, the screen and data that going back should lead
// to, and whether the phone's back button is dealt with by the shop. With no "back" entry that
// last value is false.
void TestShopModel::way_back_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("screen_data");
    QTest::addColumn<bool>("phone_back_handled");
    // Data for the screen behind the shop, which the shop has to hand back unchanged so that the
    // same day's proverb opens again.
    const QVariantMap daily{{QStringLiteral("daily"), true}};
    QTest::newRow("from the menu") << QVariantMap() << "menu" << QVariantMap() << false;
    QTest::newRow("from a day's proverb out of hints")
        << QVariantMap{{QStringLiteral("no_hints"), true}, {QStringLiteral("back"), QStringLiteral("game")},
                       {QStringLiteral("back_data"), daily}}
        << "game" << daily << true;
    QTest::newRow("from the tasks screen")
        << QVariantMap{{QStringLiteral("no_swaps"), true}, {QStringLiteral("back"), QStringLiteral("tasks")}}
        << "tasks" << QVariantMap() << true;
}

void TestShopModel::way_back()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, screen_data);
    QFETCH(bool, phone_back_handled);
    // The shop's own button and the phone's button must lead to the same place. They differ when
    // no way back was given: the shop's button opens the menu itself, while on_back() returns
    // false and leaves it to the caller.
    for (bool phone : {false, true}) {
        Shop s;
        ShopModel &m = s.open(data);
        if (phone) {
            QCOMPARE(m.on_back(), phone_back_handled);
            if (!phone_back_handled)
                continue; // the shell shows the menu
        } else {
            m.press_back();
        }
        QCOMPARE(s.last_screen(), screen);
        QCOMPARE(s.shown.last().second, screen_data);
    }

    // Through the account and back, the way back is kept and the coins tab opens.
    Shop s;
    ShopModel &m = s.open(data);
    m.press_tab(QStringLiteral("coins"));
    m.press_account();
    // Builds the data expected to survive the detour. The two flags that raise a toast are dropped
    // so that it does not appear a second time, and the tab is added. For the tasks row,
    // "no_swaps" goes and "back" stays, leaving back = tasks and tab = coins.
    QVariantMap again = data;
    again.remove(QStringLiteral("no_hints"));
    again.remove(QStringLiteral("no_swaps"));
    again.insert(QStringLiteral("tab"), QStringLiteral("coins"));
    QCOMPARE(s.shown.last().second.value(QStringLiteral("shop_data")).toMap(), again);
}

void TestShopModel::opens_on_the_tab_asked_for()
{
    Shop s;
    ShopModel &m = s.open({{QStringLiteral("tab"), QStringLiteral("coins")}});
    QCOMPARE(m.tab(), QStringLiteral("coins"));
    QVERIFY(m.rows().isEmpty());
    QCOMPARE(m.products().size(), IAP::PRODUCT_ORDER.size());

    // Being sent here for swaps opens the items tab, as being sent for hints does, but with a
    // message of its own.
    Shop swaps;
    ShopModel &n = swaps.open({{QStringLiteral("no_swaps"), true}});
    QCOMPARE(n.tab(), QStringLiteral("items"));
    QCOMPARE(n.toast_text(), QStringLiteral("No Mission swaps left — get more here"));
}

// Defines main(), so this file has to be built as a program of its own, apart from the other test
// files that do the same.
QTEST_GUILESS_MAIN(TestShopModel)
#include "test_shop_model.moc"
