/*
 * Reduces several word sources to one sorted word list. build passes each source through spelled,
 * which respells and filters it, removes inflected forms judged against the dictionary, and keeps
 * words found in at least two of the three main sources; proverb words and the add list then join,
 * and the drop list is applied last. read_list, read_counts and HandList::from_tsv parse the
 * inputs, and to_json writes the outcome. The filters append a Step as they run, so the order of
 * calls is also the order of the log.
 */
#include "word_list_builder.h"

#include "persian_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Fathatan, dammatan, kasratan: an adverb written this way (حتماً) is Arabic
// spelling, and without its mark it is a misspelling.
bool has_tanwin(QStringView word)
{
    for (QChar ch : word) {
        if (ch.unicode() >= 0x064B && ch.unicode() <= 0x064D)
            return true;
    }
    return false;
}

// keep returns true for words that stay. Ten words of which three fail give a step with change -3
// and 7 left.
template <typename Keep>
void apply(QStringList &words, QList<WordListBuilder::Step> *steps, const QString &name, Keep keep)
{
    const qsizetype before = words.size();
    words.removeIf([&](const QString &w) { return !keep(w); });
    steps->append({name, words.size() - before, words.size()});
}

// The counterpart of apply for sets, with the opposite sense: drop returns true for words that go.
template <typename Drop>
void remove_from(QSet<QString> &words, QList<WordListBuilder::Step> *steps, const QString &name, Drop drop)
{
    const qsizetype before = words.size();
    words.removeIf([&](const QString &w) { return drop(w); });
    steps->append({name, words.size() - before, words.size()});
}

// Possessive endings after a consonant, longest first.
const QStringList POSSESSIVE_ENDINGS = {QStringLiteral("مان"), QStringLiteral("تان"), QStringLiteral("شان"),
                                        QStringLiteral("ش"),   QStringLiteral("ت"),   QStringLiteral("م")};
// Endings of the simple past: رفتم، رفتی، رفتیم، رفتید، رفتند.
const QStringList PERSON_ENDINGS = {QStringLiteral("یم"), QStringLiteral("ید"), QStringLiteral("ند"), QStringLiteral("ی"),
                                    QStringLiteral("م")};

// A past stem (رفت، خورد): ends in د or ت and takes ن for its infinitive.
bool is_past_stem(const QString &stem, const QSet<QString> &words)
{
    return (stem.endsWith(QChar(u'د')) || stem.endsWith(QChar(u'ت'))) && words.contains(stem + QChar(u'ن'));
}

// A word of its own takes endings itself (بالش → بالش‌ها، بالشم); a possessive form does not.
bool has_own_forms(const QString &word, const QSet<QString> &all_forms)
{
    // The plural is looked for both joined and with a zero-width non-joiner. The latter is why
    // callers pass all_forms: the spelled set has had such forms filtered out.
    static const QStringList endings = {QStringLiteral("ها"), QStringLiteral("\u200cها"), QStringLiteral("ش"),
                                        QStringLiteral("م"), QStringLiteral("ت")};
    for (const QString &ending : endings) {
        if (all_forms.contains(word + ending))
            return true;
    }
    return false;
}

// A present or past form of a verb: the stem with a person ending (`endings`)
// is conjugated for "they" and "you" too (ببین → ببینند، ببینید).
bool is_conjugated(const QString &word, const QStringList &endings, const QSet<QString> &words)
{
    // All endings are tried, since a word in یم also ends in م and only one of the two stems may
    // fit.
    for (const QString &ending : endings) {
        if (!word.endsWith(ending))
            continue;
        const QString stem = word.chopped(ending.size());
        // For a past form the stem alone decides: رفتم gives رفت, which passes when رفتن is in
        // words.
        if (is_past_stem(stem, words))
            return true;
        // For other stems both forms must exist: ببینم gives ببین and needs ببینند and ببینید. The
        // length test rules out one-letter stems.
        if (stem.size() >= WordListBuilder::MIN_LETTERS && words.contains(stem + QStringLiteral("ند"))
            && words.contains(stem + QStringLiteral("ید")))
            return true;
    }
    return false;
}

} // namespace

