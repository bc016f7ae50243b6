#include "rules/word_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstring>
#include <vector>

namespace {

constexpr int MAX_DEPTH = 512;

// Where a string's UTF-16 code units go: counted only, or kept.
struct CountUnits
{
    qsizetype units = 0;
    void clear() {}
    void put(char16_t) { ++units; }
};

struct KeepUnits
{
    std::vector<char16_t> units = std::vector<char16_t>(64);
    std::size_t size = 0;
    void clear() { size = 0; }
    void put(char16_t unit)
    {
        if (size == units.size())
            units.resize(units.size() * 2);
        units[size++] = unit;
    }
    QStringView view() const { return QStringView(units.data(), qsizetype(size)); }
};

// A strict reader of standard JSON. It fails on anything outside the
// standard grammar, including what Qt's parser would still accept.
class Scanner
{
public:
    Scanner(const char *begin, const char *end) : _p(begin), _end(end) {}

    // The whole document; on success `words` holds the last `words` member's
    // value range when that value is a list (null when it is not a list), with
    // the number of its texts and of their UTF-16 code units.
    bool document(const char **words_begin, const char **words_end, qsizetype *texts, qsizetype *units)
    {
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0)
            _p += 3;
        space();
        if (!take('{'))
            return false;
        *words_begin = *words_end = nullptr;
        space();
        if (take('}'))
            return finish();
        while (true) {
            space();
            if (!string(_key))
                return false;
            space();
            if (!take(':'))
                return false;
            space();
            const char *value_begin = _p;
            const bool is_words = _key.view() == u"words";
            if (is_words && peek('[')) {
                if (!count_list(texts, units))
                    return false;
                *words_begin = value_begin;
                *words_end = _p;
            } else {
                if (!value(1))
                    return false;
                if (is_words)
                    *words_begin = *words_end = nullptr;
            }
            space();
            if (take('}'))
                return finish();
            if (!take(','))
                return false;
        }
    }

