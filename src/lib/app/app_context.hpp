#pragma once

#include <optional>
#include <span>
#include <string>

#include "assets/embedded_asset.hpp"
#include "assets/window_icon.hpp"
#include "bridge/caller_check.hpp"

namespace lumo::app {

// Who the application is to the operating system.
struct app_identity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string package_name;
};

// The settings of the one window the application opens.
struct window_config {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool user_resizable = true;
  bool skip_taskbar = false;
  bool focused = true;
  bool visible = true;
};

// Everything fixed at build time that the window system shell needs to start, the profile the
// command line chose (empty: the default one) and the sample pack that comes with the program,
// where one is installed or built beside it.
struct app_context {
  app_identity identity;
  std::string profile;
  window_config window;
  std::string start_url;
  std::span<const assets::embedded_asset> page_assets;
  bridge::caller_policy callers;
  std::span<const unsigned char, assets::window_icon_bytes> icon;
  std::optional<std::string> sample_pack;
};

// Assembles the context of Lumo Pet Player.
app_context build_app_context();

}  // namespace lumo::app
