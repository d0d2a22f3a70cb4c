/*
 * Drives the router from a call's name and body to its answer, with a recording window, a loader
 * that notes its paths and a temporary folder in place of the desktop. A call passes its checks in
 * order: caller and name, body length, then JSON and arguments; after that it reaches the window,
 * the command handler or the autostart file. The tests therefore look at the answer's status and
 * text, and at the records of what was done, which must stay empty after a refusal. An open dialog
 * is answered later, when the test runs the callback the fake window kept.
 */
#include "bridge/bridge_router.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "recording_window.hpp"
#include "temp_folder.hpp"

namespace lumo::bridge {
namespace {

// Members are constructed in declaration order, whatever the constructor's list looks like, so
// router_ has to stand last: its arguments use window_ and both paths, and its loader appends to
// loads_ through this. Moved further up, it would be given members that do not exist yet.
class bridge_router_test : public testing::Test {
 protected:
  bridge_router_test()
      : router_(window_, command_handler([this](const std::string& path) -> result<std::string> {
                  loads_.push_back(path);
                  // One path fails on purpose, so a test chooses between a pack and a loader error
                  // by the path alone.
                  if (path == "/broken") return fail("角色包格式錯誤：manifest.json");
                  return std::string(R"({"package_name":"demo"})");
                }),
                autostart::autostart_file(autostart_entry_, "[Desktop Entry]\n"),
                record_keeper(record::saved_record(saved_record_), run_in_place)) {}

  // Routes one call, as the message channel hands on a call of the pet window's page unless told
  // it came from elsewhere, and collects its answers.
  std::vector<bridge_response> call(std::string_view service, std::string_view body = "{}",
                                    bool from_page = true) {
    router_.route(bridge_call{service, from_page, body},
                  [this](bridge_response response) { answers_.push_back(response); });
    // A copy of all the answers so far, not just the newest. A test that wants one answer per call
    // clears answers_ first, and an answer that arrives later appears in answers_ but not in a
    // copy taken before.
    return answers_;
  }

  pack::testing::temp_folder config_;
  std::filesystem::path autostart_entry_ = config_ / "autostart" / "app.lumo.PetPlayer.desktop";
  std::filesystem::path saved_record_ = config_ / "data" / "saved-settings.json";
  test_support::recording_window window_;
  std::vector<std::string> loads_;
  std::vector<bridge_response> answers_;
  bridge_router router_;
};

TEST_F(bridge_router_test, answers_the_read_only_queries_in_physical_pixels) {
  struct query_case {
    const char* service;
    const char* json;
  };
  // Bodies are compared as text, so the order of keys and the written form of 1.0 and 2.0 count
  // too. Having no primary monitor is no error: it is status 200 with the word null.
  const query_case cases[] = {
      {"outer_position", R"({"x":100,"y":200})"},
      {"scale_factor", "2.0"},
      {"primary_monitor", "null"},
      {"available_monitors",
       R"([{"name":"screen","scaleFactor":1.0,"position":{"x":0,"y":0},)"
       R"("size":{"width":1280,"height":800},)"
       R"("workArea":{"position":{"x":0,"y":0},"size":{"width":1280,"height":780}}}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    answers_.clear();
    // An empty body is not JSON, yet these calls succeed, so a query must not insist on arguments
    // it does not use.
    auto answers = call(c.service, "");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, c.json);
  }
  // The record takes in changes and not queries, so an empty list shows that no query altered the
  // window.
  EXPECT_TRUE(window_.calls.empty());
}

// The path is fixed when the router is built, hence a new router for each case. It goes out as a
// JSON string: the quotes around build come back escaped, the Chinese characters unchanged, and a
// path that is not there becomes null. The loader fails the test when it runs, as telling the
// place must not open the pack.
TEST(bridge_router, tells_where_the_sample_pack_is_or_that_there_is_none) {
  struct sample_case {
    std::optional<std::string> path;
    const char* json;
  };
  const sample_case cases[] = {
      {"/usr/share/lumo-pet-player/lumo-sample.lumopack.zip",
       R"("/usr/share/lumo-pet-player/lumo-sample.lumopack.zip")"},
      {"/home/用戶/\"build\"/sample/lumo-sample.lumopack.zip",
       R"("/home/用戶/\"build\"/sample/lumo-sample.lumopack.zip")"},
      {std::nullopt, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    pack::testing::temp_folder folder;
    test_support::recording_window window;
    bridge_router router(window, command_handler([](const std::string&) -> result<std::string> {
                           ADD_FAILURE() << "the sample's place loads nothing";
                           return fail("");
                         }),
                         autostart::autostart_file(folder / "entry.desktop", ""),
                         record_keeper(record::saved_record(folder / "saved.json"), run_in_place),
                         c.path);
    std::vector<bridge_response> answers;
    router.route(bridge_call{"sample_pack", true, "{}"},
                 [&](bridge_response response) { answers.push_back(response); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, c.json);
    EXPECT_TRUE(window.calls.empty());
  }
}

TEST_F(bridge_router_test, runs_the_permitted_window_changes) {
  call("set_size", R"({"width":260,"height":650})");
  // A negative coordinate is an ordinary position, partly off the left edge, and must not be
  // refused for its sign.
  call("set_position", R"({"x":-40,"y":16})");
  call("start_dragging");
  call("set_all_workspaces", R"({"enabled":true})");
  call("set_all_workspaces", R"({"enabled":false})");
  call("set_status_icon", R"({"enabled":false})");
  call("watch_moves", R"({"enabled":true})");
  auto answers = call("close");
  EXPECT_EQ(window_.calls,
            (std::vector<std::string>{"set_size 260x650", "set_position -40,16", "start_dragging",
                                      "set_all_workspaces on", "set_all_workspaces off",
                                      "set_status_icon off", "watch_moves on", "close"}));
  // The last call returns the answers of all eight, since nothing cleared them in between.
  ASSERT_EQ(answers.size(), 8u);
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "null");
  }
}

// admit_call gives either a pointer to the service's table entry or a finished refusal. The first
// loop asks for the same name twice and changes just the caller flag, so the caller alone makes
// the difference; the second keeps the caller right and varies the name.
TEST(admit_call, admits_the_services_of_the_table_from_the_page_and_nothing_else) {
  for (const char* service :
       {"outer_position", "scale_factor", "available_monitors", "primary_monitor", "set_size",
        "set_position", "start_dragging", "close", "open_dialog", "autostart_enabled",
        "set_autostart", "show_sprite", "invoke"}) {
    SCOPED_TRACE(service);
    auto admitted = admit_call(service, true);
    // Checked with ASSERT because std::get throws when the variant holds the other alternative.
    ASSERT_TRUE(std::holds_alternative<const window_service*>(admitted));
    EXPECT_EQ(std::get<const window_service*>(admitted)->name, service);
    auto refused = admit_call(service, false);
    ASSERT_TRUE(std::holds_alternative<bridge_response>(refused));
    EXPECT_EQ(std::get<bridge_response>(refused).status, 403);
    EXPECT_EQ(std::get<bridge_response>(refused).body,
              "bridge call refused: the caller is not this window's page");
  }
  // Names are matched exactly: a capital letter, a trailing space and the empty name are refused.
  // So is load_pack_from_path, which is a command carried inside invoke and not a service of its
  // own.
  for (const char* service :
       {"set_always_on_top", "set_decorations", "save_dialog", "message", "ask", "confirm",
        "set_fullscreen", "set_focus", "set_cursor_icon", "hide", "show", "set_resizable",
        "set_size_constraints", "load_pack_from_path", "", "Set_size", "set_size "}) {
    SCOPED_TRACE(service);
    auto refused = admit_call(service, true);
    ASSERT_TRUE(std::holds_alternative<bridge_response>(refused));
    EXPECT_EQ(std::get<bridge_response>(refused).status, 403);
    EXPECT_EQ(std::get<bridge_response>(refused).body,
              "window service not permitted: " + std::string(service));
  }
}

TEST_F(bridge_router_test, refuses_services_outside_the_table_without_change) {
  for (const char* service : {"set_always_on_top", "set_decorations", "save_dialog", "message",
                              "set_fullscreen", "hide", "", "set_size/extra"}) {
    SCOPED_TRACE(service);
    answers_.clear();
    // The body is valid JSON with members that set_size would accept, so the refusal can come from
    // the name alone. For set_size/extra it shows that a permitted name with more text behind it
    // is another name.
    auto answers = call(service, R"({"alwaysOnTop":false,"width":10,"height":10})");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 403);
    EXPECT_EQ(answers[0].body, "window service not permitted: " + std::string(service));
  }
  EXPECT_TRUE(window_.calls.empty());
}

// Decided from the caller and the name alone: neither a body the router would refuse as too long
// nor one it cannot parse is looked at.
TEST_F(bridge_router_test, refuses_callers_that_are_not_the_page_before_reading_the_body) {
  // One byte over the bound, enough to earn an admitted call a 413. A 403 for this body proves
  // that the caller and the name were looked at first.
  const std::string too_long(most_body_bytes + 1, ' ');
  call("set_size", R"({"width":10,"height":10})", false);
  call("invoke", R"({"command":"load_pack_from_path","args":{"path":"/a"}})", false);
  call("set_size", too_long, false);
  call("set_size", "not json", false);
  call("set_always_on_top", too_long);
  call("set_always_on_top", "not json");
  ASSERT_EQ(answers_.size(), 6u);
  // The first four were turned away for their caller although set_size and invoke are permitted
  // names. The last two came from the page and failed on the name.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(answers_[i].status, 403) << i;
    EXPECT_EQ(answers_[i].body, "bridge call refused: the caller is not this window's page") << i;
  }
  for (std::size_t i = 4; i < 6; ++i) {
    EXPECT_EQ(answers_[i].status, 403) << i;
    EXPECT_EQ(answers_[i].body, "window service not permitted: set_always_on_top") << i;
  }
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(loads_.empty());
}

