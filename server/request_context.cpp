/*
 * Keeps one connection flag per thread; while none is set, the client counts as connected.
 */
#include "request_context.h"

namespace zarnivan::request_context {

namespace {
thread_local Alive serving;
}

void set(Alive alive) { serving = std::move(alive); }
Alive current() { return serving; }
bool client_gone() { return serving && !serving->load(); }

}  // namespace zarnivan::request_context
