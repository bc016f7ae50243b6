#include "word_list_builder.h"

#include "persian_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Fathatan, dammatan, kasratan: an adverb written this way (حتماً) is Arabic
// spelling, and without its mark it is a misspelling.
bool has_tanwin(QStringView word)
{
    for (QChar ch : word) {
        if (ch.unicode() >= 0x064B && ch.unicode() <= 0x064D)
            return true;
    }
    return false;
}

template <typename Keep>
void apply(QStringList &words, QList<WordListBuilder::Step> &steps, const QString &name, Keep keep)
{
    const qsizetype before = words.size();
    words.removeIf([&](const QString &w) { return !keep(w); });
    steps.append({name, before - words.size(), words.size()});
}

bool read_set(const QJsonValue &value, QSet<QString> *out)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return false;
        out->insert(v.toString());
    }
    return true;
}

} // namespace

bool WordFilter::from_json(const QByteArray &json, WordFilter *out, QString *error)
{
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = "not a JSON object";
        return false;
    }
    WordFilter filter;
    const QJsonObject root = doc.object();
    if (!read_set(root.value("drop"), &filter.drop)) {
        *error = "\"drop\" must be a list of words";
        return false;
    }
    *out = filter;
    return true;
}

QStringList WordListBuilder::read_list(const QByteArray &bytes)
{
    QStringList out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i].trimmed();
        if (i == 0) {
            bool is_count = false;
            line.toLongLong(&is_count);
            if (is_count)
                continue;
        }
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0)
            line.truncate(slash);
        if (!line.isEmpty())
            out.append(QString::fromUtf8(line));
    }
    return out;
}

WordListBuilder::Result WordListBuilder::build(const QStringList &entries, const WordFilter &filter)
{
    Result result;
    QStringList words = entries;
    result.steps.append({"read", 0, words.size()});
    apply(words, result.steps, "written with tanwin", [](const QString &w) { return !has_tanwin(w); });

    qsizetype respelled = 0;
    for (QString &w : words) {
        QString n = persian_text::normalised(w);
        respelled += n != w;
        w = std::move(n);
    }
    result.steps.append({"respelled: Persian yeh and kaf, no diacritics (" + QString::number(respelled) + " words)", 0,
                         words.size()});

    apply(words, result.steps, "joined with a zero-width non-joiner",
          [](const QString &w) { return !w.contains(QChar(persian_text::ZWNJ)); });
    apply(words, result.steps, "not Persian letters only", [](const QString &w) { return persian_text::all_letters(w); });
    apply(words, result.steps, "shorter than 2 or longer than 8 letters",
          [](const QString &w) { return w.size() >= MIN_LETTERS && w.size() <= MAX_LETTERS; });
    apply(words, result.steps, "on the hand-kept drop list", [&](const QString &w) { return !filter.drop.contains(w); });

    std::sort(words.begin(), words.end());
    const qsizetype before = words.size();
    words.erase(std::unique(words.begin(), words.end()), words.end());
    result.steps.append({"duplicates after respelling", before - words.size(), words.size()});
    result.words = words;
    return result;
}

QByteArray WordListBuilder::to_json(const QStringList &words)
{
    QByteArray out = "{\n  \"words\": [\n";
    for (qsizetype i = 0; i < words.size(); ++i) {
        // ["word"] with its brackets cut off: the word, escaped as JSON needs.
        const QByteArray quoted = QJsonDocument(QJsonArray{words[i]}).toJson(QJsonDocument::Compact);
        out += "    " + quoted.mid(1, quoted.size() - 2) + (i + 1 < words.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}
