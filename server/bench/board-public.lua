-- GET /api/zarnivan/board: the public top 50, the same for every client.
wrk.method = "GET"
wrk.path = "/api/zarnivan/board?mode=rush&limit=50"
