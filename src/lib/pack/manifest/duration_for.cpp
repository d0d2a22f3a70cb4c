/*
 * Picks a state's loop length: a missing entry and one outside 250 to 60000 ms both end in the
 * caller's default.
 */
#include "pack/manifest/duration_for.hpp"

#include "pack/pack_rules.hpp"

namespace lumo::pack {

std::uint64_t duration_for(const Manifest& manifest, const std::string& state,
                           std::uint64_t default_ms) {
  const auto found = manifest.loop_durations_ms.find(state);
  if (found != manifest.loop_durations_ms.end() && playable_duration(found->second)) {
    return found->second;
  }
  return default_ms;
}

}  // namespace lumo::pack
