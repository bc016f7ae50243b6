/*
 * Prints the text table as escaped, tab-separated rows, then its problems on standard error; the
 * exit status is 2 if there are problems.
 */
#include "command.h"

#include "base/i18n.h"

#include <QTextStream>

int cmd_texts(const QStringList &args)
{
    if (args.size() > 1)
        return tool_error("usage: texts [FILE]");
    const I18n texts(args.isEmpty() ? I18n::DEFAULT_TABLE : args.first());
    QTextStream out(stdout);
    for (const TextRow &row : texts.rows())
        out << row.key << '\t' << I18n::escape(row.en) << '\t' << I18n::escape(row.fa) << '\n';
    // Sends the rows out before the problem lines, which use a separate stream.
    out.flush();
    if (texts.problems().isEmpty())
        return 0;
    QTextStream err(stderr);
    for (const QString &problem : texts.problems())
        err << "zarnivan-tool: texts: " << problem << '\n';
    return 2;
}
