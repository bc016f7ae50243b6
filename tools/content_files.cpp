/*
 * Gives the subcommands their file access and option parsing under one convention: a failure
 * returns false with a reason in *error. The readers assign *out only on success, so a caller's
 * value survives a failure. parse_options differs, as slots filled before a fault keep their new
 * values.
 */
#include "content_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace content_files {

bool read(const QString &path, QByteArray *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *out = file.readAll();
    return true;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. The commit
    // below is reached only after the full number of bytes was accepted.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QString("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool read_words(const QString &path, QStringList *out, QString *error)
{
    QByteArray bytes;
    if (!read(path, &bytes, error))
        return false;
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse_error);
    // After a parse failure the document is null and this lookup gives an undefined value, which
    // the test below refuses.
    const QJsonValue words = doc.object().value("words");
    if (parse_error.error != QJsonParseError::NoError || !words.isArray()) {
        *error = QString("%1 is not an object with a \"words\" list").arg(path);
        return false;
    }
    QStringList list;
    for (const QJsonValue &v : words.toArray()) {
        if (!v.isString()) {
            *error = QString("%1 holds a word that is not a text").arg(path);
            return false;
        }
        list.append(v.toString());
    }
    *out = list;
    return true;
}

bool parse_options(const QStringList &args, std::initializer_list<Option> options, QString *error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Option *match = nullptr;
        for (const Option &o : options) {
            // The whole argument must match, so "--words=x" is unknown.
            if (args[i] == QLatin1String("--") + QLatin1String(o.name))
                match = &o;
        }
        if (!match) {
            *error = QString("unknown option '%1'").arg(args[i]);
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--drop --words x" sets
        // drop to "--words" and then fails on "x". A repeated option keeps its last value.
        if (i + 1 >= args.size()) {
            *error = QString("%1 needs a value").arg(args[i]);
            return false;
        }
        *match->value = args[++i];
    }
    return true;
}

} // namespace content_files
