#include "bridge/caller_check.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

struct caller_case {
  const char* name;
  const char* method;
  std::optional<std::string> origin;
  std::optional<std::string> bridge_header;
  bool admitted;
};

TEST(caller_check, admits_only_posts_with_the_bridge_header_from_the_page_origin) {
  caller_policy policy{"lumo://localhost", {"http://127.0.0.1:1420"}};
  const caller_case cases[] = {
      {"own origin", "POST", "lumo://localhost", "1", true},
      {"development server", "POST", "http://127.0.0.1:1420", "1", true},
      {"development server without the header", "POST", "http://127.0.0.1:1420", std::nullopt,
       false},
      {"other port", "POST", "http://127.0.0.1:1421", "1", false},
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
    scheme_request request{true, c.method, "/__bridge/close", c.origin, c.bridge_header, "{}"};
    EXPECT_EQ(scheme_caller_admitted(policy, request), c.admitted);
    request.from_pet_view = false;
    EXPECT_FALSE(scheme_caller_admitted(policy, request));
  }
}

TEST(caller_check, admits_documents_of_the_page_origins_only) {
  caller_policy policy{"lumo://localhost", {"http://127.0.0.1:1420"}};
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"lumo://localhost", true},
      {"http://127.0.0.1:1420", true},
      {std::nullopt, false},
      {"null", false},
      {"https://example.com", false},
      {"lumo://localhost/", false},
      {"http://127.0.0.1:1421", false},
      {"lumo://elsewhere", false},
  };
  for (const auto& [origin, admitted] : cases) {
    SCOPED_TRACE(origin.value_or("no origin"));
    EXPECT_EQ(page_origin_admitted(policy, origin), admitted);
  }
}

TEST(caller_check, only_development_origins_are_named_to_the_web_view) {
  caller_policy policy{"lumo://localhost", {"http://127.0.0.1:1420"}};
  scheme_request request{true, "OPTIONS", "/__bridge/close", "http://127.0.0.1:1420", {}, ""};
  EXPECT_EQ(development_caller(policy, request.origin), "http://127.0.0.1:1420");
  EXPECT_TRUE(admitted_preflight(policy, request));
  request.method = "POST";
  EXPECT_FALSE(admitted_preflight(policy, request));
  for (const char* origin : {"lumo://localhost", "https://example.com", "null"}) {
    request.origin = origin;
    request.method = "OPTIONS";
    EXPECT_EQ(development_caller(policy, request.origin), std::nullopt) << origin;
    EXPECT_FALSE(admitted_preflight(policy, request)) << origin;
  }
}

TEST(caller_check, this_build_admits_its_own_origin_and_no_remote_one) {
  caller_policy policy = build_caller_policy();
  scheme_request request{true, "POST", "/__bridge/close", "lumo://localhost", "1", "{}"};
  EXPECT_TRUE(scheme_caller_admitted(policy, request));
  request.origin = "http://localhost:1420";
  EXPECT_FALSE(scheme_caller_admitted(policy, request));
  request.origin = "https://example.com";
  EXPECT_FALSE(scheme_caller_admitted(policy, request));
}

}  // namespace
}  // namespace lumo::bridge
