/*
 * Starts the built command as a child process and checks its exit status, standard output and
 * standard error. The fixture sends both streams to files and reads them once the child has ended.
 * Status 0 means success, 1 a pack that cannot be loaded and 2 wrong usage; in the failing cases
 * standard output stays empty, so a caller can tell an answer from an error.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pack/load_pack_json.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

// Declared outside the namespaces so that it names the C library's variable; inside one it would
// be a different, undefined symbol.
extern char** environ;

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct run_result {
  // Stays -1 if the child could not be started or was ended by a signal, which no expected status
  // equals.
  int status = -1;
  std::string out;
  std::string err;
};

class LumoPackCommand : public ::testing::Test {
 protected:
  // Runs the real command with its output sent to files.
  run_result run(const std::vector<std::string>& arguments) {
    // The macro has to be defined by the build as the path of the command. posix_spawn takes it as
    // a path and does not search PATH.
    std::vector<std::string> words = {LUMO_PACK_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must be complete before this loop and
    // must outlive the spawn. The list ends with a null pointer, as the call requires.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const fs::path out = folder_ / "out", err = folder_ / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files take output of whatever length, while a full pipe would block the child as the parent
    // waits for it. Truncating matters when one test runs the command several times.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    run_result result;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      ::waitpid(child, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read after waitpid, when the child has finished writing.
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
  }

  // A pack with both an optional state sprite and a custom action, so that the summary has present
  // and absent entries to show.
  std::string pack() {
    const fs::path path = folder_ / "cat.lumopack.zip";
    write_pack(
        path,
        manifest_with(
            R"("display_name":"小貓","loop_durations_ms":{"walking":800},"custom_actions":[)" +
            action_json("wave", "揮手", "one-shot", 1500) + "]"),
        {{"sprites/walking.png", png_sprite(1024, 1024, 100)},
         {action_path("wave"), png_sprite(1024, 1024, 2000)}});
    return path.string();
  }

  temp_folder folder_;
};

TEST_F(LumoPackCommand, LoadPrintsExactlyTheJsonTheHostWouldAnswer) {
  const std::string path = pack();
  const run_result result = run({"load", path});
  EXPECT_EQ(result.status, 0);
  // No line break is added to the JSON, unlike the error texts, which end with one.
  EXPECT_EQ(result.out, *load_pack_json(path));
  EXPECT_EQ(result.err, "");
}

TEST_F(LumoPackCommand, LoadPrintsTheErrorTextAloneOnStandardError) {
  const run_result result = run({"load", (folder_ / "missing.zip").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "找不到 LumoPack 檔案，請重新匯入。\n");
}

TEST_F(LumoPackCommand, CheckSummarisesThePack) {
  const run_result result = run({"check", pack()});
  EXPECT_EQ(result.status, 0);
  // Sizes are those of the picture files, not of their base64: walking shows 100 bytes, where the
  // encoded text has 136 characters. Absent sprites still show their loop length, and the 800
  // replaces the default of 1200.
  EXPECT_EQ(result.out,
            "package_name: cat\n"
            "display_name: 小貓\n"
            "sprites:\n"
            "  idle: 64 bytes, loop 3000 ms\n"
            "  sleeping: absent, loop 5000 ms\n"
            "  walking: 100 bytes, loop 800 ms\n"
            "  dragging: absent, loop 1200 ms\n"
            "custom_actions: 1\n"
            "  wave (揮手): one-shot, 1500 ms, 2000 bytes\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(LumoPackCommand, CheckPrintsTheErrorText) {
  const fs::path path = folder_ / "bad.zip";
  write_pack(path, R"({"schema_version":"2.0","package_name":"cat"})");
  const run_result result = run({"check", path.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "目前只支援 LumoPack 1.x，這份角色包是 2.0\n");
}

TEST_F(LumoPackCommand, RefusesAnyOtherUsage) {
  // Covers no arguments, a missing path, an unknown verb and one argument too many. None of the
  // files exists, and the usage text shows that the command does not get as far as opening them.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"load"}, {"check"}, {"show", "x.zip"}, {"load", "a.zip", "b.zip"}}) {
    const run_result result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "usage: lumo-pack load|check PATH\n");
  }
}

}  // namespace
}  // namespace lumo::pack
