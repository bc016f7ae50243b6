/*
 * Builds the messages a player sends to others and passes them to the platform. masal_text() and
 * daily_text() only compose a string, line by line; share_text() puts a finished one on the
 * clipboard and opens the chooser through the bridge. The bridge may be null, while the translator
 * and the clock are used unchecked and must outlive this object.
 */
#include "services/share.h"

#include "base/i18n.h"
#include "rules/jalali.h"

#include "platform/share_bridge.h"

#include <QStringList>

const QString Share::STORE_LINE = QStringLiteral("بازی «زرنیوان» را از بازار یا مایکت بگیر");

namespace {

const QString MASAL_HEADER = QStringLiteral("📜 مثلِ امروز — ");
const QString MEANING_PREFIX = QStringLiteral("یعنی: ");
const QString MASAL_FOOTER = QStringLiteral("مثلِ امروزت را هم باز کن ✨ ");
const QString DAILY_HEADER = QStringLiteral("🗓 مثلِ امروزِ زرنیوان — ");
const QString CLEAN_SQUARE = QStringLiteral("🟩");
const QString HINTED_SQUARE = QStringLiteral("🟨");
const QString CLEAN_SQUARE_CONTRAST = QStringLiteral("🟧");
const QString HINTED_SQUARE_CONTRAST = QStringLiteral("🟦");
const QString BONUS_PREFIX = QStringLiteral("💎 ");
const QString BONUS_SUFFIX = QStringLiteral(" واژهٔ پنهان");
const QString STREAK_PREFIX = QStringLiteral("🔥 ");
const QString STREAK_SUFFIX = QStringLiteral(" روز پیاپی");
const QString DAILY_FOOTER = QStringLiteral("مثل امروز برای همه یکی است — تو حدسش می\u200Cزنی؟");
const QString CHOOSER_TITLE = QStringLiteral("ارسال");

} // namespace

Share::Share(const I18n *i18n, const Clock *clock, ShareBridge *bridge, QObject *parent)
    : QObject(parent), _i18n(i18n), _clock(clock), _bridge(bridge)
{
}

QString Share::masal_text(const Level &level) const
{
    // The empty strings become blank lines between the parts when joined.
    const QStringList lines{
        MASAL_HEADER + Jalali::format_today(*_clock, *_i18n, true),
        QString(),
        QStringLiteral("\u00AB") + level.text + QStringLiteral("\u00BB"),
        QString(),
        MEANING_PREFIX + level.meaning,
        QString(),
        MASAL_FOOTER + STORE_LINE,
    };
    return lines.join(u'\n');
}

QString Share::plain_line(const QList<bool> &clean_flags, int hints) const
{
    const QString clean = _i18n->digits(int(clean_flags.count(true)));
    const QString total = _i18n->digits(int(clean_flags.size()));
    // One hint has its own text with two values to fill; any other number, 0 included, uses the
    // text with three. With 4 clean of 5 and one hint, the values are 4 and 5.
    if (hints == 1)
        return I18n::fill(_i18n->t(QStringLiteral("share_plain_one")), {clean, total});
    return I18n::fill(_i18n->t(QStringLiteral("share_plain")), {clean, total, _i18n->digits(hints)});
}

QString Share::daily_text(const QList<bool> &clean_flags, int bonus_words, int streak, int hints,
                          bool high_contrast) const
{
    const QString &clean_square = high_contrast ? CLEAN_SQUARE_CONTRAST : CLEAN_SQUARE;
    const QString &hinted_square = high_contrast ? HINTED_SQUARE_CONTRAST : HINTED_SQUARE;
    // One square per flag, in order: true, false, true gives 🟩🟨🟩, or 🟧🟦🟧 in high contrast.
    QString squares;
    for (bool clean : clean_flags)
        squares += clean ? clean_square : hinted_square;
    QStringList lines{DAILY_HEADER + Jalali::format_today(*_clock, *_i18n, false), squares,
                      plain_line(clean_flags, hints)};
    if (bonus_words > 0)
        lines.append(BONUS_PREFIX + _i18n->digits(bonus_words) + BONUS_SUFFIX);
    // A streak of 1 is left out; the line first appears at 2.
    if (streak > 1)
        lines.append(STREAK_PREFIX + _i18n->digits(streak) + STREAK_SUFFIX);
    lines.append(QString());
    lines.append(DAILY_FOOTER);
    lines.append(STORE_LINE);
    return lines.join(u'\n');
}

bool Share::share_text(const QString &text)
{
    if (_bridge == nullptr)
        return false;
    const bool has_clipboard = _bridge->has_clipboard();
    if (has_clipboard)
        _bridge->set_clipboard_text(text);
    if (_bridge->has_share_chooser())
        _bridge->open_share_chooser(text, CHOOSER_TITLE);
    // True means the clipboard reads back the same text. Opening the chooser does not count, so
    // false can still come with the chooser shown.
    return has_clipboard && _bridge->clipboard_text() == text;
}
