/*
 * Slices a day key at fixed positions; 20250230 passes the digit test but gives an invalid QDate.
 */
#include "day_key_arg.h"

QDate parse_day_key(const QString &text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return QDate(text.first(4).toInt(), text.sliced(4, 2).toInt(), text.sliced(6, 2).toInt());
}
