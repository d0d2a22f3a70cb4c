/*
 * Gathers what the shell needs to start into one value: the identity from build macros, the fixed
 * window settings, the start address, the embedded assets and the caller policy. `LUMO_DEV_PAGE`
 * decides at compile time whether the page comes from the development origin or the program's own.
 * The page assets and the icon are spans, so the context does not own their bytes.
 */
#include "app/app_context.hpp"

#include "app/sample_pack.hpp"
#include "bridge/page_origin.hpp"

namespace lumo::app {

app_context build_app_context() {
  // Finding no sample pack is not an error; the field then stays empty.
  auto sample_pack = find_sample_pack();
  return app_context{
      .identity = {.product_name = LUMO_PRODUCT_NAME,
                   .version = LUMO_VERSION,
                   .identifier = LUMO_APP_ID,
                   .package_name = LUMO_PACKAGE_NAME},
      .profile = {},
      .window = {.label = "pet",
                 .title = LUMO_PRODUCT_NAME,
                 .width = 224,
                 .height = 224,
                 .decorations = false,
                 .transparent = true,
                 .always_on_top = true,
                 .user_resizable = false,
                 .skip_taskbar = true,
                 .focused = true,
                 .visible = true},
#ifdef LUMO_DEV_PAGE
      .start_url = bridge::address_in(bridge::development_origin, ""),
#else
      .start_url = bridge::address_in(bridge::page_origin, "index.html"),
#endif
      .page_assets = assets::embedded_page_assets(),
      .callers = bridge::build_caller_policy(),
      .icon = assets::window_icon_rgba(),
      .sample_pack = sample_pack ? std::optional(sample_pack->string()) : std::nullopt,
  };
}

}  // namespace lumo::app
