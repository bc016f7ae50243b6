/*
 * Finds which listed words a wheel can spell, and which extra letter would add more. Words get a
 * 64-bit letter mask and a length once, at construction, and queries compare these before asking a
 * Puzzle built from the wheel. The masks only rule words out; composable() has the final say.
 */
#include "hidden_words.h"

#include "persian_text.h"
#include "rules/puzzle.h"
#include "rules/text_units.h"

#include <bit>

namespace {

// A puzzle dealt with just this wheel, so its composable() judges the words.
Puzzle wheel_puzzle(const QStringList &wheel)
{
    Level level;
    level.rounds.append(Round{{}, wheel});
    return Puzzle(level, nullptr, 0);
}

// Shared by characters outside LETTERS, which must therefore hold at most 63 letters so that their
// bits stay below this one.
constexpr int OTHER_BIT = 63;

} // namespace

// Sets one bit per distinct letter: letters at positions 0 and 2 give 5, however often they occur.
std::uint64_t HiddenWords::mask_of(QStringView text)
{
    std::uint64_t mask = 0;
    text_units::for_each_code_point(text, [&](char32_t c) {
        const qsizetype at = c < 0x10000 ? persian_text::LETTERS.indexOf(QChar(char16_t(c))) : -1;
        mask |= std::uint64_t(1) << (at >= 0 ? int(at) : OTHER_BIT);
    });
    return mask;
}

// Entry i describes word i, so both lists must keep the same order and length.
HiddenWords::HiddenWords(const QStringList &words) : _words(words)
{
    _entries.reserve(words.size());
    for (const QString &w : words)
        _entries.append({mask_of(w), text_units::code_point_count(w)});
}

QStringList HiddenWords::spelled_by(const QStringList &wheel, const QSet<QString> &exclude) const
{
    QStringList out;
    const Puzzle puzzle = wheel_puzzle(wheel);
    std::uint64_t wheel_mask = 0;
    for (const QString &letter : wheel)
        wheel_mask |= mask_of(letter);
    for (qsizetype i = 0; i < _words.size(); ++i) {
        const Entry &e = _entries[i];
        // With a wheel mask of 7, a word mask of 9 leaves bit 8 and is refused. Repeated letters
        // do not show in a mask, so composable() must still judge what passes.
        if ((e.mask & ~wheel_mask) == 0 && e.letters >= 2 && e.letters <= wheel.size()
            && puzzle.composable(_words[i]) && !exclude.contains(_words[i]))
            out.append(_words[i]);
    }
    return out;
}

qsizetype HiddenWords::count(const QStringList &wheel, const QSet<QString> &exclude) const
{
    return spelled_by(wheel, exclude).size();
}

QMap<QString, qsizetype> HiddenWords::gains(const QStringList &wheel, const QSet<QString> &exclude) const
{
    const Puzzle base = wheel_puzzle(wheel);
    std::uint64_t wheel_mask = 0;
    for (const QString &letter : wheel)
        wheel_mask |= mask_of(letter);

    QMap<QString, Puzzle> widened;
    // Builds the puzzle for an added letter on first use and keeps it for the rest of this call.
    auto widened_by = [&](const QString &letter) -> const Puzzle & {
        auto it = widened.find(letter);
        if (it == widened.end())
            it = widened.insert(letter, wheel_puzzle(QStringList(wheel) << letter));
        return *it;
    };

    QMap<QString, qsizetype> out;
    for (qsizetype i = 0; i < _words.size(); ++i) {
        const Entry &e = _entries[i];
        const std::uint64_t missing = e.mask & ~wheel_mask;
        // Two missing bits or two letters too many cannot be made up by a single added letter.
        if (std::popcount(missing) > 1 || e.letters < 2 || e.letters > wheel.size() + 1)
            continue;
        const QString &word = _words[i];
        if (exclude.contains(word) || base.composable(word))
            continue;
        // One letter more can only help with a letter the word holds.
        QSet<QString> tried;
        text_units::for_each_code_point(word, [&](char32_t c) {
            const QString letter = QString::fromUcs4(&c, 1);
            // With nothing missing from the mask, the word may need a second copy of a letter, so
            // its distinct letters are tried in turn; otherwise only a letter matching the missing
            // bit is. Remembering those tried keeps a word from counting twice for one letter.
            if (tried.contains(letter) || (missing != 0 && mask_of(letter) != missing))
                return;
            tried.insert(letter);
            if (widened_by(letter).composable(word))
                ++out[letter];
        });
    }
    return out;
}
