#include "sprite/sprite_store.hpp"

#include <charconv>
#include <utility>

#include "pack/load_lumopack.hpp"

namespace lumo::sprite {

result<std::string> sprite_store::load(const std::string& path) {
  std::string prefix = "sprite-" + std::to_string(generation_ + 1) + "/";
  auto pack = pack::load_lumopack(path, prefix);
  if (!pack) return std::move(pack).take_error();
  ++generation_;
  prefix_ = std::move(prefix);
  files_ = std::move(pack->sprite_files);
  return std::move(pack->json);
}

const pack::entry_bytes* sprite_store::find(std::string_view reference) const {
  if (prefix_.empty() || !reference.starts_with(prefix_)) return nullptr;
  std::string_view number = reference.substr(prefix_.size());
  std::size_t index = 0;
  auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (failure != std::errc() || end != number.data() + number.size() || number.empty() ||
      (number.size() > 1 && number.front() == '0') || index >= files_.size()) {
    return nullptr;
  }
  return &files_[index];
}

}  // namespace lumo::sprite
