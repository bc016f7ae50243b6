#pragma once

#include <atomic>
#include <thread>
#include <vector>

// Samples the resident memory of the server processes while a case runs; growth is the highest sum seen
// minus the sum at the start, in KiB.
class MemoryWatch {
public:
  explicit MemoryWatch(const std::vector<int>& pids);
  ~MemoryWatch();
  long growth_kib();
  bool watching() const { return !_pids.empty(); }

private:
  long sample() const;

  std::vector<int> _pids;
  long _start = 0;
  std::atomic<long> _peak{0};
  std::atomic<bool> _stop{false};
  std::thread _thread;
};
