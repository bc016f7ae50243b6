#pragma once
// Runs the built zarnivan-tool as a user runs it and collects what it says.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun
{
    int status = -1; // the exit code, or -1 when the tool crashed or hung
    QString out;
    QString err;

    // The lines of standard output, without the empty one after the last break.
    QStringList out_lines() const { return lines_of(out); }
    QStringList err_lines() const { return lines_of(err); }

    static QStringList lines_of(const QString &text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

inline ToolRun run_tool(const QStringList &args, const QString &folder = {}, const QByteArray &input = {})
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(QStringLiteral(ZARNIVAN_TOOL_PATH), args);
    ToolRun r;
    if (!p.waitForStarted())
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
