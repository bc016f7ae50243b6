/*
 * Parses the proverb table, the overrides and the list of withdrawn ids from bytes the caller has
 * already loaded. Bad input is handled in two ways: read_proverbs notes each faulty line and keeps
 * the good ones, while read_overrides and read_withdrawn stop at the first problem and leave *out
 * unchanged. Each source is checked only for its own form; whether ids repeat among the proverbs,
 * or an override has a proverb, is settled in LevelBuilder::build_catalogue.
 */
#include "proverb_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace proverb_source {

QList<Proverb> read_proverbs(const QByteArray &tsv, QStringList *errors)
{
    QList<Proverb> out;
    // Splitting gives at least one piece even for empty input, so first() is valid and an empty
    // file fails at the header check.
    QStringList lines = QString::fromUtf8(tsv).split(u'\n');
    // A byte order mark at the start would keep the header from being recognised.
    if (lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    // Without its header the first proverb would be read as one and lost.
    if (!lines.first().startsWith(QLatin1String("id\t"))) {
        errors->append("line 1: expected the header id, text, meaning, meaning_en");
        return {};
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // With CRLF line ends the carriage return would otherwise stay at the end of meaning_en.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Trimming is for this test only. A line of nothing but tabs counts as blank here, while a
        // real row keeps its tabs and so its empty fields.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 4) {
            errors->append(QString("line %1: %2 fields, expected id, text, meaning and meaning_en")
                               .arg(i + 1)
                               .arg(fields.size()));
            continue;
        }
        out.append({fields[0].trimmed(), fields[1], fields[2], fields[3], int(i + 1)});
    }
    return out;
}

namespace {

// Appends while it checks, so *out may be partly filled when it returns false; read_one then drops
// the whole result.
bool texts(const QJsonValue &value, QStringList *out)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return false;
        out->append(v.toString());
    }
    return true;
}

bool read_one(const QString &id, const QJsonValue &value, LevelOverride *out, QString *error)
{
    if (!value.isObject()) {
        *error = id + ": an override is an object";
        return false;
    }
    const QJsonObject o = value.toObject();
    // Refusing unknown fields makes a misspelt "target" an error instead of an override that
    // silently does nothing.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() != "targets" && it.key() != "rounds" && it.key() != "wheels") {
            *error = QString("%1: unknown field \"%2\"").arg(id, it.key());
            return false;
        }
    }
    LevelOverride result;
    if (o.contains("targets") && !texts(o.value("targets"), &result.targets)) {
        *error = id + ": \"targets\" is a list of words";
        return false;
    }
    if (o.contains("rounds")) {
        const QJsonValue rounds = o.value("rounds");
        bool ok = rounds.isArray();
        // toArray() on anything but an array is empty, so the loop is skipped and ok stays false.
        // After the first bad round, ok also keeps texts() from being called again.
        for (const QJsonValue &r : rounds.toArray()) {
            QStringList round;
            ok = ok && texts(r, &round);
            result.rounds.append(round);
        }
        if (!ok) {
            *error = id + ": \"rounds\" is a list of lists of words";
            return false;
        }
    }
    if (o.contains("wheels") && !texts(o.value("wheels"), &result.wheels)) {
        *error = id + ": \"wheels\" is a list of texts";
        return false;
    }
    // Empty lists count as not given, so an empty "targets" beside filled "rounds" is accepted.
    if (!result.targets.isEmpty() && !result.rounds.isEmpty()) {
        *error = id + ": give \"targets\" or \"rounds\", not both";
        return false;
    }
    // Two rounds need exactly two wheels, where an empty text asks for a computed one. Wheels
    // given with "targets" alone fail too, since the number of rounds is then 0.
    if (!result.wheels.isEmpty() && result.wheels.size() != result.rounds.size()) {
        *error = id + ": \"wheels\" needs \"rounds\" and one entry per round";
        return false;
    }
    *out = result;
    return true;
}

} // namespace

bool read_overrides(const QByteArray &json, QMap<QString, LevelOverride> *out, QString *error)
{
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = "not a JSON object: " + parse_error.errorString();
        return false;
    }
    QMap<QString, LevelOverride> result;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Indexing creates the entry that read_one fills. If that fails, the local map is dropped
        // with all it held.
        if (!read_one(it.key(), it.value(), &result[it.key()], error))
            return false;
    }
    *out = result;
    return true;
}

bool read_withdrawn(const QByteArray &tsv, QMap<QString, QString> *out, QString *error)
{
    QMap<QString, QString> withdrawn;
    const QList<QByteArray> lines = tsv.split('\n');
    // Trimming lets a header that ends in a carriage return match.
    if (lines.isEmpty() || lines[0].trimmed() != "id\treason") {
        *error = "line 1: the header must be \"id<TAB>reason\"";
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).remove(u'\r');
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        // The reason must hold more than white space, and a second tab on the line makes a third
        // field, which is refused.
        if (fields.size() != 2 || fields[0].isEmpty() || fields[1].trimmed().isEmpty()) {
            *error = QString("line %1: expected an id and a reason").arg(i + 1);
            return false;
        }
        // An id listed twice keeps the reason from its later line.
        withdrawn.insert(fields[0], fields[1]);
    }
    *out = withdrawn;
    return true;
}

} // namespace proverb_source
