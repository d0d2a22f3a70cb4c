/*
 * Turns the manifest entry into findings and into the values later rules can use. The bytes are
 * parsed to a tree, the tree is walked for faults of shape, and then the values that came through
 * are tested for meaning. A syntax fault ends the work after the walk, since values from a broken
 * text may be incomplete. Findings are appended to the caller's list in the order of these steps.
 */
#include "check/manifest_checks.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "check/json_tree.hpp"
#include "check/manifest_walk.hpp"
#include "check/name_suggestion.hpp"
#include "check/panel_room.hpp"
#include "check/placed_text.hpp"
#include "check/rule_texts.hpp"
#include "check/sheet_checks.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::tools {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The line the reader stopped on, as far as a terminal line goes.
std::string line_at(std::string_view json, std::string_view description) {
  // The last match is taken, because the description may quote text from the manifest that holds
  // the same words. The description must carry " at line " (9 characters) and a number, or `stoul`
  // throws.
  const std::size_t line_at = description.rfind(" at line ");
  std::size_t line = std::stoul(std::string(description.substr(line_at + 9)));
  std::size_t start = 0;
  while (--line > 0 && start != std::string_view::npos) {
    start = json.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return "the end of the file";
  // On a last line without a newline the count comes out huge, and `substr` cuts it to what is
  // left.
  std::string_view text = json.substr(start, json.find('\n', start) - start);
  if (text.size() > 72) text = text.substr(0, 72);
  return "the line reads: " + std::string(text);
}

// A byte-order mark is named before the line is quoted, as it would hardly show there.
void syntax_problem(std::string_view json, const std::string& description, findings& out) {
  const std::string found =
      json.starts_with(byte_order_mark)
          ? "the file begins with a byte-order mark (EF BB BF): save it as UTF-8 without BOM"
          : line_at(json, description);
  // The rule is chosen by how the description begins, so a change to the wording "recursion limit
  // exceeded" or "number out of range" must be made here too, or the general syntax rule is shown.
  const std::string rule = description.starts_with("number out of range") ? number_range_rule()
                           : description.starts_with("recursion limit")   ? nesting_rule()
                                                                          : syntax_rule();
  out.push_back(problem(pack_part::manifest, pack::manifest_format_text(description), rule, found));
}

// Looks only at members that were present with the right type. Absent or mistyped ones already
// have a finding from the walk and are passed over here.
void check_identity(const checked_manifest& manifest, findings& out) {
  if (manifest.schema_version && !pack::supported_schema_version(manifest.schema_version->value)) {
    out.push_back(problem(pack_part::manifest,
                          pack::unsupported_schema_text(manifest.schema_version->value),
                          manifest_member_rule("schema_version") + "; this player reads 1.x",
                          quoted(*manifest.schema_version)));
  }
  if (manifest.package_name && !pack::valid_package_name(manifest.package_name->value)) {
    std::string found = quoted(*manifest.package_name);
    // An empty suggestion means no name could be made from this one, and the hint is left out.
    if (const std::string better = name_from(manifest.package_name->value); !better.empty()) {
      found += "; try \"" + better + "\"";
    }
    out.push_back(problem(pack_part::manifest, pack::package_name_text(),
                          manifest_member_rule("package_name"), found));
  }
}

// Gives at most one warning per loop: an unknown state is reported without a look at its length,
// and the length is tested for known states.
void warn_of_loops(const checked_manifest& manifest, findings& out) {
  std::vector<std::string> states;
  for (const pack::state_rule& state : pack::sprite_states) states.emplace_back(state.name);
  for (const checked_loop& loop : manifest.loops) {
    const std::string where = place_of(loop.duration_ms.at);
    const auto state = std::ranges::find(pack::sprite_states, loop.state, &pack::state_rule::name);
    if (state == pack::sprite_states.end()) {
      std::vector<std::string> details = {"the states are idle, sleeping, walking and dragging"};
      if (const std::string meant = closest_name(loop.state, states); !meant.empty()) {
        details.push_back("did you mean " + meant + "?");
      }
      out.push_back(warning(pack_part::manifest,
                            "loop_durations_ms has \"" + loop.state +
                                "\", which is no state: the player ignores it (at " + where + ")",
                            details));
    } else if (!pack::playable_duration(loop.duration_ms.value)) {
      // `state` points at a real row of the table in this branch, so its default length can be
      // read.
      out.push_back(warning(pack_part::manifest,
                            "loop_durations_ms." + loop.state + " is " +
                                std::to_string(loop.duration_ms.value) + " ms, outside " +
                                playable_range() + ": the player uses the default " +
                                std::to_string(state->default_loop_ms) + " ms (at " + where + ")"));
    }
  }
}

}  // namespace

std::optional<checked_manifest> check_manifest(const pack::pack_archive& archive,
                                               const std::vector<archive_entry>& entries,
                                               findings& out) {
  const std::string name(pack::manifest_entry);
  const auto bytes =
      read_checked_entry(archive, entries, name, pack::manifest_limit, pack_part::manifest, out);
  if (!bytes) return std::nullopt;
  const std::string_view json(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const json_tree tree = read_json_tree(json);
  // The reader meets faults in the order they stand in the text, so those in what could be read
  // come before a syntax fault; with one, the rest of the manifest is unknown.
  manifest_walk walk;
  // Without a root, as with an empty file, `walk` stays blank and the syntax fault below speaks
  // alone.
  if (tree.root) walk = walk_manifest(*tree.root);
  out.insert(out.end(), walk.found.begin(), walk.found.end());
  if (tree.syntax_fault) {
    syntax_problem(json, *tree.syntax_fault, out);
    return std::nullopt;
  }
  check_identity(walk.manifest, out);
  warn_of_loops(walk.manifest, out);
  if (walk.manifest.display_name) {
    if (auto cut =
            cut_name_warning("display_name", walk.manifest.display_name->value, pack_name_room)) {
      out.push_back(warning(pack_part::manifest, *cut));
    }
  }
  // `walk.manifest` is part of a local, not a local itself, so without the move it would be
  // copied.
  return std::move(walk.manifest);
}

}  // namespace lumo::tools
