#include "starter/new_command.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "check/name_suggestion.hpp"
#include "exit_status.hpp"
#include "starter/starter_pack.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

// The package name a starter gets when its folder's name has nothing a package name may hold.
constexpr std::string_view fallback_package_name = "my_pack";

result<void> write_files(const fs::path& folder, const std::vector<starter_file>& files) {
  for (const starter_file& file : files) {
    const fs::path path = folder / file.name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream written(path, std::ios::binary);
    written.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
    written.close();
    if (!written) return fail("cannot write " + path.string());
  }
  return {};
}

}  // namespace

int run_new(const std::string& name, std::ostream& out) {
  const fs::path folder = fs::path(name).lexically_normal();
  const std::string title = (folder.filename().empty() ? folder.parent_path() : folder).filename();
  std::error_code error;
  if (fs::exists(folder, error) || title.empty()) {
    out << name << " exists already: lumo-pack new makes a new folder\n";
    return refused;
  }
  std::string package = name_from(title);
  if (package.empty()) package = fallback_package_name;
  auto files = starter_files(package, title);
  if (!files) {
    out << files.error_text() << "\n";
    return refused;
  }
  // Written beside the folder and renamed into place, so a failure leaves nothing half made.
  const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  std::string draft = (parent / ".lumo-pack-new-XXXXXX").string();
  if (::mkdtemp(draft.data()) == nullptr) {
    out << "cannot write in " << parent.string() << "\n";
    return refused;
  }
  // mkdtemp keeps the folder to its owner; a pack folder is shared like any other.
  fs::permissions(draft,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  auto written = write_files(draft, *files);
  if (written) fs::rename(draft, folder, error);
  if (!written || error) {
    fs::remove_all(draft, error);
    out << (written ? "cannot write " + folder.string() : written.error_text()) << "\n";
    return refused;
  }
  out << "made " << folder.string() << ":\n";
  for (const starter_file& file : *files) out << "  " << file.name << "\n";
  // Quoted as a shell needs it when the name has spaces, so the line can be pasted.
  const std::string shown = folder.string().find(' ') == std::string::npos
                                ? folder.string()
                                : "\"" + folder.string() + "\"";
  out << "package_name \"" << package << "\"; draw over the template sheets, then:\n"
      << "  lumo-pack build " << shown << "\n";
  return success;
}

}  // namespace lumo::tools
