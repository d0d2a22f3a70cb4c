/*
 * Checks the handler behind the pack loading command: which names it takes, which arguments it
 * refuses and how it turns a load into a response. Fake loaders record the paths they are given,
 * so a test can also show that nothing was loaded. An empty result means the name is not the
 * handler's to answer; once the name matches, bad arguments give 400, a failed load 422 and a good
 * one 200. A handler may hold a second loader, used when the call asks for sprites by reference.
 */
#include "bridge/command_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::bridge {
namespace {

// Records every path it is asked to load and answers with a fixed outcome.
struct fake_loader {
  std::vector<std::string> paths;
  result<std::string> outcome = std::string(R"({"package_name":"p"})");

  // The returned function keeps a pointer to this object, so the fake must outlive the handler
  // that holds it. The outcome is read at each call, so it may be set after the function is made.
  pack_loader function() {
    return [this](const std::string& path) {
      paths.push_back(path);
      return outcome;
    };
  }
};

rapidjson::Document json(const char* text) {
  rapidjson::Document document;
  document.Parse(text);
  return document;
}

TEST(command_handler, declines_every_name_but_the_exact_command) {
  fake_loader loader;
  command_handler handler(loader.function());
  auto args = json(R"({"path":"/tmp/a.lumopack.zip"})");
  // Near misses by a space, a letter's case or one character, so that trimming, case folding or
  // prefix matching would show.
  for (const char* name : {"load_pack_from_path ", " load_pack_from_path", "Load_pack_from_path",
                           "load_pack_from_Path", "load_pack_from_pat", "load_pack_from_paths",
                           "load_pack", "", "invoke"}) {
    EXPECT_FALSE(handler.handle(name, args).has_value()) << '"' << name << '"';
  }
  EXPECT_TRUE(loader.paths.empty());
}

TEST(command_handler, rejects_a_missing_or_non_text_path_before_loading) {
  fake_loader loader;
  command_handler handler(loader.function());
  // The last two are not objects at all, so the handler has to check the kind of the arguments
  // before looking up a member.
  for (const char* args : {"{}", R"({"path":null})", R"({"path":7})", R"({"path":["a"]})",
                           R"({"path":{"x":1}})", R"({"Path":"/tmp/a"})", "[]", "\"/tmp/a\""}) {
    SCOPED_TRACE(args);
    auto answer = handler.handle(load_pack_command, json(args));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 400);
    EXPECT_NE(answer->body.find("path"), std::string::npos) << answer->body;
  }
  EXPECT_TRUE(loader.paths.empty());
}

TEST(command_handler, answers_with_the_loaded_json_unchanged) {
  fake_loader loader;
  command_handler handler(loader.function());
  // The path holds a character outside ASCII, which must reach the loader byte for byte.
  auto answer = handler.handle(load_pack_command, json(R"({"path":"/home/u/貓.lumopack.zip"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->content_type, "application/json");
  EXPECT_EQ(answer->body, R"({"package_name":"p"})");
  EXPECT_EQ(loader.paths, std::vector<std::string>{"/home/u/貓.lumopack.zip"});
}

TEST(command_handler, answers_a_failed_load_with_the_error_text_alone) {
  fake_loader loader;
  // The loader's message becomes the body as it stands, in plain text with the charset named,
  // since it is not ASCII.
  loader.outcome = fail("找不到 LumoPack 檔案，請重新匯入。");
  command_handler handler(loader.function());
  auto answer = handler.handle(load_pack_command, json(R"({"path":"/nowhere"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 422);
  EXPECT_EQ(answer->content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(answer->body, "找不到 LumoPack 檔案，請重新匯入。");
  EXPECT_EQ(loader.paths.size(), 1u);
}

TEST(command_handler, passes_an_empty_path_on_to_the_loader) {
  fake_loader loader;
  command_handler handler(loader.function());
  // Whether an empty path can be loaded is left to the loader; the handler only asks for text. The
  // unknown extra member is ignored.
  auto answer = handler.handle(load_pack_command, json(R"({"path":"","extra":1})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(loader.paths, std::vector<std::string>{""});
}

TEST(command_handler, asks_the_loader_by_reference_only_when_the_call_says_so) {
  fake_loader full;
  fake_loader by_reference;
  // The two outcomes differ, so the body shows which loader answered, and the recorded paths show
  // that the other was left alone.
  by_reference.outcome = std::string(R"({"idle":"sprite-1/0"})");
  command_handler handler(full.function(), by_reference.function());
  auto plain = handler.handle(load_pack_command, json(R"({"path":"/a"})"));
  auto referenced =
      handler.handle(load_pack_command, json(R"({"path":"/b","sprites":"reference"})"));
  ASSERT_TRUE(plain && referenced);
  EXPECT_EQ(plain->body, R"({"package_name":"p"})");
  EXPECT_EQ(referenced->body, R"({"idle":"sprite-1/0"})");
  EXPECT_EQ(full.paths, std::vector<std::string>{"/a"});
  EXPECT_EQ(by_reference.paths, std::vector<std::string>{"/b"});
}

TEST(command_handler, rejects_any_other_sprite_form_before_loading) {
  fake_loader full;
  fake_loader by_reference;
  command_handler handler(full.function(), by_reference.function());
  // Has no loader for references, so even the correct word must give 400 there rather than fall
  // back to the full form.
  command_handler without_references(full.function());
  // Leaving the member out selects the full form, but a null is refused like any other wrong
  // value.
  for (const char* args :
       {R"({"path":"/a","sprites":"base64"})", R"({"path":"/a","sprites":true})",
        R"({"path":"/a","sprites":null})", R"({"path":"/a","sprites":"Reference"})"}) {
    SCOPED_TRACE(args);
    auto answer = handler.handle(load_pack_command, json(args));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body,
              "invalid args for command load_pack_from_path: `sprites` must be \"reference\"");
  }
  auto answer =
      without_references.handle(load_pack_command, json(R"({"path":"/a","sprites":"reference"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 400);
  EXPECT_TRUE(full.paths.empty());
  EXPECT_TRUE(by_reference.paths.empty());
}

}  // namespace
}  // namespace lumo::bridge
