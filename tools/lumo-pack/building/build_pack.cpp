/*
 * Turns a pack folder into a ZIP archive and checks that archive from disk. Both entry points read
 * the folder, write a draft inside a fresh scratch folder and run the check on the draft. Building
 * then renames the draft to the output, while checking lets it go with the scratch folder. The
 * scratch object's destructor does the cleaning up on each way out, so the draft may be used only
 * while that object lives.
 */
#include "building/build_pack.hpp"

#include <stdlib.h>

#include <system_error>

#include "building/folder_entries.hpp"
#include "zip-writer/zip_writer.hpp"

namespace lumo::tools {
namespace {

namespace fs = std::filesystem;

// A private folder, beside the output so the finished archive is renamed into place on the same
// file system, or among the system's temporary files; removed with whatever is in it.
class scratch_folder {
 public:
  static result<scratch_folder> in(const fs::path& parent) {
    // mkdtemp writes the real name over the six X's, so the pattern must be a string of its own,
    // and it holds the folder's path afterwards.
    std::string pattern = (parent / ".lumo-pack-build-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fail("cannot write in " + parent.string());
    return scratch_folder(pattern);
  }
  static result<scratch_folder> beside(const fs::path& output) {
    // A bare file name such as "a.zip" has an empty parent path, which here means the current
    // folder.
    return in(output.parent_path().empty() ? fs::path(".") : output.parent_path());
  }
  static result<scratch_folder> temporary() {
    std::error_code error;
    const fs::path system = fs::temp_directory_path(error);
    return in(error ? fs::path("/tmp") : system);
  }
  scratch_folder(scratch_folder&& other) noexcept : path_(std::move(other.path_)) {
    // A moved-from path need not be empty. Clearing it keeps the old object's destructor from
    // deleting the folder the new object now owns.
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

// Writes the pack folder's files as an archive at `draft`.
result<void> write_folder_archive(const folder_entries& entries, const fs::path& draft) {
  std::vector<zip_writing::zip_entry> written;
  for (const folder_file& file : entries.files) {
    // as_bytes makes a view, not a copy, so the entries must stay alive and unchanged until
    // write_zip returns.
    written.push_back({.name = file.name, .data = std::as_bytes(std::span(file.bytes))});
  }
  return zip_writing::write_zip(draft.string(), written, zip_writing::reproducible_stamp);
}

}  // namespace

fs::path default_pack_path(const fs::path& folder) {
  fs::path named = folder.lexically_normal();
  // A trailing slash leaves an empty file name. Dropping it turns "cat/" into "cat", so the pack
  // becomes "cat.lumopack.zip" beside the folder, not a file inside it.
  if (named.filename().empty()) named = named.parent_path();
  // "." has no name to build on, so the current folder's full path is used: in /home/cat the pack
  // is /home/cat.lumopack.zip.
  if (named.empty() || named == ".") named = fs::current_path();
  return named.string() + ".lumopack.zip";
}

result<built_pack> build_pack(const fs::path& folder, const fs::path& output) {
  auto entries = read_pack_folder(folder);
  if (!entries) return std::move(entries).take_error();
  auto scratch = scratch_folder::beside(output);
  if (!scratch) return std::move(scratch).take_error();
  const fs::path draft = scratch->path() / output.filename();
  if (auto done = write_folder_archive(*entries, draft); !done) return std::move(done).take_error();
  built_pack built{check_pack(draft.string()), std::move(entries->left_out)};
  // Returning before the rename leaves an earlier pack at the output as it was.
  if (!built.checked.loaded) return built;
  std::error_code error;
  // On POSIX a rename replaces an existing file in one step, so the output is either the old pack
  // or the whole new one.
  fs::rename(draft, output, error);
  if (error) return fail("cannot write " + output.string() + ": " + error.message());
  return built;
}

result<built_pack> check_pack_folder(const fs::path& folder) {
  auto entries = read_pack_folder(folder);
  if (!entries) return std::move(entries).take_error();
  auto scratch = scratch_folder::temporary();
  if (!scratch) return std::move(scratch).take_error();
  const fs::path draft = scratch->path() / "pack.lumopack.zip";
  if (auto done = write_folder_archive(*entries, draft); !done) return std::move(done).take_error();
  return built_pack{check_pack(draft.string()), std::move(entries->left_out)};
}

}  // namespace lumo::tools
