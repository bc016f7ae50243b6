#include "catalogue_stats.h"

#include <QSet>
#include <QTextStream>

#include <algorithm>

double CatalogueStats::median(QList<qsizetype> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? double(values[mid]) : (values[mid - 1] + values[mid]) / 2.0;
}

QString CatalogueStats::report(const QList<Level> &levels, const HiddenWords &words)
{
    qsizetype rounds = 0;
    qsizetype targets = 0;
    QList<qsizetype> wheels;
    QList<qsizetype> hidden;
    for (const Level &level : levels) {
        QSet<QString> level_targets;
        for (const Round &r : level.rounds) {
            for (const QString &t : r.targets)
                level_targets.insert(t);
        }
        targets += level_targets.size();
        rounds += level.rounds.size();
        for (const Round &r : level.rounds) {
            wheels.append(r.wheel.size());
            hidden.append(words.count(r.wheel, level_targets));
        }
    }
    auto smallest = [](const QList<qsizetype> &v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); };
    auto largest = [](const QList<qsizetype> &v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); };

    QString out;
    QTextStream s(&out);
    s << "levels " << levels.size() << "\n"
      << "rounds " << rounds << "\n"
      << "targets " << targets << "\n"
      << "wheel_min " << smallest(wheels) << "\n"
      << "wheel_median " << median(wheels) << "\n"
      << "wheel_max " << largest(wheels) << "\n"
      << "hidden_per_round_min " << smallest(hidden) << "\n"
      << "hidden_per_round_median " << median(hidden) << "\n"
      << "words " << words.size() << "\n";
    return out;
}
