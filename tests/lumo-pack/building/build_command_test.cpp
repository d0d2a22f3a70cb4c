/*
 * Runs the build command on small folders written for the purpose and checks its return value, its
 * printed lines and whether an archive appears. One test pairs a good manifest with a refused one
 * over otherwise equal folders; the other gives a path where nothing stands.
 */
#include "building/build_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "author_fixture.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

struct build_case {
  std::string name;
  std::string manifest;
  // What run_build returns: 0 when the pack is written, 1 when it is not.
  int status;
  std::vector<std::string> lines;
};

TEST(build_command, says_what_it_wrote_or_why_it_wrote_nothing) {
  const build_case cases[] = {
      {"good",
       manifest_with(),
       0,
       {"package_name: cat", "left out: notes.txt (a pack has no use for it)"}},
      {"refused",
       R"({"schema_version":"1.0"})",
       1,
       {"[manifest]", "manifest.json 格式錯誤：missing field `package_name` at line 1 column 24",
        "left out: notes.txt (a pack has no use for it)",
        "nothing written: the player would refuse this pack"}},
  };
  for (const build_case& c : cases) {
    temp_folder under;
    const fs::path folder = under / c.name;
    fs::create_directories(folder / "sprites");
    write_file(folder / "manifest.json", c.manifest);
    // The sheet is good in both cases, so the manifest alone decides the outcome.
    write_file(folder / "sprites/idle.png", sheet_png());
    write_file(folder / "notes.txt", "notes");
    const fs::path output = under / "out.zip";
    std::ostringstream out;
    EXPECT_EQ(run_build(folder.string(), output.string(), out), c.status) << c.name;
    std::vector<std::string> lines = c.lines;
    // The output path lies in a temporary folder, so this line cannot stand in the table above.
    if (c.status == 0) lines.push_back("wrote " + output.string());
    EXPECT_TRUE(has_lines_in_order(out.str(), lines)) << out.str();
    EXPECT_EQ(fs::exists(output), c.status == 0);
  }
}

TEST(build_command, refuses_a_folder_that_is_not_there) {
  temp_folder under;
  std::ostringstream out;
  EXPECT_EQ(run_build((under / "missing").string(), std::nullopt, out), 1);
  EXPECT_EQ(out.str(), (under / "missing").string() + " is no folder\n");
  // No output path was given, so this looks where the default name would put the pack: beside the
  // folder.
  EXPECT_FALSE(fs::exists(under / "missing.lumopack.zip"));
}

}  // namespace
}  // namespace lumo::tools
