/*
 * Checks the handler that takes a command name with JSON arguments and calls back with a status
 * and a body. An unknown name gives 404 and bad arguments 400, both before a loader runs; a load
 * gives 200 with the loader's JSON or 422 with its error text. The fake loader notes the paths it
 * is asked for, so an empty list proves that nothing was loaded. Two tests put in a held runner,
 * which splits a load into its work and its completion, to show when the answer comes.
 */
#include "bridge/command_handler.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "held_runner.hpp"

namespace lumo::bridge {
namespace {

// Records every path it is asked to load and answers with a fixed outcome.
struct fake_loader {
  std::vector<std::string> paths;
  result<std::string> outcome = std::string(R"({"package_name":"p"})");

  // The function returned holds a pointer to this object, so the fake has to outlive the handler
  // built from it; the tests declare it first for that reason. `outcome` is read at each load and
  // copied into the result, so it can serve several calls.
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

// The handler's answer to one call; without a runner of their own, loads run on this thread.
std::optional<bridge_response> answer_of(const command_handler& handler, std::string_view name,
                                         const rapidjson::Value& args) {
  // The callback writes to this local, which works because the answer arrives before
  // handler.answer returns. With a runner that holds its work back, it would be called after the
  // local is gone. Callers check for an empty result before they read it.
  std::optional<bridge_response> answer;
  handler.answer(name, args, [&answer](bridge_response response) { answer = std::move(response); });
  return answer;
}

TEST(command_handler, answers_every_name_but_the_exact_command_as_unknown) {
  fake_loader loader;
  command_handler handler(loader.function());
  auto args = json(R"({"path":"/tmp/a.lumopack.zip"})");
  // Near misses of the right name: a space on either side, another case, one letter less or more,
  // a mere beginning. The arguments are good throughout, so the name is the sole reason to refuse.
  for (const char* name : {"load_pack_from_path ", " load_pack_from_path", "Load_pack_from_path",
                           "load_pack_from_Path", "load_pack_from_pat", "load_pack_from_paths",
                           "load_pack", "", "invoke"}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    auto answer = answer_of(handler, name, args);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body, std::string("unknown command: ") + name);
  }
  EXPECT_TRUE(loader.paths.empty());
}

TEST(command_handler, rejects_a_missing_or_non_text_path_before_loading) {
  fake_loader loader;
  command_handler handler(loader.function());
  // `Path` with a capital is another member, so `path` counts as missing there. The last two are
  // no objects at all and must be refused without a member being looked up in them.
  for (const char* args : {"{}", R"({"path":null})", R"({"path":7})", R"({"path":["a"]})",
                           R"({"path":{"x":1}})", R"({"Path":"/tmp/a"})", "[]", "\"/tmp/a\""}) {
    SCOPED_TRACE(args);
    auto answer = answer_of(handler, load_pack_command, json(args));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 400);
    EXPECT_NE(answer->body.find("path"), std::string::npos) << answer->body;
  }
  EXPECT_TRUE(loader.paths.empty());
}

TEST(command_handler, answers_with_the_loaded_json_unchanged) {
  fake_loader loader;
  command_handler handler(loader.function());
  auto answer =
      answer_of(handler, load_pack_command, json(R"({"path":"/home/u/貓.lumopack.zip"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"({"package_name":"p"})");
  EXPECT_EQ(loader.paths, std::vector<std::string>{"/home/u/貓.lumopack.zip"});
}

TEST(command_handler, answers_a_failed_load_with_the_error_text_alone) {
  fake_loader loader;
  loader.outcome = fail("找不到 LumoPack 檔案，請重新匯入。");
  command_handler handler(loader.function());
  auto answer = answer_of(handler, load_pack_command, json(R"({"path":"/nowhere"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 422);
  EXPECT_EQ(answer->body, "找不到 LumoPack 檔案，請重新匯入。");
  // Asked once: a failed load is not tried again.
  EXPECT_EQ(loader.paths.size(), 1u);
}

TEST(command_handler, passes_an_empty_path_on_to_the_loader) {
  fake_loader loader;
  command_handler handler(loader.function());
  // An empty path is still text, so it passes the handler's check, and what to make of it is left
  // to the loader. The unknown member `extra` is ignored.
  auto answer = answer_of(handler, load_pack_command, json(R"({"path":"","extra":1})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(loader.paths, std::vector<std::string>{""});
}

TEST(command_handler, asks_the_loader_by_reference_only_when_the_call_says_so) {
  fake_loader full;
  fake_loader by_reference;
  // The two loaders answer differently, so the body as well as the path lists shows which of them
  // ran.
  by_reference.outcome = std::string(R"({"idle":"sprite-1/0"})");
  command_handler handler(full.function(), by_reference.function());
  auto plain = answer_of(handler, load_pack_command, json(R"({"path":"/a"})"));
  auto referenced =
      answer_of(handler, load_pack_command, json(R"({"path":"/b","sprites":"reference"})"));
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
  // Built with one loader, so this handler has nothing to serve references with. It must refuse
  // even the right word "reference" and not fall back to the full loader.
  command_handler without_references(full.function());
  // `sprites` may be left out, but once it is there just the exact text "reference" will do: null
  // is not the same as leaving it out, and a capital letter makes it another word.
  for (const char* args :
       {R"({"path":"/a","sprites":"base64"})", R"({"path":"/a","sprites":true})",
        R"({"path":"/a","sprites":null})", R"({"path":"/a","sprites":"Reference"})"}) {
    SCOPED_TRACE(args);
    auto answer = answer_of(handler, load_pack_command, json(args));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body,
              "invalid args for command load_pack_from_path: `sprites` must be \"reference\"");
  }
  auto answer = answer_of(without_references, load_pack_command,
                          json(R"({"path":"/a","sprites":"reference"})"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 400);
  EXPECT_TRUE(full.paths.empty());
  EXPECT_TRUE(by_reference.paths.empty());
}

TEST(command_handler, answers_a_load_only_once_the_runner_has_read_the_pack) {
  fake_loader loader;
  held_runner runner;
  command_handler handler(loader.function(), {}, runner.function());
  std::vector<bridge_response> answers;
  // The argument document is a temporary that is gone once this statement ends. The work runs
  // later, so the handler must have taken the path out of it by now.
  handler.answer(load_pack_command, json(R"({"path":"/slow/disk.zip"})"),
                 [&](bridge_response answer) { answers.push_back(std::move(answer)); });
  // Nothing is read on the calling thread.
  EXPECT_TRUE(loader.paths.empty());
  ASSERT_EQ(runner.work.size(), 1u);
  // The work reads the pack and the done step hands over the answer. Running the first without the
  // second must leave the caller unanswered, which keeps the answer off the thread that reads.
  runner.work[0]();
  EXPECT_EQ(loader.paths, std::vector<std::string>{"/slow/disk.zip"});
  EXPECT_TRUE(answers.empty());
  runner.done[0]();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, R"({"package_name":"p"})");
}

TEST(command_handler, answers_a_refused_call_or_an_unknown_name_at_once_without_the_runner) {
  fake_loader loader;
  held_runner runner;
  command_handler handler(loader.function(), {}, runner.function());
  struct refusal {
    const char* name;
    const char* args;
    int status;
    const char* body;
  };
  // The second refusal comes from the empty function given as the by-reference loader above: the
  // call is well formed, but this handler cannot serve it.
  const refusal refusals[] = {
      {"load_pack_from_path", "{}", 400,
       "invalid args for command load_pack_from_path: missing `path`"},
      {"load_pack_from_path", R"({"path":"/a","sprites":"reference"})", 400,
       "invalid args for command load_pack_from_path: `sprites` must be \"reference\""},
      {"delete_everything", R"({"path":"/a"})", 404, "unknown command: delete_everything"},
  };
  for (const refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    std::vector<bridge_response> answers;
    handler.answer(r.name, json(r.args), [&](bridge_response a) { answers.push_back(a); });
    // The answer is already here although nobody has run the runner, so a refusal does not wait
    // for a load.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, r.status);
    EXPECT_EQ(answers[0].body, r.body);
  }
  EXPECT_TRUE(runner.work.empty());
  EXPECT_TRUE(loader.paths.empty());
}

}  // namespace
}  // namespace lumo::bridge
