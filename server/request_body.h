#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zarnivan {

// An answer: HTTP status and a JSON object.
struct Reply {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::int64_t retry_after = 0;  // seconds, sent as Retry-After when above 0

  static Reply too_many(std::int64_t retry_after);

  static Reply error(int status, const std::string& code);
  static Reply error(int status, const std::string& code, const std::string& field);
};

// A request body that must be one JSON object; every read reports a missing or mistyped field as a 400.
class RequestBody {
public:
  static constexpr int MAX_DEPTH = 64;

  // Empty (with problem set) unless text is a JSON object nested no deeper than MAX_DEPTH.
  static std::optional<RequestBody> parse(const std::string& text, Reply& problem);

  bool has(const char* name) const;
  std::optional<std::string> text(const char* name, Reply& problem) const;
  std::optional<std::int64_t> integer(const char* name, Reply& problem) const;
  const nlohmann::json& raw(const char* name) const { return _json.at(name); }

private:
  explicit RequestBody(nlohmann::json json) : _json(std::move(json)) {}
  const nlohmann::json* field(const char* name, Reply& problem) const;

  nlohmann::json _json;
};

// Whether brackets in text (outside strings) nest no deeper than max_depth; parsing deeper input would
// recurse without bound.
bool nesting_within(const std::string& text, int max_depth);

}  // namespace zarnivan
