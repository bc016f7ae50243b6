/*
 * Reads the system's wall clock as whole microseconds or seconds since the Unix epoch, so values
 * can jump when that clock is set.
 */
#pragma once

#include <chrono>
#include <cstdint>

namespace zarnivan {

inline std::int64_t unix_micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline std::int64_t unix_seconds() { return unix_micros() / 1'000'000; }

}  // namespace zarnivan
