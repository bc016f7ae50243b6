/*
 * Loads levels and word lists from JSON and sorts command arguments into options and steps. The
 * file readers build on each other: read_object opens and parses, read_list takes one named array
 * out of the result, and the public functions convert its entries. Each function fills a local
 * value and assigns *out only when everything has succeeded, so after false the caller's value is
 * unchanged and *error holds the first problem met.
 */
#include "level_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace level_files {

namespace {

// An empty file fails as malformed JSON, and a file whose top level is a list parses but is
// refused by the object check.
bool read_object(const QString &path, QJsonObject *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        *error = QString("%1: malformed JSON at offset %2: %3")
                     .arg(path)
                     .arg(parse_error.offset)
                     .arg(parse_error.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *error = QString("%1: not a JSON object").arg(path);
        return false;
    }
    *out = doc.object();
    return true;
}

bool read_list(const QString &path, const char *key, QJsonArray *out, QString *error)
{
    QJsonObject object;
    if (!read_object(path, &object, error))
        return false;
    // A missing key gives an undefined value, which is not an array either, so it gets the same
    // message as a value of the wrong type.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) {
        *error = QString("%1: \"%2\" is not a list").arg(path, QLatin1String(key));
        return false;
    }
    *out = value.toArray();
    return true;
}

} // namespace

bool read_level(const QString &path, Level *out, QString *error)
{
    QJsonObject object;
    if (!read_object(path, &object, error))
        return false;
    const Level level = Level::from_json(object);
    // from_json reports no error of its own, so an empty level is taken as the sign of a bad
    // record.
    if (level.is_empty()) {
        *error = QString("%1: not a level record").arg(path);
        return false;
    }
    *out = level;
    return true;
}

bool read_catalogue(const QString &path, QList<Level> *out, QString *error)
{
    QJsonArray list;
    if (!read_list(path, "levels", &list, error))
        return false;
    QList<Level> levels;
    levels.reserve(list.size());
    // The index in the message counts from 0. An empty list is accepted and gives an empty
    // catalogue.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list[i].isObject()) {
            *error = QString("%1: level %2 is not an object").arg(path).arg(i);
            return false;
        }
        levels.append(Level::from_json(list[i].toObject()));
    }
    *out = levels;
    return true;
}

bool read_words(const QString &path, QStringList *out, QString *error)
{
    QJsonArray list;
    if (!read_list(path, "words", &list, error))
        return false;
    QStringList words;
    words.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // toString() would turn a number or null into an empty string without complaint, so the
        // type is checked first.
        if (!list[i].isString()) {
            *error = QString("%1: word %2 is not a text").arg(path).arg(i);
            return false;
        }
        words.append(list[i].toString());
    }
    *out = words;
    return true;
}

// "--seed 7 word !hint" gives seed 7 and the steps "word" and "!hint". Options may stand between
// steps, and a repeated option keeps its last value.
bool parse_game_args(const QStringList &args, const QStringList &option_names, GameArgs *out, QString *error)
{
    GameArgs parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Only a double dash marks an option, so steps such as !hint, +30 or ?next pass through.
        if (!arg.startsWith(QLatin1String("--"))) {
            parsed.steps.append(arg);
            continue;
        }
        const QString name = arg.mid(2);
        if (!option_names.contains(name)) {
            *error = QString("unknown option '%1'").arg(arg);
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = QString("%1 needs a value").arg(arg);
            return false;
        }
        // The next argument is the value whatever it looks like; advancing i keeps it from being
        // read again as a step.
        const QString value = args[++i];
        if (name == QLatin1String("seed")) {
            bool ok = false;
            const qlonglong seed = value.toLongLong(&ok);
            // ok is false for text, for fractions and for numbers beyond 64 bits, so only the sign
            // needs its own test. Zero is accepted.
            if (!ok || seed < 0) {
                *error = QString("--seed must be a whole number from 0 up, not '%1'").arg(value);
                return false;
            }
            parsed.seed = seed;
        } else if (name == QLatin1String("level")) {
            parsed.level = value;
        } else if (name == QLatin1String("catalogue")) {
            parsed.catalogue = value;
        } else if (name == QLatin1String("words")) {
            parsed.words = value;
        }
    }
    *out = parsed;
    return true;
}

} // namespace level_files
