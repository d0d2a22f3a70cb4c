/*
 * Checks from what the work recorded in the test's locals that it ran once, on another thread and
 * with a large enough stack.
 */
#include "app/startup_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace lumo::app {
namespace {

TEST(startup_thread, runs_the_work_once_on_another_thread_with_an_8_mib_stack) {
  int runs = 0;
  std::size_t stack_bytes = 0;
  pthread_t caller = pthread_self();
  bool on_other_thread = false;
  auto started = run_on_startup_thread([&] {
    ++runs;
    on_other_thread = !pthread_equal(pthread_self(), caller);
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack_bytes);
    pthread_attr_destroy(&attributes);
  });
  ASSERT_TRUE(started.ok()) << started.error_text();
  // The locals are read without a lock, so the work must have ended when the call returns.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(on_other_thread);
  EXPECT_GE(stack_bytes, std::size_t{8388608});
}

}  // namespace
}  // namespace lumo::app
