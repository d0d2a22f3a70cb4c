/*
 * Feeds JSON text straight to the manifest reader, without an archive, and checks the values read
 * or the exact error with its line and column. Most error cases go through expect_errors, where a
 * mark in the text shows the expected position. The cases settle what is checked where: types,
 * repeated keys and missing members within the schema, but plain syntax and number range also in
 * values that are otherwise ignored. Rules on what a version or name may contain are not applied
 * here.
 */
#include "pack/manifest/manifest_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumo::pack {
namespace {

// A manifest with both required members, left open so that a test can add members and the closing
// brace itself.
const std::string head = R"({"schema_version":"1.0","package_name":"cat")";

// Gives "(parsed)" on success, so accepted and refused texts can be compared in the same way.
std::string error_of(const std::string& json) {
  const auto manifest = read_manifest(json);
  return manifest ? "(parsed)" : manifest.error_text();
}

// A case's JSON marks with '@' the place right after the last byte its position counts; the mark
// is taken out before parsing. Counting by hand is how authors read these positions, too.
struct error_case {
  // Exactly the first '@' counts as the mark, so the JSON before it must not contain one of its
  // own.
  std::string marked_json;
  std::string description;
};

// Works out line and column from the mark. For an object spread over three lines and ending in two
// spaces, a brace and the mark, two line breaks come before the mark, so the line is 3, and three
// bytes follow the last break, so the column is 3. Lines count from 1, and a mark at the start of
// a line gives column 0.
void expect_errors(const std::vector<error_case>& cases) {
  for (const auto& [marked_json, description] : cases) {
    std::string json = marked_json;
    const std::size_t mark = json.find('@');
    // A case without a mark ends the function here; erasing at npos would throw.
    ASSERT_NE(mark, std::string::npos) << marked_json;
    json.erase(mark, 1);
    const std::string before = json.substr(0, mark);
    // Columns count bytes from just after the last line break, or from the start of the text if
    // there is none.
    const std::size_t line_start =
        before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    EXPECT_EQ(error_of(json), description + " at line " + std::to_string(line) + " column " +
                                  std::to_string(mark - line_start))
        << marked_json;
  }
}

TEST(ManifestReader, ReadsEveryMember) {
  // White space around the object, members in another order, unknown members and a repeated key
  // inside an unknown member are all accepted. The u64 maximum is kept exactly, and so are the
  // outer spaces of the name. A duration for "run" is stored although no such state exists, since
  // the reader does not judge keys.
  const auto manifest = read_manifest(R"( {
    "schema_version": "1.2.3", "package_name": "cat_01-b", "display_name": " 小貓\u3000",
    "loop_durations_ms": {"idle": 250, "run": 18446744073709551615},
    "custom_actions": [
      {"id": "wave", "display_name": "揮手", "playback": "one-shot", "duration_ms": 1500,
       "sprite_path": "sprites/actions/wave.png", "note": {"any": [1, null]}},
      {"sprite_path": "b", "duration_ms": 250, "playback": "loop", "display_name": "B", "id": "b"}
    ],
    "author": {"name": "x", "name": "y"}
  }
)");
  ASSERT_TRUE(manifest) << manifest.error_text();
  EXPECT_EQ(manifest->schema_version, "1.2.3");
  EXPECT_EQ(manifest->package_name, "cat_01-b");
  EXPECT_EQ(manifest->display_name, " 小貓\u3000");
  EXPECT_EQ(manifest->loop_durations_ms.at("idle"), 250u);
  EXPECT_EQ(manifest->loop_durations_ms.at("run"), 18446744073709551615u);
  ASSERT_EQ(manifest->custom_actions.size(), 2u);
  const ManifestCustomAction& wave = manifest->custom_actions[0];
  EXPECT_EQ(wave.id, "wave");
  EXPECT_EQ(wave.display_name, "揮手");
  EXPECT_EQ(wave.playback, "one-shot");
  EXPECT_EQ(wave.duration_ms, 1500u);
  EXPECT_EQ(wave.sprite_path, "sprites/actions/wave.png");
  EXPECT_EQ(manifest->custom_actions[1].id, "b");
  EXPECT_EQ(manifest->custom_actions[1].sprite_path, "b");
}

