#pragma once
// Runs the content tool as a user runs it, on files written into a temporary folder.

#include "tool_run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace content_fixture {

using Run = ToolRun;
using ::run_tool;

inline QString source_path(const QString &relative)
{
    return QStringLiteral(ZARNIVAN_SOURCE_DIR) + u'/' + relative;
}

inline QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray words_json(const QStringList &words)
{
    return QJsonDocument(QJsonObject{{"words", QJsonArray::fromStringList(words)}}).toJson();
}

// "id<TAB>text<TAB>meaning<TAB>meaning_en" rows under the header line; a row
// of three fields gets a stock English meaning.
inline QByteArray proverbs_tsv(const QList<QStringList> &rows)
{
    QByteArray out = "id\ttext\tmeaning\tmeaning_en\n";
    for (QStringList r : rows) {
        if (r.size() == 3)
            r.append(QStringLiteral("Work hard."));
        out += r.join(u'\t').toUtf8() + "\n";
    }
    return out;
}

inline QJsonArray levels_of(const QString &catalogue_path)
{
    return QJsonDocument::fromJson(read_bytes(catalogue_path)).object().value("levels").toArray();
}

inline QStringList texts(const QJsonValue &list)
{
    QStringList out;
    for (const QJsonValue &v : list.toArray())
        out.append(v.toString());
    return out;
}

} // namespace content_fixture
