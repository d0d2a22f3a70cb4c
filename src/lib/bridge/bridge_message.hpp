#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumo::bridge {

// How a page call reached the host: a request of the page's scheme, or a script message
// posted by the host's own script in the top frame, which the page reaches through
// window.postMessage.
enum class bridge_channel { scheme_request, script_message };

// One page call as the web view delivered it to the host.
struct bridge_request {
  std::string window_label;
  std::string method;
  std::string path;
  std::optional<std::string> origin;
  std::optional<std::string> bridge_header;
  std::string body;
  bridge_channel channel = bridge_channel::scheme_request;
};

// The host's answer: the status tells the page whether the call resolves or rejects.
struct bridge_response {
  int status = 200;
  std::string content_type;
  std::string body;
  // Headers beyond the content type and length.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Builds a success answer around a JSON text.
bridge_response json_answer(std::string json);

// Builds a failure answer whose body is the error text the page shows unchanged.
bridge_response text_failure(int status, std::string text);

}  // namespace lumo::bridge
