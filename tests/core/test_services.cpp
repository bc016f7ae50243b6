// The services container: every service made before any starts, the save
// store loading first and handing the saved language and missions on, and a
// fresh, separate set for each data folder.

#include "base/i18n.h"
#include "services.h"
#include "record/store.h"

#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"
#include "platform/fake_notifications.h"
#include "platform/fake_share_bridge.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Backs one Services set with its own folder and fakes. Platform only points at them, so the
// device has to outlive every Services built from it, including a second one made later on the
// same folder.
struct FakeDevice
{
    QTemporaryDir dir;
    FakeClock clock;
    FakeCredentials credentials;
    FakeNotifications notifications;
    FakeShareBridge share;

    FakeDevice()
    {
        // Keep the server client on a closed loopback port.
        write(QStringLiteral("server.txt"), "http://127.0.0.1:9");
    }

    Platform platform() { return {&clock, dir.path(), &credentials, &notifications, &share}; }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void store_loads_first_and_hands_on_language_and_missions();
    void each_set_keeps_to_its_own_data_folder();
    void starting_twice_loads_once();
};

void TestServices::store_loads_first_and_hands_on_language_and_missions()
{
    FakeDevice device;
    SaveRecord saved;
    saved.coins = 77;
    saved.locale = QStringLiteral("en");
    // The store must return this object unchanged, although its one mission has nothing but an id.
    saved.missions = QJsonObject{{QStringLiteral("date"), QStringLiteral("20260101")},
                                 {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("m_words")}}}}};
    device.write(QStringLiteral("save.cfg"), saved.to_cfg());

    Services services(device.platform());
    QVERIFY(services.store() && services.i18n());
    // Building the set reads nothing from disk: coins and language still have their defaults
    // although the save is already there.
    QCOMPARE(services.store()->coins, 0);
    QCOMPARE(services.i18n()->locale(), QStringLiteral("fa"));
    // The spy is in place before start(), so a signal sent while loading would be counted.
    QSignalSpy language(services.i18n(), &I18n::locale_changed);

    services.start();
    QVERIFY(services.started());
    QCOMPARE(services.store()->coins, 77);
    QCOMPARE(services.i18n()->locale(), QStringLiteral("en"));
    // The saved language is applied without the change signal, even though the locale went from fa
    // to en.
    QCOMPARE(language.count(), 0);
    QCOMPARE(services.store()->missions, saved.missions);

    // The language goes back into the save from I18n.
    services.i18n()->set_locale(QStringLiteral("fa"));
    QVERIFY(services.store()->save());
    // A separate store on the same folder shows what really reached the disk, not what the running
    // set holds in memory.
    Store reread(device.clock, device.dir.path(), nullptr, nullptr);
    reread.load_data();
    QCOMPARE(reread.locale, QStringLiteral("fa"));
}

void TestServices::each_set_keeps_to_its_own_data_folder()
{
    FakeDevice first_device;
    FakeDevice second_device;
    // Held by pointer so that the first set can be destroyed halfway through the test while the
    // second lives on.
    auto first = std::make_unique<Services>(first_device.platform());
    auto second = std::make_unique<Services>(second_device.platform());
    first->start();
    second->start();

    first->store()->coins = 500;
    QVERIFY(first->store()->save());
    QVERIFY(first->store()->save_path().startsWith(first_device.dir.path()));
    // Checks the second set in memory; the store built next checks its folder as well.
    QCOMPARE(second->store()->coins, 0);
    Store second_on_disk(second_device.clock, second_device.dir.path(), nullptr, nullptr);
    second_on_disk.load_data();
    QCOMPARE(second_on_disk.coins, 0);

    // The first set is gone before another opens its folder, so the 500 coins can only come from
    // the save file.
    first.reset();
    Services again(first_device.platform());
    again.start();
    QCOMPARE(again.store()->coins, 500);
}

void TestServices::starting_twice_loads_once()
{
    FakeDevice device;
    Services services(device.platform());
    services.start();
    // This value is never saved, so a second start() that reset or reloaded the record would lose
    // it.
    services.store()->coins = 12;
    services.start();
    QCOMPARE(services.store()->coins, 12);
}

QTEST_GUILESS_MAIN(TestServices)
#include "test_services.moc"
