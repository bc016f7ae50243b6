// The two Persian share texts, letter for letter, and the hand-over to the
// clipboard and the share chooser.
#include "services/share.h"
#include "service_fixture.h"

#include "platform/fake_share_bridge.h"

#include <QTest>

namespace {

// The zero-width non-joiner cannot be seen in an editor, so it is written as an escape. Losing it
// would change the compared string without showing on screen.
const QString ZWNJ = QStringLiteral("\u200C");
// A combining vowel mark that attaches to the letter before it. It is added after the word as its
// own piece, because it is hard to spot inside a literal.
const QString KASRA = QStringLiteral("\u0650");
const QString STORE = QStringLiteral("بازی «زرنیوان» را از بازار یا مایکت بگیر");
// Built at start-up from ZWNJ, so it must stay below it: globals in one source file are
// initialised from top to bottom.
const QString DAILY_CALL = "مثل امروز برای همه یکی است — تو حدسش می" + ZWNJ + "زنی؟";

} // namespace

// QTest pairs each slot with the one of the same name ending in _data and runs it once per row.
// The last slot has no such partner and runs once.
class TestShare : public QObject
{
    Q_OBJECT
private slots:
    void masal_text_data();
    void masal_text();
    void daily_text_data();
    void daily_text();
    void share_text_data();
    void share_text();
    void share_text_without_bridge();
};

void TestShare::masal_text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("expected");
    const QString header = "📜 مثل" + KASRA + " امروز — ";
    const QString footer = "مثل" + KASRA + " امروزت را هم باز کن ✨ " + STORE;
    // The escapes are Persian digits: U+06F1 is 1, U+06F4 is 4 and U+06F0 is 0, so the date reads
    // 1 Farvardin 1404.
    QTest::newRow("persian digits")
        << "fa" << "آب که از سر گذشت چه یک وجب چه صد وجب" << "وقتی کار از حد گذشت، بیشترش فرقی نمی‌کند."
        << header + "\u06F1 فروردین \u06F1\u06F4\u06F0\u06F4\n\n«آب که از سر گذشت چه یک وجب چه صد وجب»\n\n"
               "یعنی: وقتی کار از حد گذشت، بیشترش فرقی نمی‌کند.\n\n" + footer;
    // An empty proverb and meaning still leave the quotation marks and the label in place. The
    // locale changes the digits here, while the month name and the wording stay Persian.
    QTest::newRow("english digits, nothing to show")
        << "en" << "" << "" << header + "1 فروردین 1404\n\n«»\n\nیعنی: \n\n" + footer;
}

void TestShare::masal_text()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    QFETCH(QString, expected);
    ServiceFixture f;
    f.i18n.assign_locale(locale);
    // 21 March 2025 is 1 Farvardin 1404 in the Persian calendar, the date in both expected texts.
    // Changing this day means changing the rows too.
    f.set_local(2025, 3, 21, 10);
    Share share(&f.i18n, &f.clock, nullptr);
    Level level;
    level.id = "m0100";
    level.text = text;
    level.meaning = meaning;
    QCOMPARE(share.masal_text(level), expected);
}

