/*
 * Writes the window services' results as JSON text. The small writers add one value to a writer
 * they are given, so a monitor can nest positions and sizes and a list can nest monitors. The
 * public functions wrap them in `written`, which owns the buffer for one call. Optional values
 * become the bare text null when absent.
 */
#include "bridge/service_results.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace lumo::bridge {
namespace {

using json_writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Members come out in the order written here: x 3 and y 4 give {"x":3,"y":4}.
void write_position(json_writer& writer, const physical_position& position) {
  writer.StartObject();
  writer.Key("x");
  writer.Int(position.x);
  writer.Key("y");
  writer.Int(position.y);
  writer.EndObject();
}

void write_size(json_writer& writer, const physical_size& size) {
  writer.StartObject();
  writer.Key("width");
  writer.Int(size.width);
  writer.Key("height");
  writer.Int(size.height);
  writer.EndObject();
}

void write_monitor(json_writer& writer, const monitor_info& monitor) {
  writer.StartObject();
  writer.Key("name");
  // A monitor without a name still has the key, with null as its value, so the object's shape does
  // not vary.
  if (monitor.name) {
    writer.String(monitor.name->data(), static_cast<rapidjson::SizeType>(monitor.name->size()));
  } else {
    writer.Null();
  }
  writer.Key("scaleFactor");
  writer.Double(monitor.scale_factor);
  writer.Key("position");
  write_position(writer, monitor.position);
  writer.Key("size");
  write_size(writer, monitor.size);
  writer.Key("workArea");
  writer.StartObject();
  writer.Key("position");
  write_position(writer, monitor.work_area_position);
  writer.Key("size");
  write_size(writer, monitor.work_area_size);
  writer.EndObject();
  writer.EndObject();
}

// `write` must produce exactly one complete JSON value. The text is copied out because the buffer
// ends with this call.
template <class Write>
std::string written(Write write) {
  rapidjson::StringBuffer buffer;
  json_writer writer(buffer);
  write(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string position_json(const physical_position& position) {
  return written([&](json_writer& writer) { write_position(writer, position); });
}

// RapidJSON keeps a fraction on whole numbers: 2 is written as 2.0, the same number to a JSON
// reader.
std::string number_json(double number) {
  return written([&](json_writer& writer) { writer.Double(number); });
}

std::string bool_json(bool value) {
  return written([&](json_writer& writer) { writer.Bool(value); });
}

std::string monitor_json(const monitor_info& monitor) {
  return written([&](json_writer& writer) { write_monitor(writer, monitor); });
}

// No monitors gives an empty array, not null.
std::string monitors_json(const std::vector<monitor_info>& monitors) {
  return written([&](json_writer& writer) {
    writer.StartArray();
    for (const auto& monitor : monitors) write_monitor(writer, monitor);
    writer.EndArray();
  });
}

std::string optional_monitor_json(const std::optional<monitor_info>& monitor) {
  return monitor ? monitor_json(*monitor) : "null";
}

std::string optional_text_json(const std::optional<std::string>& text) {
  if (!text) return "null";
  return written([&](json_writer& writer) {
    // The length is given so that a null character inside the text is escaped instead of ending
    // it.
    writer.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
  });
}

std::string optional_record_json(const std::optional<record::record_entries>& entries) {
  // No record gives null, while a record without entries gives {}, so the reader can tell the two
  // apart.
  if (!entries) return "null";
  return written([&](json_writer& writer) {
    writer.StartObject();
    for (const auto& [key, value] : *entries) {
      // Each value must directly follow its key, as the writer pairs them by order. Entries are
      // written as they stand, without merging repeated keys.
      writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
      writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
  });
}

}  // namespace lumo::bridge
