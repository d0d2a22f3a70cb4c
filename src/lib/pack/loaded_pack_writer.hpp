#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pack/entry_bytes.hpp"
#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::pack {

// Writes a pack's compact JSON text member by member, in the order the loader reads the pack, so
// each sprite's Base64 text goes straight into its final place.
class loaded_pack_writer {
 public:
  // `expected_size` is reserved up front so that the text is never moved while it grows.
  explicit loaded_pack_writer(std::size_t expected_size);

  void names(std::string_view package_name, std::string_view display_name);
  result<sprite_text> sprite(std::string_view member, entry_bytes&& bytes, const std::string& name);
  void absent_sprite(std::string_view member);
  void durations(const std::map<std::string, std::uint64_t>& durations_ms);
  result<sprite_text> custom_action(const LoadedCustomAction& action, entry_bytes&& bytes,
                                    const std::string& name);

  // The finished text; the writer is spent afterwards.
  std::string finish();

 private:
  void member(std::string_view key);
  void open_actions();

  std::string json_;
  bool actions_open_ = false;
  bool first_action_ = true;
};

}  // namespace lumo::pack
