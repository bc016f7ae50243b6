#pragma once
// Words are measured and spelled in Unicode code points, not UTF-16 units: a
// letter outside the Basic Multilingual Plane is still one letter of the wheel.
// An unpaired surrogate counts as one code point of its own value.

#include <QStringView>

namespace text_units {

inline char32_t code_point_at(QStringView text, qsizetype &i)
{
    const char16_t unit = text[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text[i].unicode())) {
        const char16_t low = text[i].unicode();
        ++i;
        return QChar::surrogateToUcs4(unit, low);
    }
    return unit;
}

template <typename F>
void for_each_code_point(QStringView text, F &&visit)
{
    for (qsizetype i = 0; i < text.size();)
        visit(code_point_at(text, i));
}

inline qsizetype code_point_count(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++n)
        code_point_at(text, i);
    return n;
}

// True when the text is exactly one code point; that code point goes to *out.
inline bool single_code_point(QStringView text, char32_t *out)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    const char32_t c = code_point_at(text, i);
    if (i != text.size())
        return false;
    *out = c;
    return true;
}

} // namespace text_units