TEST(ManifestReader, LeavesAbsentOptionalMembersEmpty) {
  // Absent members come out as empty values, so a caller cannot tell a missing display name from
  // one written as "".
  const auto manifest = read_manifest(head + "}");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->display_name, "");
  EXPECT_TRUE(manifest->loop_durations_ms.empty());
  EXPECT_TRUE(manifest->custom_actions.empty());
}

TEST(ManifestReader, UnescapesStrings) {
  // The surrogate pair is joined into one character. The package name with a slash is accepted
  // here, although the loader would refuse it.
  const auto manifest = read_manifest(
      R"({"schema_version":"1.\u0030","package_name":"a\/b","display_name":"\ud83d\ude00\n"})");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->schema_version, "1.0");
  EXPECT_EQ(manifest->package_name, "a/b");
  EXPECT_EQ(manifest->display_name, "😀\n");
}

TEST(ManifestReader, NamesTheMissingMemberAtTheClosingBrace) {
  // Missing members can be known only when the object ends, so the position includes its closing
  // brace. If several are missing, the first in the schema's order is named: an empty action lacks
  // id, and one with id and playback is reported for display_name. An action's fault is reported
  // at its own brace, before the manifest's end is reached.
  expect_errors({
      {"{}@", "missing field `schema_version`"},
      {R"({"package_name":"cat"}@)", "missing field `schema_version`"},
      {R"({"schema_version":"1.0"}@)", "missing field `package_name`"},
      {"{\n  \"schema_version\": \"1.0\"\n  }@\n", "missing field `package_name`"},
      {head + R"(,"custom_actions":[{"id":"a","playback":"loop"}@]})",
       "missing field `display_name`"},
      {head +
           R"(,"custom_actions":[{"id":"a","display_name":"A","playback":"loop","duration_ms":300}@]})",
       "missing field `sprite_path`"},
      {head + R"(,"custom_actions":[{}@]})", "missing field `id`"},
  });
}

TEST(ManifestReader, RefusesAKeyWrittenTwiceInAnyObjectOfTheSchema) {
  // Reported as soon as the second key has been read, before its value. This holds for unknown
  // keys such as "author" as well.
  expect_errors({
      {"{\"schema_version\":\"1.0\",\n \"package_name\":\"cat\",\n \"package_name\"@:\"x\"}",
       "duplicate field `package_name`"},
      {head + R"(,"author":1,"author"@:1})", "duplicate field `author`"},
      {head + R"(,"loop_durations_ms":{"idle":300,"idle"@:400}})", "duplicate field `idle`"},
      {head + R"(,"custom_actions":[{"id":"a","id"@:"b"}]})", "duplicate field `id`"},
  });
}

TEST(ManifestReader, IgnoresRepeatedKeysInsideValuesItDoesNotRead) {
  // The value of an unknown member is skipped without comparing the keys in it.
  EXPECT_EQ(error_of(head + R"(,"author":{"name":"a","name":"b"}})"), "(parsed)");
}

TEST(ManifestReader, NamesTheTypeFoundAndTheTypeExpected) {
  // For a number, string, null or boolean the position is after the value, but for an array or
  // object it is before the opening bracket, as the type is known from there. An array at the very
  // start therefore gives column 0. Strings are shown with their quotes escaped again.
  expect_errors({
      {"5@", "invalid type: integer `5`, expected struct Manifest"},
      {" null@ ", "invalid type: null, expected struct Manifest"},
      {R"("x"@)", "invalid type: string \"x\", expected struct Manifest"},
      {"@[]", "invalid type: sequence, expected struct Manifest"},
      {R"({"schema_version":null@})", "invalid type: null, expected a string"},
      {R"({"schema_version":1.0@})", "invalid type: floating point `1.0`, expected a string"},
      {R"({"schema_version":"1.0","package_name":true@})",
       "invalid type: boolean `true`, expected a string"},
      {head + R"(,"display_name":@["x"]})", "invalid type: sequence, expected a string"},
      {head + R"(,"display_name": @{"a":1}})", "invalid type: map, expected a string"},
      {head + R"(,"display_name":1@,"x":"a\"b"})", "invalid type: integer `1`, expected a string"},
      {head + R"(,"loop_durations_ms":@[]})", "invalid type: sequence, expected a map"},
      {head + R"(,"loop_durations_ms":null@})", "invalid type: null, expected a map"},
      {head + R"(,"custom_actions":@{}})", "invalid type: map, expected a sequence"},
      {head + R"(,"custom_actions":["wave"@]})",
       "invalid type: string \"wave\", expected struct ManifestCustomAction"},
      {head + R"(,"custom_actions":[@["wave","Wave","loop",300,"sprites/actions/wave.png"]]})",
       "invalid type: sequence, expected struct ManifestCustomAction"},
      {head + R"(,"custom_actions":[{"id":7@}]})", "invalid type: integer `7`, expected a string"},
      {head + R"(,"custom_actions":[{"duration_ms":"3\"0"@}]})",
       "invalid type: string \"3\\\"0\", expected u64"},
  });
}

