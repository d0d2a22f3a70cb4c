#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "bridge/background_runner.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// A GLib thread pool for work that must not hold the window: reading packs and saving the
// settings, so that a slow or hung disk never does (it keeps answering drags, clicks, the panel
// and its close), and baking sheets ahead. What follows each job runs on the main context of the
// thread that asked for it (the main loop's, for the window). Each worker has threads of its own,
// so work of one kind never queues behind a hung job of another. Copies share the threads and
// their queue; when the last one goes, the jobs asked still run and the threads end after them.
// Nothing waits for them: a read that never returns does not keep the window from closing.
class background_worker {
 public:
  enum class threads {
    // Jobs run one after another in the order asked.
    one,
    // Every job starts at once on a thread of its own: a read that hangs on a dead share never
    // holds back the next one.
    one_per_job,
  };

  explicit background_worker(threads count = threads::one);

  // Runs `work` on the worker, then `done` on the calling thread's main context. With a `wait`,
  // the caller waits that long at most for the work to end (never for `done`).
  void run(std::function<void()> work, std::function<void()> done,
           std::chrono::milliseconds wait = {});

  // `run` as the bridge asks for it, sharing this worker's thread, with the same `wait`.
  bridge::background_runner runner(std::chrono::milliseconds wait = {}) const;

 private:
  std::shared_ptr<GThreadPool> pool_;
};

}  // namespace lumo::gtk
