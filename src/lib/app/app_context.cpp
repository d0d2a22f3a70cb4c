#include "app/app_context.hpp"

namespace lumo::app {

app_context build_app_context() {
  return app_context{
      .identity = {.product_name = "Lumo Pet Player",
                   .version = "0.2.2",
                   .identifier = "app.lumo.PetPlayer",
                   .package_name = "lumo-pet-player"},
      .window = {.label = "pet",
                 .title = "Lumo Pet Player",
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
      .start_url = "http://127.0.0.1:1420/",
#else
      .start_url = "lumo://localhost/index.html",
#endif
      .page_assets = assets::embedded_page_assets(),
      .permissions = bridge::pet_permissions(),
      .callers = bridge::build_caller_policy(),
      .icon = assets::window_icon_rgba(),
  };
}

}  // namespace lumo::app
