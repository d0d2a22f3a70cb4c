#include "bridge/monitor_cache.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

TEST(monitor_cache, reads_once_and_again_only_after_a_change) {
  int reads = 0;
  int width = 1280;
  monitor_cache cache([&] {
    ++reads;
    return std::vector<monitor_info>{{"m", 1.0, {0, 0}, {width, 800}, {0, 0}, {width, 760}}};
  });
  EXPECT_EQ(cache.get().front().size.width, 1280);
  width = 1024;
  EXPECT_EQ(cache.get().front().size.width, 1280);
  EXPECT_EQ(reads, 1);
  cache.forget();
  EXPECT_EQ(cache.get().front().size.width, 1024);
  EXPECT_EQ(cache.get().front().size.width, 1024);
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace lumo::bridge
