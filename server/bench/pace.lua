-- Paces the script that loads it: with BENCH_RATE set (requests a second over all of wrk's BENCH_THREADS threads),
-- each thread sends its share evenly spaced, whatever the answers' latency. The latency wrk prints is then that of
-- a server under that load, not of one kept saturated by connections that each send again the moment they are
-- answered (there the mean wait is the number of connections over the rate, whatever the server does).
local rate = tonumber(os.getenv("BENCH_RATE") or "")
if rate and rate > 0 then
  local ffi = require("ffi")
  ffi.cdef [[
    struct pace_timespec { long tv_sec; long tv_nsec; };
    int clock_gettime(int clock, struct pace_timespec* t);
  ]]
  local CLOCK_MONOTONIC = 1
  local t = ffi.new("struct pace_timespec")
  local function now_ms()
    ffi.C.clock_gettime(CLOCK_MONOTONIC, t)
    return tonumber(t.tv_sec) * 1000 + tonumber(t.tv_nsec) / 1e6
  end
  local interval = 1000 * tonumber(os.getenv("BENCH_THREADS") or "1") / rate
  -- Nothing is sent for the first BENCH_WARMUP ms, while every connection is made (over TLS, a handshake each).
  local next_at = now_ms() + tonumber(os.getenv("BENCH_WARMUP") or "0")
  -- A thread that fell behind starts again from now instead of sending what it owes in a burst.
  function delay()
    local now = now_ms()
    next_at = math.max(next_at + interval, now)
    return next_at - now
  end
end