bool HandList::from_tsv(const QByteArray &tsv, HandList *out, QString *error)
{
    // Entries are gathered in a local list and *out is assigned only at the end, so a failed read
    // leaves the caller's list as it was.
    HandList list;
    const QList<QByteArray> lines = tsv.split('\n');
    bool header = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).remove(u'\r');
        // Blank lines and notes may also stand before the header. They still count in i, so
        // messages give the real line number.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (header) {
            header = false;
            if (line != QLatin1String("word\treason")) {
                *error = QString("line %1: the header must be \"word<TAB>reason\"").arg(i + 1);
                return false;
            }
            continue;
        }
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty()) {
            *error = QString("line %1: expected a word and a reason").arg(i + 1);
            return false;
        }
        // Respelling comes before the duplicate check, so two spellings that normalise alike count
        // as one word. It also makes the keys comparable with the normalised words in build.
        const QString word = persian_text::normalised(fields[0].trimmed());
        if (list.reasons.contains(word)) {
            *error = QString("line %1: %2 is listed twice").arg(i + 1).arg(word);
            return false;
        }
        list.reasons.insert(word, fields[1].trimmed());
    }
    // Still true when the input held nothing but blank lines and notes.
    if (header) {
        *error = "no header line \"word<TAB>reason\"";
        return false;
    }
    *out = list;
    return true;
}

QStringList WordListBuilder::read_list(const QByteArray &bytes)
{
    QStringList out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i].trimmed();
        // Only the first line can be a count; a number further down is kept as an entry.
        if (i == 0) {
            bool is_count = false;
            line.toLongLong(&is_count);
            if (is_count)
                continue;
        }
        // "word/AB" becomes "word", and a line that starts with the slash becomes empty and is
        // skipped.
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0)
            line.truncate(slash);
        if (!line.isEmpty())
            out.append(QString::fromUtf8(line));
    }
    return out;
}

QHash<QString, qint64> WordListBuilder::read_counts(const QByteArray &bytes)
{
    QHash<QString, qint64> out;
    for (const QByteArray &raw : bytes.split('\n')) {
        // simplified turns runs of whitespace, a trailing carriage return included, into single
        // spaces or nothing, so tabs and aligned columns split properly too.
        const QList<QByteArray> fields = raw.simplified().split(' ');
        if (fields.size() != 2)
            continue;
        bool ok = false;
        const qint64 count = fields[1].toLongLong(&ok);
        // A new key starts at 0, so lines with 5 and 7 for the same word give 12. Counts of zero
        // or less are ignored.
        if (ok && count > 0)
            out[QString::fromUtf8(fields[0])] += count;
    }
    return out;
}

QSet<QString> WordListBuilder::spelled(const QStringList &entries, const QString &source, QList<Step> *steps)
{
    QStringList words = entries;
    steps->append({source + ": read", words.size(), words.size()});
    // Tests the entries as written, before normalised respells them; the filters below see the
    // respelled words.
    apply(words, steps, source + ": written with tanwin", [](const QString &w) { return !has_tanwin(w); });
    for (QString &w : words)
        w = persian_text::normalised(w);
    // Runs before the letters test so that joined words are counted under their own step.
    apply(words, steps, source + ": joined with a zero-width non-joiner",
          [](const QString &w) { return !w.contains(QChar(persian_text::ZWNJ)); });
    apply(words, steps, source + ": not Persian letters only", [](const QString &w) { return persian_text::all_letters(w); });
    // size() counts UTF-16 units, one per Persian letter, so the length is judged after the
    // letters test. Both limits are included.
    apply(words, steps, source + ": shorter than 2 or longer than 8 letters",
          [](const QString &w) { return w.size() >= MIN_LETTERS && w.size() <= MAX_LETTERS; });
    // Entries that became equal through respelling merge here: ten words with one pair alike give
    // a change of -1 and 9 left.
    QSet<QString> set(words.begin(), words.end());
    steps->append({source + ": the same word twice once respelled", set.size() - words.size(), set.size()});
    return set;
}

bool WordListBuilder::is_inflection_left_out(const QString &word, const Forms &forms)
{
    static const QStringList present_endings = PERSON_ENDINGS + QStringList{QStringLiteral("د")};
    // Must come before the test that keeps verbs. میروم has the stem میرو, and with میروند and
    // میروید in the dictionary it counts as conjugated, so the next test would keep it.
    if ((word.startsWith(QStringLiteral("می")) || word.startsWith(QStringLiteral("نمی"))) && is_conjugated(word, present_endings, forms.words))
        return true;
    if (has_own_forms(word, forms.all_forms) || is_conjugated(word, PERSON_ENDINGS, forms.words))
        return false;
    for (const QString &ending : POSSESSIVE_ENDINGS) {
        if (!word.endsWith(ending))
            continue;
        // کتابم loses its م and is left out if the dictionary has کتاب. A past stem as base does
        // not count, so رفتش stays when رفتن is known.
        const QString base = word.chopped(ending.size());
        if (base.size() >= MIN_LETTERS && forms.words.contains(base) && !is_past_stem(base, forms.words))
            return true;
    }
    return false;
}

