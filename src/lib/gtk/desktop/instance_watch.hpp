#pragma once

#include <functional>

#include "gtk/glib_ownership.hpp"
#include "instance/instance_claim.hpp"

namespace lumo::gtk {

// Answers later starts of the same profile on the main loop: each one's request runs `show`.
class instance_watch {
 public:
  instance_watch(const instance::instance_claim& claim, std::function<void()> show);

  instance_watch(const instance_watch&) = delete;
  instance_watch& operator=(const instance_watch&) = delete;

 private:
  static gboolean on_request(gint fd, GIOCondition condition, gpointer self);

  const instance::instance_claim& claim_;
  std::function<void()> show_;
  source_guard source_;
};

}  // namespace lumo::gtk
