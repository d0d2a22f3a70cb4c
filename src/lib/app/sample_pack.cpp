/*
 * Looks for the sample pack by trying fixed places relative to the executable's folder and taking
 * the first that is a regular file.
 */
#include "app/sample_pack.hpp"

#include <system_error>

namespace lumo::app {
namespace {

// With an error code, a missing or unreadable path gives false instead of throwing.
bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::filesystem::path> sample_pack_beside(const std::filesystem::path& bin_folder,
                                                        std::string_view data_from_bin) {
  // Normalised as text: `/usr/bin` with `../share/a.zip` becomes `/usr/share/a.zip`.
  const std::filesystem::path candidates[] = {
      (bin_folder / data_from_bin).lexically_normal(),
      bin_folder / "sample" / "lumo-sample.lumopack.zip",
  };
  for (const auto& candidate : candidates) {
    if (is_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_sample_pack() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return sample_pack_beside(executable.parent_path(), LUMO_SAMPLE_PACK_FROM_BIN);
}

}  // namespace lumo::app
