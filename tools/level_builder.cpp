/*
 * Turns proverbs into finished levels and puts them in campaign order. The text is cleaned and cut
 * into candidate words, RoundPlanner splits those into rounds whose words can share a wheel, and
 * each round then gets its letters. An override can replace the choice of words, the split or
 * single wheels on the way. build does this for one proverb and writes *out only on success;
 * build_catalogue runs it over the whole list, gathers failures as text and sorts what was built.
 * The builder keeps only a reference to the word list, which must outlive it.
 */
#include "level_builder.h"

#include "persian_text.h"
#include "rules/puzzle.h"
#include "round_planner.h"
#include "rules/text_units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace {

// Counts code points, so a letter stored as a surrogate pair counts once where size() would say
// two.
qsizetype letters(QStringView word)
{
    return text_units::code_point_count(word);
}

// A wheel tile holds a letter; a word with a digit or a mark on it cannot be spelled.
bool only_letters(QStringView word)
{
    // An empty word leaves this true; candidates() turns such a word away by its length check.
    bool ok = true;
    text_units::for_each_code_point(word, [&](char32_t c) { ok = ok && QChar::isLetter(c); });
    return ok;
}

// Applies no length or letter filter, unlike candidates(), so an override may name a word of the
// text that the automatic choice would pass over, such as one of eight letters.
QSet<QString> all_sub_words(QStringView text)
{
    QSet<QString> out;
    for (const QString &piece : Puzzle::pieces(text)) {
        for (const QString &sub : Puzzle::sub_words(piece))
            out.insert(sub);
    }
    return out;
}

