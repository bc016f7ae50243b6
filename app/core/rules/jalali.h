#pragma once
// The Persian solar calendar: conversion from the Gregorian calendar, formatting
// with Persian month names, the day number of the daily pick, and the two
// festive days the game greets.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

class Clock;
class I18n;

struct JalaliDate
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    bool operator==(const JalaliDate &) const = default;
};

class Jalali
{
public:
    static const std::array<QString, 12> MONTHS;

    static JalaliDate from_gregorian(int gy, int gm, int gd);
    static JalaliDate from_gregorian(QDate date) { return from_gregorian(date.year(), date.month(), date.day()); }
    static JalaliDate today(const Clock &clock);

    // "day month[ year]" with the digits of the current language.
    static QString format(const JalaliDate &j, const I18n &i18n, bool with_year = true);
    static QString format_today(const Clock &clock, const I18n &i18n, bool with_year = true);

    // Days since 1970-01-01, counted at noon UTC of the calendar date, so the
    // same date gives the same number in every time zone.
    static qint64 day_number(int year, int month, int day);
    static qint64 day_number(QDate date) { return day_number(date.year(), date.month(), date.day()); }
    static qint64 day_number(const Clock &clock);

    // "nowruz", "yalda" or "".
    static QString occasion(const JalaliDate &j);
    static QString occasion(const Clock &clock) { return occasion(today(clock)); }
};