TEST_F(bridge_router_test, refuses_bad_arguments_without_change) {
  // Three kinds of wrong body: no JSON, JSON that is not an object, and an object whose member has
  // the wrong type.
  for (const char* body : {"not json", "[1]", R"({"width":"wide","height":10})"}) {
    SCOPED_TRACE(body);
    answers_.clear();
    auto answers = call("set_size", body);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 400);
  }
  // Nothing is converted to a boolean: the number 1 and the text "true" are refused just like a
  // missing member.
  for (const char* body : {"{}", R"({"enabled":1})", R"({"enabled":"true"})"}) {
    SCOPED_TRACE(body);
    answers_.clear();
    auto answers = call("set_all_workspaces", body);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 400);
    EXPECT_EQ(answers[0].body, "invalid argument `enabled`: expected a boolean");
  }
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(bridge_router_test, refuses_sizes_and_positions_beyond_the_desktop_without_change) {
  // The fake desktop: one 1280 x 800 monitor seen by a window of scale 2, 640 x 400 logical.
  const std::vector<std::pair<const char*, const char*>> calls = {
      {"set_size", R"({"width":1e9,"height":1e9})"},
      {"set_size", R"({"width":16000,"height":16000})"},
      {"set_size", R"({"width":1281,"height":10})"},
      {"set_position", R"({"x":1e12,"y":0})"},
      {"set_position", R"({"x":0,"y":-401})"},
  };
  for (const auto& [service, body] : calls) {
    SCOPED_TRACE(body);
    answers_.clear();
    auto answers = call(service, body);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 400);
    // Matches just the fixed part of the text, as the range that follows depends on the argument.
    EXPECT_NE(answers[0].body.find("expected a number from"), std::string::npos);
  }
  EXPECT_TRUE(window_.calls.empty());
  answers_.clear();
  // Values on the limit pass: the monitor's full 1280 x 800, and x at minus the logical width of
  // 640. An off-by-one in the size check would show up as a refusal here or as a change in the
  // loop above.
  call("set_size", R"({"width":1280,"height":800})");
  call("set_position", R"({"x":-640,"y":800})");
  EXPECT_EQ(window_.calls,
            (std::vector<std::string>{"set_size 1280x800", "set_position -640,800"}));
}

TEST_F(bridge_router_test, refuses_a_body_longer_than_the_bound_unparsed) {
  // The JSON itself is 24 bytes, so 65536 - 24 = 65512 spaces bring the body to the bound exactly.
  // White space after the value is valid JSON, so the padded body still parses; one more space
  // below takes it over.
  const std::string padded_to_bound =
      R"({"width":10,"height":10})" + std::string(most_body_bytes - 24, ' ');
  ASSERT_EQ(padded_to_bound.size(), most_body_bytes);
  auto answers = call("set_size", padded_to_bound);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 200);
  answers = call("set_size", padded_to_bound + " ");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].status, 413);
  EXPECT_EQ(answers[1].body, "bridge call refused: the body is longer than 65536 bytes");
  // Parsed, this would nest 150000 arrays and then fail as bad JSON with a 400. The 413 shows that
  // the length is checked before the parser sees the body.
  answers = call("set_size", std::string(150000, '['));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].status, 413);
  // One entry for three calls: the body at the bound was carried out, the two longer ones left no
  // trace.
  EXPECT_EQ(window_.calls, std::vector<std::string>{"set_size 10x10"});
}

