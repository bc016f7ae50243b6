/*
 * Runs the content checks over the catalogue, pictures and word list and prints what they find as
 * one collected list. Levels parsed from the catalogue feed both the picture check and the later
 * coverage check, so the catalogue has to be handled first. Bad options or an unusable drop list
 * stop the run with status 2, while faults in the content itself give status 1.
 */
#include "command.h"

#include "catalogue_checks.h"
#include "content_files.h"
#include "picture_checks.h"
#include "word_list_builder.h"

#include <QFile>
#include <QTextStream>

// One line per problem; 1 when there is any, 0 when there is none.
int cmd_validate(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    QString words_path = content_files::DEFAULT_WORDS;
    QString drop_path;
    // The options write straight into these fields, so a folder not named keeps its default.
    PictureFolders folders{picture_checks::DEFAULT_SCENES, picture_checks::DEFAULT_KIT,
                           picture_checks::DEFAULT_PICTURES};
    QString error;
    if (!content_files::parse_options(args,
                                      {{"catalogue", &catalogue_path},
                                       {"words", &words_path},
                                       {"drop", &drop_path},
                                       {"scenes", &folders.scenes},
                                       {"kit", &folders.kit},
                                       {"pictures", &folders.pictures}},
                                      &error))
        return tool_error("validate: " + error);
    // The drop list of the repository when run in it; a named one must be there.
    if (drop_path.isEmpty() && QFile::exists(content_files::DEFAULT_WORDS_DROP))
        drop_path = content_files::DEFAULT_WORDS_DROP;

    // Stays empty when there is no drop list, and the coverage check then gets an empty set.
    HandList drop;
    if (!drop_path.isEmpty()) {
        QByteArray bytes;
        if (!content_files::read(drop_path, &bytes, &error) || !HandList::from_tsv(bytes, &drop, &error))
            return tool_error(QString("validate: %1: %2").arg(drop_path, error));
    }

    // Faults are gathered here instead of returning at the first, so an unreadable catalogue still
    // lets the word list be checked in the same run.
    QStringList problems;
    QByteArray catalogue;
    QList<Level> levels;
    if (content_files::read(catalogue_path, &catalogue, &error)) {
        // Also fills levels, which the checks below depend on.
        problems += CatalogueChecks::check_catalogue_json(catalogue, &levels);
        problems += CatalogueChecks::check_schedule(catalogue);
        // Without levels every picture would be reported; the catalogue's own fault says enough.
        if (!levels.isEmpty())
            problems += picture_checks::check(levels, folders);
    } else {
        problems.append("catalogue: " + error);
    }
    QStringList words;
    if (content_files::read_words(words_path, &words, &error)) {
        problems += CatalogueChecks::check_words(words);
        const QList<QString> dropped = drop.reasons.keys();
        // levels is empty here if the catalogue could not be read; the coverage check is still
        // called.
        problems += CatalogueChecks::check_coverage(levels, words, QSet<QString>(dropped.begin(), dropped.end()));
    } else {
        problems.append("words: " + error);
    }

    QTextStream out(stdout);
    for (const QString &p : problems)
        out << p << "\n";
    return problems.isEmpty() ? 0 : 1;
}
