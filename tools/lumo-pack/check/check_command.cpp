/*
 * Runs the check subcommand and holds the printing that build shares. A folder is checked through
 * a temporary archive and any other path directly; both ways then take their exit status from the
 * player's load and the state of the output stream.
 */
#include "check/check_command.hpp"

#include <filesystem>

#include "building/build_pack.hpp"
#include "check/report.hpp"
#include "exit_status.hpp"
#include "pack_summary.hpp"

namespace lumo::tools {
namespace {

int print_verdict(const pack_check& checked, std::ostream& out) {
  // Flushing first brings out a write error still hidden by buffering, so a report that could not
  // be written gives refused.
  out.flush();
  return checked.loaded && out ? success : refused;
}

}  // namespace

void print_check(const pack_check& checked, std::ostream& out) {
  if (checked.loaded) {
    out << pack_summary(*checked.loaded);
    if (checked.found.empty()) return;
    out << "\n";
  }
  out << report_text(checked.found) << "\n" << closing_line(checked.found, checked.loaded.ok());
}

void print_left_out(const std::vector<std::string>& left_out, std::ostream& out) {
  for (const std::string& name : left_out) {
    out << "left out: " << name << " (a pack has no use for it)\n";
  }
}

int run_check(const std::string& path, std::ostream& out) {
  std::error_code error;
  // A path that is missing or cannot be examined counts as no folder, and check_pack then reports
  // it.
  if (!std::filesystem::is_directory(path, error)) {
    const pack_check checked = check_pack(path);
    print_check(checked, out);
    return print_verdict(checked, out);
  }
  const auto built = check_pack_folder(path);
  if (!built) {
    out << built.error_text() << "\n";
    return refused;
  }
  print_check(built->checked, out);
  print_left_out(built->left_out, out);
  return print_verdict(built->checked, out);
}

}  // namespace lumo::tools
