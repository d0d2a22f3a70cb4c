#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumo::bridge {

// One page call as the router sees it, whichever way it reached the host: the service it names,
// its arguments as JSON text, and whether the channel found it came from the pet window's page.
struct bridge_call {
  std::string_view service;
  bool from_page = false;
  std::string_view body;
};

// A request of the page's scheme as the web view delivered it: the shape of an HTTP request.
struct scheme_request {
  // False for a request another web view made of the same scheme.
  bool from_pet_view = false;
  std::string method;
  std::string path;
  std::optional<std::string> origin;
  std::optional<std::string> bridge_header;
  std::string body;
};

// The host's answer: the status tells the page whether the call resolves or rejects.
struct bridge_response {
  int status = 200;
  std::string content_type;
  std::string body;
  // Headers beyond the content type and length.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Receives the answer of one call, exactly once; the open-file dialog and a pack's load answer
// later.
using bridge_responder = std::function<void(bridge_response)>;

// Builds a success answer around a JSON text.
bridge_response json_answer(std::string json);

// Builds a failure answer whose body is the error text the page shows unchanged.
bridge_response text_failure(int status, std::string text);

}  // namespace lumo::bridge
