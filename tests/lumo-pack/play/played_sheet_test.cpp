/*
 * Checks how played_sheet_of turns a name into the sheet to play, with its label, path, size
 * limit, duration, shadow and timing text. The pack is filled in by hand, so no archive or picture
 * is read. One test goes through states and actions that resolve, including states that fall back
 * to idle. The other checks the error text for names that do not.
 */
#include "play/played_sheet.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumo::tools {
namespace {

// A pack the player took, with a sleeping sheet but no walking or dragging one, and actions, one
// of which has a state's name for its id.
pack::LoadedPack loaded_pack() {
  pack::LoadedPack pack;
  pack.display_name = "Cat";
  pack.idle = {0, 4};
  pack.sleeping = pack::sprite_text{4, 4};
  // Walking and dragging have durations although they have no sheet, so a fallback that wrongly
  // kept their own 1200 or 900 ms would show up against idle's 3200.
  pack.durations_ms = {{"idle", 3200}, {"sleeping", 4000}, {"walking", 1200}, {"dragging", 900}};
  pack.custom_actions = {{"hop", "Hop", "one-shot", 800, {}},
                         {"spin", "Spin", "loop", 1000, {}},
                         {"sleeping", "Nap", "loop", 2000, {}}};
  return pack;
}

TEST(played_sheet, plays_each_state_and_action_as_the_pet_does) {
  struct played_case {
    std::string name;
    played_sheet expected;
  };
  const std::uint64_t state_limit = pack::state_sprite_limit;
  const std::uint64_t action_limit = pack::action_sprite_limit;
  const std::string idle_loop = "a loop of 3200 ms, 200 ms a frame";
  // The expected fields follow the order of played_sheet; the last is the name asked for when idle
  // stands in for it, and is empty otherwise. A frame gets a sixteenth of the duration, so spin's
  // 1000 ms come to 62.5 ms.
  const played_case cases[] = {
      {"idle", {"idle", "sprites/idle.png", state_limit, 3200, false, false, idle_loop, ""}},
      // A state's name comes before an action of the same id.
      {"sleeping",
       {"sleeping", "sprites/sleeping.png", state_limit, 4000, false, true,
        "a loop of 4000 ms, 250 ms a frame", ""}},
      // Without a sheet of its own a state shows the idle sheet, at the idle timing.
      {"walking",
       {"idle", "sprites/idle.png", state_limit, 3200, false, false, idle_loop, "walking"}},
      {"dragging",
       {"idle", "sprites/idle.png", state_limit, 3200, false, false, idle_loop, "dragging"}},
      {"hop",
       {"hop (Hop)", "sprites/actions/hop.png", action_limit, 800, true, false,
        "one-shot, 800 ms, 50 ms a frame, then frame 16 stays", ""}},
      {"spin",
       {"spin (Spin)", "sprites/actions/spin.png", action_limit, 1000, false, false,
        "loop, 1000 ms, 62.5 ms a frame", ""}},
  };
  const pack::LoadedPack pack = loaded_pack();
  for (const played_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto played = played_sheet_of(pack, c.name);
    // The fields are read through played below, so a failed lookup must end the test and show its
    // error.
    ASSERT_TRUE(played) << played.error_text();
    EXPECT_EQ(played->label, c.expected.label);
    EXPECT_EQ(played->sprite_path, c.expected.sprite_path);
    EXPECT_EQ(played->limit, c.expected.limit);
    EXPECT_EQ(played->duration_ms, c.expected.duration_ms);
    EXPECT_EQ(played->once, c.expected.once);
    EXPECT_EQ(played->sleeping_shadow, c.expected.sleeping_shadow);
    EXPECT_EQ(played->timing, c.expected.timing);
    EXPECT_EQ(played->stands_in_for, c.expected.stands_in_for);
  }
}

TEST(played_sheet, names_what_the_pack_has_for_any_other_name) {
  // The third action, sleeping, is missing from the list after spin because the state of that name
  // already stands in it.
  const std::string listed =
      " is no state or action of this pack; it has idle, sleeping, walking, dragging, hop, spin";
  // A suggestion follows when a known name is close: one letter too many in hopp, or only the case
  // in Idle. Neither wave nor the empty name is near enough, and for the empty name the message
  // starts with the space.
  const std::pair<std::string, std::string> cases[] = {
      {"hopp", "hopp" + listed + "\ndid you mean hop?"},
      {"Idle", "Idle" + listed + "\ndid you mean idle?"},
      {"wave", "wave" + listed},
      {"", listed},
  };
  const pack::LoadedPack pack = loaded_pack();
  for (const auto& [name, text] : cases) {
    const auto played = played_sheet_of(pack, name);
    ASSERT_FALSE(played) << name;
    EXPECT_EQ(played.error_text(), text);
  }
}

}  // namespace
}  // namespace lumo::tools
