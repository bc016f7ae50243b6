// What a start finds after a crash, a damaged file or a failed write: either
// the new record or the previous one, never defaults while a good copy exists,
// and a file that cannot be read is set aside rather than overwritten.

#include "test_store_fixture.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Step = SaveWriter::Step;
// QtTest keeps column values by their meta type, so the enum is declared at global scope before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(SaveWriter::Step)

namespace {

QByteArray random_bytes(quint32 seed, int size)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator rng(seed);
    QByteArray out(size, '\0');
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

} // namespace

// Each test function builds its own fixture, so no file or clock setting carries over from one row
// to the next.
class TestStoreRecovery : public QObject
{
    Q_OBJECT

private slots:
    void crash_at_each_step_keeps_a_record_data();
    void crash_at_each_step_keeps_a_record();
    void torn_companions_do_not_matter();
    void damaged_main_recovers_the_backup_data();
    void damaged_main_recovers_the_backup();
    void damaged_main_without_backup_is_set_aside_data();
    void damaged_main_without_backup_is_set_aside();
    void both_damaged_are_both_set_aside();
    void missing_main_with_a_backup_recovers_it();
    void first_start_has_defaults_and_writes_nothing();
    void backup_holds_the_save_before();
    void failed_write_leaves_the_files_and_keeps_the_request();

private:
    // Kept out of the slots, because QtTest would run it as a test of its own.
    void fill_damage_rows();
};

void TestStoreRecovery::crash_at_each_step_keeps_a_record_data()
{
    // The step names the point where the write stops, before that step is carried out. Stopping at
    // RENAME therefore leaves the old main file in place, while stopping at SYNC_FOLDER comes
    // after the rename and leaves the new one.
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("new_record");
    QTest::newRow("before the temporary file") << Step::WRITE_TEMP << false;
    QTest::newRow("temporary file written, not synced") << Step::SYNC_TEMP << false;
    QTest::newRow("before the backup copy") << Step::COPY_BACKUP << false;
    QTest::newRow("after the backup copy, before the rename") << Step::RENAME << false;
    QTest::newRow("after the rename") << Step::SYNC_FOLDER << true;
}

void TestStoreRecovery::crash_at_each_step_keeps_a_record()
{
    QFETCH(Step, step);
    QFETCH(bool, new_record);
    StoreFixture f;
    {
        // Two full saves leave 200 coins in the main file and 100 in the backup, so the number
        // found later tells which copy was loaded.
        auto store = f.make_store();
        store->load_data();
        store->coins = 100;
        QVERIFY(store->save());
        store->coins = 200;
        QVERIFY(store->save());

        store->coins = 300;
        store->masal_collected = {QStringLiteral("m001")};
        // The hook returns false at the chosen step, which stops the writer there and makes save()
        // fail. It stays installed until the store is gone, so no later write of this store could
        // get past that step.
        store->writer().set_step_hook([step](Step at) { return at != step; });
        QVERIFY(!store->save());
    }

    auto after = f.restarted();
    QVERIFY(!after->load_failed);
    // The coins and the list must come from the same save: 300 with one id, or 200 with none. Any
    // other pair would be a mixed record, and 100 would mean the main file had been lost.
    QCOMPARE(after->coins, new_record ? 300 : 200);
    QCOMPARE(after->masal_collected.size(), new_record ? 1 : 0);
    QVERIFY(f.set_aside().isEmpty());

    // The next save goes through, whatever the crash left behind.
    after->coins = 400;
    QVERIFY(after->save());
    QCOMPARE(f.restarted()->coins, 400);
}

void TestStoreRecovery::torn_companions_do_not_matter()
{
    StoreFixture f;
    {
        auto store = f.make_store();
        store->coins = 70;
        QVERIFY(store->save());
        // The first save has no main file to copy, so it takes a second one to create the backup.
        QVERIFY(store->save());
    }
    const QByteArray good = f.read();
    // Both companions are cut short while the main file stays whole, so loading must not depend on
    // either.
    f.write(QStringLiteral("save.cfg.tmp"), good.left(good.size() / 2));
    f.write(QStringLiteral("save.cfg.bak"), good.left(good.size() / 3));

    auto store = f.restarted();
    QCOMPARE(store->coins, 70);
    store->coins = 80;
    QVERIFY(store->save());
    QCOMPARE(f.restarted()->coins, 80);
    // The save replaced the torn backup with a copy of the readable main file, and the rename used
    // up the temporary file.
    QVERIFY(SaveFile::read(f.path(QStringLiteral("save.cfg.bak"))).ok());
    QVERIFY(!f.exists(QStringLiteral("save.cfg.tmp")));
}

