/*
 * Turns the microseconds since the start that declare recorded into whole frame steps, from which
 * both the shown frame and the moment of the next change are worked out.
 */
#include "sprite/sprite_timeline.hpp"

#include <algorithm>
#include <cmath>

namespace lumo::sprite {

void sprite_timeline::declare(const sprite_timing& timing, std::int64_t now) {
  if (key_ != timing.key) {
    key_ = timing.key;
    start_ = now;
  }
  // A cycle shorter than one microsecond per frame cannot be shown anyway.
  cycle_us_ = std::max<std::int64_t>(frames_per_sheet, std::llround(timing.duration_ms * 1000.0));
  once_ = timing.once;
}

std::int64_t sprite_timeline::steps_at(std::int64_t now) const {
  // A time before the start counts as the start itself.
  const std::int64_t elapsed = std::max<std::int64_t>(0, now - start_);
  return elapsed * frames_per_sheet / cycle_us_;
}

int sprite_timeline::frame_at(std::int64_t now) const {
  const std::int64_t steps = steps_at(now);
  if (once_) return static_cast<int>(std::min<std::int64_t>(steps, frames_per_sheet - 1));
  return static_cast<int>(steps % frames_per_sheet);
}

std::optional<std::int64_t> sprite_timeline::next_change_after(std::int64_t now) const {
  const std::int64_t steps = steps_at(now);
  if (once_ && steps >= frames_per_sheet - 1) return std::nullopt;
  // The first whole microsecond at or after (steps + 1)·D/16.
  const std::int64_t numerator = (steps + 1) * cycle_us_;
  // Rounded up so that steps_at has reached the next step at that moment: a 100 µs cycle first
  // changes at 7, as 6 still gives step 0.
  return start_ + (numerator + frames_per_sheet - 1) / frames_per_sheet;
}

}  // namespace lumo::sprite
