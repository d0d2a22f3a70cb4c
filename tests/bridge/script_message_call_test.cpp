/*
 * Follows a script message from the address of the document that sent it to the router's answer.
 * An address yields an origin, message_call marks the call as from the page when its document fits
 * the caller policy, and the router refuses calls without that mark before they reach the window.
 * The tests take the same path, first step by step and then as a whole, with a window that records
 * its calls.
 */
#include "bridge/script_message_call.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_router.hpp"
#include "recording_window.hpp"

namespace lumo::bridge {
namespace {

TEST(script_message_call, the_origin_is_the_scheme_and_authority_of_the_page_address) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"lumo://localhost/index.html", "lumo://localhost"},
      {"lumo://localhost/", "lumo://localhost"},
      {"lumo://localhost", "lumo://localhost"},
      {"lumo://localhost?x=1", "lumo://localhost"},
      {"lumo://localhost#top", "lumo://localhost"},
      {"http://127.0.0.1:1420/src/main.tsx", "http://127.0.0.1:1420"},
      {"https://example.com/lumo://localhost/", "https://example.com"},
      {"lumo://localhost.example.com/", "lumo://localhost.example.com"},
      {"about:blank", std::nullopt},
      {"data:text/html,<b>lumo://localhost/</b>", std::nullopt},
      {"file:///home/user/index.html", std::nullopt},
      {"://localhost/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [uri, origin] : cases) {
    EXPECT_EQ(origin_of(uri), origin) << uri;
  }
}

TEST(script_message_call, a_message_comes_from_the_page_when_its_document_is_the_page) {
  const caller_policy callers{"lumo://localhost", {"http://127.0.0.1:1420"}};
  const std::string body = R"({"x":1,"y":2})";
  bridge_call call = message_call(callers, "lumo://localhost/index.html", "set_position", body);
  EXPECT_EQ(call.service, "set_position");
  EXPECT_TRUE(call.from_page);
  EXPECT_EQ(call.body, body);
  EXPECT_TRUE(message_call(callers, "http://127.0.0.1:1420/", "close", "{}").from_page);
  // An address without an origin counts as foreign; about:blank is among these, although frames
  // may load it.
  for (const char* page_uri : {"https://example.com/lumo://localhost/", "about:blank",
                               "lumo://localhost.example.com/", ""}) {
    EXPECT_FALSE(message_call(callers, page_uri, "close", "{}").from_page) << page_uri;
  }
}

TEST(script_message_call, the_router_answers_the_page_and_refuses_every_other_document) {
  test_support::recording_window window;
  const caller_policy callers{"lumo://localhost", {}};
  bridge_router router(
      window, command_handler([](const std::string&) -> result<std::string> {
        return fail("no loads in this test");
      }),
      autostart::autostart_file("/nonexistent/autostart/entry.desktop", "[Desktop Entry]\n"),
      record_keeper(record::saved_record("/nonexistent/data/saved-settings.json"), run_in_place));
  struct message_case {
    const char* name;
    const char* page_uri;
    const char* service;
    const char* body;
    int status;
  };
  // The status tells the refusals apart: 403 for a foreign document or a service outside the set,
  // 400 for arguments that cannot be read, 404 for a command that invoke does not know.
  const message_case cases[] = {
      {"a move from the page", "lumo://localhost/index.html", "set_position", R"({"x":3,"y":4})",
       200},
      {"a query from the page", "lumo://localhost/", "outer_position", "{}", 200},
      {"a page of another site", "https://example.com/", "set_position", R"({"x":5,"y":6})", 403},
      {"a blank page", "about:blank", "set_size", R"({"width":9,"height":9})", 403},
      {"a service outside the set", "lumo://localhost/", "set_always_on_top", "{}", 403},
      {"a bad argument", "lumo://localhost/", "set_position", R"({"x":"left","y":4})", 400},
      {"a body that is no object", "lumo://localhost/", "set_size", "[9, 9]", 400},
      {"an unknown command", "lumo://localhost/", "invoke", R"({"command":"quit"})", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback writes to a local of this loop turn, so the answer must have come, exactly
    // once, by the time route returns.
    std::vector<bridge_response> answers;
    router.route(message_call(callers, c.page_uri, c.service, c.body),
                 [&answers](bridge_response response) { answers.push_back(response); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, c.status) << answers[0].body;
  }
  // Just the accepted move is recorded, so the refused moves and sizes did not reach the window;
  // the outer_position query leaves no entry.
  EXPECT_EQ(window.calls, std::vector<std::string>{"set_position 3,4"});
}

}  // namespace
}  // namespace lumo::bridge
