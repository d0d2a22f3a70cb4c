#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumo::bridge {

// One page call as the router sees it: the service it names, its arguments as JSON text, and
// whether the message channel found it came from the pet window's page.
struct bridge_call {
  std::string_view service;
  bool from_page = false;
  std::string_view body;
};

// The host's answer: the status tells the page whether the call resolves, with the body as JSON,
// or rejects, with the body as the error text it shows unchanged.
struct bridge_response {
  int status = 200;
  std::string body;
};

// Receives the answer of one call, exactly once; the open-file dialog and a pack's load answer
// later.
using bridge_responder = std::function<void(bridge_response)>;

// Builds a success answer around a JSON text.
bridge_response json_answer(std::string json);

// Builds a failure answer whose body is the error text the page shows unchanged.
bridge_response text_failure(int status, std::string text);

}  // namespace lumo::bridge
