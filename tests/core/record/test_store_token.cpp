// The account token lives in credential storage and never in the save file,
// its backup or its temporary file; a save from before that rule gives its
// token up at the first load.

#include "test_store_fixture.h"

#include <QTest>

namespace {

const QString TOKEN = QStringLiteral("tk_9f8e7d6c5b4a");

// Compares raw bytes with the UTF-8 form of the text. The names come from the directory itself, so
// a backup, a temporary file or a set-aside copy counts too, whatever it is called. Subdirectories
// are not searched.
bool any_file_holds(const StoreFixture &f, const QString &text)
{
    const QStringList names = QDir(f.dir.path()).entryList(QDir::Files);
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString &name) { return f.read(name).contains(text.toUtf8()); });
}

// Takes the record as it is written today and adds the token line by hand, which gives the text of
// a save from before the rule.
QByteArray save_with_token(int coins)
{
    SaveRecord r;
    r.coins = coins;
    r.account_email = QStringLiteral("a@b.c");
    return r.to_cfg() + "account_token=\"" + TOKEN.toUtf8() + "\"\n";
}

} // namespace

class TestStoreToken : public QObject
{
    Q_OBJECT

private slots:
    void token_in_an_old_save_moves_to_credential_storage_data();
    void token_in_an_old_save_moves_to_credential_storage();
    void token_comes_back_from_credential_storage();
    void sign_out_removes_it_from_storage();
    void without_a_credential_service_it_lasts_the_run_only();
};

void TestStoreToken::token_in_an_old_save_moves_to_credential_storage_data()
{
    QTest::addColumn<bool>("in_backup_only");
    QTest::newRow("in the save") << false;
    QTest::newRow("in the backup of a damaged save") << true;
}

void TestStoreToken::token_in_an_old_save_moves_to_credential_storage()
{
    QFETCH(bool, in_backup_only);
    StoreFixture f;
    if (in_backup_only) {
        // The text breaks off after "coins=", so the load has to turn to the backup. This row's
        // only copy of the token is there.
        f.write(QStringLiteral("save.cfg"), "[game]\ncoins=");
        f.write(QStringLiteral("save.cfg.bak"), save_with_token(40));
        // Has to be registered before the restart that logs it. QTest also fails the test if the
        // message does not come.
        QTest::ignoreMessage(QtWarningMsg, "save.cfg unreadable (8) — recovered from backup");
    } else {
        f.write(QStringLiteral("save.cfg"), save_with_token(40));
        // The backup says 30 coins, so the 40 expected below can only come from the save. It holds
        // the token as well, so both files need cleaning.
        f.write(QStringLiteral("save.cfg.bak"), save_with_token(30));
    }

    auto store = f.restarted();
    QCOMPARE(store->account_token, TOKEN);
    QCOMPARE(store->coins, 40);
    QCOMPARE(f.credentials.read(QLatin1String(Store::TOKEN_KEY)), TOKEN);

    // Gone from the plain files at once (set-aside damage aside), and from every later save.
    const QStringList plain{QStringLiteral("save.cfg"), QStringLiteral("save.cfg.bak")};
    for (const QString &name : plain)
        QVERIFY2(!f.read(name).contains(TOKEN.toUtf8()), qPrintable(name));
    store->coins = 50;
    // Two saves in a row, so the scan sees the files as repeated saving leaves them.
    QVERIFY(store->save());
    QVERIFY(store->save());
    QVERIFY(!any_file_holds(f, TOKEN));

    // The scan has just found the token in no file, so this start can only get it from credential
    // storage, while coins and email come from the save.
    auto after = f.restarted();
    QCOMPARE(after->account_token, TOKEN);
    QCOMPARE(after->account_email, QStringLiteral("a@b.c"));
    QCOMPARE(after->coins, 50);
}

void TestStoreToken::token_comes_back_from_credential_storage()
{
    StoreFixture f;
    {
        auto store = f.restarted();
        store->account_email = QStringLiteral("p@q.r");
        store->account_token = TOKEN;
        QVERIFY(store->save());
    }
    QVERIFY(!any_file_holds(f, TOKEN));
    QVERIFY(f.credentials.contains(QLatin1String(Store::TOKEN_KEY)));
    QCOMPARE(f.restarted()->account_token, TOKEN);
}

void TestStoreToken::sign_out_removes_it_from_storage()
{
    StoreFixture f;
    auto store = f.restarted();
    store->account_token = TOKEN;
    QVERIFY(store->save());
    // Taken after the first save, which stored the token, so the next save must add nothing to the
    // count.
    const int writes = f.credentials.writes;
    QVERIFY(store->save());
    QCOMPARE(f.credentials.writes, writes); // unchanged token, storage left alone

    // An empty token means signed out: the next save deletes the key instead of storing an empty
    // value under it.
    store->account_token.clear();
    store->account_email.clear();
    QVERIFY(store->save());
    QVERIFY(!f.credentials.contains(QLatin1String(Store::TOKEN_KEY)));
    QVERIFY(f.restarted()->account_token.isEmpty());
}

void TestStoreToken::without_a_credential_service_it_lasts_the_run_only()
{
    StoreFixture f;
    // Switched off before the restart, so the load itself finds no place to move the token to.
    f.credentials.set_available(false);
    f.write(QStringLiteral("save.cfg"), save_with_token(5));
    auto store = f.restarted();
    QCOMPARE(store->account_token, TOKEN);
    QVERIFY(!any_file_holds(f, TOKEN));
    QVERIFY(store->save());
    QCOMPARE(store->account_token, TOKEN);
    QVERIFY(!any_file_holds(f, TOKEN));

    // The load stripped the token from the files although storage had refused it, so it lived in
    // the first store's memory alone and a new start has none.
    QVERIFY(f.restarted()->account_token.isEmpty());

    // No credential storage at all: the same, in memory only.
    Store bare(f.clock, f.dir.path(), nullptr, nullptr);
    bare.load_data();
    bare.account_token = TOKEN;
    // The save still reports success: a token that cannot be stored is not a failed save.
    QVERIFY(bare.save());
    QVERIFY(!any_file_holds(f, TOKEN));
}

QTEST_GUILESS_MAIN(TestStoreToken)
#include "test_store_token.moc"
