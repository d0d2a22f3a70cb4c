/*
 * Loads small packs through sprite_store and looks their files up by references such as
 * "sprite-2/1": the number of the load, then the index of the file within it. Every load that
 * begins uses up a number, even one that fails or is overtaken, so a reference is not reused. A
 * load that succeeds replaces the files held before, while one that fails or is overtaken leaves
 * them alone. The last test drives two loads at once through an injected loader.
 */
#include "sprite/sprite_store.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "pack_fixture.hpp"
#include "temp_folder.hpp"

namespace lumo::sprite {
namespace {

namespace fs = std::filesystem;
namespace fixture = lumo::pack::testing;

// Gives a missing file a readable text, so a failed lookup shows up as a mismatch instead of a
// null dereference.
std::string text_of(const std::shared_ptr<const pack::entry_bytes>& bytes) {
  if (bytes == nullptr) return "(none)";
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

class sprite_store_test : public testing::Test {
 protected:
  // Writes a new file on each call, holding the default idle sprite and the given walking bytes.
  // Text that is no PNG makes a pack whose load fails.
  std::string pack_with_walking(const std::string& walking) {
    const fs::path path = folder_ / ("pack" + std::to_string(++count_) + ".lumopack.zip");
    fixture::write_pack(path, fixture::manifest_with(), {{"sprites/walking.png", walking}});
    return path.string();
  }

  fixture::temp_folder folder_;
  int count_ = 0;
  sprite_store store_;
};

TEST_F(sprite_store_test, finds_the_files_of_the_last_load_by_their_references) {
  // A size of 99 sets these bytes apart from the idle sprite's default 64, so mixed-up references
  // would be noticed.
  const std::string walking = fixture::png_sprite(1024, 1024, 99);
  auto json = store_.load(pack_with_walking(walking));
  ASSERT_TRUE(json) << json.error_text();
  EXPECT_NE(json->find(R"("idle":"sprite-1/0","sleeping":null,"walking":"sprite-1/1")"),
            std::string::npos)
      << *json;
  EXPECT_EQ(text_of(store_.find("sprite-1/0")), fixture::png_sprite());
  EXPECT_EQ(text_of(store_.find("sprite-1/1")), walking);
  EXPECT_EQ(store_.generation(), 1u);
}

TEST_F(sprite_store_test, names_the_sheet_of_each_state_the_last_load_has) {
  EXPECT_EQ(store_.state_reference("idle"), std::nullopt);
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite())));
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite(1024, 1024, 5))));
  EXPECT_EQ(store_.state_reference("idle"), "sprite-2/0");
  EXPECT_EQ(store_.state_reference("walking"), "sprite-2/1");
  for (const char* absent : {"sleeping", "dragging", "Idle", ""}) {
    EXPECT_EQ(store_.state_reference(absent), std::nullopt) << absent;
  }
  // The failed load takes number 3, yet the states must still point at load 2.
  ASSERT_FALSE(store_.load(pack_with_walking("not a picture")));
  EXPECT_EQ(store_.state_reference("walking"), "sprite-2/1");
}

TEST_F(sprite_store_test, knows_no_other_reference) {
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite())));
  // The pack has two files, so index 2 is just past the end. The last number is 2^64 + 1, which
  // would wrap to 1 in 64 bits and wrongly match "sprite-1/1".
  for (const char* reference :
       {"sprite-1/2", "sprite-1/", "sprite-1/01", "sprite-1/1x", "sprite-1/-1", "sprite-2/0",
        "sprite-1", "", "Sprite-1/0", "sprite-1/18446744073709551617"}) {
    EXPECT_EQ(store_.find(reference), nullptr) << reference;
  }
}

TEST_F(sprite_store_test, a_new_load_releases_the_files_of_the_one_it_replaces) {
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite())));
  const std::string walking = fixture::png_sprite(1024, 1024, 77);
  ASSERT_TRUE(store_.load(pack_with_walking(walking)));
  EXPECT_EQ(store_.find("sprite-1/0"), nullptr);
  EXPECT_EQ(text_of(store_.find("sprite-2/1")), walking);
  EXPECT_EQ(store_.generation(), 2u);
}

