#pragma once

namespace lumo::gtk {

// Makes the end that comes when the X server goes away (it stopped, the session ended) say so
// in one line on standard error, with the display's name, and end the process with status 1.
// GTK's own handler ends it silently.
void say_when_the_display_is_lost();

}  // namespace lumo::gtk
