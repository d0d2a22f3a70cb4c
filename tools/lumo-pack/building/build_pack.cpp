#include "building/build_pack.hpp"

#include <stdlib.h>

#include <system_error>

#include "building/folder_entries.hpp"
#include "zip-writer/zip_writer.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

// A private folder beside the output, so the finished archive is renamed into place on the same
// file system, and removed with whatever is in it.
class scratch_folder {
 public:
  static result<scratch_folder> beside(const fs::path& output) {
    const fs::path parent = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    std::string pattern = (parent / ".lumo-pack-build-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fail("cannot write in " + parent.string());
    return scratch_folder(pattern);
  }
  scratch_folder(scratch_folder&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  scratch_folder(const scratch_folder&) = delete;
  ~scratch_folder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit scratch_folder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

}  // namespace

fs::path default_pack_path(const fs::path& folder) {
  fs::path named = folder.lexically_normal();
  if (named.filename().empty()) named = named.parent_path();
  if (named.empty() || named == ".") named = fs::current_path();
  return named.string() + ".lumopack.zip";
}

result<built_pack> build_pack(const fs::path& folder, const fs::path& output) {
  auto entries = read_pack_folder(folder);
  if (!entries) return std::move(entries).take_error();
  std::vector<zip_writing::zip_entry> written;
  for (const folder_file& file : entries->files) {
    written.push_back({.name = file.name, .data = std::as_bytes(std::span(file.bytes))});
  }
  auto scratch = scratch_folder::beside(output);
  if (!scratch) return std::move(scratch).take_error();
  const fs::path draft = scratch->path() / output.filename();
  if (auto done = zip_writing::write_zip(draft.string(), written, zip_writing::reproducible_stamp);
      !done) {
    return std::move(done).take_error();
  }
  built_pack built{check_pack(draft.string()), std::move(entries->left_out)};
  if (!built.checked.loaded) return built;
  std::error_code error;
  fs::rename(draft, output, error);
  if (error) return fail("cannot write " + output.string() + ": " + error.message());
  return built;
}

}  // namespace lumo::tools