// The `cap` words most worth a blank (longest first, earlier first among
// equals), back in text order.
QStringList keep_best(const QStringList &words, qsizetype cap)
{
    if (words.size() <= cap)
        return words;
    // Indexes are sorted instead of words so that text order can be restored. Lengths 3, 5, 2, 5
    // with a cap of 2 sort to indexes 1, 3, 0, 2, are cut to 1, 3, and come back in that order.
    QList<qsizetype> order(words.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort must be stable: that is what keeps the earlier of two equally long words ahead at
    // the cut.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return letters(words[a]) > letters(words[b]); });
    order.resize(cap);
    std::sort(order.begin(), order.end());
    QStringList out;
    for (qsizetype i : order)
        out.append(words[i]);
    return out;
}

// Round counts to try: the one the length asks for, then more, then fewer.
QList<int> round_counts(int preferred)
{
    // With MAX_ROUNDS at 3, a preferred count of 2 gives 2, 3, 1 and a preferred count of 1 gives
    // 1, 2, 3.
    QList<int> out{preferred};
    for (int r = preferred + 1; r <= LevelBuilder::MAX_ROUNDS; ++r)
        out.append(r);
    for (int r = preferred - 1; r >= 1; --r)
        out.append(r);
    return out;
}

// The planner's own measure: 2 per word with a blank, -1 per wheel above the preferred size.
int plan_value(const QList<QStringList> &rounds)
{
    // Rounds of 4 and 3 words score 14, or 13 if one of them needs an eight-letter wheel. One more
    // word therefore outweighs one wide wheel, and two wide wheels cancel it out.
    int value = 0;
    for (const QStringList &round : rounds) {
        value += 2 * int(round.size());
        if (RoundPlanner::smallest_wheel(round).size() > LevelBuilder::PREFERRED_WHEEL)
            --value;
    }
    return value;
}

// Returns an empty list when there are no words or no round count works. If every word must be
// placed, the first count that yields a plan is taken; otherwise all counts are scored and
// compared.
QList<QStringList> plan_rounds(const QStringList &words, bool may_leave_out)
{
    if (words.isEmpty())
        return {};
    RoundPlanner::Limits limits;
    limits.max_targets = LevelBuilder::MAX_ROUND_TARGETS;
    limits.max_wheel = LevelBuilder::MAX_WHEEL;
    limits.preferred_wheel = LevelBuilder::PREFERRED_WHEEL;
    limits.may_leave_out = may_leave_out;
    // Captures limits by reference, so the lower min_targets set further down also applies to the
    // plans made after it.
    auto try_rounds = [&](int r) {
        limits.rounds = r;
        // The pool is cut to what r rounds can hold: ten words and r = 2 leave the eight longest,
        // still in text order. When no word may be dropped, the planner gets the full list.
        const QStringList pool = may_leave_out ? keep_best(words, qsizetype(r) * LevelBuilder::MAX_ROUND_TARGETS) : words;
        return RoundPlanner::plan(pool, limits);
    };

    // A text with a single word would never reach the minimum of 2, so the minimum drops to 1 for
    // it.
    limits.min_targets = std::min<int>(LevelBuilder::MIN_ROUND_TARGETS, int(words.size()));
    // When words may be left out, more rounds can give more of them a blank:
    // the split that blanks the most words wins, the round count the length
    // asks for among equals.
    QList<QStringList> best;
    int best_value = 0;
    for (int r : round_counts(LevelBuilder::rounds_for(words.size()))) {
        const QList<QStringList> rounds = try_rounds(r);
        if (rounds.isEmpty())
            continue;
        if (!may_leave_out)
            return rounds;
        const int value = plan_value(rounds);
        // Strictly greater, so a tie stays with the count tried earlier, and the preferred count
        // is tried first.
        if (best.isEmpty() || value > best_value) {
            best = rounds;
            best_value = value;
        }
    }
    if (!best.isEmpty())
        return best;
    // No two of the words fit one wheel (مهمان حبیب خداست): rounds of one word
    // each, as many words as fit.
    limits.min_targets = 1;
    // This pass compares the number of words placed, not plan_value. Counts go upward and only a
    // larger number replaces the best, so the fewest rounds win a tie.
    qsizetype best_used = 0;
    for (int r = 1; r <= LevelBuilder::MAX_ROUNDS; ++r) {
        const QList<QStringList> rounds = try_rounds(r);
        qsizetype used = 0;
        for (const QStringList &round : rounds)
            used += round.size();
        if (used > best_used) {
            best = rounds;
            best_used = used;
        }
    }
    return best;
}

// Gives one string per code point, so the size of the list is the number of tiles. A letter typed
// twice gives two tiles.
QStringList letters_of(QStringView text)
{
    QStringList out;
    text_units::for_each_code_point(text, [&](char32_t c) { out.append(QString::fromUcs4(&c, 1)); });
    return out;
}

// Wraps the wheel in a throwaway level of one round, so that Puzzle's own composable() decides
// what can be spelled. Stops at the first word that fails and names it in *missing, which is left
// alone on success.
bool spells(const QStringList &wheel, const QStringList &targets, QString *missing)
{
    Level level;
    level.rounds.append(Round{{}, wheel});
    const Puzzle puzzle(level, nullptr, 0);
    for (const QString &t : targets) {
        if (!puzzle.composable(t)) {
            *missing = t;
            return false;
        }
    }
    return true;
}

} // namespace

// Changes only yeh, kaf and white space. Diacritics, tatweel and alef maksura stay, unlike in
// persian_text::normalised, and so does ZWNJ, which is a format character and not a space.
QString LevelBuilder::clean_text(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == persian_text::ARABIC_YEH)
            out.append(QChar(persian_text::PERSIAN_YEH));
        else if (c == persian_text::ARABIC_KAF)
            out.append(QChar(persian_text::PERSIAN_KAF));
        else if (ch.isSpace())
            out.append(u' ');
        else
            out.append(ch);
    }
    // Trims both ends and shrinks each run of spaces to one, so a line break with blanks around it
    // ends up as a single space.
    return out.simplified();
}

QStringList LevelBuilder::candidates(QStringView text)
{
    QStringList out;
    for (const QString &piece : Puzzle::pieces(text)) {
        for (const QString &sub : Puzzle::sub_words(piece)) {
            const qsizetype n = letters(sub);
            // Searching the list itself, and not a set, drops repeats while each word keeps the
            // place of its first occurrence.
            if (n >= MIN_TARGET_LETTERS && n <= MAX_TARGET_LETTERS && only_letters(sub) && !out.contains(sub))
                out.append(sub);
        }
    }
    return out;
}

