#pragma once

#include "storage.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zarnivan {

// The public head of each board, kept in memory as ready JSON text.
// This process's own changes drop a mode's copy at once (the next fetch reads the database again, and waits for
// it rather than see the old copy). Changes made by other processes on the same database are seen within the
// time to live: a copy older than that is read again by one request while the others still get the old one.
// Ranks given to a player (score replies and the board's own row) never come from here.
class BoardCache {
public:
  // The first `limit` rows of a mode's board, highest first; nothing when the database did not answer.
  using Loader = std::function<std::optional<std::vector<BoardEntry>>(const std::string& mode, std::int64_t limit)>;

  BoardCache(std::int64_t rows, std::chrono::milliseconds ttl, Loader load);

  // The JSON array of the first `limit` rows (limit ≤ rows); null when the database did not answer.
  std::shared_ptr<const std::string> top(const std::string& mode, std::int64_t limit);

  // Whether a best of `score` may stand among the cached rows, so that raising a best to it changes the board.
  bool reaches(const std::string& mode, std::int64_t score);
  void drop(const std::string& mode);
  void drop_all();

private:
  using Clock = std::chrono::steady_clock;
  struct Copy {
    std::vector<BoardEntry> rows;
    std::vector<std::shared_ptr<const std::string>> texts;  // by limit, made on first use
    Clock::time_point loaded;
    bool present = false;
    bool loading = false;
    std::uint64_t generation = 0;  // moves on every drop
    std::int64_t floor = 0;        // the lowest cached best when the rows are full; 0 below that
  };

  std::shared_ptr<const std::string> text_of(Copy& copy, std::int64_t limit);

  const std::int64_t _rows;
  const std::chrono::milliseconds _ttl;
  Loader _load;
  std::mutex _mutex;
  std::condition_variable _loaded;
  std::map<std::string, Copy> _copies;
};

}  // namespace zarnivan