void TestStoreRecovery::fill_damage_rows()
{
    // Both damage tests share these rows. The test without a backup fetches only the bytes, since
    // it expects no recovery warning with a code in it.
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<int>("error"); // -1: any code
    const QByteArray good = full_record().to_cfg();
    QTest::newRow("empty file") << QByteArray() << int(SaveFile::EMPTY);
    QTest::newRow("truncated file") << good.left(good.size() / 2) << int(SaveFile::TRUNCATED);
    // The key and its equals sign take 11 characters, so adding 25 cuts the file 14 characters
    // into the value.
    QTest::newRow("truncated inside a list") << good.left(good.indexOf("top_scores=") + 25) << int(SaveFile::TRUNCATED);
    QTest::newRow("random bytes") << random_bytes(7, 4096) << -1;
    QTest::newRow("random bytes with a line break") << random_bytes(11, 300) + '\n' << -1;
    // The text ends with a line break but never closes its quote, so it must be reported as a bad
    // value and not as a truncated file.
    QTest::newRow("broken value") << QByteArray("[game]\ncoins=12\nnickname=\"abc\n") << int(SaveFile::BAD_VALUE);
    QTest::newRow("no section") << QByteArray("coins=12\n") << int(SaveFile::NO_SECTION);
}

void TestStoreRecovery::damaged_main_recovers_the_backup_data()
{
    fill_damage_rows();
}

void TestStoreRecovery::damaged_main_recovers_the_backup()
{
    QFETCH(QByteArray, damaged);
    QFETCH(int, error);
    StoreFixture f;
    const SaveRecord backup = full_record();
    f.write(QStringLiteral("save.cfg.bak"), backup.to_cfg());
    f.write(QStringLiteral("save.cfg"), damaged);

    // The expected warning has to be announced before the load, and QtTest fails the test if it
    // never arrives. For random bytes the code is not fixed, so the pattern accepts any number.
    if (error < 0) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^save.cfg unreadable \\(\\d+\\) — recovered from backup$")));
    } else {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("save.cfg unreadable (%1) — recovered from backup").arg(error)));
    }
    auto store = f.restarted();
    QVERIFY(!store->load_failed);
    // The cast compares the saved record alone, without the store's own state such as load_failed.
    QCOMPARE(static_cast<const SaveRecord &>(*store), backup);

    // The damaged file is kept aside, byte for byte, and the good backup stays.
    QCOMPARE(f.set_aside().size(), 1);
    QCOMPARE(f.read(f.set_aside().first()), damaged);
    store->coins += 1;
    QVERIFY(store->save());
    // The backup still holds 4321 coins while the new main file holds 4322. Had the save copied
    // the damaged bytes over it, the only good record would be gone.
    QCOMPARE(SaveRecord::from_section(SaveFile::read(f.path(QStringLiteral("save.cfg.bak"))).section), backup);
    QCOMPARE(f.restarted()->coins, backup.coins + 1);
}

void TestStoreRecovery::damaged_main_without_backup_is_set_aside_data()
{
    fill_damage_rows();
}

void TestStoreRecovery::damaged_main_without_backup_is_set_aside()
{
    QFETCH(QByteArray, damaged);
    StoreFixture f;
    // The fixed local time makes the name of the set-aside file predictable.
    f.set_local(2026, 3, 4, 5, 6);
    f.write(QStringLiteral("save.cfg"), damaged);

    auto store = f.restarted();
    // The record ends up with defaults here as on a first start; this flag is what tells the two
    // apart.
    QVERIFY(store->load_failed);
    QCOMPARE(static_cast<const SaveRecord &>(*store), SaveRecord{});
    QCOMPARE(f.set_aside(), QStringList{QStringLiteral("save.cfg.damaged-20260304-050600")});
    QCOMPARE(store->damaged_copy, QStringLiteral("save.cfg.damaged-20260304-050600"));

    // Later saves never touch the set-aside file.
    QVERIFY(store->save());
    // The second save is the first that has a main file to copy to the backup, so both ways of
    // saving are tried.
    QVERIFY(store->save());
    QCOMPARE(f.read(f.set_aside().first()), damaged);
}

