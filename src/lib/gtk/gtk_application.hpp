#pragma once

#include <memory>

#include "app/app_context.hpp"
#include "bridge/command_handler.hpp"
#include "result.hpp"
#include "sprite/sprite_store.hpp"

namespace lumo::gtk {

// Runs the pet on GTK and WebKitGTK, drawing the character from the sprites that loads by
// reference leave in `sprites`: opens the display, shows the pet window once the event loop is
// ready and returns after the last window has been destroyed. Returns at once when the
// context's profile has a pet running already, which has been asked to show itself. The error
// text says why the window system could not be reached, or why the running pet could not be
// asked.
result<void> run_pet(app::app_context context, bridge::command_handler commands,
                     std::shared_ptr<const sprite::sprite_store> sprites);

}  // namespace lumo::gtk