TEST(ManifestReader, TakesEscapedQuotesAndBackslashesInsideStrings) {
  // The two backslashes stand for one, followed by a plain b; reading the second one with the b
  // would give a backspace.
  const auto manifest = read_manifest(head + R"(,"display_name":"a\"\\b\t\u0001"})");
  ASSERT_TRUE(manifest) << manifest.error_text();
  EXPECT_EQ(manifest->display_name, "a\"\\b\t\x01");
}

TEST(ManifestReader, AcceptsOnlyNonNegativeIntegersAsDurations) {
  const std::string before = head + R"(,"loop_durations_ms":{"idle":)";
  // A negative integer has the right type but a wrong value, so its text differs from that of a
  // fraction. A dot or exponent makes a number floating point even when it is whole, as with 250.0
  // and 1e3. 18446744073709551616 is one above the u64 maximum, so it is read as a double and
  // shown rounded.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"-1", "invalid value: integer `-1`, expected u64"},
      {"-9223372036854775808", "invalid value: integer `-9223372036854775808`, expected u64"},
      {"1000.5", "invalid type: floating point `1000.5`, expected u64"},
      {"1e3", "invalid type: floating point `1000.0`, expected u64"},
      {"250.0", "invalid type: floating point `250.0`, expected u64"},
      {"-1.5", "invalid type: floating point `-1.5`, expected u64"},
      {"1e-7", "invalid type: floating point `0.0000001`, expected u64"},
      {"18446744073709551616",
       "invalid type: floating point `18446744073709552000.0`, expected u64"},
      {"\"250\"", "invalid type: string \"250\", expected u64"},
      {"null", "invalid type: null, expected u64"},
  };
  std::vector<error_case> marked;
  for (const auto& [value, description] : cases) {
    // The mark goes right after the value, before the braces that close the durations and the
    // manifest.
    marked.push_back({before + value + "@}}", description});
  }
  expect_errors(marked);
  // The u64 maximum itself is still accepted, so the case one above it marks the exact border.
  const auto largest = read_manifest(before + "18446744073709551615}}");
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->loop_durations_ms.at("idle"), 18446744073709551615u);
}

TEST(ManifestReader, ShowsTheNumberWrittenInTheFile) {
  const std::string before = head + R"(,"loop_durations_ms":{"idle":)";
  const std::string zeros_124(124, '0');
  const std::string digits_125 =
      "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
      "12345678901234567890123456789012345";
  // Floating point numbers are shown in full, with no exponent and with at least one decimal. The
  // 125 digits keep 17 significant ones and get 108 zeros, which is as much as the double holds. A
  // negative zero keeps its sign, and 1e-400, too small for a double, becomes 0.0 without an
  // error.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0.0e+100", "invalid type: floating point `0.0`, expected u64"},
      {"0e-999999999999", "invalid type: floating point `0.0`, expected u64"},
      {"-0.0e+282", "invalid type: floating point `-0.0`, expected u64"},
      {"-1e124", "invalid type: floating point `-1" + zeros_124 + ".0`, expected u64"},
      {"-1" + zeros_124, "invalid type: floating point `-1" + zeros_124 + ".0`, expected u64"},
      {digits_125, "invalid type: floating point `12345678901234567" + std::string(108, '0') +
                       ".0`, expected u64"},
      {"1e-400", "invalid type: floating point `0.0`, expected u64"},
      {"0.1e1", "invalid type: floating point `1.0`, expected u64"},
      {"2.5e-3", "invalid type: floating point `0.0025`, expected u64"},
      {"1.7976931348623157e308", "invalid type: floating point `17976931348623157" +
                                     std::string(292, '0') + ".0`, expected u64"},
  };
  std::vector<error_case> marked;
  for (const auto& [value, description] : cases) {
    marked.push_back({before + value + "@}}", description});
  }
  expect_errors(marked);
}

