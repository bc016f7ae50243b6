// The bytes of a client connection as a hostile client may send them: the
// head, a stated-length or chunked body, and requests pipelined after it.
// The first byte picks the limits and how the rest arrives in pieces; the
// reader must come to the same outcome however the bytes are cut.

#include "fuzz_entry.h"

#include "request_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using zarnivan::ReadLimits;
using zarnivan::RequestReader;

constexpr int MAX_REQUESTS = 8;

struct Outcome
{
    std::vector<std::string> requests;
    RequestReader::State last = RequestReader::State::need_more;
    int refusal = 0;

    bool operator==(const Outcome &) const = default;
};

// Small limits let short inputs reach every refusal.
ReadLimits limits(bool small)
{
    if (!small)
        return {};
    ReadLimits l;
    l.uri_max = 40;
    l.line_max = 48;
    l.head_max = 160;
    l.header_count_max = 6;
    l.body_max = 64;
    return l;
}

void check_request(const std::string &request)
{
    const std::size_t end = request.find("\r\n\r\n");
    fuzz_check(end != std::string::npos, "a request handed on without the end of its head");
    // The reader puts the length last; a kept header may hold the same words in its value.
    const std::string_view head(request.data(), end + 2);
    const std::string_view body = std::string_view(request).substr(end + 4);
    constexpr std::string_view LENGTH = "\r\nContent-Length: ";
    const std::size_t at = head.rfind(LENGTH);
    if (at == std::string_view::npos) {
        fuzz_check(body.empty(), "a body handed on without its length");
        return;
    }
    const std::size_t digits = at + LENGTH.size();
    const std::string length(head.substr(digits, head.find("\r\n", digits) - digits));
    fuzz_check(length == std::to_string(body.size()), "the length handed on is not the body's");
}

Outcome read_all(std::string_view bytes, const ReadLimits &limits, std::size_t piece)
{
    RequestReader reader(limits);
    Outcome out;
    std::size_t at = 0;
    RequestReader::State state = RequestReader::State::need_more;
    while (static_cast<int>(out.requests.size()) < MAX_REQUESTS) {
        if (state == RequestReader::State::need_more) {
            if (at >= bytes.size())
                break;
            const std::size_t n = std::min(piece, bytes.size() - at);
            state = reader.feed(bytes.data() + at, n);
            at += n;
            continue;
        }
        if (state == RequestReader::State::refused) {
            out.refusal = reader.refusal();
            fuzz_check(out.refusal >= 400 && out.refusal < 600, "a refusal without an error status");
            break;
        }
        out.requests.push_back(reader.take());
        check_request(out.requests.back());
        state = reader.resume();
    }
    // Past the last request read, how much of the rest has been fed depends on the cut.
    out.last = static_cast<int>(out.requests.size()) < MAX_REQUESTS ? state : RequestReader::State::complete;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ReadLimits chosen = limits(data[0] & 0x80);
    const std::size_t piece = 1 + (data[0] & 0x7f) % 17;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const Outcome whole = read_all(bytes, chosen, bytes.size() + 1);
    const Outcome pieces = read_all(bytes, chosen, piece);
    fuzz_check(whole == pieces, "the outcome depends on how the bytes were cut");
    return 0;
}
