/*
 * Checks the level catalogue, the word list and the schedule, and returns each finding as a line
 * of text; an empty list means nothing was found. JSON is first read into levels, which then go
 * through the same checks as levels passed in directly. The coverage check ties the two sources
 * together: it takes the words of each level's text and its targets, and looks them up in the word
 * list and the drop list. Apart from JSON without a usable level list, a finding does not stop the
 * checks that follow.
 */
#include "catalogue_checks.h"

#include "persian_text.h"
#include "rules/catalogue.h"
#include "rules/puzzle.h"
#include "rules/text_units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDate>
#include <QSet>

#include <algorithm>

namespace {

bool has_arabic_yeh_or_kaf(QStringView text)
{
    for (QChar ch : text) {
        if (persian_text::is_arabic_yeh_or_kaf(ch.unicode()))
            return true;
    }
    return false;
}

// The English explanation is shown to English players in a left-to-right layout.
bool has_arabic_script(QStringView text)
{
    for (QChar ch : text) {
        if (ch.script() == QChar::Script_Arabic)
            return true;
    }
    return false;
}

bool single_letter(QStringView entry)
{
    // Working on a code point rather than a QChar admits letters that take two UTF-16 units. The
    // letter test runs only once the call has reported success and c is filled.
    char32_t c = 0;
    return text_units::single_code_point(entry, &c) && QChar::isLetter(c);
}

QString quoted(const QString &word)
{
    return u'"' + word + u'"';
}

void check_level(const Level &level, const QString &label, QStringList &problems)
{
    // Puts the level's label before each message, so a line can be traced to its level when the
    // findings of many are joined.
    auto problem = [&](const QString &what) { problems.append(label + ": " + what); };

    if (level.text.isEmpty())
        problem("text is empty");
    if (level.text.contains(QStringLiteral("  ")))
        problem("text holds two spaces in a row");
    if (level.text.startsWith(u' ') || level.text.endsWith(u' '))
        problem("text begins or ends with a space");
    if (has_arabic_yeh_or_kaf(level.text))
        problem("text holds an Arabic yeh or kaf");
    if (level.meaning.trimmed().isEmpty())
        problem("meaning is empty");
    if (has_arabic_yeh_or_kaf(level.meaning))
        problem("meaning holds an Arabic yeh or kaf");
    if (level.meaning_en.trimmed().isEmpty())
        problem("meaning_en is empty");
    if (has_arabic_script(level.meaning_en))
        problem("meaning_en holds Persian or Arabic letters");
    if (level.rounds.isEmpty())
        problem("no rounds");

    // Collects the words of the text with the same splitting that text_words uses. Targets are
    // looked up here exactly as written, so a difference of one character makes a target count as
    // foreign to the text.
    QSet<QString> in_text;
    for (const QString &piece : Puzzle::pieces(level.text)) {
        for (const QString &sub : Puzzle::sub_words(piece))
            in_text.insert(sub);
    }

    for (qsizetype r = 0; r < level.rounds.size(); ++r) {
        const Round &round = level.rounds[r];
        const QString where = QString("round %1: ").arg(r + 1);
        if (round.targets.isEmpty())
            problem(where + "no target");
        for (const QString &letter : round.wheel) {
            // An entry that is not a single letter gets just that message; the yeh and kaf test is
            // for entries that passed.
            if (!single_letter(letter))
                problem(where + "wheel entry " + quoted(letter) + " is not a single letter");
            else if (has_arabic_yeh_or_kaf(letter))
                problem(where + "wheel holds an Arabic yeh or kaf");
        }
        // A throwaway level carrying just this round's wheel, so that Puzzle's own spelling rule
        // decides whether a target fits, and letters from other rounds cannot help.
        Level one_round;
        one_round.rounds.append(Round{{}, round.wheel});
        const Puzzle wheel(one_round, nullptr, 0);
        for (const QString &target : round.targets) {
            const QString t = where + "target " + quoted(target);
            if (text_units::code_point_count(target) < 2)
                problem(t + " is shorter than 2 letters and can never be formed");
            if (has_arabic_yeh_or_kaf(target))
                problem(t + " holds an Arabic yeh or kaf");
            if (!wheel.composable(target))
                problem(t + " cannot be spelled from its wheel");
            if (!in_text.contains(target))
                problem(t + " is not a word of the text");
        }
    }
}

} // namespace

// The parameter `levels` may be null. It is left untouched when the JSON has no usable list;
// otherwise it receives the levels read, even if problems were found in them.
QStringList CatalogueChecks::check_catalogue_json(const QByteArray &json, QList<Level> *levels)
{
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse_error);
    // A document that failed to parse or is not an object gives an empty object here, whose
    // "levels" value is undefined and so fails the array test.
    const QJsonValue list = doc.object().value("levels");
    if (parse_error.error != QJsonParseError::NoError || !list.isArray())
        return {"catalogue: not an object with a \"levels\" list"};
    QStringList problems;
    QList<Level> read;
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isObject()) {
            // Entries are numbered from 1 in messages. A bad entry is skipped, so the remaining
            // levels are still read and checked.
            problems.append(QString("#%1: not a level record").arg(i + 1));
            continue;
        }
        read.append(Level::from_json(entries[i].toObject()));
    }
    problems += check_levels(read);
    if (levels)
        *levels = read;
    return problems;
}

