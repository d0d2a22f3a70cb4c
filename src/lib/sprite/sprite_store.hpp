#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/entry_bytes.hpp"
#include "pack/load_lumopack.hpp"
#include "result.hpp"

namespace lumo::sprite {

// The failure of a load that a later one replaced before it ended; the page drops it unseen.
inline constexpr std::string_view superseded_load_text = "已改讀另一個角色包";

// The PNG files of the last pack loaded by reference, each named by a short reference that the
// page hands back to say which sheet to show. A new load's references never repeat an earlier
// one's, so a reference to a replaced pack stays unknown instead of naming another sheet.
// Loads run away from the main thread while the main thread looks sheets up. Several may run at
// once (a pack on a share that stopped answering never holds back the next import), and the
// newest one asked wins, as on the page: a load that ends after a later one began is dropped.
class sprite_store {
 public:
  // Reads a pack with its sprites written as references under the prefix given.
  using reference_loader = std::function<result<pack::LoadedPack>(
      const std::string& path, const std::optional<std::string>& reference_prefix)>;

  explicit sprite_store(reference_loader load = pack::load_lumopack);

  // Loads the pack at `path` with its sprites written as references, and keeps its files in place
  // of the ones held so far. A failed load changes nothing, and neither does one that ends after
  // a later load began: that one fails with superseded_load_text.
  result<std::string> load(const std::string& path);

  // The PNG file a reference names, or null when the held pack has none by that name. It stays
  // whole for as long as it is held, even when a load replaces the pack meanwhile.
  std::shared_ptr<const pack::entry_bytes> find(std::string_view reference) const;

  // The reference of a state's sheet (one of the pack's state names) in the held pack, when
  // the pack has a sheet of its own for that state.
  std::optional<std::string> state_reference(std::string_view state) const;

  // Counts the loads that replaced the held files, so holders of decoded frames know when theirs
  // belong to a pack that is gone.
  std::uint64_t generation() const;

 private:
  struct held_pack {
    std::uint64_t generation = 0;
    std::string prefix;
    std::vector<pack::entry_bytes> files;
    std::map<std::string, std::string, std::less<>> state_references;
  };

  std::shared_ptr<const held_pack> held() const;

  reference_loader load_;
  mutable std::mutex mutex_;
  // The loads begun so far; each load's number names its references.
  std::uint64_t begun_ = 0;
  std::shared_ptr<const held_pack> held_ = std::make_shared<held_pack>();
};

}  // namespace lumo::sprite
