-- POST /api/zarnivan/login with the seeded account (Argon2id at the interactive limits on every request).
wrk.method = "POST"
wrk.path = "/api/zarnivan/login"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"email":"bench@example.com","password":"bench password","device_id":"b00000000000000000000000"}'
