/*
 * Parses the manifest in one pass: RapidJSON pulls bytes from the position stream and calls the
 * handler for each token, and the handler fills a Manifest directly. A stack of frames records
 * where the parse stands; next() derives from its top what value belongs there, and the callbacks
 * store, skip or refuse accordingly. A callback that returns false stops the parse, and
 * read_manifest then returns the handler's description; faults RapidJSON finds itself are worded
 * by syntax_error_text. The handler refers to the stream being parsed, so its positions follow
 * along.
 */
#include "pack/manifest/manifest_reader.hpp"

#include <rapidjson/reader.h>

#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pack/manifest/json_error_text.hpp"
#include "pack/manifest/json_number.hpp"
#include "pack/manifest/json_position_stream.hpp"
#include "pack/manifest/manifest_members.hpp"

namespace lumo::pack {
namespace {

using expected = expected_value;

// What an open bracket or brace belongs to. `ignored` covers an unknown member's value and
// everything nested in it.
enum class container { manifest, durations, actions, action, ignored };

// One open container. `key` is the member whose value comes next, and `keys` holds those seen so
// far, for finding repeated and missing ones.
struct frame {
  container kind;
  std::string key;
  std::set<std::string> keys;
};

// Turns RapidJSON's token events into a Manifest, refusing repeated keys, nulls, wrong types and
// missing members with a description of where it happened.
class manifest_handler {
 public:
  // Keeps a reference, so this must be the very stream given to the parser and must outlive the
  // handler.
  explicit manifest_handler(const json_position_stream& stream) : stream_(stream) {}

  bool Null() { return scalar("null"); }
  bool Bool(bool value) { return scalar(unexpected_bool(value)); }
  // RapidJSON hands numbers over as text (RawNumber below), never through these four; its handler
  // concept still asks for them.
  bool Int(int value) { return integer(value); }
  bool Int64(std::int64_t value) { return integer(value); }
  bool Uint(unsigned value) { return count(value); }
  bool Uint64(std::uint64_t value) { return count(value); }
  bool Double(double value) { return scalar(unexpected_float(value)); }

  // Numbers arrive as their text and are read here: RapidJSON's own conversion misreads some
  // (a zero with a large exponent, a long run of digits) through undefined behaviour.
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    // The range check comes before the look at the place, so a number too large for a double fails
    // the load even inside an ignored member.
    const auto number = read_json_number({text, length});
    if (!number) {
      // The stream stands just past the number, which never spans lines.
      json_position start = stream_.position();
      // Goes back to the number's first byte: with 10 bytes of the line consumed and a number 5
      // bytes long, it starts at column 10 - 5 + 1 = 6.
      start.column = start.column - length + 1;
      return failed(at_position("number out of range", start));
    }
    return std::visit([this](auto value) { return number_value(value); }, *number);
  }

  bool String(const char* text, rapidjson::SizeType length, bool) {
    const expected what = next();
    if (what == expected::anything) return true;
    if (what != expected::text)
      return mismatch(unexpected_string({text, length}), stream_.position());
    store_text(std::string(text, length));
    return true;
  }

  bool StartObject() {
    switch (next()) {
      case expected::manifest:
        return open(container::manifest);
      case expected::action:
        // The previous element was moved out of action_, so each action starts again from
        // defaults.
        action_ = {};
        return open(container::action);
      case expected::map:
        return open(container::durations);
      case expected::anything:
        // Ignored containers get a frame too, so that the pop at their end matches and they count
        // towards the nesting limit.
        return open(container::ignored);
      // A container of the wrong kind is reported where it begins, just before its bracket.
      default:
        return mismatch("map", stream_.position());
    }
  }

  bool Key(const char* text, rapidjson::SizeType length, bool) {
    frame& top = frames_.back();
    if (top.kind == container::ignored) return true;
    top.key.assign(text, length);
    // Applies to unknown keys and state names as well; without it a repeated member would silently
    // replace the earlier value. Inside ignored objects keys are not tracked.
    if (!top.keys.insert(top.key).second) {
      return failed(at_position("duplicate field `" + top.key + "`", stream_.position()));
    }
    return true;
  }

  // Missing members can be known only here, once all keys are in. The first one absent, in the
  // order of the list, is reported. An action needs all five of its members, a manifest just the
  // required two.
  bool EndObject(rapidjson::SizeType) {
    const frame& top = frames_.back();
    if (top.kind == container::manifest) {
      for (const std::string_view field : required_manifest_members) {
        if (!top.keys.contains(std::string(field))) return missing(field);
      }
    } else if (top.kind == container::action) {
      for (const std::string_view field : action_members) {
        if (!top.keys.contains(std::string(field))) return missing(field);
      }
      manifest_.custom_actions.push_back(std::move(action_));
    }
    frames_.pop_back();
    return true;
  }

  bool StartArray() {
    switch (next()) {
      case expected::sequence:
        return open(container::actions);
      case expected::anything:
        return open(container::ignored);
      default:
        return mismatch("sequence", stream_.position());
    }
  }

  bool EndArray(rapidjson::SizeType) {
    frames_.pop_back();
    return true;
  }

  const std::string& error() const { return error_; }
  Manifest take_manifest() { return std::move(manifest_); }

