#pragma once

#include <functional>
#include <memory>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// One thread of a GLib pool for work that must not hold the window: reading packs, so that a
// slow or hung disk never does (it keeps answering drags, clicks, the panel and its close), and
// baking sheets ahead. Jobs run one after another in the order asked (a second load waits for
// the first), and what follows each runs on the main context of the thread that asked for it
// (the main loop's, for the window). Each worker has a thread of its own, so work of one kind never
// queues behind a hung job of another. Copies share the thread and its queue; when the last one
// goes, the jobs asked still run and the thread ends after them. Nothing waits for it: a read that
// never returns does not keep the window from closing.
class background_worker {
 public:
  background_worker();

  // Runs `work` on the worker, then `done` on the calling thread's main context.
  void run(std::function<void()> work, std::function<void()> done);

 private:
  std::shared_ptr<GThreadPool> pool_;
};

}  // namespace lumo::gtk