void TestStoreRecovery::both_damaged_are_both_set_aside()
{
    StoreFixture f;
    // The clock is left at its start, 03:30:00 on 1 January 2026 local time, which gives the
    // suffix in the names below.
    f.write(QStringLiteral("save.cfg"), "garbage");
    f.write(QStringLiteral("save.cfg.bak"), "[game]\ncoins=");
    // A file set aside earlier in the same second keeps its name.
    f.write(QStringLiteral("save.cfg.damaged-20260101-033000"), "older");

    auto store = f.restarted();
    QVERIFY(store->load_failed);
    // Sorted by name, the backup's copy comes first. The main file's copy gets "-2" because its
    // plain name is taken.
    QCOMPARE(f.set_aside(), QStringList({QStringLiteral("save.cfg.bak.damaged-20260101-033000"),
                                         QStringLiteral("save.cfg.damaged-20260101-033000"),
                                         QStringLiteral("save.cfg.damaged-20260101-033000-2")}));
    QCOMPARE(f.read(QStringLiteral("save.cfg.damaged-20260101-033000")), QByteArray("older"));
    QCOMPARE(f.read(QStringLiteral("save.cfg.damaged-20260101-033000-2")), QByteArray("garbage"));
    QCOMPARE(f.read(QStringLiteral("save.cfg.bak.damaged-20260101-033000")), QByteArray("[game]\ncoins="));
}

void TestStoreRecovery::missing_main_with_a_backup_recovers_it()
{
    StoreFixture f;
    f.write(QStringLiteral("save.cfg.bak"), full_record().to_cfg());
    // A missing main file takes the same path as an unreadable one when a backup exists, but
    // leaves nothing to set aside.
    QTest::ignoreMessage(QtWarningMsg, "save.cfg unreadable (1) — recovered from backup");
    auto store = f.restarted();
    QVERIFY(!store->load_failed);
    QCOMPARE(store->coins, full_record().coins);
    QVERIFY(f.set_aside().isEmpty());
}

void TestStoreRecovery::first_start_has_defaults_and_writes_nothing()
{
    StoreFixture f;
    auto store = f.restarted();
    // With neither a main file nor a backup there is nothing to lose, so this does not count as a
    // failed load.
    QVERIFY(!store->load_failed);
    QCOMPARE(static_cast<const SaveRecord &>(*store), SaveRecord{});
    QVERIFY(QDir(f.dir.path()).isEmpty());
}

void TestStoreRecovery::backup_holds_the_save_before()
{
    StoreFixture f;
    auto store = f.restarted();
    store->coins = 10;
    QVERIFY(store->save());
    QVERIFY(!f.exists(QStringLiteral("save.cfg.bak")));
    const QByteArray first = f.read();

    store->coins = 20;
    QVERIFY(store->save());
    // The old main file is copied before the new one replaces it, so the backup matches the first
    // save byte for byte.
    QCOMPARE(f.read(QStringLiteral("save.cfg.bak")), first);
    QCOMPARE(f.restarted()->coins, 20);
    QVERIFY(!f.exists(QStringLiteral("save.cfg.tmp")));
}

void TestStoreRecovery::failed_write_leaves_the_files_and_keeps_the_request()
{
    StoreFixture f;
    auto store = f.restarted();
    store->coins = 1;
    QVERIFY(store->save());
    store->coins = 2;
    QVERIFY(store->save());
    const QByteArray main = f.read();
    const QByteArray backup = f.read(QStringLiteral("save.cfg.bak"));

    // A folder where the temporary file should go makes its write fail.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("save.cfg.tmp")));
    // The spies start after the two good saves, so their counts cover only the blocked write and
    // what follows.
    QSignalSpy saved(store.get(), &Store::saved);
    QSignalSpy failed(store.get(), &Store::write_failed);
    store->coins = 3;
    // This only queues the write, which runs and fails inside processEvents().
    store->save_soon();
    QTest::ignoreMessage(QtWarningMsg, "could not write save file");
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(f.read(), main);
    QCOMPARE(f.read(QStringLiteral("save.cfg.bak")), backup);
    // The request must survive the failure, or the 3 coins would be lost without a further change
    // to trigger a save.
    QVERIFY(store->save_pending());

    // While the failed request stands, new requests schedule nothing more...
    store->save_soon();
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 0);

    // ...and the next flush writes it once the folder can take it.
    QVERIFY(QDir(f.dir.path()).rmdir(QStringLiteral("save.cfg.tmp")));
    store->flush();
    QCOMPARE(saved.count(), 1);
    QVERIFY(!store->save_pending());
    QCOMPARE(f.restarted()->coins, 3);
}

// Queued saves need an event loop but no display. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStoreRecovery)
#include "test_store_recovery.moc"
