#pragma once
// The words of the word list that a wheel can spell: a letter mask for every
// word screens out almost all of them before the puzzle's own check runs.

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class HiddenWords
{
public:
    HiddenWords() = default;
    explicit HiddenWords(const QStringList &words);

    qsizetype size() const { return _words.size(); }

    // The words the wheel spells, leaving out `exclude` (the level's targets), in list order.
    QStringList spelled_by(const QStringList &wheel, const QSet<QString> &exclude) const;
    qsizetype count(const QStringList &wheel, const QSet<QString> &exclude) const;

    // Letter → how many more words the wheel spells once that letter is added;
    // letters that add nothing are left out.
    QMap<QString, qsizetype> gains(const QStringList &wheel, const QSet<QString> &exclude) const;

private:
    struct Entry
    {
        std::uint64_t mask;
        qsizetype letters;
    };

    static std::uint64_t mask_of(QStringView text);

    QStringList _words;
    QList<Entry> _entries;
};
