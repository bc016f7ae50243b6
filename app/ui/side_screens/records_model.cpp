#include "records_model.h"

#include "base/i18n.h"
#include "rules/jalali.h"
#include "services.h"
#include "record/store.h"

#include <QDate>

RecordsModel::RecordsModel(Services *services, ScreenNav nav, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav))
{
}

QString RecordsModel::score_date(const QString &day, const I18n &i18n)
{
    const QStringList parts = day.split(u'-');
    if (parts.size() != 3)
        return day;
    bool ok_y = false;
    bool ok_m = false;
    bool ok_d = false;
    const QDate date(parts[0].toInt(&ok_y), parts[1].toInt(&ok_m), parts[2].toInt(&ok_d));
    // A damaged entry is shown as it stands rather than as a made-up day.
    if (!ok_y || !ok_m || !ok_d || !date.isValid())
        return day;
    return Jalali::format(Jalali::from_gregorian(date), i18n, false);
}

void RecordsModel::relayout()
{
    const Store &store = *_s->store();
    const I18n &i18n = *_s->i18n();

    _title = QStringLiteral("🏆 ") + i18n.t(QStringLiteral("records"));
    _scores_heading = i18n.t(QStringLiteral("top_scores"));
    _today_line = store.daily_best.contains(store.today_key())
                      ? QStringLiteral("🗓 ") + i18n.t(QStringLiteral("daily_best_today"))
                      : QString();
    _empty_text = store.top_scores.isEmpty() ? i18n.t(QStringLiteral("empty_scores")) : QString();

    _score_rows.clear();
    for (qsizetype i = 0; i < store.top_scores.size(); ++i) {
        const TopScore &entry = store.top_scores[i];
        _score_rows.append(QVariantMap{
            {QStringLiteral("text"), I18n::fill(QStringLiteral("%s.  %s        %s"),
                                                {i18n.digits(i + 1), i18n.digits(entry.s), score_date(entry.d, i18n)})},
            {QStringLiteral("bold"), i == 0},
        });
    }

    _achievements_heading = i18n.t(QStringLiteral("achievements"));
    _achievement_rows.clear();
    for (const QString &id : Store::ACH_IDS) {
        const bool won = store.has_ach(id);
        _achievement_rows.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("won"), won},
            {QStringLiteral("text"), I18n::fill(QStringLiteral("%s  %s"),
                                                {won ? QStringLiteral("✅") : QStringLiteral("🔒"),
                                                 i18n.t(QStringLiteral("ach_") + id)})},
        });
    }
    _back_text = QStringLiteral("↩ ") + i18n.t(QStringLiteral("back"));
    emit changed();
}

void RecordsModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
