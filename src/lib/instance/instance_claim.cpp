#include "instance/instance_claim.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace lumo::instance {
namespace {

constexpr std::chrono::milliseconds retry_pause{100};
constexpr const char* busy_note =
    "another Lumo Pet Player of this profile is running and did not answer";

// The holder of the lock listens at the first place it can: the runtime folder, the user's own,
// or else the abstract name.
start_outcome first_pet(int lock, const hand_over_places& places) {
  listening file = listen_at_file(places.runtime_socket);
  if (file.fd >= 0) return {start_outcome::kind::first, instance_claim(lock, std::move(file)), ""};
  listening abstract = listen_at_abstract(places.abstract_name);
  if (abstract.fd >= 0) {
    return {start_outcome::kind::first, instance_claim(lock, std::move(abstract)), ""};
  }
  return {
      start_outcome::kind::first, instance_claim(lock, listening{}),
      "later starts of this profile cannot reach this pet: " + file.error + "; " + abstract.error};
}

// Without a lock, a pet that answers on the profile's socket holds the profile; otherwise this
// pet takes the abstract name, whose bind fails while another pet holds it (one that is still
// starting, or two starts at once), so the name guards the profile in the lock's place. A file
// socket cannot: without the lock, a socket file found there may be a live pet's.
start_outcome unguarded_pet(const std::string& why, const hand_over_places& places,
                            std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (ask_to_show(places)) return {start_outcome::kind::handed_over, std::nullopt, ""};
    listening abstract = listen_at_abstract(places.abstract_name);
    if (abstract.fd >= 0) {
      return {start_outcome::kind::unguarded, instance_claim(-1, std::move(abstract)),
              why + "; only this pet's socket keeps a second one of this profile away"};
    }
    if (!abstract.taken) {
      return {
          start_outcome::kind::unguarded, std::nullopt,
          why + "; " + abstract.error + "; a second start of this profile would not be noticed"};
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(retry_pause);
  }
  return {start_outcome::kind::busy, std::nullopt, busy_note};
}

}  // namespace

instance_claim::instance_claim(int lock, listening socket)
    : lock_(lock), socket_(socket.fd), socket_file_(std::move(socket.file)) {}

instance_claim::instance_claim(instance_claim&& other) noexcept
    : lock_(std::exchange(other.lock_, -1)),
      socket_(std::exchange(other.socket_, -1)),
      socket_file_(std::move(other.socket_file_)) {}

instance_claim::~instance_claim() { drop(); }

void instance_claim::drop() {
  if (socket_ >= 0) {
    if (!socket_file_.empty()) ::unlink(socket_file_.c_str());
    ::close(std::exchange(socket_, -1));
  }
  if (lock_ >= 0) ::close(std::exchange(lock_, -1));
}

start_outcome claim_profile(const std::filesystem::path& lock_path, const hand_over_places& places,
                            std::chrono::milliseconds patience) {
  std::error_code ignored;
  std::filesystem::create_directories(lock_path.parent_path(), ignored);
  int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock needs no write access: a read-only disk still holds the lock file of an earlier run.
  if (lock < 0) lock = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (lock < 0) {
    return unguarded_pet("cannot lock " + lock_path.string() + ": " + std::strerror(errno), places,
                         patience);
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return first_pet(lock, places);
    // The pet that holds the lock may not listen yet, or may have just ended.
    if (ask_to_show(places)) {
      ::close(lock);
      return {start_outcome::kind::handed_over, std::nullopt, ""};
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(retry_pause);
  }
  ::close(lock);
  return {start_outcome::kind::busy, std::nullopt, busy_note};
}

}  // namespace lumo::instance
