#pragma once
// The two-language text table ("en", "fa") and the digits of the current language.
// Every text the game shows is looked up here by key; every number it shows goes through digits().

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <type_traits>

struct TextRow
{
    QString key;
    QString en;
    QString fa;
};

class I18n : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString locale READ locale WRITE set_locale NOTIFY locale_changed)

public:
    static inline const QString DEFAULT_TABLE = QStringLiteral(":/i18n/texts.tsv");
    static inline const QString DEFAULT_LOCALE = QStringLiteral("fa");

    // Loads the table once; a missing or damaged table leaves the bad rows out (see problems()).
    explicit I18n(QObject *parent = nullptr);
    explicit I18n(const QString &table_path, QObject *parent = nullptr);

    // The key's text in the current language; the key itself when the table lacks it.
    Q_INVOKABLE QString t(const QString &key) const;
    Q_INVOKABLE bool has(const QString &key) const;
    // t(key) with each "%s" replaced by the next argument and "%%" by "%".
    Q_INVOKABLE QString tf(const QString &key, const QStringList &args) const;
    template <typename... Args>
        requires(std::is_convertible_v<const Args &, QString> && ...)
    QString format(const QString &key, const Args &...args) const
    {
        return tf(key, QStringList{QString(args)...});
    }
    // Decimal, no grouping; Persian digits (U+06F0..U+06F9) when the language is "fa".
    Q_INVOKABLE QString digits(qint64 n) const;

    QString locale() const { return _locale; }
    // Accepts only "en" and "fa"; raises locale_changed when the language really changes.
    void set_locale(const QString &loc);
    // Sets the language without raising locale_changed (the save store's load); false for an unknown code.
    bool assign_locale(const QString &loc);
    Q_INVOKABLE void toggle();

    // The table in file order, and what was wrong with the file (empty for a sound table).
    const QList<TextRow> &rows() const { return _rows; }
    const QStringList &problems() const { return _problems; }

    static bool is_locale(const QString &loc);
    // The text between a first-strong isolate and its closing mark, so its own
    // direction neither takes over nor reorders the text around it (a Persian
    // month in an English row, a Latin nickname in a Persian one).
    static QString isolate(const QString &text);
    // A line that reads in the language's direction whatever it starts with
    // (digits, a sign, an emoji or an isolate carry none): it opens with a
    // left-to-right mark in English and a right-to-left mark in Persian.
    QString directed(const QString &text) const;
    // Fills "%s" placeholders in order and turns "%%" into "%"; a "%s" without an argument stays as it is.
    static QString fill(const QString &pattern, const QStringList &args);
    static QString persian_digits(const QString &text);
    // The table file's one-line form of a text: backslash and line break written as "\\" and "\n".
    static QString escape(const QString &text);
    static QString unescape(const QString &field);

signals:
    void locale_changed();

private:
    void load(const QString &path);
    void parse(const QString &content);
    const TextRow *find(const QString &key) const;

    QString _locale = DEFAULT_LOCALE;
    QList<TextRow> _rows;
    QHash<QString, qsizetype> _index;
    QStringList _problems;
};
