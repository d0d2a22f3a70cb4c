/*
 * Checks which page origins may call the bridge, first with a policy made by hand and then with
 * the one this build supplies.
 */
#include "bridge/caller_check.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

TEST(caller_check, admits_documents_of_the_page_origins_only) {
  caller_policy policy{"lumo://localhost", {"http://127.0.0.1:1420"}};
  // Origins are compared as whole text: a slash at the end, a port one off or another host under
  // the same scheme is refused. A missing origin is refused too, and so is the word null, which
  // browsers give for an opaque origin.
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

TEST(caller_check, this_build_admits_its_own_origin_and_no_remote_one) {
  caller_policy policy = build_caller_policy();
  EXPECT_TRUE(page_origin_admitted(policy, "lumo://localhost"));
  for (const char* origin : {"http://localhost:1420", "https://example.com", "null"}) {
    EXPECT_FALSE(page_origin_admitted(policy, origin)) << origin;
  }
}

}  // namespace
}  // namespace lumo::bridge
