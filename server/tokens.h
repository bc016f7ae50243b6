#pragma once

#include <string>
#include <string_view>

namespace zarnivan::tokens {

constexpr std::size_t TOKEN_BYTES = 32;

// 32 random bytes as unpadded base64url (43 characters).
std::string make();
// Whether text has the shape of a token this server hands out.
bool well_formed(std::string_view token);
// What the database keeps instead of the token: SHA-256, hex.
std::string hash(std::string_view token);
// Constant-time equality of two texts of the same length.
bool same(std::string_view a, std::string_view b);

}  // namespace zarnivan::tokens
