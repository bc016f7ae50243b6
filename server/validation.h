#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarnivan {

constexpr std::size_t DEVICE_ID_LENGTH = 24;
constexpr std::size_t NICKNAME_MIN = 2;
constexpr std::size_t NICKNAME_MAX = 18;
constexpr std::size_t PASSWORD_MIN = 8;
constexpr std::size_t PASSWORD_MAX = 128;
constexpr std::size_t EMAIL_MAX = 254;
constexpr std::size_t REPORT_WORD_MIN = 2;
constexpr std::size_t REPORT_WORD_MAX = 8;

// Checks of what clients send; texts are UTF-8 (the JSON reader has already refused anything else).
namespace validation {

bool device_id(std::string_view id);

// The name trimmed of blanks when it is acceptable for the board (see names::refused for what is not).
std::optional<std::string> nickname(std::string_view name);
// Two names that differ only in ASCII letter case are the same name.
std::string nickname_key(std::string_view name);

// The address trimmed and lower-cased when it passes the same checks as the game's own.
std::optional<std::string> email(std::string_view address);

// A word a player says is real: 2 to 8 letters of the Persian alphabet (the letters the wheels deal).
bool report_word(std::string_view word);
// A catalogue level id: "m" and four to six digits.
bool level_id(std::string_view id);

// "password_short", "password_long" or empty.
std::string password_problem(std::string_view password);

std::string_view trim(std::string_view text);
std::size_t characters(std::string_view text);

}  // namespace validation

}  // namespace zarnivan
