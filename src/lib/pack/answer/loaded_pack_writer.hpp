#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/entry_bytes.hpp"
#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::pack {

// Writes a pack's compact JSON text member by member, in the order the loader reads the pack, so
// each sprite's Base64 text goes straight into its final place. Given a reference prefix, it writes
// each sprite as that prefix followed by the sprite's number instead, and keeps the PNG files.
class loaded_pack_writer {
 public:
  // `expected_size` is reserved up front so that the text is never moved while it grows.
  explicit loaded_pack_writer(std::size_t expected_size,
                              std::optional<std::string> reference_prefix = std::nullopt);

  void names(std::string_view package_name, std::string_view display_name);
  result<sprite_text> sprite(std::string_view member, entry_bytes&& bytes, const std::string& name);
  void absent_sprite(std::string_view member);
  void durations(const std::map<std::string, std::uint64_t>& durations_ms);
  result<sprite_text> custom_action(const LoadedCustomAction& action, entry_bytes&& bytes,
                                    const std::string& name);

  // The finished text; the writer is spent afterwards.
  std::string finish();

  // The PNG files kept in reference mode, in the order of their numbers.
  std::vector<entry_bytes> take_files() { return std::move(files_); }

 private:
  void member(std::string_view key);
  void open_actions();
  result<sprite_text> place_sprite(entry_bytes&& bytes, const std::string& name);

  std::string json_;
  std::optional<std::string> reference_prefix_;
  std::vector<entry_bytes> files_;
  bool actions_open_ = false;
  bool first_action_ = true;
};

}  // namespace lumo::pack
