// The game services inside the container: packaged data loaded at start, the
// saved missions kept, reminders only on Android, sharing through the
// platform's bridge.
#include "services/character.h"
#include "services/economy.h"
#include "services/masal.h"
#include "services/missions.h"
#include "services/notify.h"
#include "service_fixture.h"
#include "services.h"
#include "services/share.h"

#include "platform/fake_credentials.h"
#include "platform/fake_notifications.h"
#include "platform/fake_share_bridge.h"

#include <QTest>

namespace {

// Stands in for a whole device: data and asset folders on disk, and fakes for the clock,
// credentials, notifications and sharing. platform() hands out pointers to these members, so a
// Device must be declared before the Services that use it and so outlive them.
struct Device
{
    QTemporaryDir data;
    QTemporaryDir assets;
    FakeClock clock;
    FakeCredentials credentials;
    FakeNotifications notifications;
    FakeShareBridge share;

    Device()
    {
        // The server address is a loopback one, so a request made with it does not leave this
        // machine.
        write(data.filePath("server.txt"), "http://127.0.0.1:9");
        write(assets.filePath("masal/masal.json"), catalogue_json({"g1", "g2", "g3"}));
        write(assets.filePath("masal/words_fa.json"), "{\"words\":[\"آب\",\"باد\"]}");
        clock.set_local(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    }

    // A failure to open the file is not reported here. It shows later, when a test does not find
    // the data it expects.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    Platform platform(bool android)
    {
        Platform p;
        p.clock = &clock;
        p.data_dir = data.path();
        p.credentials = &credentials;
        p.notifications = &notifications;
        p.share = &share;
        p.android = android;
        return p;
    }
};

} // namespace

class TestGameServices : public QObject
{
    Q_OBJECT
private slots:
    void start_loads_data_and_keeps_saved_missions();
    void reminders_only_on_android_data();
    void reminders_only_on_android();
};

void TestGameServices::start_loads_data_and_keeps_saved_missions()
{
    Device device;
    SaveRecord saved;
    // The date must equal the day of the fake clock, 2026-01-01. A list from another day would not
    // count as today's.
    saved.missions = QJsonObject{{"date", "20260101"},
                                 {"list", QJsonArray{Mission{"m_words", 8, 5, 500, false}.to_json()}}};
    // The save is written before Services is built, so that the container finds it when it reads
    // the data folder.
    Device::write(device.data.filePath("save.cfg"), saved.to_cfg());

    Services services(device.platform(false), Assets(device.assets.path()));
    // Building the container loads no catalogue. Only start() does, so nothing may count on levels
    // before it.
    QCOMPARE(services.masal()->campaign_size(), 0);
    services.start();

    QCOMPARE(services.masal()->campaign_size(), 3);
    QVERIFY(services.masal()->word_set().contains(u"باد"));
    // Today's saved list (with its progress) is kept, not drawn again.
    QCOMPARE(services.missions()->list_today(), (QList<Mission>{{"m_words", 8, 5, 500, false}}));
    // Exactly the price of one purchase of swaps.
    services.store()->coins = 1500;
    QVERIFY(services.economy()->buy_item("reroll"));
    // The saved record was given nothing but missions, so its first-run flag still stands and the
    // welcome line wins.
    QCOMPARE(services.character()->menu_line().key, QStringLiteral("char_welcome"));

    QVERIFY(services.share()->share_text("«مثل»"));
    QCOMPARE(device.share.clipboard, QStringLiteral("«مثل»"));
}

void TestGameServices::reminders_only_on_android_data()
{
    QTest::addColumn<bool>("android");
    QTest::newRow("android") << true;
    QTest::newRow("desktop") << false;
}

void TestGameServices::reminders_only_on_android()
{
    QFETCH(bool, android);
    Device device;
    Services services(device.platform(android), Assets(device.assets.path()));
    services.start();
    QCOMPARE(services.notify()->available(), android);
    // The fake notifications are handed over in both rows, so the android flag alone decides. On
    // Android start() sets them up once and leaves 8 reminders waiting, with no further call
    // needed.
    QCOMPARE(device.notifications.waiting.size(), android ? 8 : 0);
    QCOMPARE(device.notifications.set_up_calls, android ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestGameServices)
#include "test_game_services.moc"
