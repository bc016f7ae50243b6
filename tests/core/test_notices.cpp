// What the player is told about their record, on a whole set of services: a
// save that cannot be read (kept aside, a fresh start), a save that cannot be
// written, said once a run, in both languages, one notice at a time.

#include "base/i18n.h"
#include "notices.h"
#include "online/account.h"
#include "online/cloud_save.h"
#include "record/store.h"
#include "services.h"

#include "platform/fake_clock.h"
#include "platform/fake_credentials.h"
#include "platform/fake_notifications.h"
#include "platform/fake_share_bridge.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Owns the data folder and the fakes for one test. Platform carries pointers to these members, so
// each test declares its Device before the Services that use it, and it is destroyed after them.
struct Device
{
    QTemporaryDir dir;
    FakeClock clock;
    FakeCredentials credentials;
    FakeNotifications notifications;
    FakeShareBridge share;

    Device()
    {
        // Points the server client at this machine, so no test depends on an outside server.
        write(QStringLiteral("server.txt"), "http://127.0.0.1:9");
        // The fixed time makes the name of a damaged copy predictable: 4 March 2026 at 05:06:00
        // becomes the ending 20260304-050600.
        clock.set_local(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    }

    Platform platform() { return {&clock, dir.path(), &credentials, &notifications, &share}; }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};

// A record with default values except for the language. Its to_cfg() text serves as a save that
// loads without trouble.
SaveRecord in_locale(const QString &locale)
{
    SaveRecord r;
    r.locale = locale;
    return r;
}

} // namespace

class TestNotices : public QObject
{
    Q_OBJECT

private slots:
    void unreadable_save_is_said_with_the_copy_kept_data();
    void unreadable_save_is_said_with_the_copy_kept();
    void readable_or_missing_save_says_nothing();
    void unwritable_save_is_said_once();
    void one_notice_at_a_time();
};

void TestNotices::unreadable_save_is_said_with_the_copy_kept_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << "en"
                        << "Your saved game could not be read, so the game starts afresh. The damaged file was kept as "
                           "save.cfg.damaged-20260304-050600.";
    QTest::newRow("fa") << "fa"
                        << "بازی ذخیره‌شده‌ات خوانده نشد، پس بازی از نو شروع می‌شود. پروندهٔ آسیب‌دیده با نام "
                           "save.cfg.damaged-20260304-050600 نگه داشته شد.";
}

void TestNotices::unreadable_save_is_said_with_the_copy_kept()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    Device device;
    // The loader must refuse this text. It is nine bytes long, which the size check below uses to
    // show that the copy was kept whole.
    device.write(QStringLiteral("save.cfg"), "coins=12\n");
    Services services(device.platform());
    services.start();
    QVERIFY(services.store()->load_failed);
    QCOMPARE(services.store()->damaged_copy, QStringLiteral("save.cfg.damaged-20260304-050600"));
    QCOMPARE(QFile(device.dir.filePath(services.store()->damaged_copy)).size(), qint64(9));
    // The count includes the notice on show, so a single notice gives 1 while current() already
    // returns its text.
    QCOMPARE(services.notices()->waiting(), 1);
    // The notice speaks the language of the texts as they are now.
    services.i18n()->set_locale(locale);
    QCOMPARE(services.notices()->current(), text);
}

void TestNotices::readable_or_missing_save_says_nothing()
{
    // No save.cfg is written here: a first run has nothing to read, and that must not count as a
    // failed load.
    Device fresh;
    Services first(fresh.platform());
    first.start();
    QCOMPARE(first.notices()->current(), QString());

    Device played;
    played.write(QStringLiteral("save.cfg"), in_locale(QStringLiteral("en")).to_cfg());
    Services again(played.platform());
    again.start();
    QCOMPARE(again.notices()->waiting(), 0);
}

void TestNotices::unwritable_save_is_said_once()
{
    Device device;
    device.write(QStringLiteral("save.cfg"), in_locale(QStringLiteral("en")).to_cfg());
    Services services(device.platform());
    services.start();
    Notices &notices = *services.notices();
    // Attached after start(), so it counts only the changes caused by the failing saves below.
    QSignalSpy changed(&notices, &Notices::changed);

    // A folder where the temporary file should go makes every write fail.
    QVERIFY(QDir(device.dir.path()).mkdir(QStringLiteral("save.cfg.tmp")));
    for (int i = 0; i < 3; ++i) {
        // Each call covers one message, so it is repeated before every failing save. The test also
        // fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "could not write save file");
        QVERIFY(!services.store()->save());
    }
    QCOMPARE(notices.waiting(), 1);
    QCOMPARE(notices.current(), QStringLiteral("Your progress cannot be saved right now. Free some space on the phone; "
                                               "the game keeps trying."));
    // Three failures, one notice and one signal: the repeats neither queue up nor announce a
    // change.
    QCOMPARE(changed.count(), 1);
    notices.dismiss();
    QTest::ignoreMessage(QtWarningMsg, "could not write save file");
    // Dismissing the notice does not arm it again; another failure in the same run stays quiet.
    QVERIFY(!services.store()->save());
    QCOMPARE(notices.current(), QString());
    // With the folder gone the next save succeeds, so earlier failures do not stop the store from
    // trying again.
    QVERIFY(QDir(device.dir.path()).rmdir(QStringLiteral("save.cfg.tmp")));
    QVERIFY(services.store()->save());
}

void TestNotices::one_notice_at_a_time()
{
    Device device;
    device.write(QStringLiteral("save.cfg"), "coins=12\n");
    Services services(device.platform());
    services.start();
    // The expected texts are English, so the language is set before any notice is read.
    services.i18n()->set_locale(QStringLiteral("en"));
    Notices &notices = *services.notices();
    QVERIFY(notices.current().startsWith(QStringLiteral("Your saved game could not be read")));
    // Emitting the signal directly stands for a failed upload without any network. The second one
    // adds nothing: the damaged save and the failed copy make two waiting notices.
    emit services.cloud_save()->push_failed();
    emit services.cloud_save()->push_failed();
    QCOMPARE(notices.waiting(), 2);
    // A later notice queues behind the one on show and does not replace it.
    QVERIFY(notices.current().startsWith(QStringLiteral("Your saved game could not be read")));
    notices.dismiss();
    QCOMPARE(notices.current(), QStringLiteral("Your progress could not be copied to your account just now. "
                                               "The game will try again."));
    notices.dismiss();
    QCOMPARE(notices.current(), QString());
    // Dismissing with nothing left to show must do no harm.
    notices.dismiss();
    QCOMPARE(notices.current(), QString());
}

QTEST_GUILESS_MAIN(TestNotices)
#include "test_notices.moc"
