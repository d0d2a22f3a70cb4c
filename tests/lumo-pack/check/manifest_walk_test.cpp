/*
 * Runs JSON text through read_json_tree and walk_manifest, then checks both results of the walk:
 * the findings and the typed manifest kept for later rules. A table of faulty manifests pins the
 * wording, order and place of the refusals, and holds the first of them against
 * pack::read_manifest so that the two readers cannot drift apart. Separate tests cover values that
 * survive a fault beside them, JSON that breaks off, and warnings about ignored members.
 */
#include "check/manifest_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "check/placed_text.hpp"
#include "pack/manifest/manifest_reader.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::tools {
namespace {

using testing::end_of;

struct walk_case {
  std::string name;
  std::string json;
  // Every problem, in order, each as the reader would describe it.
  std::vector<std::string> problems;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// walk_case. Failures then print the case name instead of raw bytes.
void PrintTo(const walk_case& c, std::ostream* out) { *out << c.name; }

// Takes the place from a piece of the JSON itself, so no column is counted by hand. The piece has
// to single out its spot: with two idle members, the leading comma in `,"idle"` is what picks the
// second.
std::string at(const std::string& json, const std::string& before) {
  return " at " + end_of(json, before);
}

std::vector<walk_case> cases() {
  std::vector<walk_case> list;
  {
    const std::string j = R"({"schema_version":1,"package_name":null})";
    list.push_back({"two_members_of_the_wrong_type",
                    j,
                    {"invalid type: integer `1`, expected a string" + at(j, ":1"),
                     "invalid type: null, expected a string" + at(j, "null")}});
  }
  {
    // Missing members are known only once the object closes, so they come last and share the place
    // of the final brace, while the faults inside the loops keep their written order.
    const std::string j = R"({"loop_durations_ms":{"idle":"x","walking":-1,"idle":2}})";
    list.push_back({"faults_of_loops_then_missing_members",
                    j,
                    {"invalid type: string \"x\", expected u64" + at(j, "\"x\""),
                     "invalid value: integer `-1`, expected u64" + at(j, "-1"),
                     "duplicate field `idle`" + at(j, ",\"idle\""),
                     "missing field `schema_version`" + at(j, "2}}"),
                     "missing field `package_name`" + at(j, "2}}")}});
  }
  {
    // A container of the wrong type is placed just before its opening bracket, here after the
    // colon, whereas a wrong scalar is placed at its end. The contents of the refused map add no
    // faults.
    const std::string j =
        R"({"schema_version":"1.0","package_name":"a","custom_actions":{"id":[1]}})";
    list.push_back({"a_map_for_the_actions",
                    j,
                    {"invalid type: map, expected a sequence" + at(j, "\"custom_actions\":")}});
  }
  {
    // Column 0 follows from the same rule, as nothing precedes the bracket. The missing members
    // are not reported as well, because there is no object to lack them.
    const std::string j = "[1,\n 2]";
    list.push_back({"a_list_for_the_manifest",
                    j,
                    {"invalid type: sequence, expected struct Manifest at line 1 column 0"}});
  }
  {
    // One bad action does not end the walk: its wrong types come first, then its missing members
    // at its closing brace, then the fault of the next element.
    const std::string j =
        "{\"schema_version\":\"1.0\",\"package_name\":\"a\",\"custom_actions\":[\n"
        "  {\"id\":5,\"display_name\":true,\"duration_ms\":1.5},\n"
        "  \"wave\"]}";
    list.push_back(
        {"every_fault_of_each_action",
         j,
         {"invalid type: integer `5`, expected a string" + at(j, ":5"),
          "invalid type: boolean `true`, expected a string" + at(j, "true"),
          "invalid type: floating point `1.5`, expected u64" + at(j, "1.5"),
          "missing field `playback`" + at(j, "1.5}"), "missing field `sprite_path`" + at(j, "1.5}"),
          "invalid type: string \"wave\", expected struct ManifestCustomAction" +
              at(j, "\"wave\"")}});
  }
  {
    // The value is 2^64, one more than a u64 can hold, so it is read as a floating point number
    // and the message shows the rounded 18446744073709552000.0.
    const std::string j =
        R"({"schema_version":"1.0","package_name":"a","loop_durations_ms":{"idle":18446744073709551616}})";
    list.push_back({"a_loop_past_the_largest_count",
                    j,
                    {"invalid type: floating point `18446744073709552000.0`, expected u64" +
                     at(j, "18446744073709551616")}});
  }
  {
    // Neither the null nor the repeated key inside an unknown member is a refusal, so the pack
    // still reads.
    const std::string j =
        R"({"schema_version":"1.0","package_name":"a","notes":{"a":null,"a":[true]}})";
    list.push_back({"members_nobody_reads_hold_anything", j, {}});
  }
  return list;
}

class manifest_walk_case : public ::testing::TestWithParam<walk_case> {};

TEST_P(manifest_walk_case, reports_every_fault_in_the_readers_words_and_order) {
  const walk_case& c = GetParam();
  const json_tree tree = read_json_tree(c.json);
  ASSERT_FALSE(tree.syntax_fault) << *tree.syntax_fault;
  ASSERT_TRUE(tree.root);
  const manifest_walk walk = walk_manifest(*tree.root);
  std::vector<std::string> texts;
  for (const finding& f : walk.found) {
    // Warnings are left out because the reader has no counterpart for them; the case with `notes`
    // expects no refusals, whatever warnings it draws.
    if (f.refuses) texts.push_back(f.text);
  }
  std::vector<std::string> expected;
  for (const std::string& p : c.problems) expected.push_back(pack::manifest_format_text(p));
  EXPECT_EQ(texts, expected);
  // The first is the reader's own.
  const auto read = pack::read_manifest(c.json);
  EXPECT_EQ(read.ok(), c.problems.empty());
  if (!read) {
    // The reader's error text comes without the manifest_format_text wrapping that findings carry,
    // so it is compared with the bare problem.
    EXPECT_EQ(c.problems.front(), read.error_text());
  }
}

// The case names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(check, manifest_walk_case, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(manifest_walk, keeps_what_has_the_wanted_type_for_the_later_rules) {
  // Two members and one list element have the wrong type here. Each loses only itself: the action
  // with the bad duration_ms keeps its id and playback, and "big hop" is kept as written.
  const std::string j =
      R"({"schema_version":"2.0","package_name":7,"loop_durations_ms":{"idle":100,"run":5},)"
      R"("custom_actions":[{"id":"big hop","display_name":"Hop","playback":"once","duration_ms":"9","sprite_path":"x"},3]})";
  const json_tree tree = read_json_tree(j);
  ASSERT_TRUE(tree.root);
  const checked_manifest m = walk_manifest(*tree.root).manifest;
  ASSERT_TRUE(m.schema_version);
  EXPECT_EQ(m.schema_version->value, "2.0");
  EXPECT_EQ(" at " + place_of(m.schema_version->at), at(j, "\"2.0\""));
  EXPECT_FALSE(m.package_name);
  ASSERT_EQ(m.loops.size(), 2u);
  EXPECT_EQ(m.loops[1].state, "run");
  EXPECT_EQ(m.loops[1].duration_ms.value, 5u);
  // The count covers every element of the list, including the 3 that is no action, while `actions`
  // holds only the one object.
  EXPECT_EQ(m.action_count, 2u);
  ASSERT_EQ(m.actions.size(), 1u);
  ASSERT_TRUE(m.actions[0].id && m.actions[0].playback);
  EXPECT_EQ(m.actions[0].id->value, "big hop");
  EXPECT_EQ(m.actions[0].playback->value, "once");
  EXPECT_FALSE(m.actions[0].duration_ms);
}

TEST(manifest_walk, holds_an_object_cut_short_to_nothing_it_lacks) {
  // The text ends inside an action, so the tree has both a syntax fault and a root. Members not
  // yet seen might have followed, so neither package_name nor the action's other members are
  // called missing; only the wrong id is reported.
  const std::string j = R"({"schema_version":"1.0","custom_actions":[{"id":1,)";
  const json_tree tree = read_json_tree(j);
  ASSERT_TRUE(tree.syntax_fault);
  ASSERT_TRUE(tree.root);
  const manifest_walk walk = walk_manifest(*tree.root);
  ASSERT_EQ(walk.found.size(), 1u);
  EXPECT_EQ(walk.found[0].text, pack::manifest_format_text(
                                    "invalid type: integer `1`, expected a string" + at(j, ":1")));
}

// Members the player ignores are warned of where they stand, in the order they are written, each
// with a hint; the editors' $schema member goes without a word at the top level only.
TEST(manifest_walk, warns_of_each_member_the_player_ignores) {
  const std::string j =
      R"({"$schema":"s.json","schema_version":"1.0","package_name":"a","Display_Name":"A",)"
      R"("custom_actions":[{"id":"hop","display_name":"Hop","playback":"loop","duration_ms":900,)"
      R"("sprite_path":"sprites/actions/hop.png","on_click":true,"$schema":1,"fps":8}]})";
  const json_tree tree = read_json_tree(j);
  ASSERT_TRUE(tree.root);
  const manifest_walk walk = walk_manifest(*tree.root);
  const auto ignored = [&](const std::string& object, const std::string& key,
                           const std::string& before) {
    return object + " has \"" + key + "\", which the player ignores (at " + end_of(j, before) + ")";
  };
  // The loop below indexes two arrays of four by the position of each finding, so a different
  // count must stop the test here.
  ASSERT_EQ(walk.found.size(), 4u);
  // `$schema` is accepted at the top level but warned of inside an action. The `true,` before it
  // selects that second occurrence.
  const std::string expected[] = {
      ignored("the manifest", "Display_Name", "\"Display_Name\""),
      ignored("custom_actions[0]", "on_click", "\"on_click\""),
      ignored("custom_actions[0]", "$schema", "true,\"$schema\""),
      ignored("custom_actions[0]", "fps", "\"fps\""),
  };
  const std::vector<std::string> hints[] = {
      {"did you mean display_name?"},
      {"when an action plays is the user's choice, in the panel: on a click, after some idle "
       "time, at random"},
      {"a note of your own may stay: the player never reads it"},
      {"every sheet holds 16 frames, 4 × 4, played over the loop length or duration_ms"},
  };
  for (std::size_t i = 0; i < walk.found.size(); ++i) {
    EXPECT_FALSE(walk.found[i].refuses);
    EXPECT_EQ(walk.found[i].part, pack_part::manifest);
    EXPECT_EQ(walk.found[i].text, expected[i]);
    EXPECT_EQ(walk.found[i].details, hints[i]);
  }
}

}  // namespace
}  // namespace lumo::tools