// Four words give 1 round, five give 2 and nine give 3. It stays at 3 from there on, so a text
// with more than 12 candidates has to leave some without a blank.
int LevelBuilder::rounds_for(qsizetype words)
{
    return words <= MAX_ROUND_TARGETS ? 1 : words <= 2 * MAX_ROUND_TARGETS ? 2 : 3;
}

// Starts from the smallest wheel that spells the round and adds at most one letter. level_targets
// has to hold the targets of all rounds, not just this one.
QStringList LevelBuilder::wheel_for(const QStringList &round_targets, const QSet<QString> &level_targets) const
{
    QStringList wheel = RoundPlanner::smallest_wheel(round_targets);
    // The extra letter keeps the wheel within the preferred size.
    if (wheel.size() >= PREFERRED_WHEEL || _words.size() == 0)
        return wheel;
    const QMap<QString, qsizetype> gains = _words.gains(wheel, level_targets);
    QString best;
    // QMap iterates in key order and only a larger gain replaces the best, so among equal gains
    // the lowest letter wins on every run.
    qsizetype best_gain = 0;
    for (auto it = gains.cbegin(); it != gains.cend(); ++it) {
        if (it.value() > best_gain) {
            best = it.key();
            best_gain = it.value();
        }
    }
    if (best_gain >= EXTRA_LETTER_MIN_GAIN) {
        wheel.append(best);
        // Sorting makes the tile order depend only on the letters held, not on which one was added
        // last.
        std::sort(wheel.begin(), wheel.end());
    }
    return wheel;
}

// Hand-made rounds take precedence, then a hand-picked list of targets, then the automatic choice.
// *out is assigned on the last step, so a failed build leaves it as it was.
bool LevelBuilder::build(const Proverb &proverb, const LevelOverride &override_, Level *out, QString *error) const
{
    Level level;
    level.id = proverb.id;
    level.text = clean_text(proverb.text);
    level.meaning = clean_text(proverb.meaning);
    level.meaning_en = clean_text(proverb.meaning_en);
    if (level.id.isEmpty()) {
        *error = "empty id";
        return false;
    }

    // Taken from the cleaned text, while override words are compared as given, so those need
    // Persian yeh and kaf to match.
    const QSet<QString> in_text = all_sub_words(level.text);
    auto check_in_text = [&](const QStringList &words) {
        for (const QString &w : words) {
            if (!in_text.contains(w)) {
                *error = QString("override target \"%1\" is not a word of the text").arg(w);
                return false;
            }
        }
        return true;
    };

    // A split given by hand skips the planner. Its words must still occur in the text, and its
    // wheels must still fit MAX_WHEEL.
    QList<QStringList> rounds = override_.rounds;
    if (!rounds.isEmpty()) {
        for (const QStringList &r : rounds) {
            if (r.isEmpty()) {
                *error = "override round without targets";
                return false;
            }
            if (!check_in_text(r))
                return false;
        }
    } else if (!override_.targets.isEmpty()) {
        if (!check_in_text(override_.targets))
            return false;
        // Filtering the candidates puts the chosen words in text order, whatever order the
        // override lists them in. Words that candidates() does not offer, such as very long ones,
        // follow in the override's order, and a repeated word is added once.
        QStringList ordered = candidates(level.text);
        ordered.removeIf([&](const QString &w) { return !override_.targets.contains(w); });
        for (const QString &w : override_.targets) {
            if (!ordered.contains(w))
                ordered.append(w);
        }
        rounds = plan_rounds(ordered, false);
    } else {
        rounds = plan_rounds(candidates(level.text), true);
    }
    // Also reached when the text has no candidate word at all, since plan_rounds then returns an
    // empty list.
    if (rounds.isEmpty()) {
        *error = QString("no split into rounds of %1 to %2 words of %3 to %4 letters fits a wheel of %5 letters")
                     .arg(MIN_ROUND_TARGETS).arg(MAX_ROUND_TARGETS).arg(MIN_TARGET_LETTERS).arg(MAX_TARGET_LETTERS)
                     .arg(MAX_WHEEL);
        return false;
    }

    // Filled before the first wheel is made, because wheel_for compares against the targets of
    // later rounds too.
    QSet<QString> level_targets;
    for (const QStringList &r : rounds) {
        for (const QString &t : r)
            level_targets.insert(t);
    }
    for (qsizetype i = 0; i < rounds.size(); ++i) {
        // A missing or empty entry means a computed wheel, so one round can be set by hand and the
        // others left to the builder.
        const QString hand = i < override_.wheels.size() ? override_.wheels[i] : QString();
        Round round;
        round.targets = rounds[i];
        if (hand.isEmpty()) {
            round.wheel = wheel_for(rounds[i], level_targets);
            // Only a hand-made split can ask for more; the planner never does.
            if (round.wheel.size() > MAX_WHEEL) {
                *error = QString("round %1 needs a wheel of %2 letters, more than %3")
                             .arg(i + 1).arg(round.wheel.size()).arg(MAX_WHEEL);
                return false;
            }
        } else {
            // A hand-made wheel keeps the order in which its letters were typed; it is not sorted.
            round.wheel = letters_of(hand);
            QString missing;
            if (round.wheel.size() > MAX_WHEEL) {
                *error = QString("override wheel of round %1 holds more than %2 letters").arg(i + 1).arg(MAX_WHEEL);
                return false;
            }
            if (!spells(round.wheel, round.targets, &missing)) {
                *error = QString("override wheel of round %1 cannot spell \"%2\"").arg(i + 1).arg(missing);
                return false;
            }
        }
        level.rounds.append(round);
    }
    *out = level;
    return true;
}

