#include "command.h"

#include "content_files.h"
#include "level_builder.h"

#include <QTextStream>

// Builds the catalogue from the proverb sources. The word list must be built
// first: it decides the wheels' extra letters.
int cmd_build(const QStringList &args)
{
    QString proverbs_path = content_files::DEFAULT_PROVERBS;
    QString overrides_path = content_files::DEFAULT_OVERRIDES;
    QString words_path = content_files::DEFAULT_WORDS;
    QString out_path = content_files::DEFAULT_CATALOGUE;
    QString error;
    if (!content_files::parse_options(args,
                                      {{"proverbs", &proverbs_path},
                                       {"overrides", &overrides_path},
                                       {"words", &words_path},
                                       {"out", &out_path}},
                                      &error))
        return tool_error("build: " + error);

    QByteArray tsv;
    QByteArray overrides_json;
    QStringList words;
    QMap<QString, LevelOverride> overrides;
    if (!content_files::read(proverbs_path, &tsv, &error) || !content_files::read(overrides_path, &overrides_json, &error)
        || !content_files::read_words(words_path, &words, &error))
        return tool_error("build: " + error);
    if (!proverb_source::read_overrides(overrides_json, &overrides, &error))
        return tool_error(QString("build: %1: %2").arg(overrides_path, error));

    QStringList problems;
    const QList<Proverb> proverbs = proverb_source::read_proverbs(tsv, &problems);
    const HiddenWords hidden(words);
    const LevelBuilder::Outcome outcome = LevelBuilder(hidden).build_catalogue(proverbs, overrides);
    problems += outcome.errors;

    QTextStream err(stderr);
    for (const QString &p : problems)
        err << p << "\n";
    if (!problems.isEmpty())
        return tool_error(QString("build: %1 problems; %2 left unchanged").arg(problems.size()).arg(out_path));
    if (!content_files::write(out_path, LevelBuilder::to_json(outcome.levels), &error))
        return tool_error("build: " + error);
    QTextStream(stdout) << outcome.levels.size() << " levels written to " << out_path << "\n";
    return 0;
}
