/*
 * Exercises saved_record against a real file in a temporary folder. The fixture plants raw text
 * with write(), lets read() or save() act on it, then looks at what is left on disk. Together the
 * tests hold the record to three promises: entries come back in order, an unusable file is moved
 * aside rather than deleted, and a failed save leaves the earlier entries readable.
 */
#include "record/saved_record.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.hpp"

namespace lumo::record {
namespace {

namespace fs = std::filesystem;

using pack::testing::read_text;

class saved_record_test : public testing::Test {
 protected:
  void write(const std::string& text) {
    fs::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }

  // Throws if the folder does not exist yet, so call write() or save() first.
  std::vector<fs::path> kept_aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
      if (entry.path().filename().string().starts_with("saved-settings.json.damaged-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  pack::testing::temp_folder home_;
  // Built from home_, and record_ is built from path_, so the three must stay declared in this
  // order.
  fs::path path_ = home_ / "lumo-pet-player" / "saved-settings.json";
  saved_record record_{path_};
};

TEST_F(saved_record_test, gives_back_what_it_saved_in_order) {
  EXPECT_EQ(record_.read(), std::nullopt);
  const record_entries entries = {
      {"lumo-pet-player.settings.v1",
       R"({"wander":false,"actionTriggers":{"揮手":{"onClick":true}}})"},
      {"lumo-pet-player.last-pack-path", "/home/me/角色/pack \"one\".lumopack.zip"},
      {"empty", ""}};
  ASSERT_TRUE(record_.save(entries).ok());
  EXPECT_EQ(record_.read(), entries);
  // A save replaces the whole record: the three earlier entries must be gone, not merged.
  ASSERT_TRUE(record_.save({{"only", "one"}}).ok());
  EXPECT_EQ(record_.read(), (record_entries{{"only", "one"}}));
}

TEST_F(saved_record_test, keeps_a_copy_it_cannot_use_aside_and_reads_none) {
  const std::string damaged[] = {
      "{\"lumo-pet-player.settings.v1\": \"{}\"",  // cut short, as by a disk that filled up
      "[\"not\", \"an object\"]",
      "{\"settings\": {\"wander\": false}}",  // a member that is no text
      std::string(most_record_bytes + 1, ' '),
      std::string("\0\0\0\0", 4),
  };
  for (const std::string& text : damaged) {
    write(text);
    // Clears the copies of earlier rounds, so the count of one below belongs to this text alone.
    // It runs after write(), which creates the folder on the first round.
    for (const fs::path& old : kept_aside()) fs::remove(old);
    EXPECT_EQ(record_.read(), std::nullopt) << text.substr(0, 40);
    EXPECT_FALSE(fs::exists(path_));
    const auto aside = kept_aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_text(aside.front()), text);
  }
}

TEST_F(saved_record_test, a_failed_save_keeps_the_copy_there_was) {
  ASSERT_TRUE(record_.save({{"key", "kept"}}).ok());
  // The folder taken away and a file put in its place: no save can succeed now.
  const fs::path moved = home_ / "moved";
  fs::rename(path_.parent_path(), moved);
  std::ofstream(path_.parent_path()) << "in the way";
  auto saved = record_.save({{"key", "lost"}});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error_text(), "資料夾的位置上是一個檔案：" + path_.parent_path().string());
  // The file has to go first, since a folder cannot be renamed onto a regular file.
  fs::remove(path_.parent_path());
  fs::rename(moved, path_.parent_path());
  EXPECT_EQ(record_.read(), (record_entries{{"key", "kept"}}));
}

}  // namespace
}  // namespace lumo::record
