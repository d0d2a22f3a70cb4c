/*
 * Runs the pack checker over archives with typical mistakes and holds its report against fixed
 * lines and against the player's own loader. mistakes() lists the cases as data; author_mistake
 * writes one as pack.zip in a temporary folder, and two parameterized tests read it: one compares
 * printed lines and status, the other compares the first refusing finding with the text
 * load_lumopack gives. The tests after them cover several faults at once, files that are no usable
 * pack, and a pack with nothing to report. Status is 1 when the player refuses the pack and 0
 * otherwise, even with warnings.
 */
#include "check/check_pack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "check/check_command.hpp"
#include "many_entries_zip.hpp"
#include "pack/load_lumopack.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

// One mistake an author makes, as a pack: its manifest at the root unless empty, a good idle
// sheet unless the entries bring their own, and what `check` must print and return for it.
struct mistake {
  // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::string manifest;
  std::vector<zip_entry> entries;
  int status;
  // Whole lines wanted in this order; others may stand between them. A case that must prove
  // nothing more was found also lists the summary line with its counts.
  std::vector<std::string> lines;
  // Set to false when the entries bring their own sprites/idle.png, or when the case needs it
  // missing from the root.
  bool good_idle = true;
  // Changes the finished archive on disk, for faults that cannot be had by writing entries.
  std::function<void(const fs::path&)> damage = {};
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const mistake& m, std::ostream* out) { *out << m.name; }

// Joins finished JSON objects with commas into the custom_actions array of an otherwise good
// manifest.
std::string actions(const std::vector<std::string>& list) {
  std::string joined;
  for (const std::string& action : list) joined += (joined.empty() ? "" : ",") + action;
  return manifest_with(R"("custom_actions":[)" + joined + "]");
}

// End of the rule printed for a required entry, after the entry's own name; shared by the cases
// where such an entry is missing or unreadable.
const std::string entry_rule_tail =
    " at the root of the archive, named exactly so, stored or compressed with Deflate, not "
    "encrypted";

