/*
 * Keeps key and text pairs as one JSON object on disk. Saving serialises the entries and replaces
 * the file durably; reading parses them back in file order and moves a file it cannot use out of
 * the way.
 */
#include "record/saved_record.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "record/durable_file.hpp"

namespace lumo::record {
namespace {

std::optional<record_entries> parse_entries(const std::string& text) {
  rapidjson::Document document;
  // Parsing ends with the first complete value, and the iterative mode keeps deeply nested input
  // from using up the call stack.
  document.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                     text.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  record_entries entries;
  for (const auto& member : document.GetObject()) {
    // One value that is not a string rejects the whole record, so no partial list is returned.
    if (!member.value.IsString()) return std::nullopt;
    // Passing the lengths keeps texts with embedded null characters whole.
    entries.emplace_back(std::string(member.name.GetString(), member.name.GetStringLength()),
                         std::string(member.value.GetString(), member.value.GetStringLength()));
  }
  return entries;
}

std::string entries_json(const record_entries& entries) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const auto& [key, value] : entries) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace

saved_record::saved_record(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<record_entries> saved_record::read() const {
  std::error_code ignored;
  // A missing file returns here, so that what fails below is a file that exists but is unreadable,
  // too long or malformed.
  if (!std::filesystem::exists(path_, ignored)) return std::nullopt;
  std::optional<std::string> text = read_small_file(path_, most_record_bytes);
  std::optional<record_entries> entries = text ? parse_entries(*text) : std::nullopt;
  if (!entries) keep_aside(path_);
  return entries;
}

result<void> saved_record::save(const record_entries& entries) const {
  return replace_file_durably(path_, entries_json(entries));
}

}  // namespace lumo::record
