#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zarnivan {

// `zarnivan-server reports --db URL [--min N]`: the words players reported as real, one
// "word<TAB>devices<TAB>level ids" line each, most reported first. Returns the exit status.
int reports_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnivan
