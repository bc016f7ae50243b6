#pragma once

#include <QDate>
#include <QString>

// A strict YYYY-MM-DD reading: anything else, or a date that does not exist, is invalid.
QDate parse_gregorian_date(const QString &text);
