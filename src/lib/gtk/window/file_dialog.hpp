#pragma once

#include <filesystem>

#include "bridge/window_services.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The native open-file dialog, modal to its window: files only, one selection.
class file_dialog {
 public:
  // Links to packs whose path is not valid UTF-8 go into `alias_folder`.
  explicit file_dialog(std::filesystem::path alias_folder);
  ~file_dialog();

  file_dialog(const file_dialog&) = delete;
  file_dialog& operator=(const file_dialog&) = delete;

  // Shows the dialog and answers once it closes. A request while one is open is answered
  // at once as cancelled: there is one dialog per window.
  void open(GtkWindow* parent, const bridge::open_dialog_options& options,
            bridge::dialog_answer answer);

 private:
  static void on_response(GtkNativeDialog* dialog, gint response, gpointer self);

  gobject_ptr<GtkFileChooserNative> chooser_;
  signal_connection response_;
  bridge::dialog_answer answer_;
  std::filesystem::path alias_folder_;
};

}  // namespace lumo::gtk
