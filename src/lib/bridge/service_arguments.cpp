/*
 * Turns a call's JSON body into typed arguments. parse_arguments comes first and guarantees an
 * object, which the readers rely on when they look members up by name. Each reader checks
 * presence, type and range before it takes a value, and stops at the first failure with a text
 * that names the argument. Members a reader does not ask for are ignored.
 */
#include "bridge/service_arguments.hpp"

#include <cmath>
#include <string>

namespace lumo::bridge {
namespace {

error bad_argument(std::string_view name, std::string_view expected) {
  return fail("invalid argument `" + std::string(name) + "`: expected " + std::string(expected));
}

// Drops the fraction for the message only: a bound of 1920.5 reads as 1920, while the check uses
// the full value.
std::string whole(double number) { return std::to_string(static_cast<long long>(number)); }

result<double> read_number(const rapidjson::Value& args, const char* name, double least,
                           double most) {
  auto member = args.FindMember(name);
  if (member == args.MemberEnd() || !member->value.IsNumber()) {
    return bad_argument(name, "a number");
  }
  double number = member->value.GetDouble();
  // NaN compares false with both bounds, so the range tests alone would let it through. The bounds
  // themselves are accepted: from 1 to 1920, both 1 and 1920 pass and 0.5 fails.
  if (!std::isfinite(number) || number < least || number > most) {
    return bad_argument(name, "a number from " + whole(least) + " to " + whole(most));
  }
  return number;
}

result<std::string> read_text(const rapidjson::Value& object, const char* name) {
  auto member = object.FindMember(name);
  if (member == object.MemberEnd() || !member->value.IsString()) {
    return bad_argument(name, "a string");
  }
  return std::string(member->value.GetString(), member->value.GetStringLength());
}

result<file_filter> read_filter(const rapidjson::Value& value) {
  if (!value.IsObject()) return bad_argument("filters", "objects with name and extensions");
  auto name = read_text(value, "name");
  // The error is moved out because this function's result holds another type, so the failed result
  // cannot be returned as it is.
  if (!name) return std::move(name).take_error();
  auto extensions = value.FindMember("extensions");
  if (extensions == value.MemberEnd() || !extensions->value.IsArray()) {
    return bad_argument("extensions", "an array of strings");
  }
  // An empty extensions array is accepted and gives a filter without extensions; one empty or
  // non-string extension fails the whole filter.
  file_filter filter{std::move(*name), {}};
  for (const auto& extension : extensions->value.GetArray()) {
    if (!extension.IsString() || extension.GetStringLength() == 0) {
      return bad_argument("extensions", "an array of non-empty strings");
    }
    filter.extensions.emplace_back(extension.GetString(), extension.GetStringLength());
  }
  return filter;
}

}  // namespace

result<rapidjson::Document> parse_arguments(std::string_view body) {
  rapidjson::Document document;
  // RapidJSON reports an empty text as a parse error, so this case has to be settled before
  // parsing.
  if (body.empty()) {
    document.SetObject();
    return document;
  }
  // The size is passed because a string_view need not end in a null character.
  document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
  if (document.HasParseError() || !document.IsObject()) {
    return fail("invalid arguments: expected a JSON object");
  }
  return document;
}

result<logical_size> read_size_arguments(const rapidjson::Value& args,
                                         const window_bounds& bounds) {
  // Width is read first, so when both numbers are wrong the message names only the width.
  auto width = read_number(args, "width", 1, bounds.most_width);
  if (!width) return std::move(width).take_error();
  auto height = read_number(args, "height", 1, bounds.most_height);
  if (!height) return std::move(height).take_error();
  return logical_size{*width, *height};
}

result<logical_position> read_position_arguments(const rapidjson::Value& args,
                                                 const window_bounds& bounds) {
  auto x = read_number(args, "x", bounds.least_x, bounds.most_x);
  if (!x) return std::move(x).take_error();
  auto y = read_number(args, "y", bounds.least_y, bounds.most_y);
  if (!y) return std::move(y).take_error();
  return logical_position{*x, *y};
}

result<bool> read_enabled_arguments(const rapidjson::Value& args) {
  auto member = args.FindMember("enabled");
  if (member == args.MemberEnd() || !member->value.IsBool())
    return bad_argument("enabled", "a boolean");
  return member->value.GetBool();
}

result<record::record_entries> read_record_arguments(const rapidjson::Value& args) {
  auto record = args.FindMember("record");
  if (record == args.MemberEnd() || !record->value.IsObject()) {
    return bad_argument("record", "an object of strings");
  }
  record::record_entries entries;
  // One value that is not a string fails the whole record, so no partial record is returned.
  // RapidJSON keeps repeated keys, so each occurrence becomes an entry, in the order of the text.
  for (const auto& member : record->value.GetObject()) {
    if (!member.value.IsString()) return bad_argument("record", "an object of strings");
    entries.emplace_back(std::string(member.name.GetString(), member.name.GetStringLength()),
                         std::string(member.value.GetString(), member.value.GetStringLength()));
  }
  return entries;
}

result<open_dialog_options> read_open_dialog_arguments(const rapidjson::Value& args) {
  auto multiple = args.FindMember("multiple");
  // Absent and false both pass; anything else, such as true, null or 0, is refused.
  if (multiple != args.MemberEnd() && !multiple->value.IsFalse()) {
    return bad_argument("multiple", "false: one file is chosen at a time");
  }
  auto title = read_text(args, "title");
  if (!title) return std::move(title).take_error();
  open_dialog_options options{std::move(*title), {}};
  auto filters = args.FindMember("filters");
  // Without filters the options go back with an empty list, as they do for an empty array; a null
  // is refused as not an array.
  if (filters == args.MemberEnd()) return options;
  if (!filters->value.IsArray()) return bad_argument("filters", "an array");
  for (const auto& value : filters->value.GetArray()) {
    auto filter = read_filter(value);
    if (!filter) return std::move(filter).take_error();
    options.filters.push_back(std::move(*filter));
  }
  return options;
}

// The returned name and argument pointer refer into `args` rather than copying it, so the parsed
// document must outlive the command_call.
result<command_call> read_command_arguments(const rapidjson::Value& args) {
  auto command = args.FindMember("command");
  if (command == args.MemberEnd() || !command->value.IsString()) {
    return fail("invalid argument `command`: expected a string");
  }
  // Static because the result may point at it after this function has returned.
  static const rapidjson::Value no_arguments(rapidjson::kObjectType);
  auto command_args = args.FindMember("args");
  return command_call{
      std::string_view(command->value.GetString(), command->value.GetStringLength()),
      command_args == args.MemberEnd() ? &no_arguments : &command_args->value};
}

}  // namespace lumo::bridge
