/*
 * Checks the manifest's custom actions and their sheets, adding faults to one shared list of
 * findings instead of stopping at the first. A single walk object takes the actions in manifest
 * order and carries two things from one to the next: the ids seen so far and the running total of
 * sheet bytes. The sheet is looked up by the path its id gives, not by the path written in the
 * manifest, so it is read only when the id is well formed and new.
 */
#include "check/action_checks.hpp"

#include <limits>
#include <map>

#include "check/name_suggestion.hpp"
#include "check/panel_room.hpp"
#include "check/placed_text.hpp"
#include "check/rule_texts.hpp"
#include "check/sheet_checks.hpp"
#include "check/warning_texts.hpp"
#include "pack/actions/custom_actions.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/text/white_space.hpp"

namespace lumo::tools {
namespace {

// Adds without wrapping round. The room left is worked out by subtraction, so the test itself
// cannot overflow: with 10 left below the maximum, adding 11 gives the maximum and not 0.
std::uint64_t saturating_add(std::uint64_t total, std::uint64_t more) {
  return more > std::numeric_limits<std::uint64_t>::max() - total
             ? std::numeric_limits<std::uint64_t>::max()
             : total + more;
}

// Meant for a name that has already failed the validity test, since whatever is not blank is
// described as too long.
std::string name_fault(const std::string& name) {
  if (pack::is_blank(name)) return "blank";
  return std::to_string(pack::count_code_points(name)) + " characters, more than " +
         std::to_string(pack::longest_action_display_name);
}

// Keeps references to the archive, the entries and the findings, so all three must outlive it.
// Actions must be passed in manifest order, as the duplicate test and the size total build on the
// earlier ones.
class action_walk {
 public:
  action_walk(const pack::pack_archive& archive, const std::vector<archive_entry>& entries,
              findings& out)
      : archive_(archive), entries_(entries), out_(out) {}

  void count(std::size_t actions) {
    if (actions <= pack::most_custom_actions) return;
    out_.push_back(problem(pack_part::actions, pack::too_many_actions_text(), action_count_rule(),
                           std::to_string(actions) + " actions"));
  }

  // The tests of the player's own order; a fault is reported with the id as written, as the
  // player reports it.
  void action(const checked_action& action) {
    const std::string id = action.id ? action.id->value : "";
    // Must run once per action, because id_rules also records the id; a second call would report
    // the action as a duplicate of itself. A missing id adds no finding here and only keeps the
    // sheet from being read.
    const bool readable_id = action.id && id_rules(*action.id, action.index);
    if (action.display_name && !pack::valid_action_display_name(action.display_name->value)) {
      add(pack::action_name_text(id), "display_name",
          name_fault(action.display_name->value) + " at " + place_of(action.display_name->at));
    }
    if (action.playback && !pack::known_playback(action.playback->value)) {
      add(pack::action_playback_text(id), "playback", quoted(*action.playback));
    }
    if (action.duration_ms && !pack::playable_duration(action.duration_ms->value)) {
      add(pack::action_duration_text(id), "duration_ms",
          std::to_string(action.duration_ms->value) + " at " + place_of(action.duration_ms->at));
    }
    // The path is compared even when the id is malformed or repeated, as the expected one is built
    // from the id as written.
    if (action.sprite_path && action.id &&
        action.sprite_path->value != pack::action_sprite_path(id)) {
      add(pack::action_sprite_path_text(id), "sprite_path",
          quoted(*action.sprite_path) + "; for this id it is \"" + pack::action_sprite_path(id) +
              "\"");
    }
    // A faulty name, playback or path does not keep the sheet from being checked. A missing
    // playback counts as not one-shot.
    if (readable_id) sheet(id, action.playback && action.playback->value == "one-shot");
    // Only a valid name is tested for room, so a name refused above does not get a warning as
    // well.
    if (action.display_name && pack::valid_action_display_name(action.display_name->value)) {
      if (auto cut = cut_name_warning("the name of action " + id, action.display_name->value,
                                      action_name_room)) {
        out_.push_back(warning(pack_part::actions, *cut));
      }
    }
  }

 private:
  // True when the id is well formed and new, so that its sheet is the one the player reads.
  bool id_rules(const placed<std::string>& id, std::size_t index) {
    if (!pack::well_formed_action_id(id.value)) {
      std::string found = quoted(id);
      if (const std::string better = action_id_from(id.value); !better.empty()) {
        found += "; try \"" + better + "\"";
      }
      add(pack::action_id_text(id.value), "id", found);
      return false;
    }
    // emplace leaves an existing element alone, so the map keeps the earliest place. With one id
    // at places 0, 2 and 5, both later ones are reported against custom_actions[0].
    const auto [first, added] = first_index_.emplace(id.value, index);
    if (!added) {
      add(pack::duplicate_action_id_text(id.value), "id",
          quoted(id) + ", the id of custom_actions[" + std::to_string(first->second) + "] too");
    }
    return added;
  }

  void sheet(const std::string& id, bool one_shot) {
    const std::string name = pack::action_sprite_path(id);
    const auto bytes = read_checked_entry(archive_, entries_, name, pack::action_sprite_limit,
                                          pack_part::actions, out_);
    if (!bytes) return;
    // Noted before the addition, so that only the sheet that crosses the limit is reported. With a
    // limit of 100 and sheets of 60, 50 and 20 bytes, the totals are 60, 110 and 130, and only the
    // second sheet gives a finding.
    const bool within = total_ <= pack::action_sprites_total_limit;
    // The bytes count before the picture is checked, so a sheet with faults still adds to the
    // total.
    total_ = saturating_add(total_, bytes->size());
    if (within && total_ > pack::action_sprites_total_limit) {
      out_.push_back(problem(pack_part::actions, pack::action_sprites_total_text(),
                             action_sprites_total_rule(),
                             std::to_string(total_) + " bytes up to and with " + name));
    }
    const auto art = check_sheet(*bytes, name, pack_part::actions, out_);
    // A one-shot action holds its last frame until it ends, so an empty one hides the pet then.
    if (one_shot && art && art->frames.back().empty) {
      out_.push_back(warning(pack_part::actions, ends_on_empty_frame_text(id),
                             {"frame " + std::to_string(pack::frames_per_sheet) + " of " + name +
                                  " is empty; it is the pose the action ends in",
                              "draw the pose the pet is to hold at the end of the action there"}));
    }
  }

  void add(std::string text, std::string_view member, const std::string& found) {
    out_.push_back(problem(pack_part::actions, std::move(text), action_member_rule(member), found));
  }

  const pack::pack_archive& archive_;
  const std::vector<archive_entry>& entries_;
  findings& out_;
  // Well-formed ids with the place in custom_actions where each was first used.
  std::map<std::string, std::size_t> first_index_;
  // Bytes of the action sheets read so far; stays at the largest value once it gets there.
  std::uint64_t total_ = 0;
};

}  // namespace

void check_actions(const pack::pack_archive& archive, const std::vector<archive_entry>& entries,
                   const checked_manifest& manifest, findings& out) {
  action_walk walk(archive, entries, out);
  walk.count(manifest.action_count);
  for (const checked_action& action : manifest.actions) walk.action(action);
}

// Uses the same id test as the walk but does not drop repeats: an id used twice gives its path
// twice.
std::vector<std::string> action_sheets(const checked_manifest& manifest) {
  std::vector<std::string> sheets;
  for (const checked_action& action : manifest.actions) {
    if (action.id && pack::well_formed_action_id(action.id->value)) {
      sheets.push_back(pack::action_sprite_path(action.id->value));
    }
  }
  return sheets;
}

}  // namespace lumo::tools
