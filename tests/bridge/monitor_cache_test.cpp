/*
 * Checks a cached monitor list against a reader that counts its calls and a clock the test moves
 * by hand. Each test changes the width behind the cache's back, so the width it returns tells
 * whether the list was read anew.
 */
#include "bridge/monitor_cache.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

class monitor_cache_test : public testing::Test {
 protected:
  int reads_ = 0;
  int width_ = 1280;
  std::int64_t now_ = 1'000'000;
  monitor_cache cache_{
      [this] {
        ++reads_;
        return std::vector<monitor_info>{{"m", 1.0, {0, 0}, {width_, 800}, {0, 0}, {width_, 760}}};
      },
      [this] { return now_; }};
};

TEST_F(monitor_cache_test, reads_once_and_again_only_after_a_change) {
  EXPECT_EQ(cache_.get().front().size.width, 1280);
  width_ = 1024;
  EXPECT_EQ(cache_.get().front().size.width, 1280);
  EXPECT_EQ(reads_, 1);
  cache_.forget();
  EXPECT_EQ(cache_.get().front().size.width, 1024);
  EXPECT_EQ(cache_.get().front().size.width, 1024);
  EXPECT_EQ(reads_, 2);
}

TEST_F(monitor_cache_test, reads_again_once_the_list_is_old_though_no_change_was_announced) {
  EXPECT_EQ(cache_.get().front().size.width, 1280);
  width_ = 1024;
  // Age counts from the last read: one microsecond short of the limit keeps 1280, exactly the
  // limit reads 1024, and the count then starts over.
  now_ += monitor_list_most_age_us - 1;
  EXPECT_EQ(cache_.get().front().size.width, 1280);
  now_ += 1;
  EXPECT_EQ(cache_.get().front().size.width, 1024);
  now_ += monitor_list_most_age_us - 1;
  EXPECT_EQ(cache_.get().front().size.width, 1024);
  EXPECT_EQ(reads_, 2);
}

}  // namespace
}  // namespace lumo::bridge
