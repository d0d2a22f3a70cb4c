#include "preview/pack_source.hpp"

#include <filesystem>
#include <fstream>

#include "check/archive_entries.hpp"
#include "pack/archive/pack_archive.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

class archive_source : public pack_source {
 public:
  explicit archive_source(pack::pack_archive archive) : archive_(std::move(archive)) {}

  result<std::optional<pack::entry_bytes>> read(const std::string& name,
                                                std::uint64_t limit) const override {
    if (!has_entry(archive_, name)) return std::optional<pack::entry_bytes>();
    auto bytes = pack::read_entry(archive_, name, limit);
    if (!bytes) return std::move(bytes).take_error();
    return std::optional<pack::entry_bytes>(std::move(bytes).value());
  }

 private:
  pack::pack_archive archive_;
};

class folder_source : public pack_source {
 public:
  explicit folder_source(fs::path folder) : folder_(std::move(folder)) {}

  result<std::optional<pack::entry_bytes>> read(const std::string& name,
                                                std::uint64_t limit) const override {
    const fs::path path = folder_ / name;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::optional<pack::entry_bytes>();
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return fail(pack::read_failure_text(name, error.message()));
    if (size > limit) return fail(pack::too_large_text(name));
    pack::entry_bytes bytes(size);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
      return fail(pack::read_failure_text(name, "cannot read " + path.string()));
    }
    return std::optional<pack::entry_bytes>(std::move(bytes));
  }

 private:
  fs::path folder_;
};

}  // namespace

result<std::unique_ptr<pack_source>> open_pack_source(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    return std::unique_ptr<pack_source>(std::make_unique<folder_source>(path));
  }
  auto archive = pack::open_pack_archive(path);
  if (!archive) return std::move(archive).take_error();
  return std::unique_ptr<pack_source>(std::make_unique<archive_source>(std::move(*archive)));
}

}  // namespace lumo::tools
