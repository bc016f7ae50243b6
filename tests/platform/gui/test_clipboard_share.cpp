// The desktop share bridge copies to the system clipboard of the GUI
// application and offers no share chooser.

#include "platform/gui/clipboard_share.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// Writes through the share bridge and reads back through Qt's clipboard, then checks that asking
// for the missing chooser changes nothing.
class TestClipboardShare : public QObject
{
    Q_OBJECT

private slots:
    void copies_to_the_system_clipboard_data();
    void copies_to_the_system_clipboard();
    void has_no_share_chooser();
};

void TestClipboardShare::copies_to_the_system_clipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << QStringLiteral("hello");
    // Line breaks, emoji and the zero-width non-joiner must come back unchanged.
    QTest::newRow("persian with zwnj and emoji")
        << QStringLiteral("🗓 مثلِ امروزِ زرنیوان\n🟩🟨🟩\nمی\u200Cزنی");
    QTest::newRow("empty") << QString();
}

void TestClipboardShare::copies_to_the_system_clipboard()
{
    QFETCH(QString, text);
    ClipboardShare share;
    QVERIFY(share.has_clipboard());
    // Other text goes in first, so a call that did nothing would fail, even in the empty row.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    share.set_clipboard_text(text);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(share.clipboard_text(), text);
}

void TestClipboardShare::has_no_share_chooser()
{
    ClipboardShare share;
    QVERIFY(!share.has_share_chooser());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Must not fall back to copying its text: the clipboard keeps what it had.
    share.open_share_chooser(QStringLiteral("text"), QStringLiteral("ارسال"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// The clipboard needs a QGuiApplication, so the guiless main will not do here.
QTEST_MAIN(TestClipboardShare)
#include "test_clipboard_share.moc"
