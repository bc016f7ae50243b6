// Without a credential service (no session bus here, so the user's real
// keyring is never reached) the keychain storage answers at once and keeps
// secrets in memory for the run only.

#include "platform/keychain/keychain_credentials.h"

#include <QCoreApplication>
#include <QTest>

class TestKeychainCredentials : public QObject
{
    Q_OBJECT

private slots:
    void without_a_service_secrets_live_in_memory();
};

void TestKeychainCredentials::without_a_service_secrets_live_in_memory()
{
    KeychainCredentials keychain(QStringLiteral("Zarnivan test"), 2000);
    QCOMPARE(keychain.read(QStringLiteral("account_token")), QString());
    QVERIFY(!keychain.persistent());

    QVERIFY(!keychain.write(QStringLiteral("account_token"), QStringLiteral("tk")));
    QCOMPARE(keychain.read(QStringLiteral("account_token")), QStringLiteral("tk"));
    keychain.remove(QStringLiteral("account_token"));
    QCOMPARE(keychain.read(QStringLiteral("account_token")), QString());

    KeychainCredentials another(QStringLiteral("Zarnivan test"), 2000);
    another.read(QStringLiteral("account_token"));
    QVERIFY(!another.write(QStringLiteral("account_token"), QStringLiteral("tk")));
    KeychainCredentials later(QStringLiteral("Zarnivan test"), 2000);
    QCOMPARE(later.read(QStringLiteral("account_token")), QString());
}

int main(int argc, char **argv)
{
    // Cut the way to any session bus before Qt looks for one.
    qunsetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zarnivan-test-bus");
    QCoreApplication app(argc, argv);
    TestKeychainCredentials test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keychain_credentials.moc"