// A declaration that is accepted as it stands, with size, covers and pointer all given. The table
// of bad declarations further down is made by replacing pieces of this text, so a changed number
// or name here has to be changed in that table too.
const char* const good_sprite =
    R"({"sprite":"sprite-1/0","duration_ms":3001,"playback":"once","mirrored":true,)"
    R"("shadow":"sleeping","key":"action-3","x":32,"y":40,"size":320,)"
    R"("covers":[{"x":10,"y":200,"width":240,"height":400}],"pointer":"character"})";

TEST_F(bridge_router_test, declares_the_sprite_the_host_draws) {
  call("show_sprite", good_sprite);
  // This call and the next differ in `pointer` alone and must leave the same record, so leaving it
  // out means "window". Both also leave out `size` and `covers`, which gives a box of 160 and
  // nothing lying over the sprite. A null sprite is allowed and recorded as none.
  call("show_sprite", R"({"sprite":null,"duration_ms":3000,"playback":"loop",)"
                      R"("mirrored":false,"shadow":"normal","key":"idle","x":0,"y":0,)"
                      R"("pointer":"window"})");
  auto answers =
      call("show_sprite", R"({"sprite":null,"duration_ms":3000,"playback":"loop",)"
                          R"("mirrored":false,"shadow":"normal","key":"idle","x":0,"y":0})");
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "null");
  }
  EXPECT_EQ(
      window_.calls,
      (std::vector<std::string>{
          "show_sprite sprite-1/0 3001.000000 once mirrored sleeping action-3 at 32,40 box 320 "
          "under 10,200 240x400 pointer on character",
          "show_sprite none 3000.000000 loop normal idle at 0,0 box 160",
          "show_sprite none 3000.000000 loop normal idle at 0,0 box 160"}));
}

