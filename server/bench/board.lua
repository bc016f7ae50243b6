-- GET /api/zarnivan/board: the top 50 and the asking device's rank, for a random seeded device.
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
  return wrk.format("GET", string.format("/api/zarnivan/board?mode=rush&limit=50&device_id=b%023d",
    math.random(0, devices - 1)))
end
