/*
 * Turns a board name into a form in which names that look alike come out equal, and refuses names
 * that show nothing or reorder text. Both entry points decode UTF-8 to UTF-16 through ICU and then
 * work on whole code points, so a letter stored as a surrogate pair is seen as one. The skeleton
 * runs in a fixed order: compatibility normalization, Latin lookalikes, case folding, then dropped
 * marks and Persian letters. The conversion helpers answer a failed ICU call with an empty string.
 */
#include "name_skeleton.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <unordered_map>
#include <vector>

namespace zarnivan::names {

namespace {

// UTF-16 never needs more units than UTF-8 has bytes, so the size plus one for ICU's terminator is
// enough. Invalid UTF-8 fails the call and gives an empty string.
std::u16string utf16(std::string_view s) {
  std::u16string out(s.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, s.data(),
                static_cast<int32_t>(s.size()), &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::string utf8(const std::u16string& s) {
  // One UTF-16 unit takes at most three bytes; a surrogate pair takes four for its two units.
  std::string out(s.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, reinterpret_cast<const UChar*>(s.data()),
              static_cast<int32_t>(s.size()), &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::u16string normalized(const UNormalizer2* form, const std::u16string& s) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string out(s.size() * 4 + 16, u'\0');
  const int32_t n = unorm2_normalize(form, reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()),
                                     reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::vector<UChar32> code_points(const std::u16string& s) {
  std::vector<UChar32> out;
  for (int32_t i = 0; i < static_cast<int32_t>(s.size());) {
    UChar32 c;
    // U16_NEXT moves i itself, by two units for a surrogate pair, which is why the loop has no
    // step.
    U16_NEXT(s.data(), i, static_cast<int32_t>(s.size()), c);
    out.push_back(c);
  }
  return out;
}

std::u16string from(const std::vector<UChar32>& cps) {
  std::u16string out;
  for (UChar32 c : cps) {
    // Above 0xFFFF a code point needs two units: 0x1F600 becomes 0xD83D and 0xDE00.
    if (c > 0xFFFF) {
      out += static_cast<char16_t>(U16_LEAD(c));
      out += static_cast<char16_t>(U16_TRAIL(c));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Cyrillic and Greek letters drawn like Latin ones, in both cases (folded before case folding, so that
// capital Cyrillic Н meets capital H, not lower-case н).
const std::unordered_map<UChar32, UChar32>& lookalikes() {
  static const std::unordered_map<UChar32, UChar32> map = {
      {0x0410, 'A'}, {0x0412, 'B'}, {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'}, {0x041D, 'H'}, {0x041E, 'O'},
      {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0423, 'Y'}, {0x0425, 'X'}, {0x0405, 'S'}, {0x0406, 'I'},
      {0x0408, 'J'}, {0x04AE, 'Y'}, {0x04BA, 'H'}, {0x04C0, 'I'}, {0x051A, 'Q'}, {0x051C, 'W'}, {0x0430, 'a'},
      {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'}, {0x0455, 's'},
      {0x0456, 'i'}, {0x0458, 'j'}, {0x04BB, 'h'}, {0x04CF, 'l'}, {0x0501, 'd'}, {0x051B, 'q'}, {0x051D, 'w'},
      {0x04AF, 'y'}, {0x0391, 'A'}, {0x0392, 'B'}, {0x0395, 'E'}, {0x0396, 'Z'}, {0x0397, 'H'}, {0x0399, 'I'},
      {0x039A, 'K'}, {0x039C, 'M'}, {0x039D, 'N'}, {0x039F, 'O'}, {0x03A1, 'P'}, {0x03A4, 'T'}, {0x03A5, 'Y'},
      {0x03A7, 'X'}, {0x03B1, 'a'}, {0x03B9, 'i'}, {0x03BA, 'k'}, {0x03BD, 'v'}, {0x03BF, 'o'}, {0x03C1, 'p'},
      {0x03C5, 'u'}, {0x03C7, 'x'},
  };
  return map;
}

UChar32 persian(UChar32 c) {
  switch (c) {
    case 0x064A:  // Arabic yeh
    case 0x0649:  // alef maksura
      return 0x06CC;
    case 0x0643: return 0x06A9;  // Arabic kaf
    case 0x06D5: return 0x0647;  // ae, drawn as heh
    default: break;
  }
  if (c >= 0x0660 && c <= 0x0669) return c - 0x0660 + 0x06F0;  // Arabic-Indic digits
  return c;
}

bool dropped(UChar32 c) { return c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

bool bidi_control(UChar32 c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool invisible(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_isUWhiteSpace(c); }

bool mark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

}  // namespace

bool refused(std::string_view name) {
  bool seen = false;  // something that shows on its own: neither invisible nor a mark
  for (UChar32 c : code_points(utf16(name))) {
    // Tested first, because these controls also count as invisible: beside a visible letter they
    // would otherwise pass.
    if (bidi_control(c)) return true;
    if (!invisible(c) && !mark(c)) seen = true;
  }
  // An empty name, or one that failed to decode, has set nothing and is refused too.
  return !seen;
}

std::string skeleton(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  const UNormalizer2* folded = unorm2_getNFKCCasefoldInstance(&status);
  if (U_FAILURE(status)) return std::string(name);
  // NFKC comes before the table so that styled forms reach it as plain letters: 0x1D6A8, a bold
  // Greek capital alpha, becomes 0x0391, then A, and folds to a.
  std::vector<UChar32> cps = code_points(normalized(nfkc, utf16(name)));
  for (UChar32& c : cps)
    if (auto it = lookalikes().find(c); it != lookalikes().end()) c = it->second;
  std::vector<UChar32> out;
  // persian sees the text only after the fold, so presentation forms of Arabic letters have
  // already become the letters it tests for.
  for (UChar32 c : code_points(normalized(folded, from(cps))))
    if (!dropped(c)) out.push_back(persian(c));
  return utf8(from(out));
}

}  // namespace zarnivan::names
