/*
 * Walks a parsed manifest and gathers two things side by side: findings for every fault of shape,
 * and the values that had the right type. A fault does not stop the walk; the value is left out
 * and the next member is read. Known members go to the function for their type, while ignored
 * members and mistyped values go through `value`, which also searches their contents for numbers
 * out of range. Texts are worded as the reader would word them, with the position kept in the
 * tree.
 */
#include "check/manifest_walk.hpp"

#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "check/ignored_members.hpp"
#include "check/rule_texts.hpp"
#include "pack/answer/json_string.hpp"
#include "pack/manifest/json_error_text.hpp"
#include "pack/manifest/json_number.hpp"
#include "pack/manifest/manifest_members.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::tools {
namespace {

using pack::expected_value;
using kind = json_node::kind;

// How the value reads in a `found` line: scalars as written, containers by their brackets.
std::string shown(const json_node& node) {
  switch (node.type) {
    case kind::null:
      return "null";
    case kind::boolean:
      return node.truth ? "true" : "false";
    case kind::number:
      return node.text;
    case kind::string: {
      std::string text;
      pack::append_json_string(text, node.text);
      return text;
    }
    case kind::object:
      return "{…}";
    case kind::array:
      break;
  }
  // Arrays end up here, so that the function returns on every path.
  return "[…]";
}

// Top-level members have an empty parent and get no dot: "display_name", but
// "custom_actions[0].id".
std::string member_path(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

// Serves one walk: call `root` once, then `finish`, which moves the results out and leaves the
// walker without them.
class walker {
 public:
  manifest_walk finish() { return {std::move(found_), std::move(manifest_)}; }

  void root(const json_node& node) {
    if (node.type == kind::object) return manifest_object(node);
    // The empty path makes `report` show the value alone, as there is no member to name.
    value(node, expected_value::manifest, "", manifest_object_rule());
  }

 private:
  void manifest_object(const json_node& node) {
    std::set<std::string> keys;
    for (const json_member& member : node.members) {
      // Called before the value is looked at, so a repeat is reported ahead of any fault in its
      // value. The second value is still checked, and if it is a string it replaces the first.
      repeated(keys, member, "", duplicate_member_rule());
      const std::string path = member.key;
      const std::string rule = manifest_member_rule(member.key);
      switch (pack::manifest_member_value(member.key)) {
        case expected_value::text:
          if (auto text = string_of(member.value, path, rule)) {
            if (member.key == "schema_version") manifest_.schema_version = text;
            if (member.key == "package_name") manifest_.package_name = text;
            if (member.key == "display_name") manifest_.display_name = text;
          }
          break;
        case expected_value::map:
          if (member.value.type == kind::object) {
            loops(member.value, path);
          } else {
            value(member.value, expected_value::map, path, rule);
          }
          break;
        case expected_value::sequence:
          if (member.value.type == kind::array) {
            actions(member.value, path);
          } else {
            value(member.value, expected_value::sequence, path, rule);
          }
          break;
        default:
          // `$schema` is spared the warning, but its value is still walked, because a number out
          // of range is refused even there.
          if (member.key != schema_member) {
            found_.push_back(
                ignored_member_warning("the manifest", member, pack::manifest_members, false));
          }
          value(member.value, expected_value::anything, path, rule);
      }
    }
    // An object that was never closed may have had the missing members further on, so nothing is
    // said about them.
    if (!node.closed) return;
    for (const std::string_view name : pack::required_manifest_members) {
      missing(node, keys, name, "the manifest", manifest_object_rule());
    }
  }

  void loops(const json_node& node, const std::string& path) {
    std::set<std::string> keys;
    for (const json_member& member : node.members) {
      repeated(keys, member, path, duplicate_member_rule());
      if (auto count = count_of(member.value, member_path(path, member.key), loop_value_rule())) {
        // The last readable length wins and each state is kept once: for "idle": 800 followed by
        // "idle": 900 only 900 stays. If the second value is no count, the first one remains.
        std::erase_if(manifest_.loops,
                      [&](const checked_loop& loop) { return loop.state == member.key; });
        manifest_.loops.push_back({member.key, *count});
      }
    }
  }

  void actions(const json_node& node, const std::string& path) {
    // Counts every item, also those that are no objects. For [{}, 5, {}] the count is 3, while
    // `actions` holds two entries with the indexes 0 and 2.
    manifest_.action_count = node.items.size();
    for (std::size_t i = 0; i < node.items.size(); ++i) {
      const json_node& item = node.items[i];
      const std::string item_path = path + "[" + std::to_string(i) + "]";
      if (item.type == kind::object) {
        action(item, item_path, i);
      } else {
        value(item, expected_value::action, item_path, action_object_rule());
      }
    }
  }

  // Fills in what can be read and leaves the other fields unset. The action is added even when
  // members are missing or mistyped, so users of `actions` must test each field.
  void action(const json_node& node, const std::string& path, std::size_t index) {
    checked_action action;
    action.index = index;
    std::set<std::string> keys;
    for (const json_member& member : node.members) {
      repeated(keys, member, path, duplicate_member_rule());
      const std::string member_at = member_path(path, member.key);
      const std::string rule = action_member_rule(member.key);
      switch (pack::action_member_value(member.key)) {
        case expected_value::count:
          if (auto count = count_of(member.value, member_at, rule)) action.duration_ms = count;
          break;
        case expected_value::text:
          if (auto text = string_of(member.value, member_at, rule)) {
            if (member.key == "id") action.id = text;
            if (member.key == "display_name") action.display_name = text;
            if (member.key == "playback") action.playback = text;
            if (member.key == "sprite_path") action.sprite_path = text;
          }
          break;
        default:
          found_.push_back(ignored_member_warning(path, member, pack::action_members, true));
          value(member.value, expected_value::anything, member_at, rule);
      }
    }
    if (node.closed) {
      for (const std::string_view name : pack::action_members) {
        missing(node, keys, name, path, action_object_rule());
      }
    }
    manifest_.actions.push_back(std::move(action));
  }

  // Returns the string with its position, or reports the mismatch and returns nothing; callers
  // need not report it again.
  std::optional<placed<std::string>> string_of(const json_node& node, const std::string& path,
                                               const std::string& rule) {
    if (node.type == kind::string) return placed<std::string>{node.text, node.at};
    value(node, expected_value::text, path, rule);
    return std::nullopt;
  }

  // Accepts only a number held as an unsigned integer. A signed one is the right type with a wrong
  // value ("invalid value"), a fraction is the wrong type ("invalid type"), and both leave the
  // result empty.
  std::optional<placed<std::uint64_t>> count_of(const json_node& node, const std::string& path,
                                                const std::string& rule) {
    if (node.type != kind::number) {
      value(node, expected_value::count, path, rule);
      return std::nullopt;
    }
    const auto number = number_of(node, path);
    // `number_of` has already reported the number as out of range.
    if (!number) return std::nullopt;
    if (const auto* count = std::get_if<std::uint64_t>(&*number)) {
      return placed<std::uint64_t>{*count, node.at};
    }
    if (const auto* negative = std::get_if<std::int64_t>(&*number)) {
      report(
          pack::at_position(
              "invalid value: " + pack::unexpected_integer(*negative) + ", expected u64", node.at),
          rule, path, node);
    } else {
      mismatch(pack::unexpected_float(std::get<double>(*number)), expected_value::count, node.at,
               rule, path, node);
    }
    return std::nullopt;
  }

  // Any value where `wanted` is expected and was not found, and every value nobody reads: the
  // reader still turns away a number too large for a double anywhere in the text.
  void value(const json_node& node, expected_value wanted, const std::string& path,
             const std::string& rule) {
    // Silences the type mismatches but not the range test, which runs for numbers in either case.
    const bool ignored = wanted == expected_value::anything;
    switch (node.type) {
      case kind::null:
        if (!ignored) mismatch("null", wanted, node.at, rule, path, node);
        return;
      case kind::boolean:
        if (!ignored)
          mismatch(pack::unexpected_bool(node.truth), wanted, node.at, rule, path, node);
        return;
      case kind::string:
        if (!ignored)
          mismatch(pack::unexpected_string(node.text), wanted, node.at, rule, path, node);
        return;
      case kind::number:
        // The number is read before `ignored` is asked; swapping the two would let numbers out of
        // range pass in ignored members.
        if (const auto number = number_of(node, path); number && !ignored) {
          // The overloads of `unexpected` pick the wording by the type the variant holds.
          std::visit([&](auto n) { mismatch(unexpected(n), wanted, node.at, rule, path, node); },
                     *number);
        }
        return;
      case kind::object:
        if (!ignored) mismatch("map", wanted, node.at, rule, path, node);
        // What lies inside is read as the reader would read a member it ignores.
        for (const json_member& member : node.members) {
          // Children are walked as ignored values, so a mistyped container gives one mismatch and
          // not another for each thing inside. They carry the rule of the outer member. For a tree
          // from `read_json_tree` the recursion is bounded by its nesting limit.
          value(member.value, expected_value::anything, member_path(path, member.key), rule);
        }
        return;
      case kind::array:
        if (!ignored) mismatch("sequence", wanted, node.at, rule, path, node);
        for (std::size_t i = 0; i < node.items.size(); ++i) {
          value(node.items[i], expected_value::anything, path + "[" + std::to_string(i) + "]",
                rule);
        }
        return;
    }
  }

  static std::string unexpected(std::uint64_t n) { return pack::unexpected_integer(n); }
  static std::string unexpected(std::int64_t n) { return pack::unexpected_integer(n); }
  static std::string unexpected(double n) { return pack::unexpected_float(n); }

  std::optional<pack::json_number> number_of(const json_node& node, const std::string& path) {
    auto number = pack::read_json_number(node.text);
    if (!number) {
      // The reader reports where the number begins; a number never spans lines.
      pack::json_position start = node.at;
      // `node.at` is just past the number, so its length is taken off: 1e999 ending at column 14
      // has 5 characters and begins at 14 - 5 + 1 = 10.
      start.column = start.column - node.text.size() + 1;
      report(pack::at_position("number out of range", start), number_range_rule(), path, node);
    }
    return number;
  }

  // Records the key and reports it if it was there already, so a key that stands three times gives
  // two findings. `keys` must belong to the one object being read.
  void repeated(std::set<std::string>& keys, const json_member& member, const std::string& path,
                const std::string& rule) {
    if (keys.insert(member.key).second) return;
    found_.push_back(
        problem(pack_part::manifest,
                pack::manifest_format_text(
                    pack::at_position("duplicate field `" + member.key + "`", member.key_at)),
                rule, (path.empty() ? "the manifest" : path) + " has " + member.key + " twice"));
  }

  void missing(const json_node& node, const std::set<std::string>& keys, std::string_view name,
               const std::string& object, const std::string& rule) {
    // `keys` holds the names seen whatever their values were, so a mistyped member is not also
    // called missing.
    if (keys.contains(std::string(name))) return;
    pack::json_position brace = node.close_at;
    // `close_at` is just before the closing bracket; the reader reports a missing member at the
    // bracket itself.
    ++brace.column;
    found_.push_back(problem(pack_part::manifest,
                             pack::manifest_format_text(pack::at_position(
                                 "missing field `" + std::string(name) + "`", brace)),
                             rule, object + " has no " + std::string(name)));
  }

  void mismatch(const std::string& what, expected_value wanted, pack::json_position where,
                const std::string& rule, const std::string& path, const json_node& node) {
    report(pack::at_position("invalid type: " + what + ", expected " + pack::expected_name(wanted),
                             where),
           rule, path, node);
  }

  // Every fault found in a value ends here; repeated and missing members build their own findings,
  // since they have no single value to show. A line reads like `loop_durations_ms.idle = "fast"`.
  void report(const std::string& description, const std::string& rule, const std::string& path,
              const json_node& node) {
    const std::string value = shown(node);
    found_.push_back(problem(pack_part::manifest, pack::manifest_format_text(description), rule,
                             path.empty() ? value : path + " = " + value));
  }

  // Filled in the order the walk meets the faults, which follows the text: a repeat at its key, a
  // missing member at the closing bracket.
  findings found_;
  checked_manifest manifest_;
};

}  // namespace

// Uses a fresh walker for each call, so nothing carries over from one manifest to the next.
manifest_walk walk_manifest(const json_node& root) {
  walker walk;
  walk.root(root);
  return walk.finish();
}

}  // namespace lumo::tools