void TestShare::daily_text_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("contrast");
    QTest::addColumn<QString>("expected");
    const QString header = "🗓 مثل" + KASRA + " امروز" + KASRA + " زرنیوان — ";
    const QString tail = "\n\n" + DAILY_CALL + "\n" + STORE;
    // The flags true, false, true give green, yellow, green and the count 2 of 3. A bonus of 3 and
    // a streak of 5 each add a line of their own.
    QTest::newRow("every line")
        << "fa" << QList<bool>{true, false, true} << 3 << 5 << 2 << false
        << header + "\u06F1 فروردین\n🟩🟨🟩\n\u06F2 از \u06F3 واژه، \u06F2 راهنما\n💎 \u06F3 واژهٔ پنهان\n🔥 \u06F5 روز پیاپی"
               + tail;
    // A bonus of 0 and a streak of 1 drop their lines altogether, so the count is followed
    // directly by the tail.
    QTest::newRow("no hidden words, streak of one")
        << "fa" << QList<bool>{true, true} << 0 << 1 << 0 << false
        << header + "\u06F1 فروردین\n🟩🟩\n\u06F2 از \u06F2 واژه، \u06F0 راهنما" + tail;
    // With no flags the row of squares is empty but its line break remains, hence the two breaks
    // before "0 of 0 words".
    QTest::newRow("no words at all") << "en" << QList<bool>{} << 0 << 0 << 0 << false
                                     << header + "1 فروردین\n\n0 of 0 words, 0 hints" + tail;
    // In English the count line is translated and one hint is singular, while the bonus and streak
    // lines keep Persian words with Latin digits. A streak of 2 is already enough for its line.
    QTest::newRow("english digits and words, one hint")
        << "en" << QList<bool>{false} << 12 << 2 << 1 << false
        << header + "1 فروردین\n🟨\n0 of 1 words, 1 hint\n💎 12 واژهٔ پنهان\n🔥 2 روز پیاپی" + tail;
    // High contrast swaps the colours: orange for a true flag, blue for a false one.
    QTest::newRow("high-contrast squares")
        << "fa" << QList<bool>{true, false, false} << 0 << 1 << 3 << true
        << header + "\u06F1 فروردین\n🟧🟦🟦\n\u06F1 از \u06F3 واژه، \u06F3 راهنما" + tail;
}

void TestShare::daily_text()
{
    QFETCH(QString, locale);
    QFETCH(QList<bool>, flags);
    QFETCH(int, bonus);
    QFETCH(int, streak);
    QFETCH(int, hints);
    QFETCH(bool, contrast);
    QFETCH(QString, expected);
    ServiceFixture f;
    f.i18n.assign_locale(locale);
    f.set_local(2025, 3, 21, 10);
    Share share(&f.i18n, &f.clock, nullptr);
    const QString text = share.daily_text(flags, bonus, streak, hints, contrast);
    QCOMPARE(text, expected);
    QVERIFY(!text.endsWith(u'\n'));
}

// The expected result follows the clipboard, not the chooser: ok is true just in the rows where a
// clipboard is present and keeps the text. Opening the chooser alone still counts as false.
void TestShare::share_text_data()
{
    QTest::addColumn<bool>("clipboard");
    QTest::addColumn<bool>("keeps");
    QTest::addColumn<bool>("chooser");
    QTest::addColumn<bool>("ok");
    QTest::newRow("desktop clipboard") << true << true << false << true;
    QTest::newRow("android") << true << true << true << true;
    QTest::newRow("clipboard that loses the text") << true << false << true << false;
    QTest::newRow("no clipboard, chooser only") << false << false << true << false;
    QTest::newRow("nothing at all") << false << false << false << false;
}

void TestShare::share_text()
{
    QFETCH(bool, clipboard);
    QFETCH(bool, keeps);
    QFETCH(bool, chooser);
    QFETCH(bool, ok);
    ServiceFixture f;
    FakeShareBridge bridge;
    bridge.clipboard_present = clipboard;
    bridge.clipboard_keeps_text = keeps;
    bridge.chooser_present = chooser;
    // Starting from other text means that a match after a success must come from this call.
    bridge.clipboard = "old";
    Share share(&f.i18n, &f.clock, &bridge);
    const QString text = "«مثل»\n" + STORE;

    QCOMPARE(share.share_text(text), ok);
    // A present clipboard is written exactly once, even when it loses the text, so a failed copy
    // is not retried.
    QCOMPARE(bridge.clipboard_writes, clipboard ? 1 : 0);
    if (ok)
        QCOMPARE(bridge.clipboard, text);
    // The chooser opens whenever there is one, also after the clipboard has failed.
    QCOMPARE(bridge.chooser_requests.size(), chooser ? 1 : 0);
    if (chooser) {
        QCOMPARE(bridge.chooser_requests[0].text, text);
        QCOMPARE(bridge.chooser_requests[0].title, QStringLiteral("ارسال"));
    }
}

void TestShare::share_text_without_bridge()
{
    ServiceFixture f;
    Share share(&f.i18n, &f.clock, nullptr);
    QVERIFY(!share.share_text("x"));
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below
// must stay, because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestShare)
#include "test_share.moc"
