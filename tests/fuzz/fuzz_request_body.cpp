// A request body as a hostile client may send it: the JSON object, each
// field read as text and as a number, and every text put through the checks
// of what clients send (device id, nickname and its look-alike skeleton,
// email, password, reported word, level id).

#include "fuzz_entry.h"

#include "name_skeleton.h"
#include "request_body.h"
#include "validation.h"

#include <string>

namespace {

namespace validation = zarnivan::validation;

constexpr const char *FIELDS[] = {"device_id", "nickname", "email", "password", "word",
                                  "level",     "mode",     "score", "token",    "limit"};

void check_text(const std::string &text)
{
    validation::device_id(text);
    validation::report_word(text);
    validation::level_id(text);
    validation::password_problem(text);
    validation::characters(text);
    validation::nickname_key(text);
    if (const auto email = validation::email(text))
        fuzz_check(validation::email(*email) == email, "an accepted email changes when checked again");
    const std::string_view trimmed = validation::trim(text);
    if (trimmed.size() >= zarnivan::NICKNAME_MIN && trimmed.size() <= 4 * zarnivan::NICKNAME_MAX)
        zarnivan::names::skeleton(trimmed);
    if (const auto name = validation::nickname(text)) {
        fuzz_check(validation::nickname(*name) == name, "an accepted nickname changes when checked again");
        fuzz_check(!zarnivan::names::refused(*name), "an accepted nickname is one the board refuses");
        zarnivan::names::skeleton(*name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zarnivan::Reply problem;
    const auto body = zarnivan::RequestBody::parse(std::string(reinterpret_cast<const char *>(data), size), problem);
    if (!body) {
        fuzz_check(problem.status == 400, "a refused body without a 400");
        return 0;
    }
    for (const char *field : FIELDS) {
        zarnivan::Reply text_problem;
        if (const auto text = body->text(field, text_problem))
            check_text(*text);
        else
            fuzz_check(text_problem.status == 400, "a missing or mistyped text without a 400");
        zarnivan::Reply number_problem;
        if (!body->integer(field, number_problem))
            fuzz_check(number_problem.status == 400, "a missing or mistyped number without a 400");
        if (body->has(field))
            body->raw(field).dump();
    }
    return 0;
}
