#include "sprite/sprite_timeline.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumo::sprite {
namespace {

constexpr std::int64_t ms = 1000;

// One moment on the fake clock, microseconds since the first declaration, and the frame shown.
struct shown_at {
  std::int64_t now;
  int frame;
};

void expect_frames(const sprite_timeline& timeline, const std::vector<shown_at>& table) {
  for (const auto& [now, frame] : table) {
    EXPECT_EQ(timeline.frame_at(now), frame) << "at " << now << " us";
  }
}

TEST(sprite_timeline, steps_a_cycle_of_3001_ms_every_187_5625_ms) {
  sprite_timeline timeline;
  timeline.declare({3001, false, "idle"}, 0);
  expect_frames(timeline, {{0, 0},
                           {187'562, 0},
                           {187'563, 1},
                           {375'124, 1},
                           {375'125, 2},
                           {2'813'437, 14},
                           {2'813'438, 15},
                           {3'000'999, 15},
                           {3'001'000, 0},
                           {3'188'562, 0},
                           {3'188'563, 1}});
  EXPECT_EQ(timeline.next_change_after(0), 187'563);
  EXPECT_EQ(timeline.next_change_after(187'563), 375'125);
  EXPECT_EQ(timeline.next_change_after(2'813'438), 3'001'000);
}

TEST(sprite_timeline, does_not_drift_over_hours) {
  sprite_timeline timeline;
  const std::int64_t start = 5'000 * ms;
  timeline.declare({3001, false, "idle"}, start);
  // After 10 hours of whole cycles the next cycle starts exactly on time: 11996 cycles of 3001 ms.
  const std::int64_t cycles = 11'996;
  const std::int64_t cycle_start = start + cycles * 3'001 * ms;
  expect_frames(timeline, {{cycle_start - 1, 15},
                           {cycle_start, 0},
                           {cycle_start + 187'562, 0},
                           {cycle_start + 187'563, 1}});
  // Stepping from change to change lands on the same instants as counting from the start.
  std::int64_t now = start;
  for (int step = 0; step < 16 * 100; ++step) now = *timeline.next_change_after(now);
  EXPECT_EQ(now, start + 100 * 3'001 * ms);
}

TEST(sprite_timeline, a_one_shot_cycle_holds_frame_15) {
  sprite_timeline timeline;
  timeline.declare({2000, true, "action-1"}, 0);
  expect_frames(
      timeline,
      {{0, 0}, {124'999, 0}, {125'000, 1}, {1'875'000, 15}, {2'000'000, 15}, {60'000'000, 15}});
  EXPECT_EQ(timeline.next_change_after(1'874'999), 1'875'000);
  EXPECT_EQ(timeline.next_change_after(1'875'000), std::nullopt);
  EXPECT_EQ(timeline.next_change_after(9'000'000), std::nullopt);
}

TEST(sprite_timeline, a_new_key_restarts_at_frame_0) {
  sprite_timeline timeline;
  timeline.declare({1600, false, "idle"}, 0);
  EXPECT_EQ(timeline.frame_at(500 * ms), 5);
  timeline.declare({1600, false, "walking"}, 500 * ms);
  expect_frames(timeline, {{500 * ms, 0}, {599 * ms, 0}, {600 * ms, 1}});
  // The same action started again gets a new token, so a new key.
  timeline.declare({1600, true, "action-1"}, 700 * ms);
  timeline.declare({1600, true, "action-2"}, 1'000 * ms);
  expect_frames(timeline, {{1'000 * ms, 0}, {1'100 * ms, 1}});
}

TEST(sprite_timeline, a_change_of_cycle_length_under_the_same_key_keeps_counting) {
  sprite_timeline timeline;
  timeline.declare({1600, false, "idle"}, 0);
  EXPECT_EQ(timeline.frame_at(450 * ms), 4);
  // At 450 ms the cycle becomes twice as long: the 450 ms already passed now count as frame 2.
  timeline.declare({3200, false, "idle"}, 450 * ms);
  expect_frames(timeline, {{450 * ms, 2}, {599 * ms, 2}, {600 * ms, 3}, {3'200 * ms, 0}});
  EXPECT_EQ(timeline.next_change_after(450 * ms), 600 * ms);
}

TEST(sprite_timeline, the_same_declaration_again_changes_nothing) {
  sprite_timeline timeline;
  timeline.declare({1600, false, "idle"}, 0);
  timeline.declare({1600, false, "idle"}, 250 * ms);
  EXPECT_EQ(timeline.frame_at(250 * ms), 2);
}

}  // namespace
}  // namespace lumo::sprite
