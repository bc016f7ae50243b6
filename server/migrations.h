#pragma once

#include "database.h"

namespace zarnivan {

// Brings the schema up to the newest version; each version is applied once, in its own transaction,
// even when several server processes start against one database at the same time.
bool apply_migrations(Database& db, std::string& error);

// The newest schema version this server knows.
std::int64_t schema_version();

}  // namespace zarnivan
