#pragma once

#include <memory>

#include "app/app_context.hpp"
#include "bridge/command_handler.hpp"
#include "result.hpp"
#include "sprite/sprite_store.hpp"

namespace lumo::app {

// A window system shell built from the context: it owns the connection to the window
// system, the web view's storage and the bridge.
class platform_application {
 public:
  virtual ~platform_application() = default;

  // Runs the event loop on the calling thread; the windows of the context are created once
  // the loop is ready. Returns after the last window has been destroyed.
  virtual void run_until_closed() = 0;
};

// Builds the application of the platform this executable was built for; it draws the
// character from the sprites that loads by reference leave in `sprites`. Gives no application
// when the context's profile has a pet running already, which has been asked to show itself.
// The error text describes why the window system could not be reached, or why the profile's
// running pet could not be asked.
result<std::unique_ptr<platform_application>> build_platform_application(
    app_context context, bridge::command_handler commands,
    std::shared_ptr<const sprite::sprite_store> sprites);

}  // namespace lumo::app
