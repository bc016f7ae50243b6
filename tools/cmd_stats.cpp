/*
 * Gathers a catalogue, its word list and two optional lists, then prints the report that
 * CatalogueStats makes of them. The catalogue and words are required, while the drop and everyday
 * lists are used only when named or found at their default paths. A file that cannot be read ends
 * the run through tool_error before any report is printed.
 */
#include "command.h"

#include "catalogue_stats.h"
#include "content_files.h"
#include "rules/catalogue.h"
#include "word_list_builder.h"

#include <QFile>
#include <QTextStream>

int cmd_stats(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    QString words_path = content_files::DEFAULT_WORDS;
    // Left empty so that an option not given can be told from a named path. Only the former may be
    // missing without an error.
    QString drop_path;
    QString everyday_path;
    QString error;
    if (!content_files::parse_options(
            args,
            {{"catalogue", &catalogue_path}, {"words", &words_path}, {"drop", &drop_path}, {"everyday", &everyday_path}},
            &error))
        return tool_error("stats: " + error);
    // The repository's lists when run in it; a named one must be there.
    if (drop_path.isEmpty() && QFile::exists(content_files::DEFAULT_WORDS_DROP))
        drop_path = content_files::DEFAULT_WORDS_DROP;
    if (everyday_path.isEmpty() && QFile::exists(content_files::DEFAULT_EVERYDAY))
        everyday_path = content_files::DEFAULT_EVERYDAY;

    QByteArray catalogue;
    QStringList words;
    if (!content_files::read(catalogue_path, &catalogue, &error) || !content_files::read_words(words_path, &words, &error))
        return tool_error("stats: " + error);
    CatalogueStats::Lists lists;
    if (!everyday_path.isEmpty()) {
        QByteArray bytes;
        if (!content_files::read(everyday_path, &bytes, &error))
            return tool_error("stats: " + error);
        // The flag tells the report that a list was supplied, which an empty set could not show.
        lists.has_everyday = true;
        lists.everyday = CatalogueStats::read_word_lines(bytes);
    }
    if (!drop_path.isEmpty()) {
        QByteArray bytes;
        HandList drop;
        if (!content_files::read(drop_path, &bytes, &error) || !HandList::from_tsv(bytes, &drop, &error))
            return tool_error(QString("stats: %1: %2").arg(drop_path, error));
        lists.has_drop = true;
        // Kept in a variable because begin and end must come from the same list; two calls to
        // keys() would give iterators into two separate temporaries.
        const QList<QString> dropped = drop.reasons.keys();
        lists.drop = QSet<QString>(dropped.begin(), dropped.end());
    }
    // Read as the game reads it: a malformed file is an empty catalogue.
    QTextStream(stdout) << CatalogueStats::report(Catalogue::from_json(catalogue).levels(), words, lists);
    return 0;
}
