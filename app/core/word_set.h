#pragma once
// The read-only set of Persian words that count as hidden words. Looked up on
// every submitted word and holding a few hundred thousand entries, it keeps all
// words in one UTF-16 buffer with an open-addressing index instead of one heap
// string per word.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class WordSet
{
public:
    WordSet() = default;
    explicit WordSet(const QStringList &words) { assign(words); }

    // Replaces the contents; duplicates and empty texts are dropped.
    void assign(const QStringList &words);
    void clear();

    bool contains(QStringView word) const;
    qsizetype size() const { return _starts.size(); }
    bool is_empty() const { return _starts.isEmpty(); }

    // Every word, in the order first given.
    QStringList words() const;
    QStringView word_at(qsizetype i) const;

    // Bytes held by the set's own buffers.
    qsizetype memory_bytes() const;

private:
    std::uint32_t slot_of(QStringView word) const;

    QString _buffer;                    // every word, back to back
    QList<std::uint32_t> _starts;      // word i is _buffer[_starts[i], _starts[i+1]) (or to the end)
    QList<std::uint32_t> _index;       // open addressing: word index + 1, 0 for an empty slot
    std::uint32_t _mask = 0;
};
