#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "instance/hand_over_socket.hpp"

namespace lumo::instance {

// This process's claim to be the one pet of a profile: an exclusive lock on a file in the
// profile's folder, and a socket on which later starts of the same profile ask it to show
// itself. Dropping the claim lets the next start take over at once, even while some thread of
// this process still waits on a disk that never answers.
class instance_claim {
 public:
  // `lock` is -1 where the profile's folder cannot hold one: the socket is then the only guard.
  instance_claim(int lock, listening socket);
  instance_claim(instance_claim&& other) noexcept;
  instance_claim& operator=(instance_claim&&) = delete;
  ~instance_claim();

  // The listening socket, to watch for requests; -1 when none could be made.
  int listening_socket() const { return socket_; }

  // Closes the socket and the lock.
  void drop();

 private:
  int lock_ = -1;
  int socket_ = -1;
  std::filesystem::path socket_file_;
};

// What a start finds.
struct start_outcome {
  enum class kind {
    // The first pet of the profile: `claim` holds it; `note`, when not empty, says why later
    // starts cannot reach it.
    first,
    // Another pet of the profile runs and has shown itself on request: this start is done.
    handed_over,
    // Another pet holds the profile and did not answer: a second pet would overwrite its saves.
    busy,
    // The profile's folder cannot hold a lock (read-only, owned by another user, a file in its
    // place) and no pet answered on the profile's socket: the pet runs, guarded by its socket
    // alone when it could make one (`claim`), and `note` says so.
    unguarded,
  };
  kind what;
  std::optional<instance_claim> claim;
  std::string note;
};

// Claims the profile, or asks the pet that holds it to show itself, trying for `patience`
// while that pet is still starting.
start_outcome claim_profile(const std::filesystem::path& lock_path, const hand_over_places& places,
                            std::chrono::milliseconds patience);

}  // namespace lumo::instance
