-- POST /api/zarnivan/board {mode, limit, device_id}: the top 50 and the asking device's own row, for a random
-- seeded device (the id travels in the body, never the URL).
local devices = tonumber(os.getenv("BENCH_DEVICES") or "100000")
local counter = 0
function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
end
function init(args)
  math.randomseed(os.time() * 1000 + id)
end
function request()
  local body = string.format('{"mode":"rush","limit":50,"device_id":"b%023d"}', math.random(0, devices - 1))
  return wrk.format("POST", "/api/zarnivan/board", {["Content-Type"] = "application/json"}, body)
end
