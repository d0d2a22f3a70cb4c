/*
 * Checks the JavaScript that tells the page about window moves, hiding and its panel.
 */
#include "bridge/page_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumo::bridge {
namespace {

TEST(page_events, moved_events_call_the_page_handler_when_it_exists_with_one_body) {
  // The body is the same for both moves, with the coordinates passed beside it as named arguments,
  // so -5 does not become part of the script text.
  page_call first = moved_event_call({-5, 120});
  page_call second = moved_event_call({1918, 7});
  EXPECT_EQ(first.body, "window.__lumoWindowMoved?.(x, y);");
  EXPECT_EQ(second.body, first.body);
  using named = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(first.arguments, (named{{"x", -5}, {"y", 120}}));
  EXPECT_EQ(second.arguments, (named{{"x", 1918}, {"y", 7}}));
}

TEST(page_events, hidden_and_panel_events_call_the_page_handler_when_it_exists) {
  // The ?. yields undefined instead of throwing while the page has no such handler.
  EXPECT_EQ(hidden_event_script(true), "window.__lumoWindowHidden?.(true);");
  EXPECT_EQ(hidden_event_script(false), "window.__lumoWindowHidden?.(false);");
  EXPECT_EQ(open_panel_script(), "window.__lumoOpenPanel?.();");
  // Without a handler the script's value is false: the window does not take the keyboard.
  EXPECT_EQ(toggle_panel_script(), "window.__lumoTogglePanel?.();");
}

}  // namespace
}  // namespace lumo::bridge
