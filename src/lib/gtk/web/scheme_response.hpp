#pragma once

#include <string>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Answers a request of the page's scheme with the given status and body. The headers are
// set by hand because the page would not see the content type otherwise.
void finish_scheme_request(WebKitURISchemeRequest* request, int status,
                           const std::string& content_type, std::string body);

}  // namespace lumo::gtk
