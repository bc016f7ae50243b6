/*
 * Checks the conversion of Gregorian dates to Jalali ones and what is built on it: a running day
 * number, the name of a festive day and the display text. Tables drive the date functions, and one
 * sweep against Qt's calendar covers the days between the chosen ones. The functions that take a
 * clock are run on FakeClock, built from UTC seconds and an offset in seconds, so their results
 * follow a set local date and not the machine running the tests.
 */
#include "base/i18n.h"
#include "rules/jalali.h"
#include "platform/fake_clock.h"

#include <QCalendar>
#include <QTest>

class TestJalali : public QObject
{
    Q_OBJECT
private slots:
    void known_dates_data();
    void known_dates();
    void agrees_with_qt_calendar_every_day();
    void day_number_data();
    void day_number();
    void day_number_same_in_every_time_zone();
    void occasion_data();
    void occasion();
    void format_data();
    void format();
    void today_follows_the_local_date();
};

void TestJalali::known_dates_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("nowruz 1395") << QDate(2016, 3, 20) << 1395 << 1 << 1;
    QTest::newRow("nowruz 1403") << QDate(2024, 3, 20) << 1403 << 1 << 1;
    // 1403 is a leap year, so 20 March 2025 is still 30 Esfand and the new year starts on the
    // 21st. In 2024 Esfand ended on the 29th and the new year fell on 20 March, as the rows for
    // 1402 and 1403 show.
    QTest::newRow("last day of leap 1403") << QDate(2025, 3, 20) << 1403 << 12 << 30;
    QTest::newRow("nowruz 1404") << QDate(2025, 3, 21) << 1404 << 1 << 1;
    QTest::newRow("22 bahman 1357") << QDate(1979, 2, 11) << 1357 << 11 << 22;
    QTest::newRow("11 dey 1378") << QDate(2000, 1, 1) << 1378 << 10 << 11;
    QTest::newRow("yalda 1403") << QDate(2024, 12, 20) << 1403 << 9 << 30;
    QTest::newRow("29 esfand 1402") << QDate(2024, 3, 19) << 1402 << 12 << 29;
    QTest::newRow("first of mehr") << QDate(2025, 9, 23) << 1404 << 7 << 1;
    QTest::newRow("31 shahrivar") << QDate(2025, 9, 22) << 1404 << 6 << 31;
}

void TestJalali::known_dates()
{
    QFETCH(QDate, gregorian);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(Jalali::from_gregorian(gregorian), (JalaliDate{year, month, day}));
}

void TestJalali::agrees_with_qt_calendar_every_day()
{
    // Qt's own Jalali calendar is an independent implementation. The two
    // arithmetic leap rules agree on every day from 1900 until Esfand 1436
    // (March 2058), where they first part ways; the game meets only dates near
    // the present.
    const QCalendar jalali(QCalendar::System::Jalali);
    for (QDate d(1900, 1, 1); d <= QDate(2058, 3, 19); d = d.addDays(1)) {
        const QCalendar::YearMonthDay qt = jalali.partsFromDate(d);
        const JalaliDate ours = Jalali::from_gregorian(d);
        // A plain comparison first, so the message is built only on a mismatch and not for each of
        // more than 57,000 days. QFAIL returns from the test, so the first differing day is the
        // one reported.
        if (ours != JalaliDate{qt.year, qt.month, qt.day})
            QFAIL(qPrintable(QString("%1: ours %2-%3-%4, Qt %5-%6-%7")
                                 .arg(d.toString(Qt::ISODate))
                                 .arg(ours.year).arg(ours.month).arg(ours.day)
                                 .arg(qt.year).arg(qt.month).arg(qt.day)));
    }
}

void TestJalali::day_number_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("epoch") << QDate(1970, 1, 1) << qint64(0);
    QTest::newRow("next day") << QDate(1970, 1, 2) << qint64(1);
    // 20089 days lead up to 1 January 2025; 31 for January, 28 for February and 20 in March make
    // 20168.
    QTest::newRow("nowruz 1404") << QDate(2025, 3, 21) << qint64(20168);
    QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << qint64(19782);
    // An invalid date gives 0, the same number as 1 January 1970, so the result alone does not
    // tell the two apart.
    QTest::newRow("invalid date") << QDate() << qint64(0);
}

