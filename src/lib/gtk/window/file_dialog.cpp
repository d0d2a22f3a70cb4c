/*
 * Shows one native file chooser at a time and passes its outcome to the caller's answer. Opening
 * stores the answer and connects the response signal before showing the dialog; the response
 * handler turns the choice into a path, clears that state and only then answers.
 */
#include "gtk/window/file_dialog.hpp"

#include <optional>
#include <string>
#include <utility>

#include "dialog/dialog_patterns.hpp"
#include "record/pack_alias.hpp"

namespace lumo::gtk {
namespace {

// The filter is returned with a floating reference, which the chooser takes over when it is added.
GtkFileFilter* make_filter(const bridge::file_filter& wanted) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, wanted.name.c_str());
  for (const auto& extension : wanted.extensions) {
    gtk_file_filter_add_pattern(filter, dialog::extension_pattern(extension).c_str());
  }
  return filter;
}

}  // namespace

file_dialog::file_dialog(std::filesystem::path alias_folder)
    : alias_folder_(std::move(alias_folder)) {}

file_dialog::~file_dialog() {
  // Disconnected first, so no response can reach this object while it is being torn down.
  response_.disconnect();
  if (chooser_) gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_.get()));
}

void file_dialog::open(GtkWindow* parent, const bridge::open_dialog_options& options,
                       bridge::dialog_answer answer) {
  if (chooser_) {
    answer(std::optional<std::string>());
    return;
  }
  chooser_.reset(gtk_file_chooser_native_new(options.title.c_str(), parent,
                                             GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(chooser_.get());
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Without a folder GTK opens on "Recent", which is empty for a new user and refuses a
  // typed path.
  gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  for (const auto& filter : options.filters) {
    gtk_file_chooser_add_filter(chooser, make_filter(filter));
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  answer_ = std::move(answer);
  response_ = connect_signal(chooser, "response", G_CALLBACK(on_response), this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void file_dialog::on_response(GtkNativeDialog* dialog, gint response, gpointer self) {
  auto* owner = static_cast<file_dialog*>(self);
  // Starts as the cancelled answer, an empty optional, which stays if the user backs out or the
  // choice has no local file name.
  result<std::optional<std::string>> path = std::optional<std::string>();
  if (response == GTK_RESPONSE_ACCEPT) {
    owned_text chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (chosen && g_utf8_validate(chosen.get(), -1, nullptr)) {
      path = std::optional<std::string>(chosen.get());
    } else if (chosen) {
      // File names on Linux are plain bytes, so one holding a lone 0xFF is not valid UTF-8; such a
      // path is answered with its alias, or with the error if making the alias fails.
      auto alias = record::pack_alias(owner->alias_folder_, chosen.get());
      if (alias) {
        path = std::optional<std::string>(std::move(*alias));
      } else {
        path = std::move(alias).take_error();
      }
    }
  }
  // The dialog is done with, so the next request may open another.
  owner->response_.disconnect();
  owner->chooser_.reset();
  // The answer is moved out and the member cleared before the call, so an answer that opens
  // another dialog finds this object free and its new answer is not overwritten.
  bridge::dialog_answer answer = std::move(owner->answer_);
  owner->answer_ = nullptr;
  answer(std::move(path));
}

}  // namespace lumo::gtk
