#include "memory_watch.h"

#include <chrono>
#include <fstream>
#include <string>

MemoryWatch::MemoryWatch(const std::vector<int>& pids) : _pids(pids) {
  _start = sample();
  _peak = _start;
  if (_pids.empty()) return;
  _thread = std::thread([this] {
    while (!_stop) {
      const long now = sample();
      if (now > _peak) _peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

MemoryWatch::~MemoryWatch() {
  _stop = true;
  if (_thread.joinable()) _thread.join();
}

long MemoryWatch::growth_kib() {
  const long now = sample();
  if (now > _peak) _peak = now;
  return _peak - _start;
}

long MemoryWatch::sample() const {
  long total = 0;
  for (int pid : _pids) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmRSS:", 0) == 0) total += std::stol(line.substr(6));
  }
  return total;
}
