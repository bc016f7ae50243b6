#include "command.h"

#include "rules/catalogue.h"
#include "catalogue_stats.h"
#include "content_files.h"

#include <QTextStream>

int cmd_stats(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    QString words_path = content_files::DEFAULT_WORDS;
    QString error;
    if (!content_files::parse_options(args, {{"catalogue", &catalogue_path}, {"words", &words_path}}, &error))
        return tool_error("stats: " + error);

    QByteArray catalogue;
    QStringList words;
    if (!content_files::read(catalogue_path, &catalogue, &error) || !content_files::read_words(words_path, &words, &error))
        return tool_error("stats: " + error);
    // Read as the game reads it: a malformed file is an empty catalogue.
    QTextStream(stdout) << CatalogueStats::report(Catalogue::from_json(catalogue).levels(), HiddenWords(words));
    return 0;
}
