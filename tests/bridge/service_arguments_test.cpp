/*
 * Checks how the text of a call's body becomes typed arguments. parse_arguments accepts a JSON
 * object or an empty text, and the readers then take a size, a position or dialog options out of
 * that document. Sizes and positions are also held to a window_bounds value, here that of a single
 * monitor. For a number out of range, the failed result's text names the argument and the range it
 * must keep to.
 */
#include "bridge/service_arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::bridge {
namespace {

// Takes the value without a check, so it is meant for text that parse_arguments accepts.
rapidjson::Document args(const char* text) { return parse_arguments(text).value(); }

template <class T>
std::string refusal_of(const result<T>& read) {
  // Success gives an empty text, which lets the table of bounds hold accepted and refused cases in
  // one column.
  return read ? "" : read.error_text();
}

// A desktop of one 1280 x 800 monitor: sides up to twice it, corners one desktop around it.
const window_bounds desktop_bounds{2560, 1600, -1280, 2560, -800, 1600};

TEST(service_arguments, a_body_must_be_a_json_object) {
  EXPECT_TRUE(parse_arguments("").ok());
  EXPECT_TRUE(parse_arguments("{}").ok());
  // Valid JSON is not enough: [] and null parse but are no objects, and {} {} has more text after
  // its first object.
  for (const char* body : {"[]", "null", "3", "\"x\"", "{", "{\"a\":}", "{} {}"}) {
    auto parsed = parse_arguments(body);
    EXPECT_FALSE(parsed.ok()) << body;
  }
}

// Deep enough to overflow a thread's stack many times over, were the parser to recurse.
TEST(service_arguments, any_depth_of_nesting_parses_without_recursion) {
  // Bare brackets fail at both depths, first for being unclosed and then for being an array.
  // Inside a member the same nesting is accepted, which shows that depth itself is not the reason
  // for the refusals.
  for (const std::size_t depth : {150000u, 2000000u}) {
    SCOPED_TRACE(depth);
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_FALSE(parse_arguments(std::string(depth, '[')).ok());
    EXPECT_FALSE(parse_arguments(nested).ok());
    EXPECT_TRUE(parse_arguments("{\"a\":" + nested + "}").ok());
  }
}

TEST(service_arguments, size_takes_two_numbers_of_at_least_one_pixel) {
  auto size = read_size_arguments(args(R"({"width":260,"height":650.5})"), desktop_bounds);
  ASSERT_TRUE(size.ok());
  EXPECT_EQ(size->width, 260);
  EXPECT_EQ(size->height, 650.5);
  // Sides that are missing, text, null, zero or negative are refused alike, while the fraction
  // 650.5 above is taken as it is.
  for (const char* bad :
       {"{}", R"({"width":260})", R"({"width":"260","height":650})", R"({"width":0,"height":650})",
        R"({"width":260,"height":-1})", R"({"width":null,"height":650})"}) {
    auto refused = read_size_arguments(args(bad), desktop_bounds);
    ASSERT_FALSE(refused.ok()) << bad;
    EXPECT_NE(refused.error_text().find("invalid argument"), std::string::npos);
  }
}

TEST(service_arguments, position_takes_two_numbers_of_any_sign) {
  auto position = read_position_arguments(args(R"({"x":-1280,"y":12})"), desktop_bounds);
  ASSERT_TRUE(position.ok());
  EXPECT_EQ(position->x, -1280);
  EXPECT_EQ(position->y, 12);
  // Values are not converted: the string "2" is refused although it spells a number, and so is
  // true.
  for (const char* bad : {"{}", R"({"x":1})", R"({"x":true,"y":1})", R"({"x":1,"y":"2"})"}) {
    EXPECT_FALSE(read_position_arguments(args(bad), desktop_bounds).ok()) << bad;
  }
}

TEST(service_arguments, sizes_and_positions_stay_within_their_bounds) {
  struct bound_case {
    const char* body;
    bool is_size;
    const char* refusal;  // empty when the call is taken
  };
  // Both ends of each range count as inside: widths 1 and 2560 pass, 0.5 and 2560.5 do not. When
  // both sides are too large, as in 1e9 by 1e9, the refusal names the width alone.
  for (const auto& [body, is_size, refusal] : std::vector<bound_case>{
           {R"({"width":2560,"height":1600})", true, ""},
           {R"({"width":1,"height":1})", true, ""},
           {R"({"width":2560.5,"height":1600})", true,
            "invalid argument `width`: expected a number from 1 to 2560"},
           {R"({"width":260,"height":1601})", true,
            "invalid argument `height`: expected a number from 1 to 1600"},
           {R"({"width":1e9,"height":1e9})", true,
            "invalid argument `width`: expected a number from 1 to 2560"},
           {R"({"width":16000,"height":16000})", true,
            "invalid argument `width`: expected a number from 1 to 2560"},
           {R"({"width":0.5,"height":10})", true,
            "invalid argument `width`: expected a number from 1 to 2560"},
           {R"({"x":-1280,"y":-800})", false, ""},
           {R"({"x":2560,"y":1600})", false, ""},
           {R"({"x":1e12,"y":0})", false,
            "invalid argument `x`: expected a number from -1280 to 2560"},
           {R"({"x":0,"y":-800.5})", false,
            "invalid argument `y`: expected a number from -800 to 1600"},
           {R"({"x":-1e308,"y":0})", false,
            "invalid argument `x`: expected a number from -1280 to 2560"},
       }) {
    SCOPED_TRACE(body);
    const std::string error = is_size
                                  ? refusal_of(read_size_arguments(args(body), desktop_bounds))
                                  : refusal_of(read_position_arguments(args(body), desktop_bounds));
    EXPECT_EQ(error, refusal);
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
  // Each entry breaks one rule: more than one file asked for, a title missing or not text, filters
  // that are no array, a filter without a name, extensions that are no array, and an extension
  // that is empty or not text.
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
