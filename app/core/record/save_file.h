#pragma once
// The text form of the save file: a "[game]" section line, then one
// key=value line per field, each value written as compact JSON. Reading is
// strict about the syntax (a damaged file must not pass for a good one) and
// lenient about content (unknown keys are kept aside, kinds are judged later).

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The keys of the game section with their values, in file order.
class SaveSection
{
public:
    struct Entry
    {
        QString key;
        QJsonValue value;
        QByteArray text; // the value as written, for readers that need its key order
    };

    // Adds or replaces a key; a replaced key keeps its place.
    void set(const QString &key, const QJsonValue &value, const QByteArray &text);
    const Entry *find(const QString &key) const;
    bool contains(const QString &key) const { return find(key) != nullptr; }
    const QList<Entry> &entries() const { return _entries; }

private:
    QList<Entry> _entries;
};

class SaveFile
{
public:
    static constexpr const char *SECTION = "game";
    static constexpr qint64 MAX_SIZE = 32 * 1024 * 1024;

    // Why a file could not be read; the code goes into the recovery warning.
    enum Error {
        OK = 0,
        NOT_FOUND = 1,
        CANT_OPEN = 2,
        TOO_LARGE = 3,
        EMPTY = 4,
        NO_SECTION = 5,
        BAD_LINE = 6,
        BAD_VALUE = 7,
        TRUNCATED = 8,
    };

    struct Read
    {
        Error error = OK;
        SaveSection section;

        bool ok() const { return error == OK; }
    };

    static Read read(const QString &path);
    static Read parse(const QByteArray &bytes);

    // "[game]\n"; then each field is "key=" + JSON text + "\n".
    static void append_section(QByteArray &out);

    // The same file text without the line of `key`.
    static QByteArray without_key(const QByteArray &bytes, const QByteArray &key);

    // JSON text of values, as the writer puts them after the "=".
    static void append_text(QByteArray &out, QStringView text);
    static void append_int(QByteArray &out, qint64 value);
    static void append_texts(QByteArray &out, const QStringList &texts);

    // The keys of a JSON object's text in the order they are written; empty
    // when the text is not an object. Needed where key order carries meaning.
    static QStringList object_key_order(const QByteArray &json_object);
};