QStringList CatalogueChecks::check_levels(const QList<Level> &levels)
{
    QStringList problems;
    if (levels.isEmpty())
        problems.append("catalogue: no levels");
    QSet<QString> seen;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const Level &level = levels[i];
        // A level without an id is named by its position instead: the third one becomes "#3".
        const QString label = level.id.isEmpty() ? QString("#%1").arg(i + 1) : level.id;
        if (level.id.isEmpty())
            problems.append(label + ": empty id");
        else if (seen.contains(level.id))
            problems.append(label + ": duplicate id");
        // Empty ids are inserted too, but the branch order above reports each as empty, not as a
        // duplicate.
        seen.insert(level.id);
        check_level(level, label, problems);
    }
    return problems;
}

QStringList CatalogueChecks::check_words(const QStringList &words)
{
    QStringList problems;
    if (words.isEmpty())
        problems.append("words: the list is empty");
    QSet<QString> seen;
    for (const QString &w : words) {
        auto problem = [&](const QString &what) { problems.append("words: " + quoted(w) + " " + what); };
        const qsizetype n = text_units::code_point_count(w);
        if (seen.contains(w))
            problem("is listed twice");
        seen.insert(w);
        // The particular causes come before the general letter test, so a word gets at most one
        // message about its characters, and the most telling one. The length test stands apart and
        // can add a second.
        if (has_arabic_yeh_or_kaf(w))
            problem("holds an Arabic yeh or kaf");
        else if (w.contains(QChar(persian_text::ZWNJ)))
            problem("holds a zero-width non-joiner");
        else if (!persian_text::all_letters(w))
            problem("holds a character that is not a Persian letter");
        if (n < 2 || n > 8)
            problem("is not 2 to 8 letters long");
    }
    return problems;
}

namespace {

// What the word list can hold at all; a word with a hamza (خائن) cannot.
bool listable(const QString &word)
{
    // These limits match those in check_words; change both together, or the coverage check would
    // demand words that the list check rejects.
    const qsizetype n = text_units::code_point_count(word);
    return n >= 2 && n <= 8 && persian_text::all_letters(word);
}

} // namespace

// Returns the listable words of the text without repeats, in order of first appearance.
QStringList CatalogueChecks::text_words(const Level &level)
{
    QStringList out;
    for (const QString &piece : Puzzle::pieces(level.text)) {
        for (const QString &sub : Puzzle::sub_words(piece)) {
            if (listable(sub) && !out.contains(sub))
                out.append(sub);
        }
    }
    return out;
}

QStringList CatalogueChecks::check_coverage(const QList<Level> &levels, const QStringList &words,
                                             const QSet<QString> &drop)
{
    QStringList problems;
    const QSet<QString> list(words.begin(), words.end());
    for (const Level &level : levels) {
        // The level's targets over all rounds, each kept once, so a target used in two rounds is
        // reported once.
        QStringList targets;
        for (const Round &r : level.rounds) {
            for (const QString &t : r.targets) {
                if (!targets.contains(t))
                    targets.append(t);
            }
        }
        for (const QString &t : targets) {
            // A target that the list could not hold is passed over, since asking for it would give
            // a problem nobody could settle by adding the word.
            if (listable(t) && !list.contains(t) && !drop.contains(t))
                problems.append(level.id + ": target " + quoted(t) + " is not in the word list");
        }
        for (const QString &w : text_words(level)) {
            // Targets were dealt with in the loop above; leaving them out here keeps a missing
            // word from being reported twice for the same level.
            if (!targets.contains(w) && !list.contains(w) && !drop.contains(w))
                problems.append(level.id + ": " + quoted(w) + " of the text is not in the word list");
        }
    }
    // A QSet has no fixed order, so the words are sorted to give the same report on every run.
    QStringList dropped(drop.begin(), drop.end());
    std::sort(dropped.begin(), dropped.end());
    for (const QString &w : dropped) {
        if (list.contains(w))
            problems.append("words: " + quoted(w) + " is on the drop list");
    }
    return problems;
}

QStringList CatalogueChecks::check_schedule(const QByteArray &json)
{
    QStringList problems;
    const Catalogue catalogue = Catalogue::from_json(json);
    const QStringList &ids = catalogue.schedule();
    // The first day is a count of days from 1 January 1970, and entry i belongs to the day i days
    // later. With a first day of 31, entry 2 is labelled 19700203.
    const QDate first = QDate(1970, 1, 1).addDays(catalogue.schedule_first_day());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!catalogue.contains(ids[i]))
            problems.append(QString("schedule: %1 names %2, which is no level")
                                .arg(first.addDays(i).toString(QStringLiteral("yyyyMMdd")), quoted(ids[i])));
    }
    return problems;
}
