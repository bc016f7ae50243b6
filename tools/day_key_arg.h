#pragma once

#include <QDate>
#include <QString>

// A strict YYYYMMDD reading: eight digits of a date that exists, else invalid.
QDate parse_day_key(const QString &text);
