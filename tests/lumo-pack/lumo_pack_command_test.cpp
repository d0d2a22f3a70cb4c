/*
 * Starts the built lumo-pack executable as a child process and checks its exit status, standard
 * output and standard error. The fixture's run() sends both streams to files in a temporary folder
 * and reads them back, and pack() writes a sound archive for the tests that need one. Expected
 * text comes partly from literals and partly from the same functions called in the test process,
 * such as load_pack_json and usage_text. The cases fix the statuses: 0 for success, 1 for a pack
 * that is refused or missing and 2 for wrong usage.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "command_line.hpp"
#include "pack/load_pack_json.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

extern char** environ;

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

// A status of -1 means there was no normal exit: the child could not be started or was ended by a
// signal. Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

class LumoPackCommand : public ::testing::Test {
 protected:
  // Runs the real command in the test's folder with its output sent to files.
  run_result run(const std::vector<std::string>& arguments) {
    // The path of the executable goes first because it serves both as the file to start and as the
    // child's argv[0].
    std::vector<std::string> words = {LUMO_PACK_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings held by words, so words must be complete before this loop and
    // stay unchanged until the child has been started. A later insertion could move the strings
    // and leave the pointers dangling.
    for (std::string& word : words) argv.push_back(word.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    // Each run uses the same two files. The results are read into strings before run() returns, so
    // an earlier run_result stays valid after the next run.
    const fs::path out = folder_ / "out", err = folder_ / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is standard output and 2, below, is standard error. O_TRUNC empties what an
    // earlier run left, which would otherwise show through behind a shorter output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    run_result result;
    // posix_spawn returns 0 on success and an error number otherwise. It takes a path and does not
    // search PATH. The two opens are the only file actions, so the child keeps the working
    // directory and environment of the test.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      ::waitpid(child, &status, 0);
      // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first.
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The files are read after waitpid, when the child has ended and its output is complete.
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
  }

  // A pack without faults or warnings, each sheet a real picture.
  std::string pack() {
    const fs::path path = folder_ / "cat.lumopack.zip";
    // Sleeping and dragging are left out, and only walking gets a loop duration, so a report on
    // this pack shows absent sheets and default durations beside the given ones. The three sheets
    // differ in colour.
    write_zip(
        path,
        {{"manifest.json",
          manifest_with(
              R"("display_name":"小貓","loop_durations_ms":{"walking":800},"custom_actions":[)" +
              action_json("wave", "揮手", "one-shot", 1500) + "]")},
         {"sprites/idle.png", sheet_png()},
         {"sprites/walking.png", sheet_png(0x5b8defff)},
         {action_path("wave"), sheet_png(0xe0457bff)}});
    return path.string();
  }

  // GoogleTest builds a new fixture object for each test, so tests do not see each other's files.
  temp_folder folder_;
};

TEST_F(LumoPackCommand, LoadPrintsExactlyTheJsonTheHostWouldAnswer) {
  const std::string path = pack();
  const run_result result = run({"load", path});
  EXPECT_EQ(result.status, 0);
  // The expected text is made in this process from the same file, so the command may add nothing
  // to it, not even a line break.
  EXPECT_EQ(result.out, *pack::load_pack_json(path));
  EXPECT_EQ(result.err, "");
}

TEST_F(LumoPackCommand, LoadPrintsTheErrorTextAloneOnStandardError) {
  // No file of this name is written, which makes this the missing pack case.
  const run_result result = run({"load", (folder_ / "missing.zip").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "找不到 LumoPack 檔案，請重新匯入。\n");
}

TEST_F(LumoPackCommand, CheckSummarisesAPackWithoutFindings) {
  // The sheets are drawn again to learn their encoded sizes, so the expected report does not hold
  // numbers that depend on the compressor. pack() draws idle without naming a colour, and
  // 0x6bb38aff must give the same size.
  const auto bytes = [](std::uint32_t colour) { return std::to_string(sheet_png(colour).size()); };
  const run_result result = run({"check", pack()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "package_name: cat\n"
            "display_name: 小貓\n"
            "sprites:\n"
            "  idle: " +
                bytes(0x6bb38aff) +
                " bytes, loop 3000 ms\n"
                "  sleeping: absent, loop 5000 ms\n"
                "  walking: " +
                bytes(0x5b8defff) +
                " bytes, loop 800 ms\n"
                "  dragging: absent, loop 1200 ms\n"
                "custom_actions: 1\n"
                "  wave (揮手): one-shot, 1500 ms, " +
                bytes(0xe0457bff) + " bytes\n");
  EXPECT_EQ(result.err, "");
}

// The pack that comes with the player is drawn as the warnings ask: it gives nothing to say.
TEST_F(LumoPackCommand, CheckFindsNothingToSayAboutTheSamplePack) {
  const run_result result = run({"check", LUMO_SAMPLE_PACK});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("package_name: lumo-sample\n")) << result.out;
  // A report without findings has no closing count, so even a line saying "0 problems" would fail
  // here.
  EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("problem"), std::string::npos) << result.out;
}

TEST_F(LumoPackCommand, CheckPrintsTheProblemsAndRefuses) {
  const fs::path path = folder_ / "bad.zip";
  write_zip(path, {{"manifest.json", R"({"schema_version":"2.0","package_name":"cat"})"},
                   {"sprites/idle.png", sheet_png()}});
  // The unsupported version is the one problem expected. Unlike load, check prints its findings on
  // standard output and leaves standard error empty, though both end with 1.
  const run_result result = run({"check", path.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(
      has_lines_in_order(result.out, {"[manifest]", "目前只支援 LumoPack 1.x，這份角色包是 2.0",
                                      "1 problem, 0 warnings: the player refuses this pack"}))
      << result.out;
  EXPECT_EQ(result.err, "");
}

TEST_F(LumoPackCommand, MakesAStarterThatBuildsIntoAPackThePlayerTakes) {
  // Each step works on what the one before wrote: new makes the folder, build packs it, and check
  // and preview read the archive. The space and capitals are deliberate input: the display name
  // keeps them, while the package name becomes tabby_cat.
  const fs::path starter = folder_ / "Tabby Cat";
  const fs::path built = folder_ / "tabby.lumopack.zip";
  const run_result made = run({"new", starter.string()});
  EXPECT_EQ(made.status, 0) << made.out;
  const run_result packed = run({"build", starter.string(), "-o", built.string()});
  EXPECT_EQ(packed.status, 0) << packed.out;
  const run_result checked = run({"check", built.string()});
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_TRUE(
      has_lines_in_order(checked.out, {"package_name: tabby_cat", "display_name: Tabby Cat"}))
      << checked.out;
  EXPECT_EQ(checked.out.find("warning"), std::string::npos) << checked.out;
  const run_result previewed = run({"preview", built.string(), "-o", (folder_ / "shown").string()});
  EXPECT_EQ(previewed.status, 0) << previewed.out;
  EXPECT_TRUE(fs::is_regular_file(folder_ / "shown" / "actions" / "wave.png"));
}

TEST_F(LumoPackCommand, AnswersHelpAndVersionOnStandardOutput) {
  // The last case asks for help after a command that lacks its operand, and help still wins over
  // the usage error.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}, {"preview", "--help"}}) {
    const run_result result = run(arguments);
    EXPECT_EQ(result.status, 0) << arguments.front();
    EXPECT_EQ(result.out, help_text());
    EXPECT_EQ(result.err, "");
  }
  const run_result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, version_text());
  EXPECT_EQ(version.err, "");
}

// A folder is checked as the pack build makes of it: the same report as for that pack, then the
// files build leaves out.
TEST_F(LumoPackCommand, ChecksAFolderAsThePackItBuildsInto) {
  const fs::path folder = folder_ / "cat";
  fs::create_directories(folder / "sprites/actions");
  // One colour per frame. With all sixteen opaque white and the frames filled to their edges, the
  // dragging sheet has no transparent pixel and earns its warning.
  std::array<std::uint32_t, 16> white;
  white.fill(0xffffffff);
  const std::string manifest =
      manifest_with(R"("custom_actions":[{"id":"wave","display_name":"Wave",)"
                    R"("playback":"one-shot","duration_ms":900,)"
                    R"("sprite_path":"sprites/actions/wave.png","trigger":"hover"}])");
  write_file(folder / "manifest.json", manifest);
  write_file(folder / "sprites/idle.png", sheet_png());
  write_file(folder / "sprites/dragging.png", sheet_png(frames_image(white)));
  // The state is called sleeping, so a sheet named sleep.png matches nothing and is reported as
  // never read.
  write_file(folder / "sprites/sleep.png", sheet_png());
  std::array<std::uint32_t, 16> ends_clear;
  ends_clear.fill(0x6bb38aff);
  // A colour of 0 has alpha 0, so the sixteenth frame is empty. The action is one-shot and would
  // stop on that frame, which is what the warning tells.
  ends_clear.back() = 0;
  write_file(folder / "sprites/actions/wave.png", sheet_png(figures_image(ends_clear)));
  const fs::path built = folder_ / "cat.lumopack.zip";
  // The checks below compare against this archive, so the test cannot go on without it.
  ASSERT_EQ(run({"build", folder.string(), "-o", built.string()}).status, 0);
  const run_result from_pack = run({"check", built.string()});
  const run_result from_folder = run({"check", folder.string()});
  EXPECT_EQ(from_folder.status, 0);
  EXPECT_EQ(from_folder.out, from_pack.out);
  // Four of the five counted warnings are named here, so the helper has to accept other lines in
  // between. The place given for "trigger" is worked out from the manifest text and follows any
  // edit to it.
  EXPECT_TRUE(has_lines_in_order(
      from_folder.out,
      {"warning: custom_actions[0] has \"trigger\", which the player ignores (at " +
           end_of(manifest, "\"trigger\"") + ")",
       "warning: sprites/dragging.png has no transparent pixel: the pet shows as a solid square",
       "warning: sprites/sleep.png is never read",
       "warning: one-shot action wave ends on an empty frame: the pet vanishes at the end of the "
       "action",
       "0 problems, 5 warnings: the player loads this pack"}))
      << from_folder.out;
  // What build leaves out is named after the report; the report itself stays the pack's.
  write_file(folder / "notes.txt", "draw the tail");
  // from_pack.out was captured before the note was added and serves again as the expected start of
  // the report.
  const run_result with_notes = run({"check", folder.string()});
  EXPECT_EQ(with_notes.out, from_pack.out + "left out: notes.txt (a pack has no use for it)\n");
}

TEST_F(LumoPackCommand, RefusesAnyOtherUsage) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"load"},
                                             {"check"},
                                             {"show", "x.zip"},
                                             {"load", "a.zip", "b.zip"},
                                             {"check", "a.zip", "-o", "b"},
                                             {"build", "-o", "x.zip"},
                                             {"new", "a", "b"},
                                             {"--version", "x"},
                                             {"-v"}}) {
    const run_result result = run(arguments);
    // Status 2 sets wrong usage apart from a refused pack, which gives 1. The usage goes to
    // standard error here, whereas help that was asked for goes to standard output.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage_text());
  }
}

}  // namespace
}  // namespace lumo::tools
