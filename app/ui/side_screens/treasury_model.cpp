/*
 * Shows the proverb catalogue with collected and locked rows, today's proverb, and a card that
 * opens over them for one level. relayout() reads the store, catalogue and economy into the texts
 * QML binds to, and closes the card as it does so. Today's panel, a row and a key all lead to
 * open_card(), which fills the card and announces it. The card counts as open while _card_level is
 * not empty, and the press methods consult that state.
 */
#include "treasury_model.h"

#include "side_colours.h"

#include "services/economy.h"
#include "base/i18n.h"
#include "rules/jalali.h"
#include "services/masal.h"
#include "services.h"
#include "sound/sfx.h"
#include "services/share.h"
#include "record/store.h"

#include <QUrl>

namespace {

// The picture's file as a URL QML loads whatever the component's own base is.
QString picture_url(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(u':'))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

TreasuryModel::TreasuryModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav)), _data(data)
{
}

void TreasuryModel::start()
{
    // Must run before press_today(): it sets _today_collected, and it would close a card opened
    // earlier.
    relayout();
    if (_data.value(QStringLiteral("show_today")).toBool() && _today_collected)
        press_today();
}

QString TreasuryModel::title() const
{
    return QStringLiteral("📜 ") + _s->i18n()->t(QStringLiteral("treasury"));
}

Level TreasuryModel::today_level() const
{
    const Store &store = *_s->store();
    // Worked out from the current day's key at each call, not kept; press_today() checks for an
    // empty level before opening a card.
    return _s->masal()->by_id(_s->masal()->daily_id(store.today_key()));
}

void TreasuryModel::relayout()
{
    const Store &store = *_s->store();
    const I18n &i18n = *_s->i18n();
    const Masal &masal = *_s->masal();
    const Economy &economy = *_s->economy();

    // The level and the map are emptied together, as card_open() looks at the first and QML reads
    // the second. The signal for it waits until the end, when the other fields are new too.
    _card_level = {};
    _card.clear();

    _today_collected = store.masal_last_date == store.today_key();
    _today_heading = QStringLiteral("✨ ") + i18n.t(QStringLiteral("masal_today_title"));
    _today_text = _today_collected ? QStringLiteral("«") + today_level().text + QStringLiteral("»") : QString();
    _today_button = i18n.t(QStringLiteral("masal_today_title"));
    _locked_text = i18n.t(QStringLiteral("masal_locked"));
    _daily_button = QStringLiteral("🗓 ") + i18n.t(QStringLiteral("daily_short"));
    _count_text = QStringLiteral("🏺 ")
                  + i18n.format(QStringLiteral("collected_count"), i18n.digits(masal.collected_count()),
                                i18n.digits(masal.levels().size()));

    // The rows and _row_ids are filled in the same loop, so an index from QML finds its level id
    // in press_row().
    _rows.clear();
    _row_ids.clear();
    // The question marks of the language: a Persian one would turn an English row around.
    const QString unknown = i18n.locale() == QLatin1String("en") ? QStringLiteral("???") : QStringLiteral("؟؟؟");
    const QString locked = QStringLiteral("🔒 ") + unknown + QStringLiteral(" — ") + i18n.t(QStringLiteral("treasury_locked_hint"));
    for (const Level &level : masal.levels()) {
        // A locked row carries only the hint, so its proverb never reaches QML through the rows.
        const bool open = store.masal_collected.contains(level.id);
        _rows.append(QVariantMap{
            {QStringLiteral("id"), level.id},
            {QStringLiteral("open"), open},
            // A Persian proverb in an English row is isolated, so the row keeps its 📜 at the start.
            {QStringLiteral("text"), open ? i18n.directed(QStringLiteral("📜 ") + I18n::isolate(level.text)) : locked},
        });
        _row_ids.append(level.id);
    }

    _key_shown = economy.key_is_useful();
    const int keys = economy.count(QStringLiteral("key"));
    _key_text = I18n::fill(QStringLiteral("🗝 %s (%s)"), {i18n.t(QStringLiteral("use_key")), i18n.digits(keys)});
    // With no keys the button turns grey but still answers: press_key() then opens the shop.
    _key_color = keys > 0 ? SideColours::PURPLE : SideColours::GREY;
    _back_text = QStringLiteral("⏪ ") + i18n.t(QStringLiteral("back"));
    emit changed();
    emit card_changed();
}

