#pragma once

#include "database.h"

#include <chrono>

namespace zarnivan {

// One file in WAL mode; readers run side by side, writers take turns on a lock of this process.
std::unique_ptr<Database> open_sqlite(const std::string& path, int pool_size, std::string& error,
                                      std::chrono::milliseconds timeout);

}  // namespace zarnivan
