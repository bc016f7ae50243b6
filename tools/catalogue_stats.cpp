/*
 * Turns a list of levels and a word list into one text of "name value" lines. A single pass over
 * the levels gathers samples per round and per level, which are then reduced to their smallest,
 * median and largest values. Sections on the everyday and drop lists are printed only when the
 * caller marks those lists as present, and a ranking of hidden words comes last. Nothing is kept
 * between calls.
 */
#include "catalogue_stats.h"

#include "catalogue_checks.h"
#include "rules/puzzle.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>

double CatalogueStats::median(QList<qsizetype> values)
{
    // Without this, an empty list would be read at index -1 below.
    if (values.isEmpty())
        return 0;
    // The list came in by value, so the caller's order is not disturbed.
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // For 3, 5, 8, 9 mid is 2 and the result is (5 + 8) / 2.0 = 6.5; the floating divisor keeps
    // the half.
    return values.size() % 2 ? double(values[mid]) : (values[mid - 1] + values[mid]) / 2.0;
}

QStringList CatalogueStats::read_word_lines(const QByteArray &bytes)
{
    QStringList out;
    for (const QByteArray &raw : bytes.split('\n')) {
        // Trimming comes before the tests, so a Windows line end or an indented # line is handled
        // too.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            out.append(line);
    }
    return out;
}

QString CatalogueStats::report(const QList<Level> &levels, const QStringList &word_list, const Lists &lists)
{
    const HiddenWords words(word_list);
    const QSet<QString> accepted(word_list.begin(), word_list.end());
    qsizetype rounds = 0;
    qsizetype targets = 0;
    qsizetype targets_refused = 0;
    qsizetype text_words_refused = 0;
    QList<qsizetype> wheels;
    QList<qsizetype> hidden;
    QList<qsizetype> coins;
    QHash<QString, qsizetype> wheels_of_word;
    for (const Level &level : levels) {
        // Targets of all rounds are gathered before any wheel is looked at, since a word that is a
        // target in another round of the level is not hidden in this one.
        QSet<QString> level_targets;
        for (const Round &r : level.rounds) {
            for (const QString &t : r.targets)
                level_targets.insert(t);
        }
        // A word repeated within a level counts once, but once again for each further level that
        // has it.
        targets += level_targets.size();
        rounds += level.rounds.size();
        QSet<QString> level_hidden;
        for (const Round &r : level.rounds) {
            const QStringList spelled = words.spelled_by(r.wheel, level_targets);
            wheels.append(r.wheel.size());
            hidden.append(spelled.size());
            for (const QString &w : spelled) {
                // This counts wheels, so a word spelled in two rounds of one level adds 2 here,
                // while level_hidden keeps it once for the coins.
                ++wheels_of_word[w];
                level_hidden.insert(w);
            }
        }
        // The most a level can pay: at 25 coins a letter, hidden words of 3 and 4 letters give 150
        // + 75 + 100 = 325.
        qsizetype level_coins = LEVEL_REWARD;
        for (const QString &w : level_hidden)
            level_coins += Puzzle::bonus_coins(w);
        coins.append(level_coins);
        if (lists.has_drop) {
            // Only words the list can hold: 2 to 8 Persian letters.
            for (const QString &w : CatalogueChecks::text_words(level)) {
                // The flag is added as 0 or 1 to whichever counter the conditional below selects.
                const bool refused = !accepted.contains(w) && !lists.drop.contains(w);
                (level_targets.contains(w) ? targets_refused : text_words_refused) += refused;
            }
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
      << "hidden_per_round_max " << largest(hidden) << "\n"
      << "coins_per_level_min " << smallest(coins) << "\n"
      << "coins_per_level_median " << median(coins) << "\n"
      << "coins_per_level_max " << largest(coins) << "\n"
      << "words " << words.size() << "\n";

    if (lists.has_everyday) {
        QStringList refused;
        for (const QString &w : lists.everyday) {
            if (!accepted.contains(w))
                refused.append(w);
        }
        const qsizetype total = lists.everyday.size();
        // With 40 words and 3 refused the coverage is 92.5; an empty list gives 0.0 instead of a
        // division by zero.
        s << "everyday_words " << total << "\n"
          << "everyday_accepted " << total - refused.size() << "\n"
          << "everyday_coverage " << QString::number(total ? 100.0 * (total - refused.size()) / total : 0, 'f', 1)
          << "\n"
          << "everyday_refused " << (refused.isEmpty() ? QStringLiteral("-") : refused.join(u',')) << "\n";
    }
    if (lists.has_drop) {
        qsizetype drop_accepted = 0;
        for (const QString &w : lists.drop)
            drop_accepted += accepted.contains(w);
        s << "targets_refused " << targets_refused << "\n"
          << "text_words_refused " << text_words_refused << "\n"
          << "drop_words_accepted " << drop_accepted << "\n";
    }

    QList<std::pair<QString, qsizetype>> ranked;
    for (auto it = wheels_of_word.constBegin(); it != wheels_of_word.constEnd(); ++it)
        ranked.append({it.key(), it.value()});
    // Ties are settled by the word itself, because a QHash has no fixed order and the report would
    // otherwise vary between runs.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (qsizetype i = 0; i < std::min<qsizetype>(MOST_WHEELS, ranked.size()); ++i)
        s << "most_wheels_" << i + 1 << " " << ranked[i].first << ":" << ranked[i].second << "\n";
    return out;
}
