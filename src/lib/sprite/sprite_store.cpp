/*
 * Keeps the sprite files of the current pack in a snapshot that is never changed once published;
 * readers copy its shared pointer under the mutex and then work without the lock. A load takes a
 * number, reads the pack unlocked and swaps its snapshot in only if no later load has begun. A
 * reference resolves as the snapshot's prefix followed by a decimal index into its files.
 */
#include "sprite/sprite_store.hpp"

#include <charconv>
#include <utility>

#include "pack/loaded_pack.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::sprite {

sprite_store::sprite_store(reference_loader load) : load_(std::move(load)) {}

std::shared_ptr<const sprite_store::held_pack> sprite_store::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

result<std::string> sprite_store::load(const std::string& path) {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    generation = ++begun_;
  }
  std::string prefix = "sprite-" + std::to_string(generation) + "/";
  // The reading, which may take long on a slow disk, holds no lock.
  auto pack = load_(path, prefix);
  // The number stays taken after a failure, so an earlier load still running is superseded all the
  // same.
  if (!pack) return std::move(pack).take_error();
  auto loaded = std::make_shared<held_pack>(
      held_pack{generation, std::move(prefix), std::move(pack->sprite_files), {}});
  loaded->state_references.emplace(pack::sprite_states.front().name, pack->text_of(pack->idle));
  for (std::size_t i = 0; i < pack::optional_sprite_fields.size(); ++i) {
    const std::optional<pack::sprite_text>& sprite = (*pack).*pack::optional_sprite_fields[i];
    if (!sprite) continue;
    // Optional field i belongs to state i + 1, since state 0 is idle; both tables must keep this
    // order.
    loaded->state_references.emplace(pack::sprite_states[i + 1].name, pack->text_of(*sprite));
  }
  // The replaced pack is let go after the lock, and only once nobody uses its files.
  std::shared_ptr<const held_pack> replaced;
  {
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the swap, so no load can begin in between.
    if (generation != begun_) return fail(std::string(superseded_load_text));
    replaced = std::exchange(held_, std::move(loaded));
  }
  return std::move(pack->json);
}

std::shared_ptr<const pack::entry_bytes> sprite_store::find(std::string_view reference) const {
  std::shared_ptr<const held_pack> pack = held();
  // Before the first successful load the prefix is empty, and every reference would start with it.
  if (pack->prefix.empty() || !reference.starts_with(pack->prefix)) return nullptr;
  std::string_view number = reference.substr(pack->prefix.size());
  std::size_t index = 0;
  auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), index);
  // One spelling per file: after the prefix "7" is accepted, but "07", "7x" and an empty number
  // are not.
  if (failure != std::errc() || end != number.data() + number.size() || number.empty() ||
      (number.size() > 1 && number.front() == '0') || index >= pack->files.size()) {
    return nullptr;
  }
  // Shares the pack's ownership, so the file outlives a replacement while it is used.
  return std::shared_ptr<const pack::entry_bytes>(pack, &pack->files[index]);
}

std::optional<std::string> sprite_store::state_reference(std::string_view state) const {
  std::shared_ptr<const held_pack> pack = held();
  auto found = pack->state_references.find(state);
  if (found == pack->state_references.end()) return std::nullopt;
  return found->second;
}

std::uint64_t sprite_store::generation() const { return held()->generation; }

}  // namespace lumo::sprite