TEST(ManifestReader, RefusesNumbersBeyondTheLargestDoubleWhereTheyBegin) {
  const std::string before = head + R"(,"loop_durations_ms":{"idle":)";
  // The position is one byte into the number, after its first digit or its minus sign, not at its
  // end. 10e308 equals 1e309 and lies above the largest double, about 1.8e308. The last case shows
  // that numbers in an ignored member are tested too.
  expect_errors({
      {before + "1@0e308}}", "number out of range"},
      {before + "-@1.8e308}}", "number out of range"},
      {before + "2@" + std::string(309, '0') + "}}", "number out of range"},
      {head + ",\"x\":[1, 1@0e308]}", "number out of range"},
  });
}

TEST(ManifestReader, DescribesSyntaxErrorsWithTheirPosition) {
  // A text that ends early is reported at its end, and a trailing comma at the bracket after it,
  // with that bracket counted. A byte order mark fails at its first byte. The NUL case needs an
  // explicit length, as the literal would otherwise be empty. Ignored members still have to be
  // valid JSON, as tru and NaN show.
  expect_errors({
      {"@", "EOF while parsing a value"},
      {" \n @", "EOF while parsing a value"},
      {"\xEF@\xBB\xBF{}", "expected value"},
      {head + "} x@", "trailing characters"},
      {head + "}{@}", "trailing characters"},
      {head + "}" + std::string("\0@", 2), "trailing characters"},
      {R"({"schema_version":"1.0"@)", "EOF while parsing an object"},
      {R"({"schema_version":"1.0@)", "EOF while parsing a string"},
      {R"({"schema_version":"1.0",}@)", "trailing comma"},
      {head + R"(,"x":[1,]@})", "trailing comma"},
      {R"({"schema_version" "@1.0"})", "expected `:`"},
      {R"({"schema_version":"1.0" "@a":1})", "expected `,` or `}`"},
      {head + R"(,"x":[1 2@]})", "expected `,` or `]`"},
      {R"({s@chema_version:1})", "key must be a string"},
      {"{\"schema_version\":\"a\x01@\"}",
       "control character (\\u0000-\\u001F) found while parsing a string"},
      {"{\"schema_version\":\"\xff@\"}", "invalid unicode code point"},
      {R"({"schema_version":"\@x"})", "invalid escape"},
      {head + R"(,"x":tru}@})", "expected value"},
      {head + R"(,"x":1@e999})", "number out of range"},
      {head + R"(,"x":N@aN})", "expected value"},
  });
}

TEST(ManifestReader, RefusesNestingDeeperThanItFollows) {
  // The manifest's own object is one level more, so 126 arrays make 127 levels in all.
  const auto nested = [](std::size_t depth) {
    return head + ",\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  EXPECT_EQ(error_of(nested(126)), "(parsed)");
  // The 127th bracket opens level 128, which is refused, and the position comes right after that
  // bracket.
  const std::string marked =
      head + ",\"x\":" + std::string(127, '[') + "@" + std::string(127, ']') + "}";
  expect_errors({{marked, "recursion limit exceeded"}});
  // The equal error, position included, shows that reading stops at the same bracket however deep
  // the text goes on, so the depth of the input does not decide how much stack is used.
  EXPECT_EQ(error_of(nested(100000)), error_of(nested(127)));
}

}  // namespace
}  // namespace lumo::pack
