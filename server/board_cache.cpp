/*
 * Answers requests for the head of a board from rows held per mode, and calls the loader when they
 * are absent or too old. One mutex guards all copies but is released during a load; the loading
 * flag allows one load per mode at a time, and the generation shows whether a drop came in
 * between.
 */
#include "board_cache.h"

#include <nlohmann/json.hpp>

namespace zarnivan {

BoardCache::BoardCache(std::int64_t rows, std::chrono::milliseconds ttl, Loader load)
    : _rows(rows), _ttl(ttl), _load(std::move(load)) {}

// The caller must hold the lock and have sized texts to _rows + 1, since the limit is the index. A
// limit of 10 over 3 rows gives 3 entries.
std::shared_ptr<const std::string> BoardCache::text_of(Copy& copy, std::int64_t limit) {
  auto& text = copy.texts[static_cast<std::size_t>(limit)];
  if (!text) {
    auto array = nlohmann::json::array();
    const std::size_t n = std::min(copy.rows.size(), static_cast<std::size_t>(limit));
    for (std::size_t i = 0; i < n; ++i)
      array.push_back({{"rank", copy.rows[i].rank}, {"nickname", copy.rows[i].nickname}, {"score", copy.rows[i].score}});
    text = std::make_shared<const std::string>(array.dump());
  }
  return text;
}

std::shared_ptr<const std::string> BoardCache::top(const std::string& mode, std::int64_t limit) {
  if (limit < 1 || limit > _rows) return nullptr;
  std::unique_lock lock(_mutex);
  // This reference is used again after the unlock below. It stays valid because map entries do not
  // move and drops only clear them, never erase them.
  Copy& copy = _copies[mode];
  for (;;) {
    const bool fresh = copy.present && Clock::now() - copy.loaded < _ttl;
    if (fresh || (copy.present && copy.loading)) return text_of(copy, limit);
    if (!copy.loading) break;
    _loaded.wait(lock);  // dropped and being read again: wait for the new rows
  }
  copy.loading = true;
  const std::uint64_t generation = copy.generation;
  // Age counts from before the read, because changes made during it may be missing from the rows.
  const Clock::time_point started = Clock::now();
  lock.unlock();
  auto rows = _load(mode, _rows);
  lock.lock();
  copy.loading = false;
  _loaded.notify_all();
  // After a failed load the old copy, if still present, is served; its load time is unchanged, so
  // the next request tries again.
  if (!rows) return copy.present ? text_of(copy, limit) : nullptr;
  // Rows read while a drop happened may miss that change: they answer this request only.
  if (copy.generation != generation) {
    Copy once;
    once.rows = std::move(*rows);
    once.texts.resize(static_cast<std::size_t>(_rows) + 1);
    return text_of(once, limit);
  }
  // Taken before the rows are moved away. On a full board ending at 40, a score of 39 cannot
  // enter; a board with room takes any score.
  copy.floor = static_cast<std::int64_t>(rows->size()) >= _rows ? rows->back().score : 0;
  copy.rows = std::move(*rows);
  copy.texts.assign(static_cast<std::size_t>(_rows) + 1, nullptr);
  copy.loaded = started;
  copy.present = true;
  return text_of(copy, limit);
}

bool BoardCache::reaches(const std::string& mode, std::int64_t score) {
  std::lock_guard lock(_mutex);
  auto it = _copies.find(mode);
  // A best only rises, so an old floor is never above the true one: checking against it drops too often, never
  // too rarely.
  return it == _copies.end() || !it->second.present || score >= it->second.floor;
}

void BoardCache::drop(const std::string& mode) {
  std::lock_guard lock(_mutex);
  Copy& copy = _copies[mode];
  copy.present = false;
  copy.rows.clear();
  copy.texts.clear();
  ++copy.generation;
}

void BoardCache::drop_all() {
  std::lock_guard lock(_mutex);
  for (auto& [mode, copy] : _copies) {
    copy.present = false;
    copy.rows.clear();
    copy.texts.clear();
    ++copy.generation;
  }
}

}  // namespace zarnivan
