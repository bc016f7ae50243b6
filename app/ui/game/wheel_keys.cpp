#include "wheel_keys.h"

#include <QHash>
#include <QtCore/qnamespace.h>

namespace {

// The standard Persian keyboard (ISIRI 9147) by the keys of a US layout:
// the letters of the three letter rows, and the shifted keys that type a
// letter a wheel can hold.
const QHash<QChar, QString> &latin_positions()
{
    static const QHash<QChar, QString> map = [] {
        QHash<QChar, QString> m;
        const QString keys = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,");
        const QString letters = QStringLiteral("ضصثقفغعهخحجچشسیبلاتنمکگظطزرذدپو");
        for (qsizetype i = 0; i < keys.size(); ++i)
            m.insert(keys[i], QString(letters[i]));
        m.insert(u'C', QStringLiteral("ژ"));
        m.insert(u'H', QStringLiteral("آ"));
        m.insert(u'M', QStringLiteral("ئ"));
        return m;
    }();
    return map;
}

bool is_persian_letter(QChar c)
{
    static const QString LETTERS = QStringLiteral("آئابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی");
    return LETTERS.contains(c);
}

} // namespace

QString WheelKey::persian_letter(const QString &text)
{
    if (text.size() != 1)
        return {};
    const QChar c = text[0];
    if (is_persian_letter(c))
        return text;
    switch (c.unicode()) {
    case 0x064A: // Arabic yeh
    case 0x0649: // alef maksura
        return QStringLiteral("ی");
    case 0x0643: // Arabic kaf
        return QStringLiteral("ک");
    case 0x0621: // the hamza key
        return QStringLiteral("ئ");
    default:
        break;
    }
    // A Latin letter keeps its key's place whatever the shift: upper case
    // is the shifted layer, which holds a wheel letter only on a few keys.
    const auto &positions = latin_positions();
    if (const auto it = positions.constFind(c); it != positions.constEnd())
        return *it;
    if (c.isUpper() && c.unicode() < 0x80) {
        if (const auto it = positions.constFind(c.toLower()); it != positions.constEnd())
            return *it;
    }
    return {};
}

WheelKey WheelKey::of(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Backspace:
        return {STEP_BACK, {}};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {SUBMIT, {}};
    case Qt::Key_Space:
        return {SHUFFLE, {}};
    default:
        break;
    }
    if (text == QLatin1String("?") || text == QStringLiteral("؟"))
        return {HINT, {}};
    const QString letter = persian_letter(text);
    if (!letter.isEmpty())
        return {LETTER, letter};
    return {};
}
