/*
 * Runs run_play on small packs and checks what it would show, what it prints and what status it
 * returns, without opening a real window. A stub in place of the window records the sheet, title,
 * timing and shadow it receives and answers with a chosen status. Successful cases run on an
 * archive and on a folder with the same entries, and both must give the same results. Refused
 * packs and unknown names must return 1 and leave the stub uncalled.
 */
#include "play/play_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

// Written as 0xRRGGBBAA. Each sheet has its own colour, so a single pixel tells which sheet
// reached the window.
constexpr std::uint32_t idle_colour = 0x6bb38aff;
constexpr std::uint32_t sleeping_colour = 0x30407aff;
constexpr std::uint32_t hop_colour = 0xe0457bff;

// Walking and dragging have no sheet, which lets the tests see idle stand in for them. The hop
// sheet must stay last, because the refusal test replaces it through back().
std::vector<zip_entry> pack_entries() {
  return {
      {"manifest.json", manifest_with(R"("display_name":"Tabby","loop_durations_ms":{"idle":3200},)"
                                      R"("custom_actions":[)" +
                                      action_json("hop", "Hop", "one-shot", 800) + "]")},
      {"sprites/idle.png", sheet_png(idle_colour)},
      {"sprites/sleeping.png", sheet_png(sleeping_colour)},
      {"sprites/actions/hop.png", sheet_png(hop_colour)}};
}

// The pack as an archive and as the folder it is built from.
std::vector<fs::path> pack_and_folder(const fs::path& under) {
  const std::vector<zip_entry> entries = pack_entries();
  write_zip(under / "tabby.lumopack.zip", entries);
  for (const zip_entry& entry : entries) {
    // The entry names contain folders, such as sprites/actions/hop.png, so the parent folders have
    // to exist before the file is written.
    fs::create_directories((under / "tabby" / entry.name).parent_path());
    write_file(under / "tabby" / entry.name, entry.data);
  }
  return {under / "tabby.lumopack.zip", under / "tabby"};
}

// Stands in for the window: keeps what it was given and ends with the status it is told to.
struct shown_window {
  // Empty until the opener is called, which is how the refusal test knows that no window was
  // opened.
  std::optional<sheet_in_window> shown;
  int status = 0;

  play_window opener() {
    // The function holds a pointer to this object, so the shown_window must outlive the run_play
    // call it is passed to.
    return [this](const sheet_in_window& sheet) {
      shown = sheet;
      return status;
    };
  }
};

std::uint32_t colour_in_middle_of_frame_1(const drawing::image& sheet) {
  // A sheet is 1024 pixels wide with four frames of 256 in a row, so (128, 128) is the middle of
  // the first frame.
  const auto px = sheet.pixel(128, 128);
  // Widening to 32 unsigned bits comes before the shift: a red of 0xe0 moved up by 24 would not
  // fit a signed int. The bytes e0, 45, 7b and ff join to 0xe0457bff.
  return std::uint32_t{px[0]} << 24 | std::uint32_t{px[1]} << 16 | std::uint32_t{px[2]} << 8 |
         px[3];
}

