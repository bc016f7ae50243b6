/*
 * Stores words back to back in one buffer and finds them through a hash index with linear probing.
 * assign() builds the buffer, the start offsets and the index together, and the lookups rely on
 * all three agreeing.
 */
#include "word_set.h"

#include <QHashFunctions>

namespace {

std::uint32_t hash_of(QStringView word)
{
    // Building and looking up both hash here with one seed, so a word probes the same slots each
    // time.
    return static_cast<std::uint32_t>(qHash(word, 0x9e3779b9u));
}

} // namespace

void WordSet::clear()
{
    _buffer.clear();
    _starts.clear();
    _index.clear();
    _mask = 0;
}

void WordSet::assign(const QStringList &words)
{
    clear();
    qsizetype chars = 0;
    for (const QString &w : words)
        chars += w.size();
    _buffer.reserve(chars);
    _starts.reserve(words.size());

    // The capacity is a power of two, so the mask can replace a modulo, and at least twice the
    // word count, so an empty slot ends every probe. For 20 words it grows from 16 to 32 to 64.
    std::uint32_t capacity = 16;
    while (capacity < std::uint32_t(words.size()) * 2)
        capacity <<= 1;
    _index.fill(0, capacity);
    _mask = capacity - 1;

    for (const QString &w : words) {
        if (w.isEmpty())
            continue;
        std::uint32_t slot = hash_of(w) & _mask;
        bool duplicate = false;
        while (_index[slot] != 0) {
            if (word_at(_index[slot] - 1) == w) {
                duplicate = true;
                break;
            }
            slot = (slot + 1) & _mask;
        }
        if (duplicate)
            continue;
        _starts.append(std::uint32_t(_buffer.size()));
        _buffer.append(w);
        // The size after the append is the word's index plus one, which keeps 0 free to mean an
        // empty slot.
        _index[slot] = std::uint32_t(_starts.size());
    }
    _buffer.squeeze();
    _starts.squeeze();
}

QStringView WordSet::word_at(qsizetype i) const
{
    const qsizetype begin = _starts[i];
    // The last word has no following start and ends with the buffer. The index must lie in [0,
    // size()), and the view lasts until the set changes.
    const qsizetype end = i + 1 < _starts.size() ? qsizetype(_starts[i + 1]) : _buffer.size();
    return QStringView(_buffer).mid(begin, end - begin);
}

bool WordSet::contains(QStringView word) const
{
    // A set never filled has no index slots, so probing must not begin.
    if (_starts.isEmpty() || word.isEmpty())
        return false;
    std::uint32_t slot = hash_of(word) & _mask;
    while (_index[slot] != 0) {
        if (word_at(_index[slot] - 1) == word)
            return true;
        slot = (slot + 1) & _mask;
    }
    return false;
}

QStringList WordSet::words() const
{
    QStringList out;
    out.reserve(_starts.size());
    for (qsizetype i = 0; i < _starts.size(); ++i)
        out.append(word_at(i).toString());
    return out;
}

qsizetype WordSet::memory_bytes() const
{
    return _buffer.capacity() * qsizetype(sizeof(QChar)) + _starts.capacity() * qsizetype(sizeof(std::uint32_t))
        + _index.capacity() * qsizetype(sizeof(std::uint32_t));
}
