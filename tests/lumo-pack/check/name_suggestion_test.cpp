/*
 * Checks the suggestions offered for names that break the rules: name_from and action_id_from
 * reshape what was written, and closest_name picks the likeliest entry from a list. In all three
 * an empty string means there is nothing to suggest.
 */
#include "check/name_suggestion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::tools {
namespace {

TEST(name_suggestion, keeps_only_what_a_name_may_hold) {
  // Letters are lowered, a run of inner spaces becomes one underscore, outer spaces go, and
  // characters outside the allowed set are dropped. "ÉCLAIR" therefore loses its first letter.
  const std::pair<std::string, std::string> cases[] = {
      {"big hop", "big_hop"}, {"Big Hop!", "big_hop"}, {"Tabby Cat", "tabby_cat"},
      {"wave-2", "wave-2"},   {"  spin  ", "spin"},    {"揮手", ""},
      {"_lead", "_lead"},     {"a  b", "a_b"},         {"ÉCLAIR", "clair"},
  };
  for (const auto& [written, name] : cases) EXPECT_EQ(name_from(written), name) << written;
}

TEST(name_suggestion, shapes_an_action_id) {
  // An id is stricter than a name: it must not start with an underscore or hyphen, and it is cut
  // at 48 characters.
  const std::pair<std::string, std::string> cases[] = {
      {"big hop", "big_hop"},
      {"_lead", "lead"},
      {"-- 2 jump", "2_jump"},
      {std::string(60, 'x'), std::string(48, 'x')},
      {"跳", ""},
  };
  for (const auto& [written, id] : cases) EXPECT_EQ(action_id_from(written), id) << written;
}

TEST(name_suggestion, finds_the_name_that_was_meant) {
  const std::vector<std::string> sheets = {"sprites/idle.png", "sprites/sleeping.png",
                                           "sprites/walking.png", "sprites/actions/wave.png"};
  // Wrong case, a shortened word, a missing or wrong folder and a dropped letter still find their
  // sheet, but "sl" is too little to go on.
  const std::pair<std::string, std::string> cases[] = {
      {"sprites/Walking.png", "sprites/walking.png"},
      {"sprites/sleep.png", "sprites/sleeping.png"},
      {"idle.png", "sprites/idle.png"},
      {"sprites/wave.png", "sprites/actions/wave.png"},
      {"sprites/walkng.png", "sprites/walking.png"},
      {"sprites/sl.png", ""},
      {"sprites/run.png", ""},
  };
  for (const auto& [name, meant] : cases) EXPECT_EQ(closest_name(name, sheets), meant) << name;
  const std::vector<std::string> states = {"idle", "sleeping", "walking", "dragging"};
  EXPECT_EQ(closest_name("Idle", states), "idle");
  EXPECT_EQ(closest_name("drag", states), "dragging");
  EXPECT_EQ(closest_name("run", states), "");
}

}  // namespace
}  // namespace lumo::tools
