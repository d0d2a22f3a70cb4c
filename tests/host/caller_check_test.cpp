/*
 * Checks which requests the bridge lets in, judged by method, origin and bridge header together. A
 * table runs against a policy written in the test, then the policy of the build itself is tried
 * with its own origin and two remote ones.
 */
#include "bridge/caller_check.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

struct caller_case {
  const char* name;
  const char* method;
  // Empty means the header was not sent, and the two headers differ here: a request without an
  // origin is admitted, one without the bridge header is not.
  std::optional<std::string> origin;
  std::optional<std::string> bridge_header;
  bool admitted;
};

TEST(caller_check, admits_only_posts_with_the_bridge_header_from_the_page_origin) {
  caller_policy policy{{"lumo://localhost"}};
  // Most refused rows spoil one thing in an otherwise good request, so each rule is seen to refuse
  // by itself. Origins must match whole: a trailing slash or another host is enough to fail.
  const caller_case cases[] = {
      {"own origin", "POST", "lumo://localhost", "1", true},
      {"no origin header", "POST", std::nullopt, "1", true},
      {"other site", "POST", "https://example.com", "1", false},
      {"opaque origin", "POST", "null", "1", false},
      {"origin with a trailing slash", "POST", "lumo://localhost/", "1", false},
      {"other host of the scheme", "POST", "lumo://elsewhere", "1", false},
      {"missing bridge header", "POST", "lumo://localhost", std::nullopt, false},
      {"wrong bridge header", "POST", "lumo://localhost", "0", false},
      {"plain navigation", "GET", "lumo://localhost", "1", false},
      {"preflight", "OPTIONS", "https://example.com", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge_request request{"pet", c.method, "/__bridge/close", c.origin, c.bridge_header, "{}"};
    EXPECT_EQ(caller_admitted(policy, request), c.admitted);
  }
}

TEST(caller_check, this_build_admits_its_own_origin_and_no_remote_one) {
  caller_policy policy = build_caller_policy();
  bridge_request request{"pet", "POST", "/__bridge/close", "lumo://localhost", "1", "{}"};
  EXPECT_TRUE(caller_admitted(policy, request));
  // Only the origin changes from here on, so a refusal can come from nothing else.
  request.origin = "http://localhost:1420";
  EXPECT_FALSE(caller_admitted(policy, request));
  request.origin = "https://example.com";
  EXPECT_FALSE(caller_admitted(policy, request));
}

}  // namespace
}  // namespace lumo::bridge
