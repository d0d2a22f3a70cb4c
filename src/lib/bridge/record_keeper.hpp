#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "bridge/background_runner.hpp"
#include "record/saved_record.hpp"
#include "result.hpp"

namespace lumo::bridge {

// Reads and replaces the durable copy of the page's record through a runner, so that a data
// folder on a disk that stalls (a home on a network share that stops answering) holds the worker
// and never the window: drags, clicks and the window manager's close go on meanwhile. Saves run
// one at a time. The page sends the record whole, so of the saves asked while one runs only the
// newest is written, once that one ends; the calls it replaced hear its outcome, which is theirs
// too. Copies share the copy's state, which lives for as long as a save is under way.
class record_keeper {
 public:
  using read_listener = std::function<void(std::optional<record::record_entries>)>;
  using save_listener = std::function<void(const result<void>&)>;

  record_keeper(record::saved_record record, background_runner runner);

  // Reads the copy on the runner; `listener` hears it back on the asking thread.
  void read(read_listener listener) const;

  // Replaces the copy with `entries` on the runner; `listener` hears back once they are on the
  // disk, or why they are not.
  void save(record::record_entries entries, save_listener listener) const;

 private:
  struct state;
  static void start_save(const std::shared_ptr<state>& shared, record::record_entries entries,
                         std::vector<save_listener> listeners);

  std::shared_ptr<state> state_;
};

}  // namespace lumo::bridge