// Builds the table. Where a report names a position, the case keeps its manifest in `m` and lets
// end_of work out line and column from that same text, so a change to the manifest helpers does
// not break the numbers.
std::vector<mistake> mistakes() {
  std::vector<mistake> cases;
  const auto add = [&](mistake m) { cases.push_back(std::move(m)); };
  const std::string hop_sheet_entry = action_path("hop");

  add({"sheet_of_another_size",
       manifest_with(),
       {{"sprites/idle.png", png_sprite(512, 512)}},
       1,
       {"[sheets]", "sprites/idle.png 尺寸須為 1024 × 1024，收到 512 × 512",
        "  rule: 1024 × 1024 pixels: 4 × 4 frames of 256 × 256", "  found: 512 × 512"},
       false});
  {
    const std::string m = actions({action_json("hop", "Hop", "once")});
    // The quotes belong to the search, so the expected column is that of the closing quote.
    add({"playback_once",
         m,
         {{hop_sheet_entry, sheet_png()}},
         1,
         {"[actions]", "自訂動作播放方式無效：hop", "  rule: playback is \"loop\" or \"one-shot\"",
          "  found: \"once\" at " + end_of(m, "\"once\"")}});
  }
  {
    const std::string m = actions({action_json("hop", "Hop", "loop", 1000, "sprites/hop.png")});
    // One misplaced sheet gives three findings: the file that is there is never read, the path in
    // the manifest is wrong for the id, and the file the player wants is missing.
    add({"sprite_path_elsewhere",
         m,
         {{"sprites/hop.png", sheet_png()}},
         1,
         {"[sheets]", "warning: sprites/hop.png is never read",
          "  did you mean sprites/actions/hop.png?", "[actions]", "自訂動作圖片路徑不正確：hop",
          "  rule: sprite_path is exactly sprites/actions/<id>.png",
          "  found: \"sprites/hop.png\" at " + end_of(m, "\"sprites/hop.png\"") +
              "; for this id it is \"sprites/actions/hop.png\"",
          "角色包缺少必要檔案：sprites/actions/hop.png"}});
  }
  {
    const std::string m = actions({action_json("hop", "Hop", "loop", 100)});
    // 100 ms is under the minimum of 250, and for an action's duration_ms that refuses the pack.
    // The position is that of the last digit.
    add({"duration_out_of_range",
         m,
         {{hop_sheet_entry, sheet_png()}},
         1,
         {"自訂動作播放時間超出範圍：hop",
          "  rule: duration_ms is a whole number of milliseconds, 250 to 60000 ms",
          "  found: 100 at " + end_of(m, ":100")}});
  }
  {
    const std::string m = actions({action_json("big hop")});
    // The suggested id replaces the space with an underscore, which the rule allows.
    add({"id_with_a_space",
         m,
         {},
         1,
         {"自訂動作識別碼格式不正確：big hop",
          "  rule: id is 1 to 48 characters: the first a–z or 0–9, the rest a–z, 0–9, _ or -; "
          "unique in the pack",
          "  found: \"big hop\" at " + end_of(m, "\"big hop\"") + "; try \"big_hop\""}});
  }
  const std::string name_rule =
      "  rule: display_name is not blank and at most 64 characters, counted as written (spaces "
      "around it included)";
  {
    const std::string m = actions({action_json("hop", "  ")});
    // Two spaces are within the length limit but count as blank.
    add({"blank_action_name",
         m,
         {{hop_sheet_entry, sheet_png()}},
         1,
         {"自訂動作名稱無效：hop", name_rule, "  found: blank at " + end_of(m, "\"  \"")}});
  }
  {
    // One character past the limit of 64.
    const std::string long_name(65, 'n');
    const std::string m = actions({action_json("hop", long_name)});
    // The closing quote is part of the search, so the position is the end of the string and not of
    // its last letter.
    add({"action_name_past_64",
         m,
         {{hop_sheet_entry, sheet_png()}},
         1,
         {"自訂動作名稱無效：hop", name_rule,
          "  found: 65 characters, more than 64 at " + end_of(m, long_name + "\"")}});
  }
  {
    const std::string m = R"({"schema_version":"1.0","package_name":"Tabby Cat"})";
    // The name breaks the rule twice, by its capitals and its space; the suggestion mends both.
    add({"package_name_as_a_title",
         m,
         {},
         1,
         {"[manifest]", "角色包 package_name 只能使用小寫英文字母、數字、底線和連字號",
          "  rule: package_name is a string of at least one character, only a–z, 0–9, _ and -",
          "  found: \"Tabby Cat\" at " + end_of(m, "\"Tabby Cat\"") + "; try \"tabby_cat\""}});
  }
  {
    const std::string m = R"({"schema_version":"2.0","package_name":"cat"})";
    add({"schema_version_2",
         m,
         {},
         1,
         {"目前只支援 LumoPack 1.x，這份角色包是 2.0",
          "  rule: schema_version is a string that starts with \"1.\", such as \"1.0\"; this "
          "player reads 1.x",
          "  found: \"2.0\" at " + end_of(m, "\"2.0\"")}});
  }
  // Only warnings, so the status is 0: the good idle sheet is enough for the player, and a stray
  // file does not refuse the pack.
  add({"sheet_named_short",
       manifest_with(),
       {{"sprites/sleep.png", sheet_png()}},
       0,
       {"[sheets]", "warning: sprites/sleep.png is never read",
        "  did you mean sprites/sleeping.png?",
        "0 problems, 1 warning: the player loads this pack"}});
  // Entry names are matched by case, so Walking.png is not the walking sheet.
  add({"sheet_named_in_capitals",
       manifest_with(),
       {{"sprites/Walking.png", sheet_png()}},
       0,
       {"warning: sprites/Walking.png is never read", "  did you mean sprites/walking.png?"}});
  {
    const std::string m = manifest_with(R"("loop_durations_ms":{"run":800,"Idle":900})");
    // The positions follow the values, 800 and 900, and not the keys. "Idle" differs from a state
    // only in its capital, so a suggestion is wanted after it.
    add({"loop_of_no_state",
         m,
         {},
         0,
         {"[manifest]",
          "warning: loop_durations_ms has \"run\", which is no state: the player ignores it (at " +
              end_of(m, "800") + ")",
          "  the states are idle, sleeping, walking and dragging",
          "warning: loop_durations_ms has \"Idle\", which is no state: the player ignores it (at " +
              end_of(m, "900") + ")",
          "  the states are idle, sleeping, walking and dragging", "  did you mean idle?"}});
  }
  {
    const std::string m = manifest_with(R"("loop_durations_ms":{"idle":100})");
    // The same 100 ms that refuses an action is only a warning for a state, because the player
    // falls back to 3000 ms.
    add({"loop_too_short",
         m,
         {},
         0,
         {"warning: loop_durations_ms.idle is 100 ms, outside 250 to 60000 ms: the player uses "
          "the default 3000 ms (at " +
          end_of(m, "100") + ")"}});
  }
  // Forty letters pass the limit of 64 characters, so the pack loads, but they are wider than the
  // 28 the panel has room for.
  add({"action_name_wider_than_the_panel",
       actions({action_json("hop", std::string(40, 'n'))}),
       {{hop_sheet_entry, sheet_png()}},
       0,
       {"[actions]",
        "warning: the name of action hop is cut short in the panel: it has room for about 14 CJK "
        "characters or 28 Latin letters, and this name takes about 40 letters' width"}});
  // Fifteen CJK characters at two letters' width each make the 30 in the report, against room for
  // 22.
  add({"pack_name_wider_than_the_panel",
       manifest_with(R"("display_name":"一隻名字很長很長很長的橘色小貓")"),
       {},
       0,
       {"warning: display_name is cut short in the panel: it has room for about 11 CJK "
        "characters or 22 Latin letters, and this name takes about 30 letters' width"}});
  // The empty manifest and good_idle = false keep the root of the archive bare, so both required
  // files exist only inside bloop/.
  add({"zipped_folder",
       "",
       {{"bloop/manifest.json", manifest_with()}, {"bloop/sprites/idle.png", sheet_png()}},
       1,
       {"[manifest]", "角色包缺少必要檔案：manifest.json",
        "  rule: manifest.json" + entry_rule_tail,
        "  found: bloop/manifest.json: the player looks at the root of the archive; zip the "
        "folder's contents, not the folder",
        "[sheets]", "角色包缺少必要檔案：sprites/idle.png",
        "  found: bloop/sprites/idle.png: the player looks at the root of the archive; zip the "
        "folder's contents, not the folder",
        "warning: bloop/sprites/idle.png is never read", "  did you mean sprites/idle.png?"},
       false});
  // The manifest field stays empty so that write() adds no second manifest.json; the entry here
  // brings its own compression method.
  add({"manifest_in_bzip2",
       "",
       {{"manifest.json", manifest_with(), ZIP_CM_BZIP2}},
       1,
       {"角色包缺少必要檔案：manifest.json",
        "  found: manifest.json is compressed with bzip2; the player reads only stored and "
        "Deflate entries"}});
  // The name and the Deflate method are right, so encryption alone makes the entry count as
  // missing.
  add({"idle_encrypted",
       manifest_with(),
       {{"sprites/idle.png", sheet_png(), ZIP_CM_DEFLATE, ZIP_EM_AES_256}},
       1,
       {"[sheets]", "角色包缺少必要檔案：sprites/idle.png",
        "  rule: sprites/idle.png" + entry_rule_tail,
        "  found: sprites/idle.png is encrypted (AES-256); the player reads no encrypted entry"},
       false});
  // The JSON after the mark is good, so the three leading bytes are the whole fault, and the error
  // stands at column 1.
  add({"manifest_with_a_byte_order_mark",
       "\xEF\xBB\xBF" + manifest_with(),
       {},
       1,
       {"manifest.json 格式錯誤：expected value at line 1 column 1",
        "  rule: one JSON object in UTF-8, as any JSON tool writes it: no byte-order mark, "
        "comments or trailing commas",
        "  found: the file begins with a byte-order mark (EF BB BF): save it as UTF-8 without "
        "BOM"}});
  // Explicit lengths keep the zero bytes inside: a string made from a literal alone ends at the
  // first one.
  for (const auto& [kind, bytes, found] : std::vector<std::array<std::string, 3>>{
           {"jpeg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "a JPEG image"},
           {"gif", "GIF89a\x01\x00\x01\x00", "a GIF image"},
           {"webp", std::string("RIFF\x24\x00\x00\x00WEBPVP8 ", 16), "a WebP image"}}) {
    add({kind + "_named_png",
         manifest_with(),
         {{"sprites/idle.png", bytes}},
         1,
         {"sprites/idle.png 不是有效的 PNG 圖片", "  rule: a sheet is a PNG file",
          "  found: " + found},
         false});
  }
  {
    std::array<std::uint32_t, 16> colours;
    colours.fill(0x6bb38aff);
    // Alpha 0x80 is 128 of 255, about half opaque and so under the 90% in the report. Indexes 0
    // and 5 are printed as frames 1 and 6, and 25% is the share of the cell that a figure covers.
    colours[0] = colours[5] = 0x6bb38a80;
    add({"translucent_frames",
         manifest_with(),
         {{"sprites/idle.png", sheet_png(figures_image(colours))}},
         0,
         {"warning: sprites/idle.png has large translucent areas: the desktop shows through them",
          "  frames 1, 6; up to 25% of a frame is less than 90% opaque",
          "0 problems, 1 warning: the player loads this pack"},
         false});
  }
  {
    // A JPEG made into a PNG keeps its white background.
    std::array<std::uint32_t, 16> white;
    white.fill(0xffffffff);
    // frames_image fills the cells to their edges, so no margin is left clear. Idle stays good,
    // which makes this the one warning.
    add({"opaque_sheet",
         manifest_with(),
         {{"sprites/dragging.png", sheet_png(frames_image(white))}},
         0,
         {"[sheets]",
          "warning: sprites/dragging.png has no transparent pixel: the pet shows as a solid square",
          "  every pixel is drawn, so the whole cell shows on the desktop, background and all",
          "0 problems, 1 warning: the player loads this pack"}});
  }
  {
    std::array<std::uint32_t, 16> colours;
    colours.fill(0x6bb38aff);
    drawing::image picture = figures_image(colours);
    // Frames 3 and 7 on a filled background; frame 5 on one that fades at its very edge.
    for (const int frame : {2, 6, 4}) {
      // Index 6 is column 2 of row 1, so its cell begins at (512, 256).
      const int left = (frame % 4) * 256, top = (frame / 4) * 256;
      paint_rect(picture, left, top, left + 256, top + 256, 0xf0f0f0ff);
    }
    // Makes the top pixel row of frame 5 half transparent. Its border is then no longer opaque
    // throughout, so the frame is reported as art on the edge and not as a filled background.
    paint_rect(picture, 0, 256, 256, 257, 0xf0f0f080);
    add({"frames_on_a_filled_background",
         manifest_with(),
         {{"sprites/idle.png", sheet_png(picture)}},
         0,
         {"warning: sprites/idle.png has frames with an opaque border: the pet shows them as "
          "squares",
          "  frames 3, 7; every pixel along the edge of the cell is opaque, as a filled background "
          "is",
          "warning: sprites/idle.png has art on the edge of its cells: the pet shows it cut off",
          "  frame 5; drawn pixels touch the edge of the 256 × 256 cell",
          "0 problems, 2 warnings: the player loads this pack"},
         false});
  }
  {
    std::array<std::uint32_t, 16> colours;
    colours.fill(0x6bb38aff);
    drawing::image picture = figures_image(colours);
    // A tail out to the right edge of frame 4, and an arm from frame 6 into frame 7.
    paint_rect(picture, 900, 100, 1024, 110, 0x6bb38aff);
    // Runs from x 400 to 599 in the second row of cells and crosses the border at 512, so the
    // cells on both sides, frames 6 and 7, have drawn pixels on an edge.
    paint_rect(picture, 400, 380, 600, 390, 0x6bb38aff);
    add({"art_across_the_edge_of_a_cell",
         manifest_with(),
         {{"sprites/walking.png", sheet_png(picture)}},
         0,
         {"warning: sprites/walking.png has art on the edge of its cells: the pet shows it cut off",
          "  frames 4, 6, 7; drawn pixels touch the edge of the 256 × 256 cell",
          "0 problems, 1 warning: the player loads this pack"}});
  }
  {
    std::array<std::uint32_t, 16> colours;
    colours.fill(0x6bb38aff);
    // Frames 13 to 16 left clear, and frame 12 holding only a trace too faint to see.
    std::fill(colours.begin() + 11, colours.end(), 0x6bb38a00);
    drawing::image picture = figures_image(colours);
    // A square in column 3 of row 2, index 11 and so frame 12. Alpha 0x0f is 15 of 255, and the
    // report must still count the frame as empty.
    paint_rect(picture, 3 * 256 + 100, 2 * 256 + 100, 3 * 256 + 150, 2 * 256 + 150, 0x6bb38a0f);
    const drawing::image ends_clear = picture;
    add({"empty_frames_in_a_state",
         manifest_with(),
         {{"sprites/sleeping.png", sheet_png(picture)}},
         0,
         {"[sheets]",
          "warning: sprites/sleeping.png has empty frames: the pet vanishes while they show",
          "  frames 12, 13, 14, 15, 16; nothing in the cell is drawn",
          "0 problems, 1 warning: the player loads this pack"}});
    // The same picture as an action's sheet. Playing once, the action stops on frame 16, which is
    // empty, so a second warning joins the one about empty frames.
    add({"one_shot_action_ending_empty",
         actions({action_json("hop", "Hop", "one-shot")}),
         {{hop_sheet_entry, sheet_png(ends_clear)}},
         0,
         {"[actions]",
          "warning: sprites/actions/hop.png has empty frames: the pet vanishes while they show",
          "warning: one-shot action hop ends on an empty frame: the pet vanishes at the end of the "
          "action",
          "  frame 16 of sprites/actions/hop.png is empty; it is the pose the action ends in",
          "0 problems, 2 warnings: the player loads this pack"}});
    // A loop has no last pose, so the count of 1 warning shows that the one about the end of the
    // action is absent.
    add({"looping_action_with_empty_frames",
         actions({action_json("hop", "Hop", "loop")}),
         {{hop_sheet_entry, sheet_png(ends_clear)}},
         0,
         {"[actions]",
          "warning: sprites/actions/hop.png has empty frames: the pet vanishes while they show",
          "0 problems, 1 warning: the player loads this pack"}});
  }
  {
    // Written out by hand to hold four members the player does not know. Three of them get advice
    // of their own: "trigger", "frame_count" and "durations_ms", which is one letter from a real
    // member. "author" gets the general note.
    const std::string m =
        actions({R"({"id":"hop","display_name":"Hop","playback":"loop","duration_ms":1000,)"
                 R"("sprite_path":"sprites/actions/hop.png","trigger":"hover","frame_count":12,)"
                 R"("durations_ms":900,"author":"me"})"});
    add({"members_an_action_does_not_have",
         m,
         {{hop_sheet_entry, sheet_png()}},
         0,
         {"[manifest]",
          "warning: custom_actions[0] has \"trigger\", which the player ignores (at " +
              end_of(m, "\"trigger\"") + ")",
          "  when an action plays is the user's choice, in the panel: on a click, after some idle "
          "time, at random",
          "warning: custom_actions[0] has \"frame_count\", which the player ignores (at " +
              end_of(m, "\"frame_count\"") + ")",
          "  every sheet holds 16 frames, 4 × 4, played over the loop length or duration_ms",
          "warning: custom_actions[0] has \"durations_ms\", which the player ignores (at " +
              end_of(m, "\"durations_ms\"") + ")",
          "  did you mean duration_ms?",
          "warning: custom_actions[0] has \"author\", which the player ignores (at " +
              end_of(m, "\"author\"") + ")",
          "  a note of your own may stay: the player never reads it",
          "0 problems, 4 warnings: the player loads this pack"}});
  }
  {
    const std::string m = manifest_with(
        R"("$schema":"lumo-manifest.schema.json","dispaly_name":"小貓","loop_duration_ms":{})");
    // "$schema" is unknown to the player too, yet the count of 2 warnings shows it passes without
    // one.
    add({"misspelt_members_of_the_manifest",
         m,
         {},
         0,
         {"[manifest]",
          "warning: the manifest has \"dispaly_name\", which the player ignores (at " +
              end_of(m, "\"dispaly_name\"") + ")",
          "  did you mean display_name?",
          "warning: the manifest has \"loop_duration_ms\", which the player ignores (at " +
              end_of(m, "\"loop_duration_ms\"") + ")",
          "  did you mean loop_durations_ms?",
          "0 problems, 2 warnings: the player loads this pack"}});
  }
  // The text breaks off inside the actions list, so whether wave is listed cannot be known and its
  // sheet is reported as unknown. sprites/sleep.png is no state's sheet whatever the manifest
  // says, so its warning stands.
  add({"manifest_that_cannot_be_read",
       R"({"schema_version":"1.0","package_name":"cat","custom_actions":[{"id":"wave",})",
       {{action_path("wave"), sheet_png()}, {"sprites/sleep.png", sheet_png()}},
       1,
       {"[sheets]",
        "warning: the use of sprites/actions/wave.png is unknown: manifest.json cannot be read",
        "  an action's sheet is read only when manifest.json lists an action of its id; fix "
        "manifest.json and check again",
        "warning: sprites/sleep.png is never read",
        "1 problem, 2 warnings: the player refuses this pack"}});
  // The player accepts this sheet without decoding it, so the check warns and the status stays 0.
  add({"picture_that_does_not_decode",
       manifest_with(),
       {{"sprites/idle.png", png_sprite()}},
       0,
       {"warning: sprites/idle.png cannot be decoded: the player loads it and shows it badly"},
       false});
  {
    const std::string m = R"({"schema_version":"1.0"})";
    // Column 24 is the closing brace, where the parser learns that the member is missing.
    add({"member_missing",
         m,
         {},
         1,
         {"manifest.json 格式錯誤：missing field `package_name` at line 1 column 24",
          "  rule: one JSON object with at least schema_version and package_name",
          "  found: the manifest has no package_name"}});
  }
  {
    const std::string m = R"({"schema_version":"1.0","package_name":"cat","package_name":"dog"})";
    // The search takes in "cat" because package_name alone would match its first use; the error
    // stands at the second.
    add({"member_twice",
         m,
         {},
         1,
         {"manifest.json 格式錯誤：duplicate field `package_name` at " +
              end_of(m, R"("cat","package_name")"),
          "  rule: each member is written once in its object",
          "  found: the manifest has package_name twice"}});
  }
  {
    const std::string m = manifest_with(R"("loop_durations_ms":{"idle":-5})");
    // Unlike a loop that is merely too short, a negative number does not fit the unsigned type, so
    // the whole manifest fails to parse and the pack is refused.
    add({"negative_loop",
         m,
         {},
         1,
         {"manifest.json 格式錯誤：invalid value: integer `-5`, expected u64 at " + end_of(m, "-5"),
          "  found: loop_durations_ms.idle = -5"}});
  }
  {
    std::vector<std::string> list;
    std::vector<zip_entry> sheets;
    // Ids a0 to a20 make 21 actions, one past the limit. Each has its sheet, so the count is the
    // only fault.
    for (int i = 0; i < 21; ++i) {
      list.push_back(action_json("a" + std::to_string(i)));
      sheets.push_back({action_path("a" + std::to_string(i)), sheet_png()});
    }
    add({"twenty_one_actions",
         actions(list),
         sheets,
         1,
         {"自訂動作最多支援 20 個", "  rule: at most 20 custom actions", "  found: 21 actions"}});
  }
  {
    const std::string m = actions({action_json("hop"), action_json("hop")});
    // Both actions share one sheet path, so a single entry serves them. The search starts at the
    // brace between the objects, which leads it to the second id.
    add({"id_twice",
         m,
         {{hop_sheet_entry, sheet_png()}},
         1,
         {"自訂動作識別碼重複：hop", "  found: \"hop\" at " + end_of(m, "},{\"id\":\"hop\"") +
                                         ", the id of custom_actions[0] too"}});
  }
  // The archive is small: only its recorded unpacked size is changed, to one byte more than
  // 33554432, so the limit is tested without writing 32 MiB.
  add({"sheet_past_its_limit",
       manifest_with(),
       {},
       1,
       {"檔案超過允許大小：sprites/idle.png", "  rule: at most 32 MiB (33554432 bytes) unpacked",
        "  found: 33554433 bytes"},
       true,
       [](const fs::path& path) {
         patch_entry(path, "sprites/idle.png", entry_field::uncompressed_size, 33554433);
       }});
  return cases;
}

class author_mistake : public ::testing::TestWithParam<mistake> {
 protected:
  // Writes the case as pack.zip and returns its path. The manifest comes first, then the good idle
  // sheet, then the case's own entries.
  fs::path write(const mistake& m) {
    std::vector<zip_entry> entries;
    // Empty means no manifest.json at the root at all, not an empty file.
    if (!m.manifest.empty()) entries.push_back({"manifest.json", m.manifest});
    if (m.good_idle) entries.push_back({"sprites/idle.png", sheet_png()});
    entries.insert(entries.end(), m.entries.begin(), m.entries.end());
    const fs::path path = folder_ / "pack.zip";
    write_zip(path, entries);
    // Must follow write_zip, since it edits bytes of the finished file.
    if (m.damage) m.damage(path);
    return path;
  }

  // GoogleTest makes a new fixture object for each test, so no two cases share a pack.zip.
  temp_folder folder_;
};

TEST_P(author_mistake, prints_its_lines_and_the_players_verdict) {
  const mistake& m = GetParam();
  const fs::path path = write(m);
  std::ostringstream out;
  EXPECT_EQ(run_check(path.string(), out), m.status);
  // Checks wording and order but does not object to extra lines; the full report is printed on
  // failure.
  EXPECT_TRUE(has_lines_in_order(out.str(), m.lines)) << out.str();
}

TEST_P(author_mistake, begins_with_the_text_the_player_shows) {
  const fs::path path = write(GetParam());
  const pack_check checked = check_pack(path.string());
  // The player's loader reads the same file, so the expected text comes from it and not from the
  // table.
  const auto player = pack::load_lumopack(path.string());
  ASSERT_EQ(checked.loaded.ok(), player.ok());
  EXPECT_FALSE(checked.player_found_more);
  // Warnings are passed over: the player has no text for them, so only findings that refuse can be
  // compared.
  const auto first = std::ranges::find_if(checked.found, &finding::refuses);
  if (player) {
    // The streamed part runs only when the comparison fails, so `first` is not read when it is the
    // end.
    EXPECT_EQ(first, checked.found.end()) << first->text;
  } else {
    // Stops the test here if nothing refuses, because the next line reads through `first`.
    ASSERT_NE(first, checked.found.end());
    EXPECT_EQ(first->text, player.error_text());
  }
}

INSTANTIATE_TEST_SUITE_P(check, author_mistake, ::testing::ValuesIn(mistakes()),
                         [](const auto& info) { return info.param.name; });

// The faults lie in the manifest, two sheets and three actions, and must be reported in that
// order. No sheet is packed for "big hop", yet the total stays at 6, so its absence is not counted
// as a further problem.
TEST(check, lists_six_faults_in_one_run) {
  temp_folder folder;
  const fs::path path = folder / "six.zip";
  write_zip(path, {{"manifest.json",
                    R"({"schema_version":"1.0","package_name":"Tabby Cat","custom_actions":[)" +
                        action_json("big hop") + "," + action_json("wave", "Wave", "once") + "," +
                        action_json("nap", "Nap", "loop", 100) + "]}"},
                   {"sprites/idle.png", png_sprite(512, 512)},
                   {"sprites/walking.png", std::string("\xFF\xD8\xFF\xE0", 4)},
                   {action_path("wave"), sheet_png()},
                   {action_path("nap"), sheet_png()}});
  std::ostringstream out;
  EXPECT_EQ(run_check(path.string(), out), 1);
  EXPECT_TRUE(has_lines_in_order(
      out.str(), {"角色包 package_name 只能使用小寫英文字母、數字、底線和連字號",
                  "sprites/idle.png 尺寸須為 1024 × 1024，收到 512 × 512",
                  "sprites/walking.png 不是有效的 PNG 圖片", "自訂動作識別碼格式不正確：big hop",
                  "自訂動作播放方式無效：wave", "自訂動作播放時間超出範圍：nap",
                  "6 problems, 0 warnings: the player refuses this pack"}))
      << out.str();
}

// What stands at the path when it is no pack at all: the player's text, and what is there.
TEST(check, says_what_stands_where_a_pack_should_be) {
  temp_folder folder;
  const fs::path rar = folder / "cat.rar.zip";
  // The explicit length keeps the zero byte that ends the signature; the rest is filler.
  write_file(rar, std::string("Rar!\x1a\x07\x01\x00", 8) + std::string(100, 'r'));
  const fs::path crowded = folder / "crowded.zip";
  // The manifest is good, so the number of entries is the reason for the refusal.
  write_many_entries_zip(crowded, {{"manifest.json", manifest_with()}}, 100000);
  const std::pair<fs::path, std::vector<std::string>> cases[] = {
      {rar, {"  rule: a ZIP archive in one regular file", "  found: a RAR archive"}},
      {folder / "missing.zip",
       {"  rule: a ZIP archive in one regular file",
        "  found: nothing at " + (folder / "missing.zip").string()}},
      {crowded,
       {"  rule: at most 100000 entries, files and folders",
        "  found: the count in the archive's central directory"}},
  };
  for (const auto& [path, lines] : cases) {
    std::ostringstream out;
    EXPECT_EQ(run_check(path.string(), out), 1) << path;
    const auto player = pack::load_lumopack(path.string());
    ASSERT_FALSE(player);
    // The player's own message must follow the heading, before the rule and what was found.
    std::vector<std::string> wanted = {"[archive]", player.error_text()};
    wanted.insert(wanted.end(), lines.begin(), lines.end());
    wanted.push_back("1 problem, 0 warnings: the player refuses this pack");
    EXPECT_TRUE(has_lines_in_order(out.str(), wanted)) << out.str();
  }
}

TEST(check, prints_the_summary_alone_for_a_pack_without_findings) {
  temp_folder folder;
  const fs::path path = folder / "good.zip";
  write_zip(path, {{"manifest.json", manifest_with()}, {"sprites/idle.png", sheet_png()}});
  std::ostringstream out;
  EXPECT_EQ(run_check(path.string(), out), 0);
  // Looks for the bare word, so the summary of such a pack may not even say "0 warnings".
  EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
  // The summary must be the first thing printed, with no section heading before it.
  EXPECT_TRUE(out.str().starts_with("package_name: cat\n")) << out.str();
}

}  // namespace
}  // namespace lumo::tools
