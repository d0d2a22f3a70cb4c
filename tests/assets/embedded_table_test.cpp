/*
 * Compares the embedded page table with the fixture files on disk: which paths it lists and in
 * what order, what is served back, and how small the files are stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded_asset.hpp"
#include "assets/page_file_server.hpp"

// The table generated at build time from the end-to-end fixture page, served back.
namespace lumo::assets {
namespace {

// A file that cannot be opened gives an empty string, which the serving test rejects before
// comparing. The path must start with a slash, as it is appended directly to the page folder.
std::string file_text(const std::string& relative) {
  std::ifstream in(std::string(LUMO_FIXTURE_PAGE) + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(embedded_table, lists_every_page_file_by_url_path_in_order) {
  std::vector<std::string> paths;
  for (const auto& asset : embedded_page_assets()) paths.emplace_back(asset.path);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/assets/fixture.css", "/assets/fixture.js", "/index.html"}));
}

TEST(embedded_table, serves_each_file_exactly_as_it_was_built) {
  for (const char* path : {"/index.html", "/assets/fixture.js", "/assets/fixture.css"}) {
    SCOPED_TRACE(path);
    page_file served = serve_page_file(embedded_page_assets(), path);
    ASSERT_EQ(served.status, 200);
    std::string original = file_text(path);
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(served.body, original);
  }
}

TEST(embedded_table, stores_files_smaller_than_they_are) {
  for (const auto& asset : embedded_page_assets()) {
    // Every fixture file must be long enough for compression to shrink it; an empty one could
    // never pass.
    EXPECT_LT(asset.compressed.size(), asset.size) << asset.path;
  }
}

}  // namespace
}  // namespace lumo::assets
