#include "check/check_command.hpp"

#include "check/report.hpp"
#include "exit_status.hpp"
#include "pack_summary.hpp"

namespace lumo::tools {

void print_check(const pack_check& checked, std::ostream& out) {
  if (checked.loaded) {
    out << pack_summary(*checked.loaded);
    if (checked.found.empty()) return;
    out << "\n";
  }
  out << report_text(checked.found) << "\n" << closing_line(checked.found, checked.loaded.ok());
}

int run_check(const std::string& path, std::ostream& out) {
  const pack_check checked = check_pack(path);
  print_check(checked, out);
  out.flush();
  return checked.loaded && out ? success : refused;
}

}  // namespace lumo::tools
