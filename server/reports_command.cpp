/*
 * Checks the arguments, opens and migrates the database, then prints the reports as tab-separated
 * lines. Bad arguments or a missing SQLite file give status 2 through usage(), a database failure
 * gives 1, success and --help give 0. The list goes to out and problems go to err.
 */
#include "reports_command.h"

#include "migrations.h"
#include "storage.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace zarnivan {

namespace {

constexpr const char* USAGE = "usage: zarnivan-server reports --db URL [--min N]";

int usage(std::ostream& err, const std::string& problem) {
  err << "zarnivan-server reports: " << problem << "\n" << USAGE << "\n";
  return 2;
}

}  // namespace

int reports_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* env = std::getenv("ZARNIVAN_DB");
  // The environment gives the default, which a --db argument replaces.
  std::string url = env ? env : "";
  std::int64_t min_devices = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      out << USAGE << "\nPrints word<TAB>devices<TAB>level ids for every word reported by at least N devices "
                      "(default 1), most reported first.\n";
      return 0;
    }
    // Checked here so that args[++i] below stays within the arguments.
    if ((a == "--db" || a == "--min") && i + 1 >= args.size()) return usage(err, a + " needs a value");
    if (a == "--db") {
      url = args[++i];
    } else if (a == "--min") {
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), min_devices);
      // The whole value must be a number: for 5x, from_chars stops at the x, so end falls short
      // and the value is refused.
      if (ec != std::errc() || end != v.data() + v.size() || min_devices < 1) return usage(err, "bad value for --min");
    } else {
      return usage(err, "unexpected argument " + a);
    }
  }
  if (url.empty()) return usage(err, "--db is needed");
  // Reading reports never creates a database: a mistyped path is an error, not an empty list.
  if (url.rfind("sqlite:", 0) == 0 && !std::filesystem::exists(url.substr(7)))
    return usage(err, "no database at " + url.substr(7));
  std::string error;
  auto db = open_database(url, 2, error);
  if (!db || !apply_migrations(*db, error)) {
    err << "zarnivan-server reports: " << error << "\n";
    return 1;
  }
  Storage storage(*db);
  auto reports = storage.word_reports(min_devices);
  // An empty list is not a failure: it prints nothing and returns 0. Only a missing result ends
  // here.
  if (!reports) {
    err << "zarnivan-server reports: the database does not answer\n";
    return 1;
  }
  for (const WordReport& r : *reports) {
    out << r.word << '\t' << r.devices << '\t';
    for (std::size_t i = 0; i < r.level_ids.size(); ++i) out << (i ? "," : "") << r.level_ids[i];
    out << '\n';
  }
  return 0;
}

}  // namespace zarnivan
