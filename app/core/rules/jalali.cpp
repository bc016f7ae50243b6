/*
 * Turns Gregorian dates into Persian solar ones by arithmetic alone, then words them or tests them
 * for a festive day. A month outside 1..12 gives the all-zero JalaliDate, which matches no
 * occasion. The functions are static and share no changing state.
 */
#include "rules/jalali.h"

#include "base/i18n.h"
#include "platform/clock.h"

#include <QDateTime>

const std::array<QString, 12> Jalali::MONTHS = {
    QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
    QStringLiteral("مرداد"),   QStringLiteral("شهریور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
    QStringLiteral("آذر"),     QStringLiteral("دی"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند"),
};

namespace {

constexpr int DAYS_BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

JalaliDate Jalali::from_gregorian(int gy, int gm, int gd)
{
    if (gm < 1 || gm > 12)
        return {};
    int jy = 0;
    if (gy > 1600) {
        jy = 979;
        gy -= 1600;
    } else {
        gy -= 621;
    }
    const int gy2 = gm > 2 ? gy + 1 : gy;
    // gy2 moves on to the next year from March, so a leap day is counted once February is over and
    // the month table can stay that of a common year. 2024-03-20 has gy 424 and gy2 425, which
    // gives 154863.
    long days = 365L * gy + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 - 80 + gd + DAYS_BEFORE_MONTH[gm - 1];
    // Cycles of 33 years (12053 days) come off first, then groups of four (1461): 154863 leaves
    // 10227 after 12 cycles and 0 after 7 groups, so the year is 979 + 396 + 28 = 1403, month 1,
    // day 1.
    jy += int(33 * (days / 12053));
    days %= 12053;
    jy += int(4 * (days / 1461));
    days %= 1461;
    // The first year of a group is the long one: days 0 to 365 stay in it, and day 365 becomes the
    // 30th of month 12.
    if (days > 365) {
        jy += int((days - 1) / 365);
        days = (days - 1) % 365;
    }
    JalaliDate j;
    j.year = jy;
    if (days < 186) {
        j.month = int(1 + days / 31);
        j.day = int(1 + days % 31);
    } else {
        j.month = int(7 + (days - 186) / 30);
        j.day = int(1 + (days - 186) % 30);
    }
    return j;
}

JalaliDate Jalali::today(const Clock &clock)
{
    return from_gregorian(clock.local_date());
}

QString Jalali::format(const JalaliDate &j, const I18n &i18n, bool with_year)
{
    const QString month = j.month >= 1 && j.month <= 12 ? MONTHS[j.month - 1] : QString();
    QString out = i18n.digits(j.day) + QLatin1Char(' ') + month;
    if (with_year)
        out += QLatin1Char(' ') + i18n.digits(j.year);
    return out;
}

QString Jalali::format_today(const Clock &clock, const I18n &i18n, bool with_year)
{
    return format(today(clock), i18n, with_year);
}

qint64 Jalali::day_number(int year, int month, int day)
{
    const QDateTime noon(QDate(year, month, day), QTime(12, 0), Qt::UTC);
    // An invalid date shares the number 0 with 1970-01-01.
    if (!noon.isValid())
        return 0;
    const qint64 seconds = noon.toSecsSinceEpoch();
    // Cut towards zero, as the integer division of the seconds count does.
    return seconds / 86400;
}

qint64 Jalali::day_number(const Clock &clock)
{
    return day_number(clock.local_date());
}

QString Jalali::occasion(const JalaliDate &j)
{
    if (j.month == 1 && j.day >= 1 && j.day <= 3)
        return QStringLiteral("nowruz");
    if (j.month == 9 && j.day == 30)
        return QStringLiteral("yalda");
    return {};
}
