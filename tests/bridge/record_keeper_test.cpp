#include "bridge/record_keeper.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "held_runner.hpp"
#include "temp_folder.hpp"

namespace lumo::bridge {
namespace {

namespace fs = std::filesystem;

using pack::testing::read_text;

record::record_entries entries_of(const std::string& value) { return {{"lumo.settings", value}}; }

std::string file_of(const std::string& value) { return R"({"lumo.settings":")" + value + "\"}\n"; }

class record_keeper_test : public testing::Test {
 protected:
  // Asks for a save and collects what its listener hears, "ok" or the failure's text.
  void save(const std::string& value) {
    keeper_.save(entries_of(value), [this, value](const result<void>& saved) {
      heard_.push_back(value + ": " + (saved ? std::string("ok") : saved.error_text()));
    });
  }

  // Lets the runner's oldest job run on "the worker", then what follows it on "the main loop".
  void finish_next() {
    ASSERT_GT(runner_.work.size(), finished_);
    runner_.work[finished_]();
    runner_.done[finished_]();
    ++finished_;
  }

  pack::testing::temp_folder home_;
  fs::path path_ = home_ / "data" / "saved-settings.json";
  held_runner runner_;
  std::size_t finished_ = 0;
  record_keeper keeper_{record::saved_record(path_), runner_.function()};
  std::vector<std::string> heard_;
};

TEST_F(record_keeper_test, writes_nothing_on_the_asking_thread_and_answers_once_it_is_on_the_disk) {
  save("a");
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_EQ(runner_.work.size(), 1u);
  runner_.work[0]();
  EXPECT_EQ(read_text(path_), file_of("a"));
  EXPECT_TRUE(heard_.empty());
  runner_.done[0]();
  EXPECT_EQ(heard_, std::vector<std::string>{"a: ok"});
}

// A stalled disk holds the first save; the changes made meanwhile are written once, the newest,
// right after it, and every call hears back.
TEST_F(record_keeper_test, writes_only_the_newest_of_the_saves_that_waited) {
  save("a");
  save("b");
  save("c");
  save("d");
  ASSERT_EQ(runner_.work.size(), 1u);
  finish_next();
  EXPECT_EQ(read_text(path_), file_of("a"));
  EXPECT_EQ(heard_, std::vector<std::string>{"a: ok"});
  // The newest waiting save starts as soon as the one before it ends.
  ASSERT_EQ(runner_.work.size(), 2u);
  finish_next();
  EXPECT_EQ(read_text(path_), file_of("d"));
  EXPECT_EQ(heard_, (std::vector<std::string>{"a: ok", "b: ok", "c: ok", "d: ok"}));
  EXPECT_EQ(runner_.work.size(), 2u);
  // Once nothing runs, a save starts at once again.
  save("e");
  ASSERT_EQ(runner_.work.size(), 3u);
  finish_next();
  EXPECT_EQ(read_text(path_), file_of("e"));
}

TEST_F(record_keeper_test, tells_each_waiting_call_why_the_save_failed_and_keeps_the_old_copy) {
  save("a");
  finish_next();
  // A file where the folder of the copy's temporary file must go.
  fs::rename(home_ / "data", home_ / "moved");
  std::ofstream(home_ / "data") << "in the way";
  save("b");
  save("c");
  finish_next();
  finish_next();
  ASSERT_EQ(heard_.size(), 3u);
  for (std::size_t i = 1; i < heard_.size(); ++i) {
    EXPECT_NE(heard_[i].find("資料夾的位置上是一個檔案"), std::string::npos) << heard_[i];
  }
  EXPECT_EQ(read_text(home_ / "moved" / "saved-settings.json"), file_of("a"));
}

TEST_F(record_keeper_test, reads_the_copy_on_the_runner) {
  save("a");
  finish_next();
  std::vector<std::optional<record::record_entries>> read;
  keeper_.read([&](std::optional<record::record_entries> entries) { read.push_back(entries); });
  EXPECT_TRUE(read.empty());
  finish_next();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], entries_of("a"));
}

}  // namespace
}  // namespace lumo::bridge
