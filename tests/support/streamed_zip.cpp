/*
 * Feeds the given entries, in order, to a stored_zip_writer with data descriptors switched on,
 * then has it finish the archive.
 */
#include "streamed_zip.hpp"

#include "stored_zip_writer.hpp"

namespace lumo::pack::testing {

void write_streamed_zip(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
  stored_zip_writer writer(path, {.data_descriptors = true});
  for (const auto& [name, data] : entries) writer.add(name, data);
  writer.finish();
}

}  // namespace lumo::pack::testing
