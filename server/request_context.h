#pragma once

#include <atomic>
#include <memory>

namespace zarnivan {

// Whether the client of the request this thread is serving is still connected: work that is costly and
// useless to a client that has gone (a password hash) looks here first.
namespace request_context {

using Alive = std::shared_ptr<std::atomic<bool>>;

void set(Alive alive);
Alive current();
bool client_gone();

}  // namespace request_context

}  // namespace zarnivan
