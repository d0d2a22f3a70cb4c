/*
 * Builds a ZIP through stored_zip_writer with the caller's entries ahead of the numbered fillers,
 * and calls finish() once every entry has been added.
 */
#include "many_entries_zip.hpp"

#include "stored_zip_writer.hpp"

namespace lumo::pack::testing {

void write_many_entries_zip(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::string>>& entries,
                            std::uint64_t filler) {
  stored_zip_writer writer(path, {.version_made_by = 45});
  for (const auto& [name, data] : entries) writer.add(name, data);
  for (std::uint64_t i = 0; i < filler; ++i) writer.add("filler/" + std::to_string(i), "");
  writer.finish();
}

}  // namespace lumo::pack::testing