TEST_F(bridge_router_test, refuses_sprite_declarations_from_anything_but_the_page) {
  // The same text is answered with 200 when it comes from the page, so the caller is the sole
  // reason for the 403.
  auto answers = call("show_sprite", good_sprite, false);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 403);
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(bridge_router_test, refuses_bad_sprite_declarations_with_a_clear_text_and_no_change) {
  // The first place where `replace` occurs in good_sprite gives way to `with`, and `text` is the
  // whole expected answer.
  struct bad_case {
    const char* replace;
    const char* with;
    const char* text;
  };
  // Limits are probed one step outside: 3600001 for the duration, -32768 for a coordinate, 15 and
  // 321 for the size, while 159.5 lies within the range but is not whole. An empty sprite name
  // counts as a reference nobody knows, not as a wrong type, and a missing sprite is refused
  // although null is accepted. One bad rectangle spoils the whole of `covers`.
  const bad_case cases[] = {
      {R"("sprite-1/0")", R"("sprite-9/0")", "unknown sprite: sprite-9/0"},
      {R"("sprite-1/0")", R"("")", "unknown sprite: "},
      {R"("sprite":"sprite-1/0",)", "",
       "invalid argument `sprite`: expected a sprite reference or null"},
      {R"("sprite-1/0")", "7", "invalid argument `sprite`: expected a sprite reference or null"},
      {"3001", "-3001",
       "invalid argument `duration_ms`: expected a positive number of milliseconds, at most "
       "3600000"},
      {"3001", "0",
       "invalid argument `duration_ms`: expected a positive number of milliseconds, at most "
       "3600000"},
      {"3001", R"("3001")",
       "invalid argument `duration_ms`: expected a positive number of milliseconds, at most "
       "3600000"},
      {R"("once")", R"("twice")", R"(invalid argument `playback`: expected "loop" or "once")"},
      {"true", "1", "invalid argument `mirrored`: expected true or false"},
      {R"("sleeping")", R"("soft")",
       R"(invalid argument `shadow`: expected "normal" or "sleeping")"},
      {R"("action-3")", "3", "invalid argument `key`: expected a string"},
      {R"("action-3")", "null", "invalid argument `key`: expected a string"},
      {R"("key":"action-3",)", "", "invalid argument `key`: expected a string"},
      {"3001", "3600001",
       "invalid argument `duration_ms`: expected a positive number of milliseconds, at most "
       "3600000"},
      {"3001", "1e300",
       "invalid argument `duration_ms`: expected a positive number of milliseconds, at most "
       "3600000"},
      {R"("x":32)", R"("x":"32")", "invalid argument `x`: expected a number from -32767 to 32767"},
      {R"("x":32)", R"("x":1e12)", "invalid argument `x`: expected a number from -32767 to 32767"},
      {R"("y":40)", R"("y":null)", "invalid argument `y`: expected a number from -32767 to 32767"},
      {R"("y":40)", R"("y":-32768)",
       "invalid argument `y`: expected a number from -32767 to 32767"},
      {R"("width":240)", R"("width":1e9)",
       "invalid argument `covers`: expected an array of {x, y, width, height}"},
      {R"("width":240)", R"("width":-1)",
       "invalid argument `covers`: expected an array of {x, y, width, height}"},
      {R"("x":10,)", "", "invalid argument `covers`: expected an array of {x, y, width, height}"},
      {R"([{"x":10,"y":200,"width":240,"height":400}])", "{}",
       "invalid argument `covers`: expected an array of {x, y, width, height}"},
      {R"({"x":10,"y":200,"width":240,"height":400})", "7",
       "invalid argument `covers`: expected an array of {x, y, width, height}"},
      {R"("character")", R"("sprite")",
       R"(invalid argument `pointer`: expected "window" or "character")"},
      {R"("character")", "true", R"(invalid argument `pointer`: expected "window" or "character")"},
      {R"("size":320)", R"("size":"320")",
       "invalid argument `size`: expected a whole number of pixels from 16 to 320"},
      {R"("size":320)", R"("size":321)",
       "invalid argument `size`: expected a whole number of pixels from 16 to 320"},
      {R"("size":320)", R"("size":15)",
       "invalid argument `size`: expected a whole number of pixels from 16 to 320"},
      {R"("size":320)", R"("size":159.5)",
       "invalid argument `size`: expected a whole number of pixels from 16 to 320"},
      {R"("size":320)", R"("size":null)",
       "invalid argument `size`: expected a whole number of pixels from 16 to 320"},
  };
  for (const auto& bad : cases) {
    std::string body = good_sprite;
    // An empty `with` cuts the piece out, which is how a member goes missing. If a piece no longer
    // occurs in good_sprite, find gives npos and replace throws std::out_of_range, so an outdated
    // case cannot pass unnoticed.
    body.replace(body.find(bad.replace), std::string_view(bad.replace).size(), bad.with);
    SCOPED_TRACE(body);
    answers_.clear();
    auto answers = call("show_sprite", body);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 400);
    EXPECT_EQ(answers[0].body, bad.text);
  }
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(bridge_router_test, sends_the_host_command_to_the_handler) {
  // invoke is itself a service, and its body names a second thing, the command. The text the
  // loader returns becomes the answer's body unchanged.
  auto answers = call("invoke", R"({"command":"load_pack_from_path","args":{"path":"/p.zip"}})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, R"({"package_name":"demo"})");
  EXPECT_EQ(loads_, std::vector<std::string>{"/p.zip"});
}

TEST_F(bridge_router_test, a_failed_load_rejects_with_the_loader_text) {
  auto answers = call("invoke", R"({"command":"load_pack_from_path","args":{"path":"/broken"}})");
  ASSERT_EQ(answers.size(), 1u);
  // 422 stands for a proper call whose load failed, 400 for a call that never got as far as the
  // loader. The loader's text goes out bare and not as a JSON string.
  EXPECT_EQ(answers[0].status, 422);
  EXPECT_EQ(answers[0].body, "角色包格式錯誤：manifest.json");
}

TEST_F(bridge_router_test, unknown_commands_and_bad_command_arguments_never_load) {
  struct command_case {
    const char* body;
    int status;
    // Null where the case pins the status alone; the comparison below is skipped then, as a string
    // must not be compared with a null pointer.
    const char* text;
  };
  // The name is judged before the arguments: an unknown command with empty args gets 404. A
  // command that is missing or not text gives no name to look up, so that is a 400, as are a
  // missing args object and a path that is no text.
  const command_case cases[] = {
      {R"({"command":"load_pack_from_path ","args":{"path":"/a"}})", 404,
       "unknown command: load_pack_from_path "},
      {R"({"command":"LOAD_PACK_FROM_PATH","args":{"path":"/a"}})", 404,
       "unknown command: LOAD_PACK_FROM_PATH"},
      {R"({"command":"set_always_on_top","args":{}})", 404, "unknown command: set_always_on_top"},
      {R"({"args":{"path":"/a"}})", 400, nullptr},
      {R"({"command":3})", 400, nullptr},
      {R"({"command":"load_pack_from_path"})", 400, nullptr},
      {R"({"command":"load_pack_from_path","args":{"path":false}})", 400, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answers_.clear();
    auto answers = call("invoke", c.body);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, c.status);
    if (c.text) {
      EXPECT_EQ(answers[0].body, c.text);
    }
  }
  EXPECT_TRUE(loads_.empty());
}

TEST_F(bridge_router_test, the_open_dialog_answers_when_it_closes) {
  auto answers = call(
      "open_dialog",
      R"({"multiple":false,"title":"選擇","filters":[{"name":"LumoPack","extensions":["zip"]}]})");
  // The router has passed the request on and holds back its answer. The fake window keeps the
  // callback, so the test decides when the user is done.
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(window_.pending_dialogs.size(), 1u);
  EXPECT_EQ(window_.last_dialog.title, "選擇");
  window_.pending_dialogs[0](std::optional<std::string>("/home/u/cat.lumopack.zip"));
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0].status, 200);
  EXPECT_EQ(answers_[0].body, R"("/home/u/cat.lumopack.zip")");

  call("open_dialog", R"({"multiple":false,"title":"選擇","filters":[]})");
  // Callbacks stay in the list after they have run, so the second dialog is at index 1. An empty
  // optional means that nothing was chosen, which is answered with null and not with an error.
  window_.pending_dialogs[1](std::optional<std::string>());
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_EQ(answers_[1].body, "null");

  call("open_dialog", R"({"multiple":false,"title":"選擇","filters":[]})");
  // The third outcome, a failure of the dialog itself, is answered like a failed load: 422 with
  // the bare text.
  window_.pending_dialogs[2](fail("無法匯入"));
  ASSERT_EQ(answers_.size(), 3u);
  EXPECT_EQ(answers_[2].status, 422);
  EXPECT_EQ(answers_[2].body, "無法匯入");
}

