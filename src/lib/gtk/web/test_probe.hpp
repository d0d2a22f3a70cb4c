#pragma once

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Lets the end-to-end suite run scripts in the page of a test build. Each line on standard
// input is a JSON object {"id": <number>, "script": <async function body>}; each answer is
// one line on standard output:
//   LUMO_PROBE {"id":<number>,"ok":true,"value":<JSON of the returned value>}
//   LUMO_PROBE {"id":<number>,"ok":false,"error":<message>}
// Only builds configured with LUMO_TEST_PROBE contain it.
class test_probe {
 public:
  explicit test_probe(WebKitWebView* view);

  test_probe(const test_probe&) = delete;
  test_probe& operator=(const test_probe&) = delete;

 private:
  static gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer self);
  void run_line(const char* line);

  WebKitWebView* view_;
  glib_ptr<GIOChannel, g_io_channel_unref> input_;
  source_guard watch_;
};

}  // namespace lumo::gtk
