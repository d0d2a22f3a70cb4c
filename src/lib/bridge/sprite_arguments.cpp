#include "bridge/sprite_arguments.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::bridge {
namespace {

error bad_argument(std::string_view name, std::string_view expected) {
  return fail("invalid argument `" + std::string(name) + "`: expected " + std::string(expected));
}

const rapidjson::Value* member_of(const rapidjson::Value& args, const char* name) {
  auto member = args.FindMember(name);
  return member == args.MemberEnd() ? nullptr : &member->value;
}

// Reads a member that must be one of two words; gives whether it is the second.
result<bool> read_choice(const rapidjson::Value& args, const char* name, std::string_view first,
                         std::string_view second) {
  const rapidjson::Value* value = member_of(args, name);
  if (value != nullptr && value->IsString()) {
    std::string_view word(value->GetString(), value->GetStringLength());
    if (word == first) return false;
    if (word == second) return true;
  }
  // Appended rather than summed: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
  std::string expected("\"");
  expected.append(first).append("\" or \"").append(second).append("\"");
  return bad_argument(name, expected);
}

// Page coordinates stay within the largest window X11 can show, so no later sum or cast of
// them can overflow.
constexpr double most_page_pixels = 32767;

// A cycle of an hour is far beyond any pack's and keeps the frame times in whole microseconds
// well inside 64 bits.
constexpr double most_duration_ms = 3600000;

// The box's side: a pet from a tenth to twice its natural 160, in whole pixels so that frames
// are cut from the sheet without a seam. The larger bound also bounds what one sheet takes to
// bake (four times the side, squared, times the scale factor squared).
constexpr int least_box_side = 16;
constexpr int most_box_side = 320;

result<std::optional<int>> read_box_side(const rapidjson::Value& args) {
  const rapidjson::Value* value = member_of(args, "size");
  if (value == nullptr) return std::optional<int>();
  if (!value->IsNumber() || !(value->GetDouble() >= least_box_side) ||
      !(value->GetDouble() <= most_box_side) ||
      value->GetDouble() != std::floor(value->GetDouble())) {
    return bad_argument("size", "a whole number of pixels from 16 to 320");
  }
  return std::optional<int>(static_cast<int>(value->GetDouble()));
}

result<double> read_page_coordinate(const rapidjson::Value& args, const char* name) {
  const rapidjson::Value* value = member_of(args, name);
  if (value == nullptr || !value->IsNumber() ||
      !(std::abs(value->GetDouble()) <= most_page_pixels)) {
    return bad_argument(name, "a number from -32767 to 32767");
  }
  return value->GetDouble();
}

// Reads the optional list of rectangles that stay on top of the character; none when absent.
result<std::vector<page_rectangle>> read_covers(const rapidjson::Value& args) {
  const rapidjson::Value* covers = member_of(args, "covers");
  if (covers == nullptr) return std::vector<page_rectangle>();
  const error bad = bad_argument("covers", "an array of {x, y, width, height}");
  if (!covers->IsArray()) return bad;
  std::vector<page_rectangle> rectangles;
  for (const auto& cover : covers->GetArray()) {
    if (!cover.IsObject()) return bad;
    auto x = read_page_coordinate(cover, "x");
    auto y = read_page_coordinate(cover, "y");
    auto width = read_page_coordinate(cover, "width");
    auto height = read_page_coordinate(cover, "height");
    if (!x || !y || !width || !height || *width < 0 || *height < 0) return bad;
    rectangles.push_back({*x, *y, *width, *height});
  }
  return rectangles;
}

}  // namespace

result<sprite_declaration> read_sprite_declaration(const rapidjson::Value& args) {
  sprite_declaration declaration;
  const rapidjson::Value* sprite = member_of(args, "sprite");
  if (sprite == nullptr || !(sprite->IsNull() || sprite->IsString())) {
    return bad_argument("sprite", "a sprite reference or null");
  }
  if (sprite->IsString())
    declaration.sprite.emplace(sprite->GetString(), sprite->GetStringLength());

  const rapidjson::Value* duration = member_of(args, "duration_ms");
  if (duration == nullptr || !duration->IsNumber() || !(duration->GetDouble() > 0) ||
      !(duration->GetDouble() <= most_duration_ms)) {
    return bad_argument("duration_ms", "a positive number of milliseconds, at most 3600000");
  }
  declaration.duration_ms = duration->GetDouble();

  auto once = read_choice(args, "playback", "loop", "once");
  if (!once) return std::move(once).take_error();
  declaration.once = *once;

  const rapidjson::Value* mirrored = member_of(args, "mirrored");
  if (mirrored == nullptr || !mirrored->IsBool()) return bad_argument("mirrored", "true or false");
  declaration.mirrored = mirrored->GetBool();

  auto sleeping = read_choice(args, "shadow", "normal", "sleeping");
  if (!sleeping) return std::move(sleeping).take_error();
  declaration.sleeping_shadow = *sleeping;

  const rapidjson::Value* key = member_of(args, "key");
  if (key == nullptr || !key->IsString()) return bad_argument("key", "a string");
  declaration.key.assign(key->GetString(), key->GetStringLength());

  auto x = read_page_coordinate(args, "x");
  if (!x) return std::move(x).take_error();
  auto y = read_page_coordinate(args, "y");
  if (!y) return std::move(y).take_error();
  declaration.x = *x;
  declaration.y = *y;

  auto box_side = read_box_side(args);
  if (!box_side) return std::move(box_side).take_error();
  if (*box_side) declaration.box_side = **box_side;

  auto covers = read_covers(args);
  if (!covers) return std::move(covers).take_error();
  declaration.covers = std::move(*covers);

  // Absent, the whole window takes the pointer, as it did before pages could say otherwise.
  if (member_of(args, "pointer") != nullptr) {
    auto on_character = read_choice(args, "pointer", "window", "character");
    if (!on_character) return std::move(on_character).take_error();
    declaration.pointer_on_character = *on_character;
  }
  return declaration;
}

}  // namespace lumo::bridge
