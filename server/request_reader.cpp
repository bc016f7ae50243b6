/*
 * Parses a request incrementally: feed() appends to _buffer, read_head() takes lines until the
 * blank one and picks the body's framing, and read_body() steps through the phases until the bytes
 * run out or the request is complete. What is half done lives in _phase, _pos and the counters, so
 * the next feed() carries on from there. A refusal is final. Once complete, take() must be called
 * before the next request can be read.
 */
#include "request_reader.h"

#include <algorithm>

namespace zarnivan {

namespace {

constexpr std::size_t CHUNK_LINE_MAX = 1024;
// Erasing shifts the bytes that remain, so it waits until this many are consumed.
constexpr std::size_t COMPACT_AT = 64 * 1024;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Exactly two spaces split the line: GET /a HTTP/1.1 has them at 3 and 6. method is set only on
// success, as read_head() takes an empty one to mean that no request line has been read.
bool request_line(std::string_view l, std::string& method) {
  const std::size_t a = l.find(' ');
  if (a == std::string_view::npos || a == 0) return false;
  const std::size_t b = l.find(' ', a + 1);
  if (b == std::string_view::npos || b == a + 1 || l.find(' ', b + 1) != std::string_view::npos) return false;
  for (char c : l.substr(0, a))
    if (c < 'A' || c > 'Z') return false;
  for (char c : l.substr(a + 1, b - a - 1))
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  const std::string_view version = l.substr(b + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  method = l.substr(0, a);
  return true;
}

}  // namespace

RequestReader::State RequestReader::refuse(int status) {
  _state = State::refused;
  _refusal = status;
  return _state;
}

// out points into _buffer, so it must be used before the buffer is appended to or erased. An
// incomplete line leaves _pos alone and is searched again on the next call.
bool RequestReader::line(std::string_view& out, std::size_t max, bool& too_long) {
  const std::size_t nl = _buffer.find('\n', _pos);
  if (nl == std::string::npos) {
    // The extra byte allows for a CR whose LF has not arrived: with max 0, a lone CR still waits.
    too_long = _buffer.size() - _pos > max + 1;
    return false;
  }
  std::size_t end = nl;
  if (end > _pos && _buffer[end - 1] == '\r') --end;
  out = std::string_view(_buffer).substr(_pos, end - _pos);
  too_long = out.size() > max;
  _pos = nl + 1;
  return true;
}

// l must not be empty. The headers about the body's length, coding and encoding, and Expect, only
// set fields and are left out of _head; take() writes its own Content-Length.
bool RequestReader::header(std::string_view l) {
  if (l.front() == ' ' || l.front() == '\t') return false;  // folded lines are gone from HTTP/1.1
  const std::size_t colon = l.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view name = l.substr(0, colon);
  for (char c : name)
    if (!token_char(c)) return false;
  const std::string_view value = trim(l.substr(colon + 1));
  for (char c : value)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;
  const std::string key = lower(name);
  if (key == "content-length") {
    // At most 18 digits keeps stoull from overflowing; signs and lists such as 5, 5 are refused.
    if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    const std::size_t n = std::stoull(std::string(value));
    if (_has_length && n != _length) _conflict = true;
    _has_length = true;
    _length = n;
  } else if (key == "transfer-encoding") {
    if (lower(value) == "chunked" && !_chunked) _chunked = true;
    else _bad_coding = true;
  } else if (key == "content-encoding") {
    if (lower(value) != "identity") _encoded = true;
  } else if (key == "expect") {
    _expect_continue = lower(value) == "100-continue";
  } else {
    _head.append(l).append("\r\n");
  }
  return true;
}

RequestReader::State RequestReader::read_head() {
  for (;;) {
    const bool first = _method.empty();
    const std::size_t start = _pos;
    std::string_view l;
    bool too_long = false;
    if (!line(l, first ? _limits.uri_max : _limits.line_max, too_long)) {
      if (too_long) return refuse(first ? 414 : 431);
      if (_head_bytes + (_buffer.size() - _pos) > _limits.head_max) return refuse(431);
      return State::need_more;
    }
    if (too_long) return refuse(first ? 414 : 431);
    _head_bytes += _pos - start;
    if (_head_bytes > _limits.head_max) return refuse(431);
    if (first) {
      if (l.empty()) continue;  // stray line ends before a request are allowed
      if (!request_line(l, _method)) return refuse(400);
      _head.append(l).append("\r\n");
      continue;
    }
    if (l.empty()) break;
    if (++_headers > _limits.header_count_max) return refuse(431);
    if (!header(l)) return refuse(400);
  }
  // Judged after the last header, so the order of the headers does not change the answer. Chunked
  // together with a length is refused because the two could place the body's end differently.
  if (_bad_coding) return refuse(501);
  if (_conflict || (_chunked && _has_length)) return refuse(400);
  if (_encoded) return refuse(415);
  if (_chunked) {
    _phase = Phase::chunk_size;
  } else if (_has_length) {
    if (_length > _limits.body_max) return refuse(413);
    _phase = _length ? Phase::body : Phase::done;
  } else if (_method == "POST" || _method == "PUT" || _method == "PATCH") {
    return refuse(411);
  } else {
    _phase = Phase::done;
  }
  // Here need_more only means not refused; feed() goes on to the body by looking at _phase.
  return State::need_more;
}

RequestReader::State RequestReader::read_body() {
  for (;;) {
    switch (_phase) {
      case Phase::head:
      case Phase::done: return State::complete;
      case Phase::body: {
        const std::size_t n = std::min(_length - _body.size(), _buffer.size() - _pos);
        _body.append(_buffer, _pos, n);
        _pos += n;
        if (_body.size() < _length) return State::need_more;
        _phase = Phase::done;
        break;
      }
      case Phase::chunk_size: {
        std::string_view l;
        bool too_long = false;
        if (!line(l, CHUNK_LINE_MAX, too_long)) return too_long ? refuse(400) : State::need_more;
        if (too_long) return refuse(400);
        // A chunk extension is cut off: 1a;x=y leaves 1a, which is 26 bytes.
        const std::string_view digits = trim(l.substr(0, l.find(';')));
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
          return refuse(400);
        // Fifteen hex digits stay below 2^60, so neither the conversion nor the sum with the
        // body's size overflows.
        if (digits.size() > 15) return refuse(413);
        const std::size_t size = std::stoull(std::string(digits), nullptr, 16);
        if (size == 0) {
          _phase = Phase::trailer;
        } else {
          if (_body.size() + size > _limits.body_max) return refuse(413);
          _chunk_left = size;
          _phase = Phase::chunk_data;
        }
        break;
      }
      case Phase::chunk_data: {
        const std::size_t n = std::min(_chunk_left, _buffer.size() - _pos);
        _body.append(_buffer, _pos, n);
        _pos += n;
        _chunk_left -= n;
        if (_chunk_left) return State::need_more;
        _phase = Phase::chunk_end;
        break;
      }
      case Phase::chunk_end: {
        std::string_view l;
        bool too_long = false;
        // Only a bare line end may follow the data, hence a max of 0.
        if (!line(l, 0, too_long)) return too_long ? refuse(400) : State::need_more;
        if (too_long) return refuse(400);
        _phase = Phase::chunk_size;
        break;
      }
      case Phase::trailer: {
        const std::size_t start = _pos;
        std::string_view l;
        bool too_long = false;
        if (!line(l, _limits.line_max, too_long)) {
          if (too_long || _head_bytes + (_buffer.size() - _pos) > _limits.head_max) return refuse(431);
          return State::need_more;
        }
        _head_bytes += _pos - start;
        if (too_long || _head_bytes > _limits.head_max) return refuse(431);
        if (l.empty()) _phase = Phase::done;  // trailer fields are dropped
        break;
      }
    }
  }
}

RequestReader::State RequestReader::feed(const char* data, std::size_t size) {
  if (_state != State::need_more) return _state;
  if (size) _buffer.append(data, size);
  // A refusal has already set _state; otherwise body bytes that came with the head are read in the
  // same call.
  if (_phase == Phase::head && read_head() != State::need_more) return _state;
  if (_phase != Phase::head) _state = read_body();
  // Consumed bytes are dropped as the body streams in, so a connection holds about one body at most.
  if (_state == State::need_more && _pos >= COMPACT_AT) {
    _buffer.erase(0, _pos);
    _pos = 0;
  }
  return _state;
}

std::string RequestReader::take() {
  std::string out = std::move(_head);
  // The length is the decoded one: chunks of 5 and 3 bytes give 8. A request with neither a length
  // nor chunks gets no such header.
  if (!_body.empty() || _has_length || _chunked) out += "Content-Length: " + std::to_string(_body.size()) + "\r\n";
  out += "\r\n";
  out += _body;
  _buffer.erase(0, _pos);
  // A fresh reader resets the flags and counters, while bytes already received for the next
  // request move over; resume() parses them.
  RequestReader next(_limits);
  next._buffer = std::move(_buffer);
  *this = std::move(next);
  return out;
}

}  // namespace zarnivan
