/*
 * Checks the path by which a page's script message becomes a bridge request. The origin is cut
 * from the page's address, the request is built from the window label, that origin, the service
 * name and the body, and the router then judges it as it would a request made through the scheme.
 * The last test runs this whole path against a fake window and compares both the status of each
 * answer and the calls that reached the window.
 */
#include "bridge/script_message_call.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_router.hpp"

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

TEST(script_message_call, builds_the_request_the_router_takes_from_the_scheme_path) {
  bridge_request request = script_message_request("pet", "lumo://localhost/index.html",
                                                  "set_position", R"({"x":1,"y":2})");
  EXPECT_EQ(request.window_label, "pet");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/__bridge/set_position");
  EXPECT_EQ(request.origin, "lumo://localhost");
  // A script message carries no header. The channel tells the router how the request came, and a
  // message from the right page is admitted without one, as the moves below show.
  EXPECT_EQ(request.bridge_header, std::nullopt);
  EXPECT_EQ(request.body, R"({"x":1,"y":2})");
  EXPECT_EQ(request.channel, bridge_channel::script_message);
}

// Only moves are recorded; the router's own tests cover every service.
class moves_only final : public window_services {
 public:
  // Holds the changing calls in order, while the queries for position, scale and monitors leave
  // nothing here.
  std::vector<std::string> calls;

  physical_position outer_position() override { return {7, 8}; }
  double scale_factor() override { return 1.0; }
  void set_size(double, double) override { calls.push_back("set_size"); }
  void set_position(double x, double y) override {
    // The cast drops the fraction and keeps the text short: 3.0 is recorded as 3.
    calls.push_back("set_position " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  std::vector<monitor_info> available_monitors() override { return {}; }
  std::optional<monitor_info> primary_monitor() override { return std::nullopt; }
  void start_dragging() override { calls.push_back("start_dragging"); }
  void set_all_workspaces(bool) override { calls.push_back("set_all_workspaces"); }
  void set_status_icon(bool) override { calls.push_back("set_status_icon"); }
  void watch_moves(bool) override { calls.push_back("watch_moves"); }
  void close() override { calls.push_back("close"); }
  void open_file_dialog(const open_dialog_options&, dialog_answer) override {
    calls.push_back("open_dialog");
  }
  result<void> show_sprite(const sprite_declaration&) override {
    calls.push_back("show_sprite");
    return {};
  }
};

TEST(script_message_call, the_router_admits_and_refuses_messages_as_it_does_requests) {
  moves_only window;
  // The autostart entry and the saved record get paths under /nonexistent, so the outcome does not
  // hang on files of the account running the test.
  bridge_router router(caller_policy{"lumo://localhost", {}}, pet_permissions(), window,
                       command_handler([](const std::string&) -> result<std::string> {
                         // None of the cases loads a pack, so the loader only has to exist.
                         return fail("no loads in this test");
                       }),
                       autostart::autostart_file("/nonexistent/autostart/entry.desktop",
                                                 "[Desktop Entry]\n"),
                       record::saved_record("/nonexistent/data/saved-settings.json"));
  struct message_case {
    const char* name;
    const char* label;
    const char* page_uri;
    const char* service;
    const char* body;
    int status;
  };
  // The refused cases come in two kinds: 403 for a wrong page, window or service, and 400 or 404
  // for a message that was let in but cannot be carried out.
  const message_case cases[] = {
      {"a move from the page", "pet", "lumo://localhost/index.html", "set_position",
       R"({"x":3,"y":4})", 200},
      {"a query from the page", "pet", "lumo://localhost/", "outer_position", "{}", 200},
      {"a page of another site", "pet", "https://example.com/", "set_position", R"({"x":5,"y":6})",
       403},
      {"a blank page", "pet", "about:blank", "set_size", R"({"width":9,"height":9})", 403},
      {"another window", "other", "lumo://localhost/", "set_size", R"({"width":9,"height":9})",
       403},
      {"a service outside the set", "pet", "lumo://localhost/", "set_always_on_top", "{}", 403},
      {"a bad argument", "pet", "lumo://localhost/", "set_position", R"({"x":"left","y":4})", 400},
      {"a body that is no object", "pet", "lumo://localhost/", "set_size", "[9, 9]", 400},
      {"an unknown command", "pet", "lumo://localhost/", "invoke", R"({"command":"quit"})", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, and checked right after routing, so these messages must be answered
    // exactly once and before route returns.
    std::vector<bridge_response> answers;
    router.route(script_message_request(c.label, c.page_uri, c.service, c.body),
                 [&answers](bridge_response response) { answers.push_back(response); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, c.status) << answers[0].body;
  }
  // One entry for the whole table: the query records nothing, and a refused or malformed message
  // must never touch the window.
  EXPECT_EQ(window.calls, std::vector<std::string>{"set_position 3,4"});
}

}  // namespace
}  // namespace lumo::bridge
