/*
 * Keeps the words as one run of letters plus a list of start offsets, and finds them through a
 * linear-probing index of packed 64-bit slots. An insert grows the index if needed, probes for the
 * word and, on reaching an empty slot, records the slot, the start and the letters together.
 * Lookups follow the same probe. Growing rebuilds the index from the starts and the letters alone,
 * so those two are the real contents and must agree with each other.
 */
#include "rules/word_set.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

// Slot layout: bits 0-31 the word's start in the buffer, 32-43 its length
// (LONG_WORD for 4095 letters or more, then read from the starts), 44-63 the
// top bits of its hash.
constexpr int LENGTH_SHIFT = 32;
constexpr int TAG_SHIFT = 44;
constexpr std::uint64_t LENGTH_MASK = 0xfff;
constexpr std::uint64_t LONG_WORD = LENGTH_MASK;

std::size_t hash_of(QStringView word)
{
    // The seed is fixed because inserting, rebuilding and looking up must all get the same hash
    // for a word.
    return qHash(word, 0x9e3779b9u);
}

// The top bits of the hash, which the slot position (its low bits) does not use.
std::uint64_t tag_of(std::size_t hash)
{
    // Keeps 20 bits, which fill the slot from TAG_SHIFT up to bit 63.
    return std::uint64_t(hash >> (sizeof(std::size_t) * 8 - 20));
}

// The smallest power of two that keeps the index at most three quarters full.
std::uint32_t capacity_for(qsizetype words)
{
    std::uint32_t capacity = 16;
    // 12 words fit 16 slots (48 < 48 is false), while 13 need 32 (48 < 52). The power of two lets
    // _mask stand in for a modulo.
    while (std::uint64_t(capacity) * 3 < std::uint64_t(words) * 4)
        capacity <<= 1;
    return capacity;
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
    reserve(words.size(), chars);
    for (const QString &w : words)
        insert(w);
    squeeze();
}

void WordSet::reserve(qsizetype words, qsizetype chars)
{
    _buffer.reserve(std::max(chars, _buffer.size()));
    _starts.reserve(std::max(words, _starts.size()));
    // Counts the words already stored as well, so a small request cannot shrink the index under
    // them.
    const std::uint32_t capacity = capacity_for(std::max(words, _starts.size()));
    if (capacity > _index.size())
        rehash(capacity);
}

void WordSet::squeeze()
{
    // The index is left alone: its size must stay equal to _mask + 1.
    _buffer.squeeze();
    _starts.squeeze();
}

QStringView WordSet::word_of_slot(std::uint64_t slot) const
{
    const qsizetype start = qsizetype(slot & 0xffffffffu);
    qsizetype length = qsizetype((slot >> LENGTH_SHIFT) & LENGTH_MASK);
    if (length == qsizetype(LONG_WORD)) {
        // Starts only grow, so the first one above this start is where the next word begins. With
        // starts 0 and 5000, the word at 0 has length 5000; the last word ends with the buffer.
        const auto it = std::upper_bound(_starts.cbegin(), _starts.cend(), std::uint32_t(start));
        length = (it == _starts.cend() ? _buffer.size() : qsizetype(*it)) - start;
    }
    return QStringView(_buffer).mid(start, length);
}

std::uint32_t WordSet::probe(QStringView word, std::size_t hash, bool *found) const
{
    const std::uint64_t tag = tag_of(hash);
    const std::uint64_t length = std::min<std::uint64_t>(std::uint64_t(word.size()), LONG_WORD);
    std::uint32_t i = std::uint32_t(hash) & _mask;
    // Ends because the index is at most three quarters full, so an empty slot is always reached.
    // The index must not be empty when this is called.
    while (true) {
        const std::uint64_t slot = _index[i];
        if (slot == 0) {
            *found = false;
            return i;
        }
        // Tag and length are compared first, so the letters are read only when both agree.
        if ((slot >> TAG_SHIFT) == tag && ((slot >> LENGTH_SHIFT) & LENGTH_MASK) == length
            && word_of_slot(slot) == word) {
            *found = true;
            return i;
        }
        i = (i + 1) & _mask;
    }
}

void WordSet::rehash(std::uint32_t capacity)
{
    _index.fill(0, capacity);
    _mask = capacity - 1;
    // Stored words are distinct, so each probe here ends at an empty slot.
    for (qsizetype w = 0; w < _starts.size(); ++w) {
        const QStringView word = word_at(w);
        bool found = false;
        const std::size_t hash = hash_of(word);
        const std::uint32_t i = probe(word, hash, &found);
        const std::uint64_t length = std::min<std::uint64_t>(std::uint64_t(word.size()), LONG_WORD);
        _index[i] = std::uint64_t(_starts[w]) | (length << LENGTH_SHIFT) | (tag_of(hash) << TAG_SHIFT);
    }
}

bool WordSet::insert(QStringView word)
{
    // The slot keeps a 32-bit start, so the buffer stays below 4 G letters.
    if (word.isEmpty() || _buffer.size() + word.size() > qsizetype(0xffffffffu))
        return false;
    // Growing must come before the probe, since a rebuild moves the slots and would make the found
    // position stale.
    if (capacity_for(_starts.size() + 1) > _index.size())
        rehash(capacity_for(_starts.size() + 1));
    const std::size_t hash = hash_of(word);
    bool found = false;
    const std::uint32_t i = probe(word, hash, &found);
    if (found)
        return false;
    const std::uint64_t length = std::min<std::uint64_t>(std::uint64_t(word.size()), LONG_WORD);
    // The start is the buffer's size before the append: after 3 stored letters, a new 4-letter
    // word gets start 3 and length 4. The length is at least 1, so a used slot is never 0.
    _index[i] = std::uint64_t(_buffer.size()) | (length << LENGTH_SHIFT) | (tag_of(hash) << TAG_SHIFT);
    _starts.append(std::uint32_t(_buffer.size()));
    _buffer.append(word);
    return true;
}

QStringView WordSet::word_at(qsizetype i) const
{
    const qsizetype begin = _starts[i];
    const qsizetype end = i + 1 < _starts.size() ? qsizetype(_starts[i + 1]) : _buffer.size();
    return QStringView(_buffer).mid(begin, end - begin);
}

bool WordSet::contains(QStringView word) const
{
    // A new or cleared set has no slots at all, and probe would read past the end of the index.
    if (_starts.isEmpty() || word.isEmpty())
        return false;
    bool found = false;
    probe(word, hash_of(word), &found);
    return found;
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
        + _index.capacity() * qsizetype(sizeof(std::uint64_t));
}
