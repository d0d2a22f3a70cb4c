/*
 * Checks that the owning wrappers for GLib objects, memory, main-loop sources and signal handlers
 * release what they hold at the right moment and not before. The tests look from outside the
 * wrapper: a weak pointer shows finalization, a lookup by id in the default main context shows
 * whether a source is attached, and a counter shows whether a handler still runs. Inner blocks
 * bound a wrapper's life, so the checks after them see what its destructor did. The 60-second
 * timers only need to exist; none is meant to fire.
 */
#include "gtk/glib_ownership.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace lumo::gtk {
namespace {

// Tells whether an object has been finalized: a weak pointer GLib clears then.
struct finalize_watch {
  // Takes no reference, so watching does not prolong the object's life. GLib keeps the address of
  // `object_` and writes null there, so the watch must stay where it was made.
  explicit finalize_watch(GObject* object) : object_(object) {
    g_object_add_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
  }
  // If the object outlives the watch, GLib would later write into memory that is gone, so the
  // address is withdrawn. After finalization there is no object left to withdraw it from.
  ~finalize_watch() {
    if (object_ != nullptr) {
      g_object_remove_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
  }
  bool finalized() const { return object_ == nullptr; }

  GObject* object_;
};

TEST(gobject_ptr, gives_its_reference_back_when_it_goes) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  finalize_watch watch(object);
  {
    // Takes over the single reference from g_object_new. If it added another, the object would
    // outlive this block and the last check would fail.
    gobject_ptr<GObject> owned(object);
    EXPECT_FALSE(watch.finalized());
  }
  EXPECT_TRUE(watch.finalized());
}

TEST(gobject_ptr, keeps_the_object_while_a_shared_reference_lives) {
  gobject_ptr<GObject> first(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  finalize_watch watch(first.get());
  // The count goes from one to two here, back to one when `first` is reset, stays at one through
  // the move, and reaches zero at the last reset.
  gobject_ptr<GObject> second = share(first.get());
  first.reset();
  EXPECT_FALSE(watch.finalized());
  gobject_ptr<GObject> moved = std::move(second);
  EXPECT_FALSE(watch.finalized());
  moved.reset();
  EXPECT_TRUE(watch.finalized());
}

TEST(glib_ptr, releases_through_its_own_function) {
  owned_bytes bytes(g_bytes_new_static("abc", 3));
  // g_bytes_ref returns the same GBytes with one more reference, so the size can still be read
  // after the first owner lets go.
  owned_bytes other(g_bytes_ref(bytes.get()));
  bytes.reset();
  EXPECT_EQ(g_bytes_get_size(other.get()), 3u);
  owned_text text(g_strdup("text"));
  EXPECT_STREQ(text.get(), "text");
}

// Never ends its own source, so when one disappears the guard or holder must have removed it.
gboolean keep_going(gpointer) { return G_SOURCE_CONTINUE; }

bool source_attached(guint id) { return g_main_context_find_source_by_id(nullptr, id) != nullptr; }

TEST(source_guard, removes_its_source_when_it_goes) {
  guint id = g_timeout_add(60000, keep_going, nullptr);
  {
    source_guard guard(id);
    EXPECT_TRUE(guard.active());
    EXPECT_TRUE(source_attached(id));
  }
  EXPECT_FALSE(source_attached(id));
}

// Two live sources tell the outcomes apart: the assignment must remove `replaced` at once, and the
// end of the emptied `first` must leave `kept` attached.
TEST(source_guard, moves_its_source_and_removes_the_one_it_held_on_assignment) {
  guint kept = g_timeout_add(60000, keep_going, nullptr);
  guint replaced = g_timeout_add(60000, keep_going, nullptr);
  source_guard holder(replaced);
  {
    source_guard first(kept);
    holder = std::move(first);
    EXPECT_FALSE(first.active());
    EXPECT_FALSE(source_attached(replaced));
  }
  EXPECT_TRUE(source_attached(kept));
  holder.reset();
  EXPECT_FALSE(holder.active());
  EXPECT_FALSE(source_attached(kept));
}

// Counts what GLib reports as misuse (a critical or a warning) while it lives.
class glib_complaints {
 public:
  // Watches only the "GLib" log domain, where g_source_remove complains about an id it cannot
  // find.
  glib_complaints()
      : handler_(g_log_set_handler(
            "GLib", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), count,
            &count_)) {}
  ~glib_complaints() { g_log_remove_handler("GLib", handler_); }
  // GLib holds the address of this object's counter, and a copy would remove the same handler a
  // second time.
  glib_complaints(const glib_complaints&) = delete;
  glib_complaints& operator=(const glib_complaints&) = delete;

  int count() const { return count_; }

 private:
  static void count(const gchar*, GLogLevelFlags, const gchar*, gpointer complaints) {
    ++*static_cast<int*>(complaints);
  }

  int count_ = 0;
  guint handler_;
};

// A callback that asks to run again until it has run `runs_wanted` times.
struct counted_runs {
  int runs_wanted;
  int runs = 0;
};

// With three runs wanted, runs one and two return G_SOURCE_CONTINUE and the third returns
// G_SOURCE_REMOVE, on which GLib destroys the source itself.
gboolean run_until_wanted(gpointer data) {
  auto* counted = static_cast<counted_runs*>(data);
  ++counted->runs;
  return counted->runs < counted->runs_wanted ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// Dispatches the default context until `runs` has grown by one.
void dispatch_once(const int& runs) {
  // One iteration may dispatch some other source, hence the loop. It blocks while nothing is
  // ready, so a source that raises `runs` must be attached.
  const int before = runs;
  while (runs == before) g_main_context_iteration(nullptr, TRUE);
}

TEST(source_guard, stays_active_until_its_callback_ends_the_source) {
  for (int runs_wanted : {1, 3}) {
    SCOPED_TRACE(runs_wanted);
    glib_complaints complaints;
    counted_runs counted{runs_wanted};
    guint id = g_idle_add(run_until_wanted, &counted);
    {
      source_guard guard(id);
      for (int run = 1; run <= runs_wanted; ++run) {
        dispatch_once(counted.runs);
        // The guard has to notice an end it did not cause: with one run wanted it is inactive
        // after the first, with three it stays active through the second.
        EXPECT_EQ(guard.active(), run < runs_wanted) << "after run " << run;
      }
      EXPECT_FALSE(source_attached(id));
      // Another source made meanwhile must survive the guard of the ended one.
      guint later = g_timeout_add(60000, keep_going, nullptr);
      // Makes the guard let go of a source that has already ended. Removing the old id again would
      // log a critical, which `complaints` counts.
      guard = source_guard();
      EXPECT_TRUE(source_attached(later));
      g_source_remove(later);
    }
    EXPECT_EQ(complaints.count(), 0);
  }
}

TEST(attached_source, detaches_its_source_and_frees_it_when_it_goes) {
  GSource* source = g_timeout_source_new(60000);
  g_source_set_callback(source, keep_going, nullptr, nullptr);
  guint id = g_source_attach(source, nullptr);
  // A reference of the test's own shows the holder's going detached it, not only released it.
  g_source_ref(source);
  {
    attached_source owned(source);
    EXPECT_TRUE(source_attached(id));
  }
  // The context took its own reference on attaching, so merely dropping the creator's would leave
  // the source attached and findable.
  EXPECT_FALSE(source_attached(id));
  EXPECT_TRUE(g_source_is_destroyed(source));
  g_source_unref(source);
}

void count_notify(GObject*, GParamSpec*, gpointer calls) { ++*static_cast<int*>(calls); }

TEST(signal_connection, disconnects_its_handler_when_it_goes) {
  gobject_ptr<GObject> object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  int calls = 0;
  {
    signal_connection connection =
        connect_signal(object.get(), "notify", G_CALLBACK(count_notify), &calls);
    // The signal passes a GParamSpec, but null will do here because the handler reads only its
    // counter.
    g_signal_emit_by_name(object.get(), "notify", nullptr);
    EXPECT_EQ(calls, 1);
  }
  g_signal_emit_by_name(object.get(), "notify", nullptr);
  EXPECT_EQ(calls, 1);
}

TEST(signal_connection, moves_the_handler_with_it) {
  gobject_ptr<GObject> object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  int calls = 0;
  signal_connection kept;
  {
    signal_connection connection =
        connect_signal(object.get(), "notify", G_CALLBACK(count_notify), &calls);
    // The emptied connection goes at the end of this block and must not take the handler with it;
    // the next emission, which raises `calls` to one, shows that.
    kept = std::move(connection);
  }
  g_signal_emit_by_name(object.get(), "notify", nullptr);
  EXPECT_EQ(calls, 1);
  kept.disconnect();
  g_signal_emit_by_name(object.get(), "notify", nullptr);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace lumo::gtk
