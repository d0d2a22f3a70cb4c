/*
 * Checks which addresses a frame may load: those under the page's own origin and about:blank, plus
 * a local server's address in builds that define LUMO_DEV_PAGE.
 */
#include "bridge/navigation_policy.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

#ifdef LUMO_DEV_PAGE
constexpr bool development_build = true;
#else
constexpr bool development_build = false;
#endif

TEST(navigation_policy, keeps_frames_on_the_page_origin) {
  struct navigation_case {
    const char* uri;
    bool allowed;
  };
  // The near misses matter most: localhost.evil and port 14200 both begin with the text of an
  // accepted origin, so a match must end where the authority does.
  const navigation_case cases[] = {
      {"lumo://localhost/index.html", true},
      {"lumo://localhost/", true},
      {"lumo://localhost/settings?tab=1", true},
      {"about:blank", true},
      {"about:srcdoc", false},
      {"lumo://localhost.evil/", false},
      {"lumo://other/index.html", false},
      {"https://example.com/", false},
      {"http://127.0.0.1:1420/", development_build},
      {"http://127.0.0.1:14200/", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<p>x</p>", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(navigation_allowed(c.uri), c.allowed) << c.uri;
  }
}

}  // namespace
}  // namespace lumo::bridge
