// Build-time tool: writes the application icon into a hicolor theme folder at every size the
// desktop asks for, from the same drawing the window icon is made of.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "assets/window_icon.hpp"
#include "drawing/png_encoder.hpp"
#include "drawing/scale_square.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int icon_sides[] = {16, 24, 32, 48, 64, 128, 256};

bool write_icon(const fs::path& theme, const std::string& name, int side) {
  const std::string size = std::to_string(side) + "x" + std::to_string(side);
  const fs::path folder = theme / size / "apps";
  fs::create_directories(folder);
  auto png = lumo::drawing::encode_png(lumo::drawing::scale_square(
      lumo::assets::window_icon_rgba(), lumo::assets::window_icon_side, side));
  if (!png) {
    std::cerr << "lumo-app-icon: " << png.error_text() << "\n";
    return false;
  }
  std::ofstream out(folder / (name + ".png"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (!out) {
    std::cerr << "lumo-app-icon: cannot write " << (folder / (name + ".png")) << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumo-app-icon <hicolor folder> <icon name>\n";
    return 2;
  }
  for (int side : icon_sides) {
    if (!write_icon(argv[1], argv[2], side)) return 1;
  }
  return 0;
}
