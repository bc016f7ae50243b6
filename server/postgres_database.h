#pragma once

#include "database.h"

#include <chrono>

namespace zarnivan {

// A pool of libpq connections; every statement is prepared once per connection and bound by parameter.
std::unique_ptr<Database> open_postgres(const std::string& url, int pool_size, std::string& error,
                                      std::chrono::milliseconds timeout);

}  // namespace zarnivan
