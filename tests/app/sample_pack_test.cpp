/*
 * Checks where sample_pack_beside finds the sample pack, given a bin folder and the installed path
 * relative to it. Each case fills a temporary prefix with the listed files and compares the answer
 * with the expected path under that prefix. When both locations hold the file, the installed one
 * must win.
 */
#include "app/sample_pack.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace lumo::app {
namespace {

constexpr std::string_view data_from_bin = "../share/lumo-pet-player/lumo-sample.lumopack.zip";

TEST(sample_pack, is_found_in_the_prefix_first_then_beside_a_built_executable) {
  struct layout_case {
    const char* name;
    std::vector<std::string> files;
    std::optional<std::string> found;
  };
  const layout_case cases[] = {
      {"installed",
       {"share/lumo-pet-player/lumo-sample.lumopack.zip"},
       "share/lumo-pet-player/lumo-sample.lumopack.zip"},
      {"build folder",
       {"bin/sample/lumo-sample.lumopack.zip"},
       "bin/sample/lumo-sample.lumopack.zip"},
      {"both",
       {"bin/sample/lumo-sample.lumopack.zip", "share/lumo-pet-player/lumo-sample.lumopack.zip"},
       "share/lumo-pet-player/lumo-sample.lumopack.zip"},
      {"none", {}, std::nullopt},
      {"a folder by the name", {"bin/sample/lumo-sample.lumopack.zip/x"}, std::nullopt},
      {"another name", {"share/lumo-pet-player/other.lumopack.zip"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pack::testing::temp_folder prefix;
    std::filesystem::create_directories(prefix / "bin");
    for (const auto& file : c.files) {
      // For the path ending in "/x" this makes the archive's own name a folder, which must not
      // count as found.
      std::filesystem::create_directories((prefix / file).parent_path());
      std::ofstream(prefix / file) << "PK";
    }
    auto found = sample_pack_beside(prefix / "bin", data_from_bin);
    if (c.found) {
      ASSERT_TRUE(found.has_value());
      // Paths compare element by element, so the ".." of data_from_bin must be gone from the
      // answer.
      EXPECT_EQ(*found, prefix / *c.found);
    } else {
      EXPECT_EQ(found, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace lumo::app
