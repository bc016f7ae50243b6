/*
 * Turns the saved record into finished texts and rows for a screen that only displays them.
 * relayout() reads the store and the language, fills the lists, has build_stats() add the figures
 * and histograms, and emits changed() once at the end, so bound views never read a half-built
 * state. The constructor builds nothing: the properties are empty until the first relayout(), and
 * they stay as they were until it is called again.
 */
#include "records_model.h"

#include "base/i18n.h"
#include "rules/jalali.h"
#include "services.h"
#include "record/store.h"
#include "services/stats.h"

#include "platform/clock.h"

#include <algorithm>

#include <QDate>

RecordsModel::RecordsModel(Services *services, ScreenNav nav, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav))
{
}

QString RecordsModel::score_date(const QString &day, const I18n &i18n)
{
    const QStringList parts = day.split(u'-');
    // The day must split into exactly three parts; anything else goes back to the caller
    // unchanged.
    if (parts.size() != 3)
        return day;
    bool ok_y = false;
    bool ok_m = false;
    bool ok_d = false;
    // toInt() gives 0 for text that is not a number, so the date can be built before the flags are
    // checked. isValid() catches numbers that name no real day: "2023-02-29" parses well but is
    // returned as stored.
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
    // Only the presence of today's key counts, not the value stored under it.
    _today_line = store.daily_best.contains(store.today_key())
                      ? QStringLiteral("🗓 ") + i18n.t(QStringLiteral("daily_best_today"))
                      : QString();
    _empty_text = store.top_scores.isEmpty() ? i18n.t(QStringLiteral("empty_scores")) : QString();

    _score_rows.clear();
    // Nothing is sorted here. The place is the index plus one and the first row is bold, so
    // top_scores must already be in order, best first.
    for (qsizetype i = 0; i < store.top_scores.size(); ++i) {
        const TopScore &entry = store.top_scores[i];
        // Place, score and date stand in columns of their own; the date's
        // Persian month is isolated, so an English row still reads left to right.
        const QString place = i18n.digits(i + 1) + u'.';
        const QString score = i18n.digits(entry.s);
        const QString date = I18n::isolate(score_date(entry.d, i18n));
        // The joined text and the separate cells come from the same three strings, so the two
        // forms cannot disagree.
        _score_rows.append(QVariantMap{
            {QStringLiteral("text"),
             i18n.directed(I18n::fill(QStringLiteral("%s  %s        %s"), {place, score, date}))},
            {QStringLiteral("place"), i18n.directed(place)},
            {QStringLiteral("score"), score},
            {QStringLiteral("date"), i18n.directed(date)},
            {QStringLiteral("bold"), i == 0},
        });
    }

    // build_stats() emits nothing itself, so it has to run before changed() below.
    build_stats();

    _achievements_heading = i18n.t(QStringLiteral("achievements"));
    _achievement_rows.clear();
    // Every id gets a row, won or locked. The name is looked up under "ach_" plus the id, so a new
    // id needs a text of that name.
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

namespace {

// Pairs counts with labels by index. The counts decide how many bars there are: a missing label
// becomes empty and a surplus one is ignored.
QVariantList bars_of(const QList<int> &counts, const QStringList &labels, const I18n &i18n)
{
    // max_element() on an empty list returns the end, which must not be dereferenced. The longest
    // bar sets the scale: counts 2, 5 and 1 give fractions 0.4, 1.0 and 0.2, while all zeros give
    // 0.0 instead of a division by zero.
    const int longest = counts.isEmpty() ? 0 : *std::max_element(counts.cbegin(), counts.cend());
    QVariantList out;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const QString count = i18n.digits(counts[i]);
        out.append(QVariantMap{
            {QStringLiteral("label"), i18n.directed(labels.value(i))},
            {QStringLiteral("count"), count},
            {QStringLiteral("fraction"), longest > 0 ? double(counts[i]) / longest : 0.0},
            {QStringLiteral("text"), I18n::fill(i18n.t(QStringLiteral("stats_bar")), {labels.value(i), count})},
        });
    }
    return out;
}

} // namespace

void RecordsModel::build_stats()
{
    const I18n &i18n = *_s->i18n();
    const Stats st = Stats::of(*_s->store(), _s->store()->clock().local_date());

    _stats_heading = i18n.t(QStringLiteral("stats"));
    _stats_lines = {
        I18n::fill(i18n.t(QStringLiteral("stats_played")), {i18n.digits(st.days_played)}),
        I18n::fill(i18n.t(QStringLiteral("stats_solved")), {i18n.digits(st.days_solved), i18n.digits(st.solved_percent)}),
        I18n::fill(i18n.t(QStringLiteral("stats_streak")), {i18n.digits(st.streak_now), i18n.digits(st.streak_best)}),
        I18n::fill(i18n.t(QStringLiteral("stats_shields")), {i18n.digits(st.shields_used)}),
    };

    QStringList hint_labels;
    // The last bucket is open-ended: with four buckets the labels would be 0, 1, 2 and 3+.
    for (int i = 0; i < Stats::HINT_BUCKETS; ++i)
        hint_labels.append(i18n.digits(i) + (i == Stats::HINT_BUCKETS - 1 ? QStringLiteral("+") : QString()));
    _hints_heading = i18n.t(QStringLiteral("stats_hints"));
    _hint_bars = bars_of(st.hints_per_day, hint_labels, i18n);

    QStringList race_labels;
    // Ranges include both ends, hence the minus one. With a step of 5 and four buckets they would
    // read 0–4, 5–9, 10–14 and 15+.
    for (int i = 0; i < Stats::RACE_BUCKETS; ++i) {
        const int low = i * Stats::RACE_STEP;
        race_labels.append(i == Stats::RACE_BUCKETS - 1
                               ? i18n.digits(low) + QStringLiteral("+")
                               : i18n.digits(low) + QStringLiteral("–") + i18n.digits(low + Stats::RACE_STEP - 1));
    }
    _races_heading = I18n::fill(i18n.t(QStringLiteral("stats_races")), {i18n.digits(st.races)});
    _race_bars = bars_of(st.race_scores, race_labels, i18n);
    _race_best_text = I18n::fill(i18n.t(QStringLiteral("stats_race_best")), {i18n.digits(st.race_best)});
}

void RecordsModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
