/*
 * Checks a pack in two ways: by this tool's own rules, which gather faults, and by the player's
 * loader, which gives the verdict. The rules add to one list, in the order manifest, state sheets,
 * stray sheets, actions, so moving a call changes the order of the report. When the archive cannot
 * be opened, the rules give way to a look at what stands at the path. The loader's error is
 * compared with the list at the end, and goes to its head if no rule reported it.
 */
#include "check/check_pack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "check/action_checks.hpp"
#include "check/archive_entries.hpp"
#include "check/file_kind.hpp"
#include "check/manifest_checks.hpp"
#include "check/rule_texts.hpp"
#include "check/sheet_checks.hpp"
#include "check/stray_sheets.hpp"
#include "pack/archive/declared_entry_count.hpp"
#include "pack/load_lumopack.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::tools {
namespace {

constexpr std::size_t first_bytes = 16;

// What stands at the path instead of a pack.
std::string path_found(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "nothing at " + path;
  if (S_ISDIR(info.st_mode)) return "a folder; lumo-pack build makes a pack of it";
  if (!S_ISREG(info.st_mode)) return "no regular file";
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> head(first_bytes);
  file.read(reinterpret_cast<char*>(head.data()), first_bytes);
  // A shorter file fills only part of the buffer. Cutting it to the count read keeps the zero
  // filling from passing as content: a file of 5 bytes leaves 5, an empty one none.
  head.resize(static_cast<std::size_t>(file.gcount()));
  return describe_file(head);
}

std::optional<std::uint64_t> declared_entries(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const auto count = pack::declared_entry_count(fd);
  ::close(fd);
  return count;
}

void archive_problem(const std::string& path, const std::string& text, findings& out) {
  // The failed open gives only a text, so its cause is found by building the text for the declared
  // count and comparing the two. If they differ, or no count can be read, the general archive
  // problem is reported.
  if (const auto count = declared_entries(path);
      count && text == pack::too_many_entries_text(*count)) {
    out.push_back(problem(pack_part::archive, text, entry_count_rule(),
                          "the count in the archive's central directory"));
  } else {
    out.push_back(problem(pack_part::archive, text, archive_rule(), path_found(path)));
  }
}

void check_state_sheets(const pack::pack_archive& archive,
                        const std::vector<archive_entry>& entries, findings& out) {
  for (const pack::state_rule& state : pack::sprite_states) {
    const std::string name = pack::state_sprite_path(state.name);
    // An absent optional sheet is passed over without a finding. One that is present gets the same
    // tests as a required sheet.
    if (!state.required && !has_entry(archive, name)) continue;
    const auto bytes = read_checked_entry(archive, entries, name, pack::state_sprite_limit,
                                          pack_part::sheets, out);
    if (bytes) check_sheet(*bytes, name, pack_part::sheets, out);
  }
}

// Matches by exact text and among refusals only, so a rule must use the loader's own wording or
// its fault is listed a second time.
bool reported(const findings& found, const std::string& text) {
  return std::ranges::any_of(found, [&](const finding& f) { return f.refuses && f.text == text; });
}

}  // namespace

pack_check check_pack(const std::string& path) {
  findings found;
  auto archive = pack::open_pack_archive(path);
  if (!archive) {
    archive_problem(path, archive.error_text(), found);
  } else {
    const std::vector<archive_entry> entries = list_entries(*archive);
    const auto manifest = check_manifest(*archive, entries, found);
    check_state_sheets(*archive, entries, found);
    // The names a sheet may have without being a stray. State sheets are all included, optional
    // ones too, whether or not the archive holds them.
    std::vector<std::string> read;
    for (const pack::state_rule& state : pack::sprite_states) {
      read.push_back(pack::state_sprite_path(state.name));
    }
    // Without a manifest the action sheets are unknown, and the stray test is told so by its last
    // argument.
    if (manifest) {
      const std::vector<std::string> sheets = action_sheets(*manifest);
      read.insert(read.end(), sheets.begin(), sheets.end());
    }
    const findings strays = stray_sheet_warnings(entries, read, manifest.has_value());
    found.insert(found.end(), strays.begin(), strays.end());
    if (manifest) check_actions(*archive, entries, *manifest, found);
  }
  // Loads from the path afresh, not from the archive opened above, and does so even when that open
  // failed, because the result is part of what is returned.
  auto loaded = pack::load_lumopack(path);
  // Whatever happened, the player's word is the one shown first.
  const bool more = !loaded && !reported(found, loaded.error_text());
  if (more) {
    found.insert(found.begin(), problem(pack_part::archive, loaded.error_text(),
                                        "the player's own load", "the pack as it is now"));
  }
  return {std::move(found), std::move(loaded), more};
}

}  // namespace lumo::tools
