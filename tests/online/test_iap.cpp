// Store billing through a fake plugin: backend and key choice, connection,
// prices, every outcome of a purchase, grants, consumption, and a purchase's
// receipt reaching the game server.

#include "game_server.h"
#include "online_fixture.h"
#include "stub_http.h"

#include "platform/fake_billing.h"

#include <QTest>

#include <optional>

namespace {

// Truncating means that writing the same path twice leaves only the newer bytes, with no tail of
// the older text behind them.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Billing on an Android build with both plugins, the myket one usable.
struct Shop
{
    // Holds the billing setup, the clock and the directory that the services run on, so starting
    // twice on one Shop works on the same saved data.
    OnlineFixture f;
    FakeBilling myket{QStringLiteral("myket")};
    FakeBilling bazaar{QStringLiteral("bazaar")};

    Shop()
    {
        // The setup has to be complete before start(), because the backend and its key are picked
        // there. Both stores are usable, but a key file is written for myket alone.
        f.billing.android = true;
        f.billing.myket = &myket;
        f.billing.bazaar = &bazaar;
        write_file(f.dir.filePath(QStringLiteral("iap_key_myket.txt")), "MYKETKEY");
    }

    // The default URL suits tests that need no game server. The one test that follows a receipt to
    // the server passes a real address instead.
    OnlineServices &start(const QString &url = StubHttp::closed_url()) { return f.start(url); }

    // Started, connected, and with prices in.
    OnlineServices &ready()
    {
        // The order matters: the connection is opened by start(), the product list is asked for
        // once connected, and only then can prices arrive. Only coins_small gets a price, yet
        // tests go on to buy other products, so a purchase does not depend on a listed price.
        OnlineServices &set = start();
        myket.connection.connected();
        myket.products.received({{QStringLiteral("coins_small"), QStringLiteral("۵۰٬۰۰۰ ریال")}});
        return set;
    }
};

} // namespace

// Each test plays the store's side by firing the fake plugin's signals by hand and checks the
// result straight after the call. Only the last test waits on the event loop, since it talks to a
// real server over HTTP.
class TestIap : public QObject
{
    Q_OBJECT

private slots:
    // The equal sizes catch a product left out of the order. An id that PRODUCTS lacks would make
    // value() return a default product, whose id does not match.
    void product_order_lists_every_product()
    {
        QCOMPARE(IAP::PRODUCT_ORDER.size(), IAP::PRODUCTS.size());
        for (const QString &id : IAP::PRODUCT_ORDER)
            QCOMPARE(IAP::PRODUCTS.value(id).id, id);
    }