    // Walks an already validated list, handing each text entry to `use`.
    template <typename Use>
    void each_text(Use &&use)
    {
        take('[');
        space();
        if (take(']'))
            return;
        KeepUnits entry;
        while (true) {
            space();
            if (peek('"')) {
                string(entry);
                use(entry.view());
            } else {
                value(1);
            }
            space();
            if (!take(','))
                return;
        }
    }

private:
    // Validates a list, counting its texts and their code units.
    bool count_list(qsizetype *texts, qsizetype *units)
    {
        *texts = 0;
        *units = 0;
        take('[');
        space();
        if (take(']'))
            return true;
        while (true) {
            space();
            if (peek('"')) {
                CountUnits count;
                if (!string(count))
                    return false;
                ++*texts;
                *units += count.units;
            } else if (!value(2)) {
                return false;
            }
            space();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool finish()
    {
        space();
        return _p == _end;
    }

    bool peek(char c) const { return _p < _end && *_p == c; }

    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++_p;
        return true;
    }

    void space()
    {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }

    bool word(const char *literal)
    {
        const qsizetype n = qsizetype(std::strlen(literal));
        if (_end - _p < n || std::memcmp(_p, literal, size_t(n)) != 0)
            return false;
        _p += n;
        return true;
    }

    bool digits()
    {
        const char *start = _p;
        while (_p < _end && *_p >= '0' && *_p <= '9')
            ++_p;
        return _p > start;
    }

    bool number()
    {
        take('-');
        if (take('0')) {
            if (_p < _end && *_p >= '0' && *_p <= '9')
                return false;
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        if (peek('e') || peek('E')) {
            ++_p;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    bool value(int depth)
    {
        if (_p >= _end || depth > MAX_DEPTH)
            return false;
        switch (*_p) {
        case '"': {
            CountUnits ignored;
            return string(ignored);
        }
        case '{':
            ++_p;
            space();
            if (take('}'))
                return true;
            while (true) {
                space();
                CountUnits key;
                if (!string(key))
                    return false;
                space();
                if (!take(':'))
                    return false;
                space();
                if (!value(depth + 1))
                    return false;
                space();
                if (take('}'))
                    return true;
                if (!take(','))
                    return false;
            }
        case '[':
            ++_p;
            space();
            if (take(']'))
                return true;
            while (true) {
                space();
                if (!value(depth + 1))
                    return false;
                space();
                if (take(']'))
                    return true;
                if (!take(','))
                    return false;
            }
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // One UTF-8 sequence starting at a lead byte of 0x80 or above; rejects
    // overlong forms, encoded surrogates and code points past U+10FFFF.
    template <typename Sink>
    bool utf8(Sink &out)
    {
        const auto b = [this](qsizetype i) { return static_cast<unsigned char>(_p[i]); };
        const unsigned char lead = b(0);
        int length = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (_end - _p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((b(i) & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b(i) & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        _p += length;
        if (cp >= 0x10000) {
            out.put(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            out.put(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.put(char16_t(cp));
        }
        return true;
    }

    template <typename Sink>
    bool string(Sink &out)
    {
        out.clear();
        if (!take('"'))
            return false;
        while (_p < _end) {
            const unsigned char c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80 && c != '\\') {
                out.put(char16_t(c));
                ++_p;
                continue;
            }
            if (c >= 0xC2 && c <= 0xDF && _end - _p >= 2 && (static_cast<unsigned char>(_p[1]) & 0xC0) == 0x80) {
                // Two-byte letters, all of the Persian alphabet, without the general decoder.
                out.put(char16_t(((c & 0x1F) << 6) | (static_cast<unsigned char>(_p[1]) & 0x3F)));
                _p += 2;
                continue;
            }
            if (c >= 0x80) {
                if (!utf8(out))
                    return false;
                continue;
            }
            if (_end - _p < 2)
                return false;
            const char e = _p[1];
            _p += 2;
            switch (e) {
            case '"': out.put(u'"'); break;
            case '\\': out.put(u'\\'); break;
            case '/': out.put(u'/'); break;
            case 'b': out.put(u'\b'); break;
            case 'f': out.put(u'\f'); break;
            case 'n': out.put(u'\n'); break;
            case 'r': out.put(u'\r'); break;
            case 't': out.put(u'\t'); break;
            case 'u': {
                if (_end - _p < 4)
                    return false;
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hex(_p[i]);
                    if (h < 0)
                        return false;
                    unit = unit * 16 + h;
                }
                _p += 4;
                // Code units as written, as Qt keeps them, even a lone surrogate.
                out.put(char16_t(unit));
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    const char *_p;
    const char *_end;
    KeepUnits _key;
};

WordSet read_with_qt(QByteArrayView json)
{
    const QJsonValue words =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size())).object().value(QLatin1String("words"));
    WordSet set;
    if (!words.isArray())
        return set;
    const QJsonArray list = words.toArray();
    set.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (v.isString())
            set.insert(v.toString());
    }
    set.squeeze();
    return set;
}

} // namespace

bool word_list::read_standard(QByteArrayView json, WordSet *out)
{
    const char *begin = json.data();
    const char *end = begin + json.size();
    const char *words_begin = nullptr;
    const char *words_end = nullptr;
    qsizetype count = 0;
    qsizetype chars = 0;
    if (json.isEmpty() || !Scanner(begin, end).document(&words_begin, &words_end, &count, &chars))
        return false;

    WordSet set;
    if (words_begin != nullptr) {
        // The first walk counted the texts, so the buffers are sized exactly once.
        set.reserve(count, chars);
        Scanner(words_begin, words_end).each_text([&](QStringView text) { set.insert(text); });
        set.squeeze();
    }
    *out = std::move(set);
    return true;
}

WordSet word_list::read(QByteArrayView json)
{
    WordSet set;
    if (!read_standard(json, &set))
        set = read_with_qt(json);
    return set;
}
