#include "gtk/background_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace lumo::gtk {
namespace {

// Runs the default main context, as the main loop would, until `done` says so.
template <class Condition>
void dispatch_until(Condition done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

TEST(background_worker, runs_jobs_in_order_on_its_thread_and_their_ends_on_the_main_context) {
  GThread* test_thread = g_thread_self();
  std::mutex lock;
  std::vector<int> worked;
  std::vector<int> ended;
  std::atomic<int> works_finished = 0;
  std::atomic<bool> worked_elsewhere = true;
  bool ended_here = true;
  background_worker worker;
  // Copies share the one thread and its queue.
  background_worker copy = worker;
  for (int job = 0; job < 3; ++job) {
    (job % 2 == 0 ? worker : copy)
        .run(
            [&, job] {
              // The first job is the slowest: a second thread would finish the others first.
              if (job == 0) g_usleep(50'000);
              if (g_thread_self() == test_thread) worked_elsewhere = false;
              std::lock_guard held(lock);
              worked.push_back(job);
              ++works_finished;
            },
            [&, job] {
              if (g_thread_self() != test_thread) ended_here = false;
              ended.push_back(job);
            });
  }
  while (works_finished < 3) g_usleep(1'000);
  // Every work is done, and no end ran: they wait for the main context.
  EXPECT_TRUE(ended.empty());
  dispatch_until([&] { return ended.size() == 3; });
  EXPECT_EQ(worked, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ended, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(worked_elsewhere);
  EXPECT_TRUE(ended_here);
}

// A read from a disk that never answers: its worker's owner must be able to go at once, and the
// job, once it returns, still ends on the main context.
TEST(background_worker, goes_without_waiting_for_a_hung_job_which_still_ends_later) {
  std::mutex lock;
  std::condition_variable released_cv;
  bool started = false;
  bool released = false;
  bool released_in_time = false;
  bool ended = false;
  {
    background_worker worker;
    worker.run(
        [&] {
          std::unique_lock held(lock);
          started = true;
          released_cv.notify_all();
          released_in_time =
              released_cv.wait_for(held, std::chrono::seconds(10), [&] { return released; });
        },
        [&] { ended = true; });
    std::unique_lock held(lock);
    released_cv.wait(held, [&] { return started; });
  }
  {
    std::lock_guard held(lock);
    released = true;
  }
  released_cv.notify_all();
  dispatch_until([&] { return ended; });
  EXPECT_TRUE(released_in_time) << "the worker's going waited for its job";
}

// The stored pack's read hangs on a share that stopped answering: an import asked after it runs
// and ends at once, and the hung read still ends once the share answers.
TEST(background_worker, with_a_thread_per_job_runs_a_later_job_while_an_earlier_one_hangs) {
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  std::vector<int> ended;
  background_worker worker(background_worker::threads::one_per_job);
  worker.run(
      [&] {
        std::unique_lock held(lock);
        changed.wait(held, [&] { return released; });
      },
      [&] { ended.push_back(0); });
  worker.run([] {}, [&] { ended.push_back(1); });
  dispatch_until([&] { return !ended.empty(); });
  EXPECT_EQ(ended, std::vector<int>{1});
  {
    std::lock_guard held(lock);
    released = true;
  }
  changed.notify_all();
  dispatch_until([&] { return ended.size() == 2; });
  EXPECT_EQ(ended, (std::vector<int>{1, 0}));
}

// A save on a disk that answers is on the disk before the caller goes on; one on a disk that
// stalls holds the caller only for the wait asked.
TEST(background_worker, lets_the_caller_wait_a_while_for_the_work_but_never_longer) {
  for (const bool hangs : {false, true}) {
    SCOPED_TRACE(hangs ? "a job that hangs" : "a job that ends");
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    std::atomic<bool> worked = false;
    bool ended = false;
    background_worker worker;
    worker.run(
        [&] {
          std::unique_lock held(lock);
          changed.wait(held, [&] { return released || !hangs; });
          worked = true;
        },
        [&] { ended = true; }, std::chrono::minutes(hangs ? 0 : 5) + std::chrono::milliseconds(50));
    EXPECT_EQ(worked, !hangs);
    // What follows the work still waits for the main context.
    EXPECT_FALSE(ended);
    {
      std::lock_guard held(lock);
      released = true;
    }
    changed.notify_all();
    dispatch_until([&] { return ended; });
    EXPECT_TRUE(worked);
  }
}

}  // namespace
}  // namespace lumo::gtk
