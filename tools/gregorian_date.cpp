/*
 * Checks the shape after trimming outer spaces; QDate then turns down impossible dates such as
 * 2024-02-30.
 */
#include "gregorian_date.h"

#include <QRegularExpression>

QDate parse_gregorian_date(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}