// A proverb that fails adds an error line and the rest go on, so one run reports all the problems
// it meets.
LevelBuilder::Outcome LevelBuilder::build_catalogue(const QList<Proverb> &proverbs,
                                                    const QMap<QString, LevelOverride> &overrides) const
{
    Outcome outcome;
    QSet<QString> ids;
    for (const Proverb &p : proverbs) {
        if (ids.contains(p.id)) {
            outcome.errors.append(QString("%1: duplicate id (line %2)").arg(p.id).arg(p.line));
            continue;
        }
        // Recorded before the build, so the first proverb with an id claims it even if it then
        // fails, and its override is not reported below as belonging to nothing.
        ids.insert(p.id);
        Level level;
        QString error;
        // An id without an override gets a default-constructed one, whose empty lists lead build
        // to the automatic choice.
        if (build(p, overrides.value(p.id), &level, &error))
            outcome.levels.append(level);
        else
            outcome.errors.append(QString("%1: %2 (line %3)").arg(p.id.isEmpty() ? "?" : p.id, error).arg(p.line));
    }
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (!ids.contains(it.key()))
            outcome.errors.append(it.key() + ": override for a proverb that does not exist");
    }
    sort_campaign(outcome.levels);
    return outcome;
}

// Tuples compare from the left: rounds first, then targets, letters in the targets, widest wheel,
// text length and id. One round of four words thus comes before two rounds of two. The id settles
// full ties, so the order does not hang on the order of the sources.
void LevelBuilder::sort_campaign(QList<Level> &levels)
{
    auto difficulty = [](const Level &l) {
        qsizetype targets = 0;
        qsizetype target_letters = 0;
        qsizetype widest = 0;
        for (const Round &r : l.rounds) {
            targets += r.targets.size();
            widest = std::max(widest, r.wheel.size());
            for (const QString &t : r.targets)
                target_letters += letters(t);
        }
        return std::make_tuple(l.rounds.size(), targets, target_letters, widest, letters(l.text), l.id);
    };
    std::stable_sort(levels.begin(), levels.end(),
                     [&](const Level &a, const Level &b) { return difficulty(a) < difficulty(b); });
}

// QJsonObject keeps its keys sorted, so the bytes do not depend on the order in which fields were
// inserted.
QByteArray LevelBuilder::to_json(const QList<Level> &levels, const QJsonObject &schedule)
{
    QJsonArray list;
    for (const Level &l : levels)
        list.append(l.to_json());
    return QJsonDocument(QJsonObject{{"levels", list}, {"schedule", schedule}}).toJson(QJsonDocument::Indented);
}