    // Rows that do pick a store still expect "no_store_app", because the check runs before the
    // plugin has reported a connection.
    void backend_choice_data()
    {
        QTest::addColumn<bool>("android");
        QTest::addColumn<QString>("plugins");   // "m": myket in the build, "M": and usable; likewise b/B
        QTest::addColumn<QString>("built_in");  // "store=key", or ""
        QTest::addColumn<QString>("key_files"); // "store=text;..."
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("key");       // the key the connection was opened with
        QTest::addColumn<QString>("reason");
        // Plugins and key are all in place here, so only the platform can be the cause of the
        // refusal.
        QTest::newRow("desktop") << false << "MB" << "myket=K" << "" << "" << "" << "not_android";
        QTest::newRow("no plugin in the build") << true << "" << "" << "" << "" << "" << "no_plugin";
        QTest::newRow("no key at all") << true << "M" << "" << "" << "" << "" << "no_key";
        QTest::newRow("blank key file") << true << "M" << "" << "myket=  \n " << "" << "" << "no_key";
        // Keys exist for both stores, but a plugin that is present and not usable cannot be
        // chosen. The reason is then "no_key", not "no_plugin".
        QTest::newRow("plugins present but none usable") << true << "mb" << "" << "myket=K;bazaar=K" << "" << ""
                                                          << "no_key";
        QTest::newRow("key file, trimmed") << true << "M" << "" << "myket= MKEY+/=\n" << "myket" << "MKEY+/="
                                           << "no_store_app";
        QTest::newRow("built-in key wins over the file") << true << "M" << "myket=BUILT" << "myket=FILE" << "myket"
                                                         << "BUILT" << "no_store_app";
        QTest::newRow("myket first") << true << "MB" << "" << "myket=MK;bazaar=BK" << "myket" << "MK" << "no_store_app";
        QTest::newRow("bazaar when myket is not usable") << true << "mB" << "bazaar=BK" << "" << "bazaar" << "BK"
                                                         << "no_store_app";
        // Being usable decides the choice and the key is looked at afterwards: myket is picked,
        // has no key, and there is no fallback to bazaar although bazaar has one.
        QTest::newRow("chosen store without key is dropped") << true << "MB" << "" << "bazaar=BK" << "" << ""
                                                             << "no_key";
    }
    void backend_choice()
    {
        QFETCH(bool, android);
        QFETCH(QString, plugins);
        QFETCH(QString, built_in);
        QFETCH(QString, key_files);
        QFETCH(QString, backend);
        QFETCH(QString, key);
        QFETCH(QString, reason);
        OnlineFixture f;
        // The case-sensitive test sets whether the plugin is usable, and the case-insensitive one
        // below sets whether it is in the build. For "mB" both pointers are set, but only bazaar
        // is usable.
        FakeBilling myket(QStringLiteral("myket"), plugins.contains(QLatin1Char('M')));
        FakeBilling bazaar(QStringLiteral("bazaar"), plugins.contains(QLatin1Char('B')));
        f.billing.android = android;
        if (plugins.contains(QLatin1Char('m'), Qt::CaseInsensitive))
            f.billing.myket = &myket;
        if (plugins.contains(QLatin1Char('b'), Qt::CaseInsensitive))
            f.billing.bazaar = &bazaar;
        // The prefix "myket=" is 6 characters long and "bazaar=" is 7, so mid() leaves just the
        // key.
        if (built_in.startsWith(QLatin1String("myket=")))
            f.billing.key_myket = built_in.mid(6);
        if (built_in.startsWith(QLatin1String("bazaar=")))
            f.billing.key_bazaar = built_in.mid(7);
        // The text is everything after the first "=", so a key may contain "=" itself: "myket=
        // MKEY+/=\n" writes " MKEY+/=\n" to the myket file, and trimming that is left to the code
        // under test.
        for (const QString &entry : key_files.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            write_file(f.dir.filePath(IAP::key_file(entry.section(QLatin1Char('='), 0, 0))),
                       entry.section(QLatin1Char('='), 1).toUtf8());

        OnlineServices &set = f.start(StubHttp::closed_url());
        QCOMPARE(set.iap.backend(), backend);
        QCOMPARE(set.iap.unavailable_reason(), reason);
        QVERIFY(!set.iap.available());
        FakeBilling *chosen = backend == QLatin1String("myket") ? &myket : backend == QLatin1String("bazaar") ? &bazaar : nullptr;
        // Adding both counters also catches a connection opened to the store that was not chosen.
        QCOMPARE(myket.connects + bazaar.connects, chosen ? 1 : 0);
        if (chosen)
            QCOMPARE(chosen->key, key);

        // Buying without a connection must still answer, at once and with a failure, and must not
        // reach either plugin. This holds even in the rows where a backend was chosen.
        QSignalSpy finished(&set.iap, &IAP::purchase_finished);
        set.iap.purchase(QStringLiteral("coins_small"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), (QVariantList{"coins_small", false, "unavailable"}));
        QVERIFY(myket.purchases.isEmpty() && bazaar.purchases.isEmpty());
    }

    void connection_and_prices()
    {
        Shop shop;
        OnlineServices &set = shop.start();
        // Created after start(), so it counts only the changes caused by the signals below.
        QSignalSpy ready(&set.iap, &IAP::ready_changed);
        QCOMPARE(shop.myket.product_requests, 0);
        shop.myket.connection.connected();
        QVERIFY(set.iap.available());
        QCOMPARE(set.iap.unavailable_reason(), QString());
        QCOMPARE(ready.count(), 1);
        // Connecting triggers the price request by itself, with the products in their fixed order.
        QCOMPARE(shop.myket.asked_skus, IAP::PRODUCT_ORDER);
        QCOMPARE(set.iap.price(QStringLiteral("coins_small")), QString());

        shop.myket.products.received({{QStringLiteral("coins_small"), QStringLiteral("50,000 IRR")},
                                      {QStringLiteral("coins_mega"), QStringLiteral("600,000 IRR")},
                                      {QStringLiteral("not_ours"), QStringLiteral("1 IRR")}});
        // The arrival of prices is announced through the same signal as the connection, which
        // makes this the second emission.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(set.iap.price(QStringLiteral("coins_small")), QStringLiteral("50,000 IRR"));
        QCOMPARE(set.iap.price(QStringLiteral("coins_mega")), QStringLiteral("600,000 IRR"));
        QCOMPARE(set.iap.price(QStringLiteral("coins_medium")), QString()); // missing from the list
        // Products the store lists but the game does not know are dropped, so their price stays
        // empty.
        QCOMPARE(set.iap.price(QStringLiteral("not_ours")), QString());

        shop.myket.connection.disconnected();
        QVERIFY(!set.iap.available());
        QCOMPARE(set.iap.unavailable_reason(), QStringLiteral("no_store_app"));
        QCOMPARE(shop.myket.connects, 1); // no reconnect
    }

    void failed_connection_and_price_list()
    {
        Shop shop;
        OnlineServices &set = shop.start();
        QSignalSpy ready(&set.iap, &IAP::ready_changed);
        shop.myket.connection.failed(QStringLiteral("store app missing"));
        QCOMPARE(set.iap.unavailable_reason(), QStringLiteral("no_store_app"));
        // The store was unavailable before the failure and still is, so no change is announced.
        QVERIFY(ready.isEmpty());

        Shop other;
        OnlineServices &connected = other.start();
        other.myket.connection.connected();
        // Losing the price list costs only the prices; the store stays open for purchases.
        other.myket.products.failed(QStringLiteral("timeout"));
        QVERIFY(connected.iap.available());
        QCOMPARE(connected.iap.price(QStringLiteral("coins_small")), QString());
    }

    void purchase_outcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        // The plugin's canceled signal carries no text, so "canceled" is the message IAP supplies
        // itself. The other two rows expect the plugin's own text passed on unchanged.
        QTest::newRow("canceled") << "canceled" << "canceled";
        QTest::newRow("failed") << "failed" << "BILLING_ERROR 6";
        QTest::newRow("start failed") << "start_failed" << "not signed in to the store";
    }
    void purchase_outcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        Shop shop;
        OnlineServices &set = shop.ready();
        QSignalSpy finished(&set.iap, &IAP::purchase_finished);
        set.iap.purchase(QStringLiteral("coins_large"));
        QCOMPARE(shop.myket.purchases, QStringList{"coins_large"});
        QCOMPARE(shop.myket.extras, (QStringList{QString(), QString()}));
        QVERIFY(finished.isEmpty());
        // The start of the flow is only progress. The purchase stays open until one of the three
        // endings below.
        shop.myket.flow.started();
        QVERIFY(finished.isEmpty());
        if (outcome == QLatin1String("canceled"))
            shop.myket.flow.canceled();
        else if (outcome == QLatin1String("failed"))
            shop.myket.flow.failed(message);
        else
            shop.myket.flow.start_failed(message);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), (QVariantList{"coins_large", false, message}));
        // A late report of the same flow changes nothing.
        shop.myket.flow.purchased(BillingPurchase{QStringLiteral("coins_large"), QStringLiteral("late"), {}});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(set.store.coins, 0);
        QVERIFY(shop.myket.consumed.isEmpty());
        QCOMPARE(set.purchases.pending(), 0);
    }

    void purchase_grants_consumes_and_reports()
    {
        Shop shop;
        OnlineServices &set = shop.ready();
        // Starting from 10 shows that the grant is added to the balance and does not replace it:
        // 10 + 15000 = 15010.
        set.store.coins = 10;
        QSignalSpy finished(&set.iap, &IAP::purchase_finished);
        set.iap.purchase(QStringLiteral("coins_medium"));
        const BillingPurchase bought{QStringLiteral("coins_medium"), QStringLiteral("PT-123"),
                                     QJsonObject{{"orderId", "o-1"}, {"purchaseToken", "PT-123"}}};
        shop.myket.flow.purchased(bought);
        QCOMPARE(set.store.coins, 15010);
        QCOMPARE(shop.myket.consumed.size(), 1);
        // The consume call gets the purchase data exactly as the plugin reported it.
        QCOMPARE(shop.myket.consumed.first().data, bought.data);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), (QVariantList{"coins_medium", true, "PT-123"}));
        // Granted on disk at once, and the receipt is queued.
        QCOMPARE(coins_on_disk(shop), 15010);
        // The receipt names the product, the payment token and the store. It stays queued here, as
        // no account has signed in.
        QCOMPARE(set.store.pending_receipts, (QList<Receipt>{{"coins_medium", "PT-123", "myket"}}));
        // A failed consume is not retried and takes nothing back.
        shop.myket.consumption.failed(QStringLiteral("item not owned"));
        QCOMPARE(shop.myket.consumed.size(), 1);
        QCOMPARE(set.store.coins, 15010);
        // A second report of the same payment grants nothing more.
        shop.myket.flow.purchased(bought);
        QCOMPARE(set.store.coins, 15010);
        QCOMPARE(finished.count(), 1);
    }

    // The product can be bought repeatedly: two different tokens are two payments, each worth 3000
    // coins and one supporter level.
    void supporter_tip_twice()
    {
        Shop shop;
        OnlineServices &set = shop.ready();
        for (const char *token : {"tip-1", "tip-2"}) {
            set.iap.purchase(QStringLiteral("supporter_tip"));
            shop.myket.flow.purchased(BillingPurchase{QStringLiteral("supporter_tip"), QLatin1String(token), {}});
        }
        QCOMPARE(set.store.coins, 6000);
        QCOMPARE(set.store.supporter_level, 2);
        // Starting again on the same directory must bring back the coins, the level and both
        // unsent receipts.
        OnlineServices &later = shop.start();
        QCOMPARE(later.store.coins, 6000);
        QCOMPARE(later.store.supporter_level, 2);
        QCOMPARE(later.store.pending_receipts.size(), 2);
    }

    void unknown_product()
    {
        Shop shop;
        OnlineServices &set = shop.ready();
        QSignalSpy finished(&set.iap, &IAP::purchase_finished);
        set.iap.purchase(QStringLiteral("coins_giga"));
        // The store is connected here, so the refusal comes from the product id alone, before the
        // plugin is asked to buy anything.
        QCOMPARE(finished.first(), (QVariantList{"coins_giga", false, "unknown sku"}));
        QVERIFY(shop.myket.purchases.isEmpty());
    }

    void receipt_of_a_purchase_reaches_the_server()
    {
        // Plays the store's own web API: every lookup gets this answer, which the game server
        // accepts as a valid purchase. It is created before the server because its URL goes into
        // the server's arguments.
        StubHttp store_api([](const StubRequest &) { return StubAnswer{200, R"({"purchaseState":0})"}; });
        GameServer server;
        QVERIFY(server.start({QStringLiteral("--quiet"), QStringLiteral("--package-name"), QStringLiteral("ir.zarnivan"),
                              QStringLiteral("--myket-api"), store_api.url(), QStringLiteral("--myket-access-token"),
                              QStringLiteral("console")}));
        Shop shop;
        OnlineServices &set = shop.start(server.url());
        shop.myket.connection.connected();
        // Both spies in this test are set up before the action that triggers them, so a quick
        // reply cannot be missed.
        QSignalSpy signed_in(&set.account, &Account::auth_result);
        set.account.register_account(QStringLiteral("patron@example.com"), QStringLiteral("correct horse"));
        QVERIFY(signed_in.wait(15000));
        QVERIFY(signed_in.first().at(0).toBool());

        QSignalSpy verified(&set.purchases, &Purchases::verified);
        set.iap.purchase(QStringLiteral("coins_small"));
        shop.myket.flow.purchased(BillingPurchase{QStringLiteral("coins_small"), QStringLiteral("store-token-77"), {}});
        QVERIFY(verified.wait(15000));
        QCOMPARE(verified.first(), (QVariantList{"coins_small", true}));
        // A verified receipt leaves the queue, and the store was asked about it exactly once.
        QCOMPARE(set.purchases.pending(), 0);
        QCOMPARE(store_api.requests().size(), 1);
        // The token given to the fake plugin comes out in the server's request to the store, which
        // proves the whole path from client through server.
        QVERIFY(store_api.requests().first().path.endsWith("/products/coins_small/tokens/store-token-77"));
    }

private:
    // Loads a second Store from the same directory while the first is still running, so the result
    // shows what has already been saved and not what is merely in memory.
    static int coins_on_disk(Shop &shop)
    {
        Store fresh(shop.f.clock, shop.f.dir.path(), nullptr, nullptr);
        fresh.load_data();
        return fresh.coins;
    }
};

// The waits need an event loop but no window, so a main without GUI is enough. The moc include
// must follow because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestIap)
#include "test_iap.moc"
