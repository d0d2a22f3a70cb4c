#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_files.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/load_lumopack.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const fs::path corpora = LUMO_CONFORMANCE_DIR;

bool starts_with_any(const std::string& text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& prefix) { return text.starts_with(prefix); });
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "manifest.json 格式錯誤：", a description, then " at line L column C".
bool is_positioned_format_error(const std::string& text) {
  const std::string prefix = "manifest.json 格式錯誤：";
  const std::size_t line_at = text.rfind(" at line ");
  const std::size_t column_at = text.rfind(" column ");
  if (!text.starts_with(prefix) || line_at == std::string::npos || column_at == std::string::npos ||
      line_at <= prefix.size() || column_at < line_at) {
    return false;
  }
  const std::string_view view = text;
  return all_digits(view.substr(line_at + 9, column_at - line_at - 9)) &&
         all_digits(view.substr(column_at + 8));
}

std::string load_error(const fs::path& path) {
  const auto loaded = load_lumopack(path.string());
  return loaded ? "(loaded)" : loaded.error_text();
}

// Third-party JSON parsing cases, each used as the manifest of an otherwise valid pack.
TEST(Conformance, JsonTestSuiteFilesAsManifests) {
  const std::vector<fs::path> files = files_in(corpora / "json", ".json");
  ASSERT_GT(files.size(), 300u);
  temp_folder folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string json = read_file(file);
    const std::string name = file.filename().string();
    const fs::path whole = folder / "whole.zip";
    write_pack(whole, json);
    const std::string whole_error = load_error(whole);
    if (name.starts_with("n_") || name.starts_with("y_")) {
      // No case of the suite is a manifest, so each ends in a positioned format error.
      EXPECT_TRUE(is_positioned_format_error(whole_error)) << whole_error;
    } else {
      EXPECT_TRUE(whole_error == "(loaded)" || whole_error.starts_with("manifest.json 格式錯誤："))
          << whole_error;
    }
    if (name.starts_with("y_")) {
      // Valid JSON of any kind is welcome as the value of a member the loader does not read.
      const fs::path wrapped = folder / "wrapped.zip";
      write_pack(wrapped, manifest_with("\"extra\":" + json));
      EXPECT_EQ(load_error(wrapped), "(loaded)");
    }
  }
}

const std::vector<std::string> loader_texts = {
    "找不到 LumoPack 檔案，請重新匯入。",
    "無法開啟角色包：",
    "不是有效的 ZIP 角色包：",
    "角色包缺少必要檔案：",
    "檔案超過允許大小：",
    "讀取 ",
};

// Damaged, inconsistent, encrypted and unusual archives from libzip's own regression suite, each
// loaded as a pack and each of its entries read, must end in one of the loader's texts.
TEST(Conformance, LibzipRegressionArchivesAsPacks) {
  const std::vector<fs::path> files = files_in(corpora / "zip", ".zip");
  ASSERT_GT(files.size(), 150u);
  temp_folder folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const fs::path copy = folder / "copy.zip";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    const std::string error = load_error(copy);
    EXPECT_TRUE(starts_with_any(error, loader_texts)) << error;
    const auto archive = open_pack_archive(copy.string());
    if (!archive) continue;
    const zip_int64_t count = zip_get_num_entries(archive->handle(), 0);
    for (zip_int64_t i = 0; i < count && i < 200; ++i) {
      const char* name = zip_get_name(archive->handle(), static_cast<zip_uint64_t>(i), 0);
      if (name == nullptr) continue;
      const auto bytes = read_entry(*archive, name, 1048576);
      if (!bytes) {
        EXPECT_TRUE(starts_with_any(bytes.error_text(), loader_texts)) << bytes.error_text();
      }
    }
  }
}

}  // namespace
}  // namespace lumo::pack
