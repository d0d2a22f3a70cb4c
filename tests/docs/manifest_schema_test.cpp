/*
 * Holds the JSON Schema for pack manifests and the player's own loader to the same verdicts. A
 * manifest text goes down two paths: `passes` parses it and runs the schema over it, while
 * `refusal` writes a real zip, loads it and returns the error text. One test compares the schema's
 * numbers and lists with the player's constants; the others compare behaviour on tables of
 * manifests and on a corpus of JSON files, including cases where the two are expected to differ.
 * The fixture reads and compiles the schema anew for each test, so no test depends on what another
 * did.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/schema.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/load_lumopack.hpp"
#include "pack/manifest/manifest_members.hpp"
#include "pack/pack_rules.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// This folder and the schema's path, LUMO_MANIFEST_SCHEMA, come in as macros, so both must be
// defined for the file to compile.
const fs::path corpora = LUMO_CONFORMANCE_DIR;

// Throws rather than asserts, because it returns a value and runs in a member initializer of the
// fixture, where a fatal gtest assertion cannot be used. The exception stops the test before
// anything is compared with a half-read schema.
rapidjson::Document schema_text() {
  const std::string text = read_file(LUMO_MANIFEST_SCHEMA);
  rapidjson::Document document;
  document.Parse(text.c_str(), text.size());
  if (document.HasParseError()) throw std::runtime_error("the schema is no JSON");
  return document;
}

class ManifestSchema : public ::testing::Test {
 protected:
  // The JSON text of a manifest meets the schema: it parses as the player's reader parses, with
  // UTF-8 checked, and validates.
  bool passes(const std::string& json) const {
    rapidjson::Document document;
    // RapidJSON copies string bytes through unchecked by default, so without this flag a manifest
    // with broken UTF-8 would get past the parse.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (document.HasParseError()) return false;
    // The validator keeps the state of its run, so each call makes a new one over the shared
    // compiled schema. Accept walks the document into it as events and returns false once a rule
    // fails.
    rapidjson::SchemaValidator validator(schema_);
    return document.Accept(validator);
  }

  // What the player says of a pack with this manifest and every sheet it needs: nothing when it
  // takes the pack.
  std::string refusal(const std::string& json, const std::vector<std::string>& action_ids = {}) {
    std::vector<zip_entry> sheets;
    for (const std::string& id : action_ids) sheets.push_back({action_path(id), png_sprite()});
    // Every call uses this one path, so a pack must be loaded before the next is written. The
    // loops below do so, as `refusal` writes and loads in one go.
    const fs::path path = folder_ / "pack.zip";
    write_pack(path, json, sheets);
    const auto loaded = load_lumopack(path.string());
    return loaded ? "" : loaded.error_text();
  }

  // Takes an empty text as success, so it relies on every load error carrying some words.
  bool loads(const std::string& json, const std::vector<std::string>& action_ids = {}) {
    return refusal(json, action_ids).empty();
  }

  // Members are initialised in the order they are declared, so the text must stand before the
  // schema compiled from it. It is kept because the tests also look up limits and the description
  // in it.
  rapidjson::Document text_ = schema_text();
  rapidjson::SchemaDocument schema_{text_};
  temp_folder folder_;
};

// Throws with the pointer as its message when nothing is there or the value is no unsigned
// integer. A limit written as 20.0 throws too, since RapidJSON stores it as a double.
std::uint64_t number_at(const rapidjson::Document& document, const char* pointer) {
  const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(document);
  if (value == nullptr || !value->IsUint64()) throw std::runtime_error(pointer);
  return value->GetUint64();
}

// The pointer must lead to an array of strings. Their order is kept, so callers that compare whole
// lists also fail when the same names stand in another order.
std::vector<std::string> strings_at(const rapidjson::Document& document, const char* pointer) {
  std::vector<std::string> strings;
  for (const auto& item : rapidjson::Pointer(pointer).Get(document)->GetArray()) {
    strings.emplace_back(item.GetString());
  }
  return strings;
}

TEST_F(ManifestSchema, HoldsThePlayersOwnLimits) {
  const std::pair<const char*, std::uint64_t> limits[] = {
      {"/properties/custom_actions/maxItems", most_custom_actions},
      {"/definitions/action/properties/duration_ms/minimum", shortest_loop_ms},
      {"/definitions/action/properties/duration_ms/maximum", longest_loop_ms},
      {"/definitions/action/properties/display_name/maxLength", longest_action_display_name},
  };
  for (const auto& [pointer, limit] : limits)
    EXPECT_EQ(number_at(text_, pointer), limit) << pointer;
  const std::string id_pattern =
      rapidjson::Pointer("/definitions/action/properties/id/pattern").Get(text_)->GetString();
  // The first character class takes one character, so the repeat allows one less than the limit: a
  // limit of 48 gives {0,47}.
  EXPECT_EQ(id_pattern, "^[a-z0-9][a-z0-9_-]{0," + std::to_string(longest_action_id - 1) + "}$");
  EXPECT_EQ(strings_at(text_, "/definitions/action/properties/playback/enum"),
            std::vector<std::string>(playback_modes.begin(), playback_modes.end()));
  EXPECT_EQ(
      strings_at(text_, "/required"),
      std::vector<std::string>(required_manifest_members.begin(), required_manifest_members.end()));
  EXPECT_EQ(strings_at(text_, "/definitions/action/required"),
            std::vector<std::string>(action_members.begin(), action_members.end()));
  // Looks only for the presence of a property per state. A state named idle needs
  // /properties/loop_durations_ms/properties/idle, whatever that property says.
  for (const state_rule& state : sprite_states) {
    const std::string pointer =
        "/properties/loop_durations_ms/properties/" + std::string(state.name);
    EXPECT_NE(rapidjson::Pointer(pointer.c_str()).Get(text_), nullptr) << state.name;
  }
}

// Manifests an author writes, each with the verdict of the player and the schema.
TEST_F(ManifestSchema, AgreesWithThePlayerOnAuthorsManifests) {
  const std::string wave = action_json("wave");
  // Each pair is a label for failure messages and a manifest text. The edge cases have their
  // neighbours in the refused table: an id of 48 against 49, a name of 64 against 65, and
  // durations of 250 and 60000 against 249 and 60001.
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"the smallest", manifest_with()},
      {"every member",
       manifest_with(R"("display_name":"小橘","loop_durations_ms":{"idle":3000,"walking":1000},)"
                     R"("custom_actions":[)" +
                     action_json("wave", "揮手", "one-shot", 1600) + "]")},
      {"loop lengths the player replaces",
       manifest_with(R"("loop_durations_ms":{"idle":70000,"walking":0,"run":5})")},
      {"members nobody reads", manifest_with(R"("author":{"name":null},"notes":[1,true])")},
      {"a schema of 1.x", R"({"schema_version":"1.2.3","package_name":"a-b_9"})"},
      {"a name of 64 CJK characters", manifest_with(R"("custom_actions":[)" +
                                                    action_json("wave",
                                                                [] {
                                                                  std::string n;
                                                                  // This character takes three bytes in UTF-8, so the
                                                                  // name is 64 characters but 192 bytes. The case
                                                                  // fails if either side counts bytes.
                                                                  for (int i = 0; i < 64; ++i)
                                                                    n += "揮";
                                                                  return n;
                                                                }()) +
                                                    "]")},
      {"a name with spaces around",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "  Wave ") + "]")},
      {"an id of 48",
       manifest_with(R"("custom_actions":[)" + action_json(std::string(48, 'x')) + "]")},
      {"durations at both ends",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "W", "loop", 250) + "," +
                     action_json("nap", "N", "loop", 60000) + "]")},
  };
  // The exponent case has a whole value, 1e3 being 1000, but RapidJSON reads any number with an
  // exponent as a double, so it does not count as an integer.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"no package_name", R"({"schema_version":"1.0"})"},
      {"package_name with capitals", R"({"schema_version":"1.0","package_name":"Cat"})"},
      {"empty package_name", R"({"schema_version":"1.0","package_name":""})"},
      {"schema 2.0", R"({"schema_version":"2.0","package_name":"cat"})"},
      {"schema as a number", R"({"schema_version":1.0,"package_name":"cat"})"},
      {"display_name null", manifest_with(R"("display_name":null)")},
      {"negative loop", manifest_with(R"("loop_durations_ms":{"idle":-1})")},
      {"fractional loop", manifest_with(R"("loop_durations_ms":{"idle":1000.5})")},
      {"loop in exponent form", manifest_with(R"("loop_durations_ms":{"idle":1e3})")},
      {"loop as text", manifest_with(R"("loop_durations_ms":{"idle":"3000"})")},
      {"actions as an object", manifest_with(R"("custom_actions":{})")},
      {"21 actions", manifest_with(R"("custom_actions":[)" +
                                   [&] {
                                     std::string list = wave;
                                     // Adds a0 to a19 to the first action, which makes 21
                                     // different ids, so a repeated id cannot be the reason for
                                     // the refusal.
                                     for (int i = 0; i < 20; ++i)
                                       list += "," + action_json("a" + std::to_string(i));
                                     return list;
                                   }() +
                                   "]")},
      {"id with a space", manifest_with(R"("custom_actions":[)" + action_json("big hop") + "]")},
      {"id of 49",
       manifest_with(R"("custom_actions":[)" + action_json(std::string(49, 'x')) + "]")},
      {"id with a capital", manifest_with(R"("custom_actions":[)" + action_json("Wave") + "]")},
      {"blank name",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "\u3000 \t") + "]")},
      {"name of 65",
       manifest_with(R"("custom_actions":[)" + action_json("wave", std::string(65, 'n')) + "]")},
      {"playback once",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "W", "once") + "]")},
      {"duration 249",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "W", "loop", 249) + "]")},
      {"duration 60001",
       manifest_with(R"("custom_actions":[)" + action_json("wave", "W", "loop", 60001) + "]")},
      {"sprite_path outside actions",
       manifest_with(R"("custom_actions":[)" +
                     action_json("wave", "W", "loop", 1000, "sprites/wave.png") + "]")},
      {"action without sprite_path",
       manifest_with(
           R"("custom_actions":[{"id":"wave","display_name":"W","playback":"loop","duration_ms":1000}])")},
      {"a list for the manifest", "[]"},
  };
  for (const auto& [name, json] : accepted) {
    // All three sheets go into every pack, even the smallest with no actions, so this also needs
    // the player to put up with sheets that no action names.
    EXPECT_TRUE(loads(json, {"wave", "nap", std::string(48, 'x')})) << name;
    EXPECT_TRUE(passes(json)) << name;
  }
  for (const auto& [name, json] : refused) {
    // Sheets are written even for ids that are not allowed. Without them the player could refuse
    // the pack for a missing sheet, and the case would say nothing about the id.
    std::vector<std::string> ids = {"wave", "big hop", std::string(49, 'x'), "Wave"};
    for (int i = 0; i < 20; ++i) ids.push_back("a" + std::to_string(i));
    EXPECT_FALSE(loads(json, ids)) << name;
    EXPECT_FALSE(passes(json)) << name;
  }
}

// What the schema says it cannot see, the player refuses and the schema lets pass.
TEST_F(ManifestSchema, LetsPassWhatItSaysItCannotSee) {
  // The labels are checked as well as printed: what follows the first word must stand in the
  // schema's description, so the two have to be reworded together. The byte-order mark passes
  // because RapidJSON's parse with a length skips it, and the repeated member because RapidJSON
  // keeps both.
  const std::vector<std::pair<std::string, std::string>> unseen = {
      {"an id used twice", manifest_with(R"("custom_actions":[)" + action_json("wave") + "," +
                                         action_json("wave") + "]")},
      {"a sprite_path of another id",
       manifest_with(R"("custom_actions":[)" +
                     action_json("wave", "W", "loop", 1000, action_path("nap")) + "]")},
      {"a member written twice",
       R"({"schema_version":"1.0","package_name":"a","package_name":"b"})"},
      {"a byte-order mark", "\xEF\xBB\xBF" + manifest_with()},
      {"nesting past 127",
       manifest_with("\"extra\":" + std::string(200, '[') + std::string(200, ']'))},
  };
  const std::string description = rapidjson::Pointer("/description").Get(text_)->GetString();
  for (const auto& [name, json] : unseen) {
    // The sheet for nap is there too, so the action that borrows its path is refused for the
    // mismatch and not for a missing file.
    EXPECT_FALSE(loads(json, {"wave", "nap"})) << name;
    EXPECT_TRUE(passes(json)) << name;
    // Drops the first word: "an id used twice" becomes "id used twice", and "nesting past 127"
    // becomes "past 127".
    const std::string said = name.substr(name.find(' ') + 1);
    EXPECT_NE(description.find(said), std::string::npos) << said;
  }
}

// Third-party JSON parsing cases, whole and as the value of a member the player does not read.
TEST_F(ManifestSchema, AgreesWithThePlayerOnTheJsonCorpus) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpora / "json")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // With an empty or cut-down corpus the loop below would pass having checked little or nothing,
  // so the test stops here instead.
  ASSERT_GT(files.size(), 300u);
  // A directory is listed in no fixed order; sorting makes failures come out in the same order on
  // each run.
  std::ranges::sort(files);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string json = read_file(file);
    // Alone, even well-formed text such as [] is refused for not being a manifest. Pasted
    // unescaped under a member nobody reads, it leaves the verdict to the JSON syntax, which is
    // where the two parsers could differ.
    for (const std::string& manifest : {json, manifest_with("\"extra\":" + json)}) {
      const std::string refused = refusal(manifest);
      // Nesting is no property of a value the schema can state; the player stops at 127 levels.
      if (refused.find("recursion limit exceeded") != std::string::npos) continue;
      // Comparing the two verdicts catches a disagreement either way. The message is the player's
      // reason, and is empty when only the schema side refused.
      EXPECT_EQ(passes(manifest), refused.empty()) << refused;
    }
  }
}

}  // namespace
}  // namespace lumo::pack