 private:
  // What the value about to be read must be. It changes nothing, so mismatch can ask again and get
  // the same answer.
  expected next() const {
    if (frames_.empty()) return expected::manifest;
    const frame& top = frames_.back();
    switch (top.kind) {
      case container::manifest:
        return manifest_member_value(top.key);
      case container::durations:
        return expected::count;
      case container::actions:
        return expected::action;
      case container::action:
        return action_member_value(top.key);
      case container::ignored:
        break;
    }
    return expected::anything;
  }

  // Called only where text is expected, which is in a manifest or an action, so the else branch is
  // the action.
  void store_text(std::string value) {
    const frame& top = frames_.back();
    if (top.kind == container::manifest) {
      if (top.key == "schema_version") manifest_.schema_version = std::move(value);
      if (top.key == "package_name") manifest_.package_name = std::move(value);
      if (top.key == "display_name") manifest_.display_name = std::move(value);
    } else {
      if (top.key == "id") action_.id = std::move(value);
      if (top.key == "display_name") action_.display_name = std::move(value);
      if (top.key == "playback") action_.playback = std::move(value);
      if (top.key == "sprite_path") action_.sprite_path = std::move(value);
    }
  }

  bool count(std::uint64_t value) {
    const expected what = next();
    if (what == expected::anything) return true;
    if (what != expected::count) return mismatch(unexpected_integer(value), stream_.position());
    const frame& top = frames_.back();
    // A count is expected in two places: any entry of the durations map and an action's
    // `duration_ms`. Ranges are not checked here.
    if (top.kind == container::durations) {
      manifest_.loop_durations_ms[top.key] = value;
    } else {
      action_.duration_ms = value;
    }
    return true;
  }

  bool number_value(std::uint64_t value) { return count(value); }
  bool number_value(std::int64_t value) { return integer(value); }
  bool number_value(double value) { return Double(value); }

  // Non-negative values share the unsigned path; "-0" arrives here as 0 and is stored as a count.
  bool integer(std::int64_t value) {
    if (value >= 0) return count(static_cast<std::uint64_t>(value));
    const expected what = next();
    if (what == expected::anything) return true;
    // A negative number where a count belongs has the right type but an impossible value, hence
    // the different wording: -5 gives "invalid value: integer `-5`, expected u64".
    if (what == expected::count) {
      return failed(at_position("invalid value: " + unexpected_integer(value) + ", expected u64",
                                stream_.position()));
    }
    return mismatch(unexpected_integer(value), stream_.position());
  }

  // Null, booleans and floats fit no known member, so they pass only where anything is allowed. A
  // duration written 1200.0 is refused, although it is whole.
  bool scalar(const std::string& found) {
    const expected what = next();
    return what == expected::anything || mismatch(found, stream_.position());
  }

  bool open(container kind) {
    // With 127 containers open, the next one is refused. This also bounds the frame stack, since
    // the iterative parser has no recursion depth to run out of.
    if (frames_.size() >= nesting_limit) {
      return failed(at_position("recursion limit exceeded", at_bracket()));
    }
    frames_.push_back({kind, {}, {}});
    return true;
  }

  // Asks next() for the wanted kind, so it has to run before the frames change.
  bool mismatch(const std::string& found, json_position where) {
    return failed(
        at_position("invalid type: " + found + ", expected " + expected_name(next()), where));
  }

  bool missing(std::string_view field) {
    return failed(at_position("missing field `" + std::string(field) + "`", at_bracket()));
  }

  // The false returned here goes back through the callback to RapidJSON, which stops with its
  // termination error.
  bool failed(std::string description) {
    error_ = std::move(description);
    return false;
  }

  // RapidJSON announces brackets and braces before it consumes them; a fault that is about the
  // bracket itself counts it in.
  json_position at_bracket() const {
    json_position where = stream_.position();
    ++where.column;
    return where;
  }

  const json_position_stream& stream_;
  std::vector<frame> frames_;
  Manifest manifest_;
  ManifestCustomAction action_;
  std::string error_;
};

}  // namespace

result<Manifest> read_manifest(std::string_view json) {
  // Iterative parsing keeps deep nesting off the call stack, encoding validation refuses malformed
  // UTF-8 in strings, and numbers as strings route every number to RawNumber.
  constexpr unsigned flags = rapidjson::kParseIterativeFlag |
                             rapidjson::kParseValidateEncodingFlag |
                             rapidjson::kParseNumbersAsStringsFlag;
  json_position_stream stream(json);
  manifest_handler handler(stream);
  rapidjson::Reader reader;
  const rapidjson::ParseResult parsed = reader.Parse<flags>(stream, handler);
  // Termination means that a callback refused a token, and its own description says more than the
  // parser's code could.
  if (parsed.Code() == rapidjson::kParseErrorTermination && !handler.error().empty()) {
    return fail(handler.error());
  }
  if (parsed.IsError()) return fail(syntax_error_text(parsed.Code(), json, parsed.Offset()));
  // RapidJSON takes a NUL byte for the end of the input; anything from there on is still text.
  if (stream.Tell() < json.size()) {
    return fail(
        syntax_error_text(rapidjson::kParseErrorDocumentRootNotSingular, json, stream.Tell()));
  }
  return handler.take_manifest();
}

}  // namespace lumo::pack
