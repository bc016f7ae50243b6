#include "command.h"

#include "catalogue_checks.h"
#include "content_files.h"
#include "picture_checks.h"

#include <QTextStream>

// One line per problem; 1 when there is any, 0 when there is none.
int cmd_validate(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    QString words_path = content_files::DEFAULT_WORDS;
    PictureFolders folders{picture_checks::DEFAULT_SCENES, picture_checks::DEFAULT_KIT,
                           picture_checks::DEFAULT_PICTURES};
    QString error;
    if (!content_files::parse_options(args,
                                      {{"catalogue", &catalogue_path},
                                       {"words", &words_path},
                                       {"scenes", &folders.scenes},
                                       {"kit", &folders.kit},
                                       {"pictures", &folders.pictures}},
                                      &error))
        return tool_error("validate: " + error);

    QStringList problems;
    QByteArray catalogue;
    if (content_files::read(catalogue_path, &catalogue, &error)) {
        QList<Level> levels;
        problems += CatalogueChecks::check_catalogue_json(catalogue, &levels);
        // Without levels every picture would be reported; the catalogue's own fault says enough.
        if (!levels.isEmpty())
            problems += picture_checks::check(levels, folders);
    } else
        problems.append("catalogue: " + error);
    QStringList words;
    if (content_files::read_words(words_path, &words, &error))
        problems += CatalogueChecks::check_words(words);
    else
        problems.append("words: " + error);

    QTextStream out(stdout);
    for (const QString &p : problems)
        out << p << "\n";
    return problems.isEmpty() ? 0 : 1;
}
