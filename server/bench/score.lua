-- POST /api/zarnivan/score for a random seeded device with a random score (about half beat the stored best).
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
  local body = string.format('{"device_id":"b%023d","score":%d,"mode":"rush"}',
    math.random(0, devices - 1), math.random(1, 10000000))
  return wrk.format("POST", "/api/zarnivan/score", {["Content-Type"] = "application/json"}, body)
end
dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "") .. "pace.lua")