WordListBuilder::Result WordListBuilder::build(const Sources &sources)
{
    Result result;
    QList<Step> &steps = result.steps;

    // Arabic and Persian yeh and kaf of one word count together; marks are left
    // for the spelling filters to judge.
    QHash<QString, qint64> counts;
    for (auto it = sources.corpus.constBegin(); it != sources.corpus.constEnd(); ++it) {
        QString key = it.key();
        key.replace(QChar(persian_text::ARABIC_YEH), QChar(persian_text::PERSIAN_YEH))
            .replace(QChar(persian_text::ALEF_MAKSURA), QChar(persian_text::PERSIAN_YEH))
            .replace(QChar(persian_text::ARABIC_KAF), QChar(persian_text::PERSIAN_KAF));
        // Several keys can map to one spelling, so their counts are added before the threshold
        // applies: 10 and 9 make 19, which reaches 18 although neither does alone.
        counts[key] += it.value();
    }
    QStringList in_use;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() >= MIN_CORPUS_COUNT)
            in_use.append(it.key());
    }
    // QHash has no fixed order; sorting hands spelled its input in the same order every time.
    std::sort(in_use.begin(), in_use.end());

    QSet<QString> dictionary = spelled(sources.dictionary, "dictionary", &steps);
    QSet<QString> running_text = spelled(sources.running_text, "running text", &steps);
    QSet<QString> corpus = spelled(in_use, QString("subtitles (%1 or more times)").arg(MIN_CORPUS_COUNT), &steps);

    // Copies the dictionary before the removals below. The rule must see every spelled form, such
    // as میروند when it judges میروم; reading the shrinking set would make the outcome depend on
    // the order of removal.
    Forms forms{dictionary, {}};
    for (const QString &entry : sources.dictionary)
        forms.all_forms.insert(persian_text::normalised(entry));
    const auto left_out = [&](const QString &w) { return is_inflection_left_out(w, forms); };
    remove_from(dictionary, &steps, "dictionary: possessive or joined-می form", left_out);
    remove_from(running_text, &steps, "running text: possessive or joined-می form", left_out);
    remove_from(corpus, &steps, "subtitles: possessive or joined-می form", left_out);

    QSet<QString> words;
    for (const QSet<QString> *set : {&dictionary, &running_text, &corpus}) {
        for (const QString &w : *set) {
            // Each membership test adds 0 or 1, so a word in the dictionary and the subtitles
            // scores 2. It is met once in each set that holds it, and inserting it again changes
            // nothing.
            const int witnesses = dictionary.contains(w) + running_text.contains(w) + corpus.contains(w);
            if (witnesses >= 2)
                words.insert(w);
        }
    }
    steps.append({"in at least two of the three sources", words.size(), words.size()});

    // Proverb words pass the spelling filters but need no second witness and skip the inflection
    // rule. Their filter steps stay in this local list; the result gets one summary step.
    QList<Step> proverb_steps;
    const QSet<QString> proverb = spelled(sources.proverb_words, "proverb words", &proverb_steps);
    // The size is taken before the union so that the step counts only new words: 40 proverb words
    // of which 30 are present give a change of 10.
    const qsizetype before_proverbs = words.size();
    words.unite(proverb);
    steps.append({QString("proverb words (%1 of them)").arg(proverb.size()), words.size() - before_proverbs,
                  words.size()});

    // Added words do not go through spelled; from_tsv has normalised them, but no length or letter
    // test applies to them.
    const qsizetype before_add = words.size();
    for (auto it = sources.add.reasons.constBegin(); it != sources.add.reasons.constEnd(); ++it)
        words.insert(it.key());
    steps.append({QString("hand-kept add list (%1 entries)").arg(sources.add.reasons.size()),
                  words.size() - before_add, words.size()});

    // Comes last, so it also removes proverb words and entries of the add list; a word on both
    // lists ends up dropped.
    remove_from(words, &steps, QString("hand-kept drop list (%1 entries)").arg(sources.drop.reasons.size()),
                [&](const QString &w) { return sources.drop.contains(w); });

    result.words = QStringList(words.begin(), words.end());
    // QString compares by UTF-16 code unit, not by the Persian alphabet, so پ sorts after ن. The
    // fixed order keeps the output the same for the same set of words.
    std::sort(result.words.begin(), result.words.end());
    return result;
}

QByteArray WordListBuilder::to_json(const QStringList &words)
{
    // The frame is written by hand to get one word per line.
    QByteArray out = "{\n  \"words\": [\n";
    for (qsizetype i = 0; i < words.size(); ++i) {
        // ["word"] with its brackets cut off: the word, escaped as JSON needs.
        const QByteArray quoted = QJsonDocument(QJsonArray{words[i]}).toJson(QJsonDocument::Compact);
        // The last word gets no comma, as JSON requires. An empty list skips the loop and still
        // gives a valid empty array.
        out += "    " + quoted.mid(1, quoted.size() - 2) + (i + 1 < words.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}
