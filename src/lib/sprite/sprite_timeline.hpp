#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pack/pack_rules.hpp"

namespace lumo::sprite {

// The frames of a sheet, shown row by row.
inline constexpr int frames_per_sheet = static_cast<int>(pack::frames_per_sheet);

// What the page asks to be shown: the sheet, its cycle length, how it plays, and the key whose
// change restarts it.
struct sprite_timing {
  double duration_ms;
  bool once = false;
  std::string key;
};

// Which frame of a sheet is shown when. Frame k of a cycle is shown from k·D/16 after the cycle's
// start; every answer is worked out from the start itself, so nothing drifts however long it runs.
// Times are microseconds on one monotonic clock.
class sprite_timeline {
 public:
  // Takes the timing declared at `now`: a new key starts again at frame 0, the same key goes on
  // counting from its start with the new cycle length.
  void declare(const sprite_timing& timing, std::int64_t now);

  // The frame shown at `now`, 0 to 15.
  int frame_at(std::int64_t now) const;

  // The first moment after `now` at which the shown frame changes; none once a one-shot cycle
  // holds its last frame.
  std::optional<std::int64_t> next_change_after(std::int64_t now) const;

 private:
  std::int64_t steps_at(std::int64_t now) const;

  std::optional<std::string> key_;
  std::int64_t start_ = 0;
  // Nothing is shown before the first declaration, which sets the cycle; until then it is the
  // shortest one there is.
  std::int64_t cycle_us_ = frames_per_sheet;
  bool once_ = false;
};

}  // namespace lumo::sprite
