/*
 * Builds the cards for today's missions and past days as plain maps for QML, and runs the question
 * asked before a mission is swapped. The missions service holds the data; relayout() reads it anew
 * and rebuilds what is shown. The one piece of state between presses is _confirm_index, the row
 * being asked about or -1. press_swap() sets it, press_confirm() and press_cancel() clear it, and
 * they call relayout() to bring the texts in line.
 */
#include "tasks_model.h"

#include "side_colours.h"

#include "services/economy.h"
#include "base/i18n.h"
#include "rules/jalali.h"
#include "services/missions.h"
#include "services.h"
#include "sound/sfx.h"
#include "look/ui_kit.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// The accent at 85% opacity, as "#aarrggbb".
QString faded(const QString &rgb)
{
    // Takes the colour with or without its "#": "#6b4f9e" and "6b4f9e" both give "#d96b4f9e". The
    // alpha d9 is 217 of 255, about 0.85.
    const QString hex = rgb.startsWith(u'#') ? rgb.mid(1) : rgb;
    return QStringLiteral("#d9") + hex;
}

} // namespace

TasksModel::TasksModel(Services *services, ScreenNav nav, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav))
{
}

double TasksModel::fill_fraction(int progress, int target)
{
    // Dividing as doubles keeps the fraction: 3 of 4 gives 0.75, while 5 of 4 is cut to 1. A
    // target of 0 would otherwise divide by zero.
    return std::clamp(double(progress) / double(std::max(target, 1)), 0.0, 1.0);
}

QString TasksModel::day_heading(const QString &day_key, const I18n &i18n)
{
    // The check comes before the cutting below, where "20240320" is read as year 2024, month 3,
    // day 20.
    const bool eight_digits = day_key.size() == 8
                              && std::all_of(day_key.begin(), day_key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!eight_digits)
        return day_key;
    const QDate date(day_key.left(4).toInt(), day_key.mid(4, 2).toInt(), day_key.right(2).toInt());
    // Eight digits need not be a date: "20241301" has month 13, so the key itself is shown.
    if (!date.isValid())
        return day_key;
    // As on the records screen: the Jalali day in the language's digits; in
    // English the Persian month is isolated so the heading reads left to right.
    const QString shown = Jalali::format(Jalali::from_gregorian(date), i18n, false);
    return i18n.locale() == QLatin1String("en") ? i18n.directed(I18n::isolate(shown)) : shown;
}

QVariantMap TasksModel::day_card(const QString &heading, const QList<Mission> &missions, int done, int total,
                                 bool today) const
{
    const I18n &i18n = *_s->i18n();
    const QString accent = _s->ui()->accent();
    // Read once for the card, since its rows all carry the same count of held swaps.
    const int swaps = _s->economy()->count(QStringLiteral("reroll"));
    const QString swap_text =
        I18n::fill(QStringLiteral("%s (%s)"), {i18n.t(QStringLiteral("item_reroll")), i18n.digits(swaps)});

    QVariantList rows;
    // Rows keep the order of the missions, so a row's place in today's card is the index
    // press_swap() looks up.
    for (const Mission &m : missions) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), m.id},
            {QStringLiteral("icon"), Missions::icon_for(m.id)},
            {QStringLiteral("done"), m.done},
            {QStringLiteral("fraction"), fill_fraction(m.progress, m.target)},
            {QStringLiteral("fill_color"), m.done ? SideColours::FILL_DONE : faded(accent)},
            {QStringLiteral("icon_color"), m.done ? SideColours::MINT : SideColours::WHITE},
            {QStringLiteral("text"), I18n::fill(QStringLiteral("%s  (%s/%s)"),
                                                {_s->missions()->desc(m), i18n.digits(m.progress), i18n.digits(m.target)})},
            {QStringLiteral("swap_shown"), today && !m.done},
            {QStringLiteral("swap_text"), today && !m.done ? swap_text : QString()},
        });
    }
    // Without the first test a day with no missions would count as complete, as 0 >= 0 holds.
    const bool complete = total > 0 && done >= total;
    return QVariantMap{
        {QStringLiteral("heading"), heading},
        {QStringLiteral("count_text"), i18n.format(QStringLiteral("tasks_done_count"), i18n.digits(done), i18n.digits(total))},
        {QStringLiteral("complete"), complete},
        {QStringLiteral("count_color"), complete ? SideColours::MINT : _s->ui()->muted()},
        {QStringLiteral("rows"), rows},
    };
}

