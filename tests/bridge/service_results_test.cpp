/*
 * Checks the JSON text that carries service results to the page, character by character, so that
 * member order and the lack of spaces count too.
 */
#include "bridge/service_results.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

// Lies left of the origin, with a work area that starts 64 pixels down and is that much shorter,
// so mixing up the full area and the work area would show.
monitor_info hidpi_monitor() {
  return {"DP-1", 2.0, {-2560, 0}, {2560, 1440}, {-2560, 64}, {2560, 1376}};
}

TEST(service_results, writes_compact_json_in_the_page_units) {
  EXPECT_EQ(position_json({-12, 340}), R"({"x":-12,"y":340})");
  EXPECT_EQ(number_json(2.0), "2.0");
  EXPECT_EQ(number_json(1.5), "1.5");
  EXPECT_EQ(monitor_json(hidpi_monitor()),
            R"({"name":"DP-1","scaleFactor":2.0,"position":{"x":-2560,"y":0},)"
            R"("size":{"width":2560,"height":1440},)"
            R"("workArea":{"position":{"x":-2560,"y":64},"size":{"width":2560,"height":1376}}})");
}

TEST(service_results, writes_absent_values_as_null) {
  monitor_info unnamed = hidpi_monitor();
  unnamed.name.reset();
  // Searching backwards from position 0 can match just at the very start, so this tests a prefix.
  EXPECT_EQ(monitor_json(unnamed).rfind(R"({"name":null,)", 0), 0u);
  EXPECT_EQ(optional_monitor_json(std::nullopt), "null");
  EXPECT_EQ(optional_text_json(std::nullopt), "null");
  EXPECT_EQ(monitors_json({}), "[]");
}

TEST(service_results, escapes_chosen_paths) {
  // Quotes and backslashes gain a backslash; characters outside ASCII stay as they are.
  EXPECT_EQ(optional_text_json(std::string("/home/u/\"角色\"\\a.zip")),
            R"("/home/u/\"角色\"\\a.zip")");
}

TEST(service_results, lists_every_monitor) {
  std::string listed = monitors_json({hidpi_monitor(), hidpi_monitor()});
  std::string expected = "[";
  expected += monitor_json(hidpi_monitor()) + "," + monitor_json(hidpi_monitor()) + "]";
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace lumo::bridge
