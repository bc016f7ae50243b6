/*
 * Turns a request's text into a checked JSON object and its fields into typed values. The
 * constructor is private, so a body comes from parse() and the readers can rely on _json being an
 * object. A failed read fills problem with the 400 to answer and returns empty; a successful one
 * leaves problem untouched.
 */
#include "request_body.h"

#include <algorithm>

namespace zarnivan {

Reply Reply::error(int status, const std::string& code) {
  Reply r;
  r.status = status;
  r.body = {{"error", code}};
  return r;
}

Reply Reply::error(int status, const std::string& code, const std::string& field) {
  Reply r = error(status, code);
  r.body["field"] = field;
  return r;
}

Reply Reply::too_many(std::int64_t retry_after) {
  Reply r = error(429, "too_many_attempts");
  // At least 1, since 0 would mean that no Retry-After is sent.
  r.retry_after = std::max<std::int64_t>(1, retry_after);
  return r;
}

bool nesting_within(const std::string& text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so that the \" in "a\"[" does not end the string and the
      // bracket stays uncounted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > max_depth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

std::optional<RequestBody> RequestBody::parse(const std::string& text, Reply& problem) {
  if (!nesting_within(text, MAX_DEPTH)) {
    problem = Reply::error(400, "too_deep");
    return std::nullopt;
  }
  // The false turns exceptions off: bad text gives a discarded value instead.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    problem = Reply::error(400, "bad_json");
    return std::nullopt;
  }
  if (!json.is_object()) {
    problem = Reply::error(400, "not_object");
    return std::nullopt;
  }
  return RequestBody(std::move(json));
}

// A field holding null counts as present; text() and integer() then answer wrong_type.
bool RequestBody::has(const char* name) const { return _json.contains(name); }

const nlohmann::json* RequestBody::field(const char* name, Reply& problem) const {
  auto it = _json.find(name);
  if (it == _json.end()) {
    problem = Reply::error(400, "missing_field", name);
    return nullptr;
  }
  return &*it;
}

std::optional<std::string> RequestBody::text(const char* name, Reply& problem) const {
  const auto* f = field(name, problem);
  if (!f) return std::nullopt;
  if (!f->is_string()) {
    problem = Reply::error(400, "wrong_type", name);
    return std::nullopt;
  }
  return f->get<std::string>();
}

std::optional<std::int64_t> RequestBody::integer(const char* name, Reply& problem) const {
  const auto* f = field(name, problem);
  if (!f) return std::nullopt;
  // The library keeps non-negative integers as unsigned, so 9223372036854775808 parses but does
  // not fit the signed result. A number such as 1.0 is a float and gets wrong_type.
  if (f->is_number_unsigned()) {
    const auto u = f->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      problem = Reply::error(400, "out_of_range", name);
      return std::nullopt;
    }
    return static_cast<std::int64_t>(u);
  }
  if (!f->is_number_integer()) {
    problem = Reply::error(400, "wrong_type", name);
    return std::nullopt;
  }
  return f->get<std::int64_t>();
}

}  // namespace zarnivan
