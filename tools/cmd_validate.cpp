#include "command.h"

#include "catalogue_checks.h"
#include "content_files.h"

#include <QTextStream>

// One line per problem; 1 when there is any, 0 when there is none.
int cmd_validate(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    QString words_path = content_files::DEFAULT_WORDS;
    QString error;
    if (!content_files::parse_options(args, {{"catalogue", &catalogue_path}, {"words", &words_path}}, &error))
        return tool_error("validate: " + error);

    QStringList problems;
    QByteArray catalogue;
    if (content_files::read(catalogue_path, &catalogue, &error))
        problems += CatalogueChecks::check_catalogue_json(catalogue);
    else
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
