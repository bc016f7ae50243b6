#pragma once
// The read-only set of Persian words that count as hidden words. Looked up on
// every submitted word and holding a few hundred thousand entries, it keeps all
// words in one UTF-16 buffer with an open-addressing index instead of one heap
// string per word. Each index slot carries the word's place and length in the
// buffer and a few bits of its hash, so a lookup touches the index and, only
// when those bits match, the one word it compares.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>

class WordSet
{
public:
    WordSet() = default;
    explicit WordSet(const QStringList &words) { assign(words); }

    // Replaces the contents; duplicates and empty texts are dropped.
    void assign(const QStringList &words);
    void clear();

    // Building word by word, for a loader that reads words straight from a
    // file without a list of its own: reserve what is known, insert, squeeze.
    void reserve(qsizetype words, qsizetype chars = 0);
    // False for an empty text or a word already present.
    bool insert(QStringView word);
    // Gives back the spare room left by building.
    void squeeze();

    bool contains(QStringView word) const;
    qsizetype size() const { return _starts.size(); }
    bool is_empty() const { return _starts.isEmpty(); }

    // Every word, in the order first given.
    QStringList words() const;
    QStringView word_at(qsizetype i) const;

    // Bytes held by the set's own buffers.
    qsizetype memory_bytes() const;

private:
    // Finds the slot holding `word`, or the empty slot where it would go.
    std::uint32_t probe(QStringView word, std::size_t hash, bool *found) const;
    QStringView word_of_slot(std::uint64_t slot) const;
    void rehash(std::uint32_t capacity);

    QString _buffer;                    // every word, back to back
    QList<std::uint32_t> _starts;      // word i begins at _buffer[_starts[i]]
    QList<std::uint64_t> _index;       // open addressing; 0 is an empty slot
    std::uint32_t _mask = 0;
};