TEST(play_command, opens_the_window_on_the_sheet_the_pet_shows_at_its_timing) {
  struct play_case {
    std::string name;
    std::string title;
    std::uint32_t colour;
    double duration_ms;
    bool once;
    bool sleeping_shadow;
    std::vector<std::string> lines;
  };
  const std::string keys = "Space plays it again from frame 1; Escape or q closes the window";
  // A frame lasts a sixteenth of the duration: 3200 / 16 = 200 ms, and 5000 / 16 = 312.5 ms for
  // sleeping, which the manifest gives no duration. Walking borrows both the sheet and the timing
  // of idle, so its title says idle and only the printed lines mention walking.
  const play_case cases[] = {
      {"idle",
       "idle – Tabby – lumo-pack",
       idle_colour,
       3200,
       false,
       false,
       {"idle: a loop of 3200 ms, 200 ms a frame", keys}},
      {"sleeping",
       "sleeping – Tabby – lumo-pack",
       sleeping_colour,
       5000,
       false,
       true,
       {"sleeping: a loop of 5000 ms, 312.5 ms a frame", keys}},
      {"walking",
       "idle – Tabby – lumo-pack",
       idle_colour,
       3200,
       false,
       false,
       {"walking: no sheet: the pet shows idle in its place",
        "idle: a loop of 3200 ms, 200 ms a frame", keys}},
      {"hop",
       "hop (Hop) – Tabby – lumo-pack",
       hop_colour,
       800,
       true,
       false,
       {"hop (Hop): one-shot, 800 ms, 50 ms a frame, then frame 16 stays", keys}},
  };
  temp_folder under;
  for (const fs::path& source : pack_and_folder(under.path())) {
    for (const play_case& c : cases) {
      SCOPED_TRACE(source.filename().string() + " " + c.name);
      // A new stub for each case, so a sheet kept from the case before cannot pass for this one.
      shown_window window;
      window.status = 0;
      std::ostringstream out;
      EXPECT_EQ(run_play(source.string(), c.name, out, window.opener()), 0) << out.str();
      // The checks below dereference shown, so the test has to stop here if the opener was not
      // called.
      ASSERT_TRUE(window.shown) << out.str();
      EXPECT_EQ(window.shown->title, c.title);
      EXPECT_EQ(colour_in_middle_of_frame_1(window.shown->sheet), c.colour);
      EXPECT_EQ(window.shown->timing.duration_ms, c.duration_ms);
      EXPECT_EQ(window.shown->timing.once, c.once);
      EXPECT_EQ(window.shown->shadow.opacity, c.sleeping_shadow ? sprite::sleeping_shadow.opacity
                                                                : sprite::normal_shadow.opacity);
      EXPECT_TRUE(has_lines_in_order(out.str(), c.lines)) << out.str();
    }
  }
}

TEST(play_command, gives_the_status_the_window_ends_with) {
  temp_folder under;
  const fs::path pack = pack_and_folder(under.path()).front();
  shown_window window;
  // 3 is neither success nor the 1 that run_play gives for a refusal, so it can only have come
  // from the window.
  window.status = 3;
  std::ostringstream out;
  EXPECT_EQ(run_play(pack.string(), "idle", out, window.opener()), 3);
}

TEST(play_command, refuses_as_check_does_and_opens_no_window) {
  struct refused_case {
    std::string name;
    std::vector<zip_entry> entries;
    std::string played;
    std::vector<std::string> lines;
  };
  std::vector<zip_entry> without_idle = pack_entries();
  std::erase_if(without_idle, [](const zip_entry& e) { return e.name == "sprites/idle.png"; });
  std::vector<zip_entry> small_hop = pack_entries();
  // The last entry is the hop sheet. A picture of 512 × 512 breaks the required 1024 × 1024.
  small_hop.back().data = png_sprite(512, 512);
  // The small hop sheet is refused although idle is the one to be played, so the whole pack is
  // judged before anything is shown. For an unknown name the answer lists all four states, even
  // those without a sheet, and then the actions.
  const refused_case cases[] = {
      {"no idle sheet",
       without_idle,
       "idle",
       {"[sheets]", "角色包缺少必要檔案：sprites/idle.png",
        "1 problem, 0 warnings: the player refuses this pack"}},
      {"a small action sheet",
       small_hop,
       "idle",
       {"[actions]", "sprites/actions/hop.png 尺寸須為 1024 × 1024，收到 512 × 512"}},
      {"a name the pack lacks",
       pack_entries(),
       "hopp",
       {"hopp is no state or action of this pack; it has idle, sleeping, walking, dragging, hop",
        "did you mean hop?"}},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_folder under;
    const fs::path pack = under / "pack.lumopack.zip";
    write_zip(pack, c.entries);
    shown_window window;
    std::ostringstream out;
    EXPECT_EQ(run_play(pack.string(), c.played, out, window.opener()), 1);
    EXPECT_FALSE(window.shown);
    EXPECT_TRUE(has_lines_in_order(out.str(), c.lines)) << out.str();
  }
}

}  // namespace
}  // namespace lumo::tools
