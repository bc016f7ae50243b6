/*
 * Reads and writes the text form of the save file. read() checks the file and its size and hands
 * the bytes to parse(), which stops at the first broken line with an error code and otherwise
 * fills a SaveSection with each value and its raw text. The append functions add JSON pieces to a
 * caller's buffer in a form parse() reads back, and object_key_order() works on the raw text that
 * parse() kept.
 */
#include "record/save_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <charconv>

void SaveSection::set(const QString &key, const QJsonValue &value, const QByteArray &text)
{
    for (Entry &entry : _entries) {
        if (entry.key == key) {
            entry.value = value;
            entry.text = text;
            return;
        }
    }
    _entries.append({key, value, text});
}

// The pointer aims into the entry list and holds only until the next set(), which may move the
// entries.
const SaveSection::Entry *SaveSection::find(const QString &key) const
{
    for (const Entry &entry : _entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

SaveFile::Read SaveFile::read(const QString &path)
{
    Read result;
    QFile file(path);
    if (!file.exists()) {
        result.error = NOT_FOUND;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = CANT_OPEN;
        return result;
    }
    if (file.size() > MAX_SIZE) {
        result.error = TOO_LARGE;
        return result;
    }
    // Asking for one byte over the limit exposes a file that grew after the size check.
    const QByteArray bytes = file.read(MAX_SIZE + 1);
    if (bytes.size() > MAX_SIZE) {
        result.error = TOO_LARGE;
        return result;
    }
    return parse(bytes);
}

static bool is_blank_or_comment(QByteArrayView line)
{
    return line.isEmpty() || line.front() == ';' || line.front() == '#';
}

// On an error the section may already hold the lines before it, so callers must test ok() first.
SaveFile::Read SaveFile::parse(const QByteArray &bytes)
{
    Read result;
    if (bytes.trimmed().isEmpty()) {
        result.error = EMPTY;
        return result;
    }
    // Every line the writer puts down ends with a line break; text after the
    // last one is a write that stopped part-way.
    if (!bytes.endsWith('\n')) {
        result.error = TRUNCATED;
        return result;
    }

    bool in_game = false;
    bool seen_section = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.sliced(start, end - start).trimmed();
        start = end + 1;

        if (is_blank_or_comment(line))
            continue;
        if (line.front() == '[') {
            // A lone "[" fails this test too, so the name slice below has at least two characters
            // to cut.
            if (line.back() != ']') {
                result.error = BAD_LINE;
                return result;
            }
            const QByteArray name = line.sliced(1, line.size() - 2).trimmed();
            in_game = name == SECTION;
            seen_section = seen_section || in_game;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Refuses both a missing "=" (-1) and an empty key (0).
        if (eq <= 0) {
            result.error = BAD_LINE;
            return result;
        }
        if (!seen_section) {
            result.error = NO_SECTION;
            return result;
        }
        const QByteArray value_text = line.sliced(eq + 1).trimmed();
        QJsonParseError error;
        // QJsonDocument wants an array or object at the top, so the value is wrapped in brackets:
        // 5 becomes [5]. The size test then refuses 1,2, which would parse as two elements.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + value_text + "]", &error);
        if (error.error != QJsonParseError::NoError || value_text.isEmpty() || wrapped.array().size() != 1) {
            result.error = BAD_VALUE;
            return result;
        }
        // Values in other sections must be valid JSON too, but are not kept.
        if (in_game)
            result.section.set(QString::fromUtf8(line.first(eq).trimmed()), wrapped.array().first(), value_text);
    }
    if (!seen_section)
        result.error = NO_SECTION;
    return result;
}

void SaveFile::append_section(QByteArray &out)
{
    out += '[';
    out += SECTION;
    out += "]\n";
}

// Copies whole lines with their line breaks, so the other fields stay the same byte for byte. The
// key is compared in full with what stands before the first "="; an "=" inside a value plays no
// part.
QByteArray SaveFile::without_key(const QByteArray &bytes, const QByteArray &key)
{
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line(bytes.constData() + start, end - start);
        const QByteArrayView trimmed = line.trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        if (eq < 0 || trimmed.first(eq).trimmed() != key)
            out += line;
        start = end;
    }
    return out;
}

void SaveFile::append_text(QByteArray &out, QStringView text)
{
    static const char HEX[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    const char *p = utf8.constData();
    const qsizetype n = utf8.size();
    out += '"';
    qsizetype run = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        // Plain bytes, UTF-8 sequences included, are copied in runs and only the rest are escaped.
        // A line break must become \n, since parse() ends a field at a raw one.
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7f)
            continue;
        out.append(p + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char escape[6] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xf]};
            out.append(escape, 6);
        }
        }
    }
    out.append(p + run, n - run);
    out += '"';
}

void SaveFile::append_int(QByteArray &out, qint64 value)
{
    // The longest qint64 takes 20 characters with its sign, so 24 are enough.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void SaveFile::append_texts(QByteArray &out, const QStringList &texts)
{
    out += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        append_text(out, texts[i]);
    }
    out += ']';
}

// {"b":1,"a":{"c":2}} gives b, a: the key c sits at depth 2 and is passed over. The text must be
// valid JSON, which parse() has checked for the text of an entry.
QStringList SaveFile::object_key_order(const QByteArray &json_object)
{
    QStringList keys;
    const QByteArray text = json_object.trimmed();
    if (!text.startsWith('{'))
        return keys;
    int depth = 0;
    bool expect_key = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype begin = i;
            // Strings are skipped whole, so braces and commas inside them do not count; a
            // backslash takes the next character with it, so \" does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            if (depth == 1 && expect_key) {
                const QByteArray quoted = text.sliced(begin, i - begin + 1);
                // Decoded as JSON so that a key written with escapes comes out as the parsed
                // object holds it.
                const QJsonDocument doc = QJsonDocument::fromJson("[" + quoted + "]");
                keys.append(doc.array().first().toString());
                expect_key = false;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
            expect_key = depth == 1;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expect_key = true;
        }
    }
    return keys;
}
