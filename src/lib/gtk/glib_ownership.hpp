#pragma once

#include <memory>
#include <utility>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Hands a GLib value back through its own release function; the deleter of the pointers below.
template <auto release>
struct released_by {
  template <class T>
  void operator()(T* owned) const {
    release(owned);
  }
};

// Owns one reference of a GObject: the one a *_new function gives, or one taken by share().
template <class T>
using gobject_ptr = std::unique_ptr<T, released_by<g_object_unref>>;

// Owns a GLib value that is not a GObject and has a release function of its own.
template <class T, auto release>
using glib_ptr = std::unique_ptr<T, released_by<release>>;

using owned_text = glib_ptr<gchar, g_free>;
using owned_bytes = glib_ptr<GBytes, g_bytes_unref>;

// A source made with g_source_new and attached to a main context: it is detached from the
// context before its last reference goes, or the context would go on dispatching it.
inline void detach_and_release(GSource* source) {
  g_source_destroy(source);
  g_source_unref(source);
}
using attached_source = glib_ptr<GSource, detach_and_release>;

// Receives the error a GLib call reports through `out()`, and frees it when it goes.
class error_slot {
 public:
  error_slot() = default;
  error_slot(const error_slot&) = delete;
  error_slot& operator=(const error_slot&) = delete;
  ~error_slot() { g_clear_error(&error_); }

  GError** out() { return &error_; }
  const char* message_or(const char* otherwise) const {
    return error_ != nullptr ? error_->message : otherwise;
  }

 private:
  GError* error_ = nullptr;
};

// Takes a reference of its own to an object whose reference belongs to someone else.
template <class T>
gobject_ptr<T> share(T* object) {
  return gobject_ptr<T>(static_cast<T*>(g_object_ref(object)));
}

// Takes the floating reference a new widget starts with as this owner's own; a container the
// widget goes into then takes a reference of its own.
template <class T>
gobject_ptr<T> sink(T* object) {
  return gobject_ptr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

// Owns a source attached to the default main context and removes it on destruction, so its
// callback never runs on an object that is gone. It holds a reference to the source rather than
// its id: when the callback ends the source (G_SOURCE_REMOVE), GLib marks it destroyed and the
// guard is no longer active, with nothing for the callback to clear, and the id is not given to
// another source while the guard could still remove it.
class source_guard {
 public:
  source_guard() = default;
  // Takes the source whose id g_timeout_add, g_idle_add or the like has just returned.
  explicit source_guard(guint id)
      : source_(id != 0 ? g_source_ref(g_main_context_find_source_by_id(nullptr, id)) : nullptr) {}

  bool active() const { return source_ && !g_source_is_destroyed(source_.get()); }

  void reset() { source_.reset(); }

 private:
  attached_source source_;
};

// Owns one signal handler and disconnects it on destruction, so a handler whose data is the
// owner is never called after the owner is gone. The instance must outlive the connection (it may
// be disposed, not finalized): keep the connection after the instance's owning pointer among the
// members.
class signal_connection {
 public:
  signal_connection() = default;
  signal_connection(gpointer instance, gulong id) : instance_(instance), id_(id) {}
  signal_connection(signal_connection&& other) noexcept
      : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
  signal_connection& operator=(signal_connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      instance_ = std::exchange(other.instance_, nullptr);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~signal_connection() { disconnect(); }

  // A widget's destruction disconnects every handler it has; disconnecting one of those again
  // would make GLib warn.
  void disconnect() {
    const gulong id = std::exchange(id_, 0);
    if (id != 0 && g_signal_handler_is_connected(instance_, id)) {
      g_signal_handler_disconnect(instance_, id);
    }
  }

 private:
  gpointer instance_ = nullptr;
  gulong id_ = 0;
};

// Connects a handler and gives the connection that keeps it.
inline signal_connection connect_signal(gpointer instance, const char* signal, GCallback handler,
                                        gpointer data) {
  return signal_connection(instance, g_signal_connect(instance, signal, handler, data));
}

}  // namespace lumo::gtk