void TestJalali::day_number()
{
    QFETCH(QDate, date);
    QFETCH(qint64, expected);
    QCOMPARE(Jalali::day_number(date), expected);
}

void TestJalali::day_number_same_in_every_time_zone()
{
    // 2025-03-21 09:00 local on both clocks: Tehran (+3:30) and Los Angeles (-7:00).
    FakeClock tehran(0, 12600);
    // The date and time are wall-clock values for the fake zone. Marking them Qt::UTC keeps the
    // zone of the test machine out of them.
    tehran.set_local(QDateTime(QDate(2025, 3, 21), QTime(9, 0), Qt::UTC));
    FakeClock la(0, -25200);
    la.set_local(QDateTime(QDate(2025, 3, 21), QTime(9, 0), Qt::UTC));
    // The same wall time is 37800 seconds (10.5 hours) apart in the two zones. Without this
    // difference the equal day numbers below would prove nothing.
    QVERIFY(tehran.unix_time() != la.unix_time());
    QCOMPARE(Jalali::day_number(tehran), qint64(20168));
    QCOMPARE(Jalali::day_number(la), qint64(20168));
    // Late evening and early morning of the same local date agree too.
    la.set_local(QDateTime(QDate(2025, 3, 21), QTime(23, 59), Qt::UTC));
    // These two moments lie over 34 hours apart in UTC, yet both are 21 March locally.
    tehran.set_local(QDateTime(QDate(2025, 3, 21), QTime(0, 1), Qt::UTC));
    QCOMPARE(Jalali::day_number(la), Jalali::day_number(tehran));
}

void TestJalali::occasion_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 farvardin") << 1 << 1 << "nowruz";
    QTest::newRow("2 farvardin") << 1 << 2 << "nowruz";
    QTest::newRow("3 farvardin") << 1 << 3 << "nowruz";
    QTest::newRow("4 farvardin") << 1 << 4 << "";
    QTest::newRow("30 azar") << 9 << 30 << "yalda";
    QTest::newRow("29 azar") << 9 << 29 << "";
    QTest::newRow("30 esfand") << 12 << 30 << "";
}

void TestJalali::occasion()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(Jalali::occasion(JalaliDate{1404, month, day}), expected);
}

// The digits follow the locale, while the month name stays Persian in English too.
void TestJalali::format_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("with_year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa with year") << "fa" << true << QStringLiteral("۱ فروردین ۱۴۰۴");
    QTest::newRow("fa without year") << "fa" << false << QStringLiteral("۱ فروردین");
    QTest::newRow("en with year") << "en" << true << QStringLiteral("1 فروردین 1404");
    QTest::newRow("en without year") << "en" << false << QStringLiteral("1 فروردین");
}

void TestJalali::format()
{
    QFETCH(QString, locale);
    QFETCH(bool, with_year);
    QFETCH(QString, expected);
    I18n i18n;
    i18n.set_locale(locale);
    QCOMPARE(Jalali::format(JalaliDate{1404, 1, 1}, i18n, with_year), expected);
}

void TestJalali::today_follows_the_local_date()
{
    // 2025-03-20 22:00 UTC is already 2025-03-21 01:30 in Tehran: the new year there.
    FakeClock clock(QDateTime(QDate(2025, 3, 20), QTime(22, 0), Qt::UTC).toSecsSinceEpoch(), 12600);
    QCOMPARE(Jalali::today(clock), (JalaliDate{1404, 1, 1}));
    QCOMPARE(Jalali::occasion(clock), QStringLiteral("nowruz"));
    // The instant stays the same and only the offset changes, so 22:00 on 20 March is now read as
    // local time, the last day of leap year 1403.
    clock.set_utc_offset(0);
    QCOMPARE(Jalali::today(clock), (JalaliDate{1403, 12, 30}));
}

QTEST_APPLESS_MAIN(TestJalali)
#include "test_jalali.moc"