// The main thread may still decode a sheet it found while a load on another thread replaces it.
TEST_F(sprite_store_test, a_file_found_stays_whole_after_its_pack_is_replaced) {
  const std::string walking = fixture::png_sprite(1024, 1024, 77);
  ASSERT_TRUE(store_.load(pack_with_walking(walking)));
  // The shared pointer keeps the bytes alive after the store lets go of them.
  auto found = store_.find("sprite-1/1");
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite())));
  EXPECT_EQ(store_.find("sprite-1/1"), nullptr);
  EXPECT_EQ(text_of(found), walking);
}

TEST_F(sprite_store_test, a_failed_load_changes_nothing) {
  ASSERT_TRUE(store_.load(pack_with_walking(fixture::png_sprite())));
  auto failed = store_.load(pack_with_walking("not a picture"));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error_text(), "sprites/walking.png 不是有效的 PNG 圖片");
  EXPECT_EQ(text_of(store_.find("sprite-1/0")), fixture::png_sprite());
  EXPECT_EQ(store_.generation(), 1u);
  // The next good load still gets references no earlier load used.
  auto next = store_.load(pack_with_walking(fixture::png_sprite()));
  ASSERT_TRUE(next);
  // The failed load used number 2, so this one is number 3.
  EXPECT_NE(store_.find("sprite-3/0"), nullptr);
}

// The stored pack's read hangs on a share that stopped answering while the user imports another:
// the import is held at once, and the pack the stalled read brings later is dropped.
TEST(sprite_store, a_load_that_ends_after_a_later_one_began_changes_nothing) {
  fixture::temp_folder folder;
  const fs::path late = folder / "stalled.lumopack.zip";
  const fs::path next = folder / "next.lumopack.zip";
  fixture::write_pack(late, fixture::manifest_with(), {});
  fixture::write_pack(next, fixture::manifest_with(), {});
  std::mutex lock;
  std::condition_variable changed;
  bool stalled_read_started = false;
  bool share_answers = false;
  // Only the stalled path waits. The lock is released during the wait and again before the real
  // read, so the other load passes straight through.
  sprite_store store([&](const std::string& path, const std::optional<std::string>& prefix) {
    if (path == late.string()) {
      std::unique_lock held(lock);
      stalled_read_started = true;
      changed.notify_all();
      changed.wait(held, [&] { return share_answers; });
    }
    return pack::load_lumopack(path, prefix);
  });
  std::optional<result<std::string>> late_outcome;
  std::thread stalled([&] { late_outcome.emplace(store.load(late.string())); });
  {
    std::unique_lock held(lock);
    // Makes sure the stalled load began first and holds number 1; without this wait the import
    // could overtake it and the order under test would be left to chance.
    changed.wait(held, [&] { return stalled_read_started; });
  }
  // Runs while the other read is still blocked, so a store that held a lock across reading would
  // hang here.
  auto imported = store.load(next.string());
  ASSERT_TRUE(imported) << imported.error_text();
  EXPECT_NE(imported->find("sprite-2/0"), std::string::npos) << *imported;
  {
    std::lock_guard held(lock);
    share_answers = true;
  }
  changed.notify_all();
  // The thread writes late_outcome, so it may be read only after the join.
  stalled.join();
  ASSERT_TRUE(late_outcome.has_value());
  ASSERT_FALSE(*late_outcome);
  EXPECT_EQ(late_outcome->error_text(), superseded_load_text);
  // One load took effect, yet the generation is 2: it is the number of the load held, not a count
  // of successes.
  EXPECT_EQ(store.generation(), 2u);
  EXPECT_EQ(store.state_reference("idle"), "sprite-2/0");
  EXPECT_EQ(store.find("sprite-1/0"), nullptr);
}

}  // namespace
}  // namespace lumo::sprite