bool TreasuryModel::on_back()
{
    if (!card_open())
        return false;
    close_card();
    return true;
}

void TreasuryModel::press_today()
{
    if (!_today_collected)
        return;
    const Level level = today_level();
    if (!level.is_empty())
        open_card(level, true);
}

void TreasuryModel::press_daily()
{
    _nav.show(QStringLiteral("game"), {{QStringLiteral("daily"), true}});
}

void TreasuryModel::press_row(int index)
{
    // The card's backdrop takes every tap while it is open.
    if (card_open() || index < 0 || index >= _row_ids.size())
        return;
    const QString &id = _row_ids[index];
    // Asks the store itself, so a locked row stays shut whatever the view lets through.
    if (!_s->store()->masal_collected.contains(id))
        return;
    open_card(_s->masal()->by_id(id), false);
}

void TreasuryModel::press_key()
{
    if (card_open())
        return;
    if (_s->economy()->count(QStringLiteral("key")) <= 0) {
        _nav.show(QStringLiteral("shop"));
        return;
    }
    const Level level = _s->economy()->use_key();
    // An empty level means the key opened nothing, so there is no sound, rebuild or card.
    if (level.is_empty())
        return;
    _s->sfx()->play(QStringLiteral("coin"));
    // Comes before open_card() because the rebuild closes any card; it also shows the new row as
    // open and the new key count.
    relayout();
    open_card(level, false);
}

void TreasuryModel::open_card(const Level &level, bool day)
{
    const I18n &i18n = *_s->i18n();
    const Clock &clock = _s->store()->clock();
    // This is the current date, even on a card opened from a row for a proverb collected earlier.
    QString date = Jalali::format_today(clock, i18n, true);
    if (day) {
        const QString occasion = Jalali::occasion(clock);
        // Only the day card names an occasion, put before the date as "occasion — date"; on an
        // ordinary day the date stands alone.
        if (!occasion.isEmpty())
            date = i18n.t(occasion) + QStringLiteral(" — ") + date;
    }
    // Kept beside the map because press_share() needs the whole level, not just the texts shown.
    _card_level = level;
    _card = QVariantMap{
        {QStringLiteral("day"), day},
        {QStringLiteral("heading"), day ? QStringLiteral("✨ ") + i18n.t(QStringLiteral("masal_today_title"))
                                        : QStringLiteral("📜 ") + i18n.t(QStringLiteral("masal"))},
        {QStringLiteral("date"), date},
        {QStringLiteral("text"), QStringLiteral("«") + level.text + QStringLiteral("»")},
        {QStringLiteral("meaning_heading"), i18n.t(QStringLiteral("masal_meaning"))},
        {QStringLiteral("meaning"), level.meaning_for(i18n.locale())},
        {QStringLiteral("picture"), picture_url(_s->masal()->image(level.id))},
        {QStringLiteral("frame_color"), QStringLiteral("#") + _s->economy()->frame_color()},
        {QStringLiteral("share_text"), QStringLiteral("📤 ") + i18n.t(QStringLiteral("share_masal"))},
        {QStringLiteral("close_text"), QStringLiteral("✖ ") + i18n.t(QStringLiteral("back"))},
    };
    _s->sfx()->play(QStringLiteral("bigmerge"));
    // Sent before card_opened(), so the bindings already hold the new contents when the entry
    // animation starts.
    emit card_changed();
    emit card_opened();
}

void TreasuryModel::press_share()
{
    if (!card_open())
        return;
    Share &share = *_s->share();
    share.share_text(share.masal_text(_card_level));
    _s->sfx()->play(QStringLiteral("coin"));
    // The toast is sent as a signal and not stored, so a rebuild has nothing of it to clear.
    emit toast(_s->i18n()->t(QStringLiteral("copied")), SideColours::GREEN_TOAST, TOAST_SECONDS);
}

void TreasuryModel::close_card()
{
    // Closing twice is harmless: the second call returns without sending card_changed() again.
    if (!card_open())
        return;
    _card_level = {};
    _card.clear();
    emit card_changed();
}

void TreasuryModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
