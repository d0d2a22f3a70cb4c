/*
 * Reads script requests from standard input on the GLib main loop, runs each in the web view and
 * prints its answer. The input watch hands a line to the parser, which starts the script and
 * returns at once; the completion callback writes the answer later. Nothing is queued here, so
 * answers come in the order scripts finish, and the id ties each to its request.
 */
#include "gtk/web/test_probe.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {
namespace {

void write_answer(int64_t id, bool ok, const std::string& payload_json) {
  // The payload goes in as it is, so it must already be JSON: id 7 with payload 3 gives
  // {"id":7,"ok":true,"value":3}.
  std::string line = "LUMO_PROBE {\"id\":" + std::to_string(id) +
                     (ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":") + payload_json +
                     "}\n";
  std::fputs(line.c_str(), stdout);
  // A piped stdout is block buffered; without the flush the reader could wait for an answer still
  // held here.
  std::fflush(stdout);
}

std::string json_string(const char* text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text);
  return buffer.GetString();
}

void on_script_done(GObject* view, GAsyncResult* outcome, gpointer data) {
  auto id = static_cast<int64_t>(reinterpret_cast<intptr_t>(data));
  error_slot failure;
  gobject_ptr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(view), outcome, failure.out()));
  if (!value) {
    write_answer(id, false, json_string(failure.message_or("script failed")));
    return;
  }
  // JSON has no undefined, so a script that returns nothing is answered with null.
  owned_text json(jsc_value_is_undefined(value.get()) ? nullptr
                                                      : jsc_value_to_json(value.get(), 0));
  write_answer(id, true, json ? json.get() : "null");
}

}  // namespace

test_probe::test_probe(WebKitWebView* view)
    : view_(view),
      input_(g_io_channel_unix_new(0)),
      watch_(g_io_add_watch(input_.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input,
                            this)) {}

gboolean test_probe::on_input(GIOChannel* channel, GIOCondition condition, gpointer self) {
  auto* probe = static_cast<test_probe*>(self);
  if ((condition & G_IO_IN) != 0) {
    gchar* read = nullptr;
    GIOStatus status = g_io_channel_read_line(channel, &read, nullptr, nullptr, nullptr);
    owned_text line(read);
    if (status == G_IO_STATUS_NORMAL && line) probe->run_line(line.get());
    // End of input or a read error falls through and removes the watch.
    if (status == G_IO_STATUS_NORMAL || status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
  }
  return G_SOURCE_REMOVE;
}

void test_probe::run_line(const char* line) {
  rapidjson::Document request;
  request.Parse(line);
  // The order matters: RapidJSON's operator[] needs a member that exists, and HasMember needs an
  // object.
  if (request.HasParseError() || !request.IsObject() || !request.HasMember("id") ||
      !request["id"].IsInt64() || !request.HasMember("script") || !request["script"].IsString()) {
    write_answer(-1, false, json_string("probe requests are {\"id\": number, \"script\": text}"));
    return;
  }
  auto id = request["id"].GetInt64();
  webkit_web_view_call_async_javascript_function(
      view_, request["script"].GetString(), -1, nullptr, nullptr, nullptr, nullptr, on_script_done,
      reinterpret_cast<gpointer>(static_cast<intptr_t>(id)));
}

}  // namespace lumo::gtk