TEST_F(bridge_router_test, a_bad_dialog_request_shows_no_dialog) {
  // Title and filters have the form accepted in the test above, so `multiple` being true is what
  // gets refused, before the window is asked.
  auto answers = call("open_dialog", R"({"multiple":true,"title":"x","filters":[]})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 400);
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(bridge_router_test, the_autostart_switch_answers_whether_the_entry_is_there_now) {
  call("autostart_enabled");
  call("set_autostart", R"({"enabled":true})");
  // Looked up here because the entry is removed two lines on; the result is checked after all the
  // calls.
  bool written = std::filesystem::exists(autostart_entry_);
  call("autostart_enabled");
  std::filesystem::remove(autostart_entry_);
  call("autostart_enabled");
  call("set_autostart", R"({"enabled":true})");
  call("set_autostart", R"({"enabled":false})");
  EXPECT_TRUE(written);
  EXPECT_FALSE(std::filesystem::exists(autostart_entry_));
  ASSERT_EQ(answers_.size(), 6u);
  // One answer per call, in order: off at first, on after the switch, still on when asked, off
  // once the file is removed by hand, then on and off again. Unlike the window changes, which
  // answer null, set_autostart answers with the state it has reached.
  const char* shown[] = {"false", "true", "true", "false", "true", "false"};
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    EXPECT_EQ(answers_[i].status, 200) << i;
    EXPECT_EQ(answers_[i].body, shown[i]) << i;
  }
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(bridge_router_test, a_bad_or_failed_autostart_change_rejects_and_changes_nothing) {
  call("set_autostart", R"({"enabled":"yes"})");
  call("set_autostart", "{}");
  // A directory under the entry's own name makes the write fail. The arguments of the next call
  // are right, so the answer is a 500 with the system's reason, while the two calls before it were
  // the caller's mistake and got 400.
  std::filesystem::create_directories(autostart_entry_);
  call("set_autostart", R"({"enabled":true})");
  ASSERT_EQ(answers_.size(), 3u);
  EXPECT_EQ(answers_[0].status, 400);
  EXPECT_EQ(answers_[0].body, "invalid argument `enabled`: expected a boolean");
  EXPECT_EQ(answers_[1].status, 400);
  EXPECT_EQ(answers_[2].status, 500);
  EXPECT_EQ(answers_[2].body, "cannot write " + autostart_entry_.string() + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(autostart_entry_));
}

}  // namespace
}  // namespace lumo::bridge
