/*
 * Loads a tab-separated text table and serves its texts, filled patterns and digits in the current
 * language. load() decodes the file and parse() turns its lines into rows, with _index mapping a
 * key to its position in _rows; faults are gathered in _problems and do not stop the parsing.
 * Lookups go from tf() to t() to find(), so an unknown key comes out as the key itself. After
 * construction only the locale changes, and it decides which column and which digits are used.
 */
#include "base/i18n.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString HEADER = QStringLiteral("key\ten\tfa");
constexpr char16_t FA_ZERO = u'\u06F0';

bool is_key(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9_]+$"));
    return pattern.match(key).hasMatch();
}

} // namespace

I18n::I18n(QObject *parent)
    : I18n(DEFAULT_TABLE, parent)
{
}

I18n::I18n(const QString &table_path, QObject *parent)
    : QObject(parent)
{
    load(table_path);
}

void I18n::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        _problems.append(QStringLiteral("%1: cannot open text table").arg(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString content = decoder(bytes);
    // A decoding error is noted, but the content is still parsed so that the readable rows are
    // kept.
    if (decoder.hasError())
        _problems.append(QStringLiteral("%1: not valid UTF-8").arg(path));
    parse(content);
}

void I18n::parse(const QString &content)
{
    const QStringList lines = content.split(u'\n');
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Left in place, the byte order mark would become part of the first field, and neither the
        // header nor a key would match.
        if (first && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Empty lines leave `first` true, so a header below them is still recognised.
        if (line.isEmpty())
            continue;
        const bool header = first && line == HEADER;
        first = false;
        if (header)
            continue;

        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3) {
            _problems.append(where + QStringLiteral("expected key, en and fa separated by tabs, found %1 field(s)")
                                         .arg(fields.size()));
            continue;
        }
        const QString &key = fields[0];
        if (!is_key(key)) {
            _problems.append(where + QStringLiteral("'%1' is not a key of lower-case letters, digits and underscores").arg(key));
            continue;
        }
        if (_index.contains(key)) {
            _problems.append(where + QStringLiteral("'%1' appears again; the first row is kept").arg(key));
            continue;
        }
        TextRow row{key, unescape(fields[1]), unescape(fields[2])};
        // A row lacking one text is reported and stored all the same; t() falls back to the other
        // column.
        if (row.en.isEmpty() || row.fa.isEmpty())
            _problems.append(where + QStringLiteral("'%1' lacks a text in %2").arg(key, row.en.isEmpty() ? "en" : "fa"));
        // The size before the append is the new row's position, so the first row gets 0; with the
        // two lines swapped every index would be one too high.
        _index.insert(key, _rows.size());
        _rows.append(row);
    }
}

const TextRow *I18n::find(const QString &key) const
{
    const auto it = _index.constFind(key);
    // The pointer leads into _rows and stays good because rows are appended only while the table
    // loads.
    return it == _index.constEnd() ? nullptr : &_rows[*it];
}

QString I18n::t(const QString &key) const
{
    const TextRow *row = find(key);
    if (!row)
        return key;
    const QString &mine = _locale == QLatin1String("en") ? row->en : row->fa;
    const QString &other = _locale == QLatin1String("en") ? row->fa : row->en;
    // A row a translator left half-empty still shows something readable.
    if (!mine.isEmpty())
        return mine;
    return other.isEmpty() ? key : other;
}

bool I18n::has(const QString &key) const
{
    return _index.contains(key);
}

QString I18n::tf(const QString &key, const QStringList &args) const
{
    return fill(t(key), args);
}

QString I18n::digits(qint64 n) const
{
    const QString plain = QString::number(n);
    return _locale == QLatin1String("fa") ? persian_digits(plain) : plain;
}

void I18n::set_locale(const QString &loc)
{
    if (!is_locale(loc) || loc == _locale)
        return;
    _locale = loc;
    emit locale_changed();
}

bool I18n::assign_locale(const QString &loc)
{
    if (!is_locale(loc))
        return false;
    _locale = loc;
    return true;
}

void I18n::toggle()
{
    set_locale(_locale == QLatin1String("en") ? QStringLiteral("fa") : QStringLiteral("en"));
}

bool I18n::is_locale(const QString &loc)
{
    return loc == QLatin1String("en") || loc == QLatin1String("fa");
}

QString I18n::isolate(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

QString I18n::directed(const QString &text) const
{
    return (_locale == QLatin1String("en") ? QChar(0x200E) : QChar(0x200F)) + text;
}

// Walks the pattern once and never rescans what an argument put in, so a "%s" inside an argument
// stays literal. The pattern "%s/%s %%" with the single argument "3" gives "3/%s %".
QString I18n::fill(const QString &pattern, const QStringList &args)
{
    QString out;
    out.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            const QChar d = pattern[i + 1];
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (d == u's' && next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString I18n::persian_digits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // '3' lies 3 above '0' and becomes U+06F3; other characters, such as a minus sign, stay as
        // they are.
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(FA_ZERO + (c.unicode() - u'0')));
    }
    return out;
}

QString I18n::escape(const QString &text)
{
    QString out = text;
    // Backslashes go first; done second, this step would double the backslash just written for a
    // line break.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\n', QStringLiteral("\\n"));
    return out;
}

// Consumes escapes in pairs from the left, so an escaped backslash followed by 'n' gives a
// backslash and an 'n', not a line break. Unknown pairs and a lone backslash at the end are kept.
QString I18n::unescape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c == u'\\' && i + 1 < field.size()) {
            const QChar d = field[i + 1];
            if (d == u'n' || d == u'\\') {
                out += d == u'n' ? QChar(u'\n') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
