/*
 * Runs the build subcommand: picks the output path, has the pack built and checked, prints what
 * was found and turns the outcome into an exit status.
 */
#include "building/build_command.hpp"

#include <filesystem>

#include "building/build_pack.hpp"
#include "check/check_command.hpp"
#include "exit_status.hpp"

namespace lumo::tools {

int run_build(const std::string& folder, const std::optional<std::string>& output,
              std::ostream& out) {
  const std::filesystem::path target =
      output ? std::filesystem::path(*output) : default_pack_path(folder);
  const auto built = build_pack(folder, target);
  if (!built) {
    out << built.error_text() << "\n";
    return refused;
  }
  print_check(built->checked, out);
  print_left_out(built->left_out, out);
  if (!built->checked.loaded) {
    out << "nothing written: the player would refuse this pack\n";
    return refused;
  }
  out << "wrote " << target.string() << "\n";
  // A stream that failed while printing also gives refused, though the pack is already in place by
  // then.
  return out ? success : refused;
}

}  // namespace lumo::tools
