#pragma once

#include <string>
#include <string_view>

namespace zarnivan::names {

// Whether a board name (already trimmed, of an accepted length, without control characters) is refused:
// it holds a bidirectional control (which can reorder what others see), or it shows nothing but
// invisible characters or combining marks.
bool refused(std::string_view name);

// What a name looks like, for uniqueness: NFKC, Cyrillic and Greek letters that look like Latin ones
// folded to them, case folded (which also drops invisible characters), Arabic yeh, alef maksura and kaf
// folded to the Persian letters, Arabic-Indic digits to Persian ones, kashida and short-vowel marks
// dropped. Two names with the same skeleton cannot both be on the board.
std::string skeleton(std::string_view name);

}  // namespace zarnivan::names
