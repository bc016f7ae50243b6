/*
 * Judges texts sent by clients and, for names and addresses, returns the form to keep. Limits on
 * names, addresses, words and passwords count code points, not bytes, through code_points; device
 * and level ids are compared as plain ASCII bytes. nickname and email trim first and judge only
 * what is left. No function keeps state between calls.
 */
#include "validation.h"

#include "name_skeleton.h"

#include <string>
#include <vector>

namespace zarnivan::validation {

namespace {

// Decodes valid UTF-8; the caller's text has been validated by the JSON reader.
std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length; its remaining bits start the value. Bytes
    // C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    // Cuts a sequence short at the end of the text so the loop below stays inside it.
    if (i + len > s.size()) len = static_cast<int>(s.size() - i);
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The range stops at U+200A, so the zero-width non-joiner U+200C, used in Persian spelling, is not
// trimmed or refused as a blank.
bool is_blank(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::size_t utf8_length(unsigned char lead) { return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4; }

}  // namespace

std::string_view trim(std::string_view text) {
  // Walk code points from both ends, dropping blanks.
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t len = utf8_length(static_cast<unsigned char>(text[begin]));
    const auto cps = code_points(text.substr(begin, len));
    if (cps.empty() || !is_blank(cps[0])) break;
    begin += len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for U+00A0, stored as C2 A0,
    // start moves from A0 to C2.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto cps = code_points(text.substr(start, end - start));
    if (cps.empty() || !is_blank(cps[0])) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::size_t characters(std::string_view text) { return code_points(text).size(); }

bool device_id(std::string_view id) {
  if (id.size() != DEVICE_ID_LENGTH) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::optional<std::string> nickname(std::string_view name) {
  const std::string_view t = trim(name);
  const auto cps = code_points(t);
  // Both bounds are inclusive and apply after trimming, so "  ab  " counts as 2 and passes.
  if (cps.size() < NICKNAME_MIN || cps.size() > NICKNAME_MAX) return std::nullopt;
  for (char32_t c : cps)
    if (is_control(c)) return std::nullopt;
  if (names::refused(t)) return std::nullopt;
  return std::string(t);
}

// Works bytewise: bytes of multi-byte UTF-8 characters are 0x80 or above and never match A to Z.
// It does not trim.
std::string nickname_key(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::optional<std::string> email(std::string_view address) {
  const std::string_view t = trim(address);
  const auto cps = code_points(t);
  if (cps.size() < 3 || cps.size() > EMAIL_MAX) return std::nullopt;
  for (char32_t c : cps)
    if (is_blank(c) || is_control(c)) return std::nullopt;
  const std::size_t at = t.find('@');
  // Exactly one @ is allowed, with text on both sides.
  if (at == std::string_view::npos || t.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  if (at == 0 || at == t.size() - 1) return std::nullopt;
  const std::string_view domain = t.substr(at + 1);
  const std::size_t dot = domain.find('.');
  // The first dot may be neither first nor last in the domain: "a@.com" and "a@b." are refused.
  if (dot == std::string_view::npos || dot == 0 || dot == domain.size() - 1) return std::nullopt;
  std::string out(t);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool report_word(std::string_view word) {
  // A closed set: Arabic yeh U+064A and kaf U+0643, digits, vowel marks and U+200C make a word
  // fail.
  static const std::u32string letters = U"\u0622\u0627\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u062F\u0630"
                                        U"\u0631\u0632\u0698\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641"
                                        U"\u0642\u06A9\u06AF\u0644\u0645\u0646\u0648\u0647\u06CC";
  const auto cps = code_points(word);
  if (cps.size() < REPORT_WORD_MIN || cps.size() > REPORT_WORD_MAX) return false;
  for (char32_t c : cps)
    if (letters.find(c) == std::u32string::npos) return false;
  return true;
}

bool level_id(std::string_view id) {
  // The length includes the "m", so "m0042" is the shortest form; testing it first keeps id[0] off
  // an empty text.
  if (id.size() < 5 || id.size() > 7 || id[0] != 'm') return false;
  for (char c : id.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string password_problem(std::string_view password) {
  const std::size_t n = characters(password);
  // Length is counted untrimmed, but a password of blanks alone is reported as short however long
  // it is.
  if (n < PASSWORD_MIN || trim(password).empty()) return "password_short";
  if (n > PASSWORD_MAX) return "password_long";
  return {};
}

}  // namespace zarnivan::validation
