#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarnivan {

struct ReadLimits {
  std::size_t uri_max = 8192;       // request line; longer: 414
  std::size_t line_max = 8192;      // one header line; longer: 431
  std::size_t head_max = 16384;     // request line and headers together (and a chunked body's trailer): 431
  std::size_t header_count_max = 64;
  std::size_t body_max = 512 * 1024;  // after chunked decoding; larger: 413
};

// Reads one HTTP/1.1 request at a time from the bytes of a connection, within limits, before any handler
// sees it: the head line by line, then a body of a stated length or in chunks. A body that cannot be
// limited is refused: a POST without a length (411), a compressed body (415, never inflated), an unknown
// transfer coding (501). What it hands on is the same request with a plain Content-Length body.
class RequestReader {
public:
  enum class State { need_more, complete, refused };

  explicit RequestReader(const ReadLimits& limits) : _limits(limits) {}

  // Takes more bytes; bytes past the end of the request stay for the next one.
  State feed(const char* data, std::size_t size);
  // Takes no bytes: carries on with those left over from the previous request.
  State resume() { return feed(nullptr, 0); }

  State state() const { return _state; }
  int refusal() const { return _refusal; }  // the status when refused
  bool started() const { return !_buffer.empty() || _phase != Phase::head; }
  // The head is complete, asked for "100 Continue" and a body is to come.
  bool wants_continue() const { return _expect_continue && _phase != Phase::head && _state == State::need_more; }

  // The complete request, rewritten; the reader is then ready for the next request.
  std::string take();

private:
  enum class Phase { head, body, chunk_size, chunk_data, chunk_end, trailer, done };

  State refuse(int status);
  State read_head();
  State read_body();
  bool header(std::string_view line);
  // One line from _buffer at _pos (without its line end), or false when not all there yet.
  bool line(std::string_view& out, std::size_t max, bool& too_long);

  ReadLimits _limits;
  State _state = State::need_more;
  Phase _phase = Phase::head;
  int _refusal = 0;
  std::string _buffer;    // bytes not yet consumed
  std::size_t _pos = 0;   // parse position in _buffer
  std::size_t _head_bytes = 0;
  std::size_t _headers = 0;
  std::string _head;      // request line and kept headers, CRLF after each
  std::string _body;
  std::string _method;
  bool _chunked = false;
  bool _has_length = false;
  std::size_t _length = 0;
  std::size_t _chunk_left = 0;
  bool _expect_continue = false;
  bool _encoded = false;
  bool _bad_coding = false;
  bool _conflict = false;
};

}  // namespace zarnivan
