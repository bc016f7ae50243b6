#include "command.h"

#include "content_files.h"
#include "word_list_builder.h"

#include <QTextStream>

// Builds the hidden-word list from the source word list and prints what
// each filter took away.
int cmd_words(const QStringList &args)
{
    QString source = content_files::DEFAULT_WORD_SOURCE;
    QString filter_path = content_files::DEFAULT_WORD_FILTER;
    QString out_path = content_files::DEFAULT_WORDS;
    QString error;
    if (!content_files::parse_options(args, {{"source", &source}, {"filter", &filter_path}, {"out", &out_path}}, &error))
        return tool_error("words: " + error);

    QByteArray source_bytes;
    QByteArray filter_bytes;
    WordFilter filter;
    if (!content_files::read(source, &source_bytes, &error) || !content_files::read(filter_path, &filter_bytes, &error))
        return tool_error("words: " + error);
    if (!WordFilter::from_json(filter_bytes, &filter, &error))
        return tool_error(QString("words: %1: %2").arg(filter_path, error));

    const WordListBuilder::Result result = WordListBuilder::build(WordListBuilder::read_list(source_bytes), filter);
    if (!content_files::write(out_path, WordListBuilder::to_json(result.words), &error))
        return tool_error("words: " + error);

    QTextStream out(stdout);
    for (const WordListBuilder::Step &s : result.steps)
        out << "-" << s.removed << "\t" << s.left << "\t" << s.name << "\n";
    out << result.words.size() << " words written to " << out_path << "\n";
    return 0;
}
