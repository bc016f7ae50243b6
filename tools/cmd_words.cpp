/*
 * Turns the recorded word sources, two hand-kept lists and the words of the proverbs into the word
 * list file. The four source files are read and their checksums printed first, then the hand lists
 * and proverbs are checked, and only then are the sources parsed and passed to
 * WordListBuilder::build. A failure on the way returns through tool_error and leaves the output
 * file unwritten. The account of the build steps is printed after the file has been saved.
 */
#include "command.h"

#include "content_files.h"
#include "level_builder.h"
#include "persian_text.h"
#include "proverb_source.h"
#include "rules/puzzle.h"
#include "word_list_builder.h"

#include <QCryptographicHash>
#include <QTextStream>

namespace {

// Loads a hand list and then checks its words, so on a word that fails the check *out is already
// filled. Callers must go by the return value and not by the contents of *out.
bool read_hand_list(const QString &path, HandList *out, QString *error)
{
    QByteArray bytes;
    if (!content_files::read(path, &bytes, error))
        return false;
    // The parser is given only bytes and cannot name the file, so the path is put in front of its
    // reason here.
    if (!HandList::from_tsv(bytes, out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    for (auto it = out->reasons.constBegin(); it != out->reasons.constEnd(); ++it) {
        const QString &w = it.key();
        // size() counts UTF-16 units, which equals the number of letters for Persian text. Both
        // length limits are themselves allowed.
        if (!persian_text::all_letters(w) || w.size() < WordListBuilder::MIN_LETTERS
            || w.size() > WordListBuilder::MAX_LETTERS) {
            *error = QString("%1: \"%2\" is not 2 to 8 Persian letters").arg(path, w);
            return false;
        }
    }
    return true;
}

// Cleans a proverb's text, cuts it into pieces and those into sub-words. Words are kept in the
// order met, and a word found twice is listed twice.
QStringList proverb_words(const QList<Proverb> &proverbs)
{
    QStringList out;
    for (const Proverb &p : proverbs) {
        for (const QString &piece : Puzzle::pieces(LevelBuilder::clean_text(p.text)))
            out += Puzzle::sub_words(piece);
    }
    return out;
}

} // namespace

// Builds the hidden-word list from the recorded sources and prints every
// source's checksum and what each rule added or took away.
int cmd_words(const QStringList &args)
{
    QString dictionary = content_files::DEFAULT_DICTIONARY;
    QString running_text = content_files::DEFAULT_RUNNING_TEXT;
    QString corpus = content_files::DEFAULT_CORPUS;
    QString proverbs_path = content_files::DEFAULT_PROVERBS;
    QString add_path = content_files::DEFAULT_WORDS_ADD;
    QString drop_path = content_files::DEFAULT_WORDS_DROP;
    QString out_path = content_files::DEFAULT_WORDS;
    QString error;
    if (!content_files::parse_options(args,
                                      {{"dictionary", &dictionary},
                                       {"running-text", &running_text},
                                       {"corpus", &corpus},
                                       {"proverbs", &proverbs_path},
                                       {"add", &add_path},
                                       {"drop", &drop_path},
                                       {"out", &out_path}},
                                      &error))
        return tool_error("words: " + error);

    QTextStream out(stdout);
    QByteArray dictionary_bytes;
    QByteArray running_text_bytes;
    QByteArray corpus_bytes;
    QByteArray proverbs_bytes;
    if (!content_files::read(dictionary, &dictionary_bytes, &error)
        || !content_files::read(running_text, &running_text_bytes, &error)
        || !content_files::read(corpus, &corpus_bytes, &error) || !content_files::read(proverbs_path, &proverbs_bytes, &error))
        return tool_error("words: " + error);
    // Spelling out the first pair fixes the element type, to which the remaining braces convert.
    // The contents are held by pointer to avoid copying whole files. Printing before any parsing
    // means the checksums are shown even if a later check fails.
    for (const auto &[path, bytes] : {std::pair{dictionary, &dictionary_bytes}, {running_text, &running_text_bytes},
                                      {corpus, &corpus_bytes}, {proverbs_path, &proverbs_bytes}})
        out << "sha256 " << QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex() << "  " << path << "\n";

    WordListBuilder::Sources sources;
    if (!read_hand_list(add_path, &sources.add, &error) || !read_hand_list(drop_path, &sources.drop, &error))
        return tool_error("words: " + error);
    QStringList problems;
    const QList<Proverb> proverbs = proverb_source::read_proverbs(proverbs_bytes, &problems);
    // Only the first problem is reported, and one is enough to stop before the output file is
    // touched.
    if (!problems.isEmpty())
        return tool_error(QString("words: %1: %2").arg(proverbs_path, problems.first()));
    sources.dictionary = WordListBuilder::read_list(dictionary_bytes);
    sources.running_text = WordListBuilder::read_list(running_text_bytes);
    sources.corpus = WordListBuilder::read_counts(corpus_bytes);
    sources.proverb_words = proverb_words(proverbs);

    const WordListBuilder::Result result = WordListBuilder::build(sources);
    if (!content_files::write(out_path, WordListBuilder::to_json(result.words), &error))
        return tool_error("words: " + error);

    // A negative change carries its own minus sign, so only gains need one added: 120 prints as
    // +120, -35 as -35 and 0 as 0.
    for (const WordListBuilder::Step &s : result.steps)
        out << (s.change > 0 ? "+" : "") << s.change << "\t" << s.left << "\t" << s.name << "\n";
    out << result.words.size() << " words written to " << out_path << "\n";
    return 0;
}
