#pragma once

#include <chrono>
#include <string_view>

namespace lumo::instance {

// What a later start of a profile says to the pet that holds it, and what the pet answers once
// it has shown itself.
inline constexpr std::string_view show_request = "show\n";
inline constexpr std::string_view shown_answer = "shown\n";

// How long the running pet gives one connection for its whole request and answer. A later start
// sends its request the moment it connects; a peer that takes longer is not one.
inline constexpr std::chrono::milliseconds request_deadline{2000};

enum class request_state {
  // A beginning of the request: more may come.
  incomplete,
  // The whole request: the pet shows itself and answers.
  show,
  // Anything else: the connection is closed without an answer.
  refused,
};

// What the bytes read so far on a connection ask for.
request_state read_request(std::string_view received);

}  // namespace lumo::instance
