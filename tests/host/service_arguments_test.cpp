/*
 * Checks how request bodies are parsed and turned into typed arguments for the size, position and
 * file dialog services. Parsing comes first and yields a JSON object; each reader then takes that
 * object and either fills its fields or returns an error text.
 */
#include "bridge/service_arguments.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

// For bodies known to be good objects; the malformed ones go to parse_arguments directly, so that
// its failure can be looked at.
rapidjson::Document args(const char* text) { return parse_arguments(text).value(); }

TEST(service_arguments, a_body_must_be_a_json_object) {
  // An empty body counts as an object without members, which suits services that take no
  // arguments.
  EXPECT_TRUE(parse_arguments("").ok());
  EXPECT_TRUE(parse_arguments("{}").ok());
  // The last one is a valid object followed by more text, which must fail as a whole.
  for (const char* body : {"[]", "null", "3", "\"x\"", "{", "{\"a\":}", "{} {}"}) {
    auto parsed = parse_arguments(body);
    EXPECT_FALSE(parsed.ok()) << body;
  }
}

TEST(service_arguments, size_takes_two_numbers_of_at_least_one_pixel) {
  // Sizes may have a fraction, but a number in quotes is refused, not converted.
  auto size = read_size_arguments(args(R"({"width":260,"height":650.5})"));
  ASSERT_TRUE(size.ok());
  EXPECT_EQ(size->width, 260);
  EXPECT_EQ(size->height, 650.5);
  for (const char* bad :
       {"{}", R"({"width":260})", R"({"width":"260","height":650})", R"({"width":0,"height":650})",
        R"({"width":260,"height":-1})", R"({"width":null,"height":650})"}) {
    auto refused = read_size_arguments(args(bad));
    ASSERT_FALSE(refused.ok()) << bad;
    EXPECT_NE(refused.error_text().find("invalid argument"), std::string::npos);
  }
}

TEST(service_arguments, position_takes_two_numbers_of_any_sign) {
  // A monitor left of or above the primary one has negative coordinates, so unlike sizes these
  // have no lower bound.
  auto position = read_position_arguments(args(R"({"x":-1280,"y":12})"));
  ASSERT_TRUE(position.ok());
  EXPECT_EQ(position->x, -1280);
  EXPECT_EQ(position->y, 12);
  for (const char* bad : {"{}", R"({"x":1})", R"({"x":true,"y":1})", R"({"x":1,"y":"2"})"}) {
    EXPECT_FALSE(read_position_arguments(args(bad)).ok()) << bad;
  }
}

TEST(service_arguments, open_dialog_takes_a_title_and_its_filters) {
  auto options = read_open_dialog_arguments(args(
      R"({"multiple":false,"title":"選擇角色包","filters":[{"name":"LumoPack","extensions":["zip"]}]})"));
  ASSERT_TRUE(options.ok()) << options.error_text();
  EXPECT_EQ(options->title, "選擇角色包");
  ASSERT_EQ(options->filters.size(), 1u);
  EXPECT_EQ(options->filters[0].name, "LumoPack");
  EXPECT_EQ(options->filters[0].extensions, std::vector<std::string>{"zip"});
}

TEST(service_arguments, open_dialog_refuses_what_it_cannot_show) {
  // The first row is complete apart from asking for multiple files, so that alone must refuse it.
  // Filters are checked down to each extension, which must be a text and not empty.
  for (const char* bad : {
           R"({"multiple":true,"title":"t","filters":[]})",
           R"({"multiple":false,"filters":[]})",
           R"({"title":5})",
           R"({"title":"t","filters":{"name":"x"}})",
           R"({"title":"t","filters":[{"extensions":["zip"]}]})",
           R"({"title":"t","filters":[{"name":"x","extensions":"zip"}]})",
           R"({"title":"t","filters":[{"name":"x","extensions":[""]}]})",
           R"({"title":"t","filters":[{"name":"x","extensions":[1]}]})",
       }) {
    EXPECT_FALSE(read_open_dialog_arguments(args(bad)).ok()) << bad;
  }
}

}  // namespace
}  // namespace lumo::bridge