void TasksModel::relayout()
{
    const I18n &i18n = *_s->i18n();
    Missions &missions = *_s->missions();

    _title = i18n.t(QStringLiteral("missions"));
    const QList<Mission> today = missions.list_today();
    // Today's count comes from the missions' own flags; past days below use the `done` and `total`
    // stored with them, where a missing number reads as 0.
    const int done_today = int(std::count_if(today.begin(), today.end(), [](const Mission &m) { return m.done; }));
    _today = day_card(i18n.t(QStringLiteral("tasks_today")), today, done_today, int(today.size()), true);

    const QJsonArray history = missions.history();
    _history_empty_text = history.isEmpty() ? i18n.t(QStringLiteral("tasks_history_empty")) : QString();
    _days.clear();
    for (const QJsonValue &value : history) {
        const QJsonObject day = value.toObject();
        QList<Mission> items;
        for (const QJsonValue &item : day.value(QStringLiteral("items")).toArray())
            items.append(Mission::from_json(item.toObject()));
        _days.append(day_card(day_heading(day.value(QStringLiteral("d")).toString(), i18n), items,
                              day.value(QStringLiteral("done")).toInt(), day.value(QStringLiteral("total")).toInt(),
                              false));
    }
    _back_text = i18n.t(QStringLiteral("back"));
    // An open question is dropped when its mission is finished or the list has become too short.
    // The size test comes first, so the list is never read out of range, and -1 passes through
    // untouched.
    if (_confirm_index >= today.size() || (_confirm_index >= 0 && today[_confirm_index].done))
        _confirm_index = -1;
    if (_confirm_index >= 0) {
        const Mission &m = today[_confirm_index];
        _confirm_text = i18n.format(QStringLiteral("tasks_swap_ask"), missions.desc(m), i18n.digits(m.progress),
                                    i18n.digits(m.target));
        _confirm_yes = i18n.t(QStringLiteral("tasks_swap_yes"));
        _confirm_no = i18n.t(QStringLiteral("tasks_swap_no"));
    } else {
        _confirm_text.clear();
        _confirm_yes.clear();
        _confirm_no.clear();
    }
    emit changed();
}

void TasksModel::press_swap(int index)
{
    // The list is read anew, so the index is checked against the missions as they are now and not
    // as last drawn.
    const QList<Mission> today = _s->missions()->list_today();
    if (index < 0 || index >= today.size() || today[index].done)
        return;
    if (_s->economy()->count(QStringLiteral("reroll")) <= 0) {
        _nav.show(QStringLiteral("shop"), {{QStringLiteral("no_swaps"), true}, {QStringLiteral("back"), QStringLiteral("tasks")}});
        return;
    }
    _s->sfx()->play(QStringLiteral("ui"));
    // Nothing is spent yet; relayout() checks the index again and writes the question's texts.
    _confirm_index = index;
    relayout();
}

void TasksModel::press_confirm()
{
    const int index = _confirm_index;
    // Cleared before the swap, so the question closes whether or not reroll() succeeds. With no
    // question open the index is -1 and only the rebuild below happens.
    _confirm_index = -1;
    if (index >= 0 && _s->missions()->reroll(index))
        _s->sfx()->play(QStringLiteral("coin"));
    relayout();
}

void TasksModel::press_cancel()
{
    if (_confirm_index < 0)
        return;
    _confirm_index = -1;
    _s->sfx()->play(QStringLiteral("ui"));
    relayout();
}

bool TasksModel::on_back()
{
    // False tells the caller that nothing was closed here, so the back request is still open.
    if (_confirm_index < 0)
        return false;
    press_cancel();
    return true;
}

void TasksModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
