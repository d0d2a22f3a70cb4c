#include "instance/instance_claim.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace lumo::instance {
namespace {

constexpr std::string_view show_request = "show\n";
constexpr std::string_view shown_answer = "shown\n";
constexpr int answer_wait_seconds = 5;

std::optional<sockaddr_un> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void wait_at_most(int fd, int seconds) {
  timeval limit{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool send_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads until a line ends or the peer stops; at most a short line.
std::string read_line(int fd) {
  std::string line;
  char c = 0;
  while (line.size() < 64) {
    ssize_t got = ::recv(fd, &c, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    line += c;
    if (c == '\n') break;
  }
  return line;
}

// The socket the claimant listens on; -1 when it cannot make one. The lock is held, so a file
// left at the path by a pet that ended is stale and goes.
int listen_at(const std::filesystem::path& path) {
  auto address = address_of(path);
  if (!address) return -1;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  ::chmod(path.parent_path().c_str(), 0700);
  ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Asks the pet listening at the path to show itself; gives whether it said it did.
bool ask_to_show(const std::filesystem::path& path) {
  auto address = address_of(path);
  if (!address) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  wait_at_most(fd, answer_wait_seconds);
  bool shown = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
               send_all(fd, show_request) && read_line(fd) == shown_answer;
  ::close(fd);
  return shown;
}

}  // namespace

instance_claim::instance_claim(int lock, int socket, std::filesystem::path socket_path)
    : lock_(lock), socket_(socket), socket_path_(std::move(socket_path)) {}

instance_claim::instance_claim(instance_claim&& other) noexcept
    : lock_(std::exchange(other.lock_, -1)),
      socket_(std::exchange(other.socket_, -1)),
      socket_path_(std::move(other.socket_path_)) {}

instance_claim::~instance_claim() { drop(); }

void instance_claim::drop() {
  if (socket_ >= 0) {
    ::unlink(socket_path_.c_str());
    ::close(std::exchange(socket_, -1));
  }
  if (lock_ >= 0) ::close(std::exchange(lock_, -1));
}

void instance_claim::answer_request(const std::function<void()>& show) const {
  int fd = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // A peer that connects and says nothing holds the window for a moment at most.
  wait_at_most(fd, 1);
  if (read_line(fd) == show_request) {
    show();
    send_all(fd, shown_answer);
  }
  ::close(fd);
}

start_outcome claim_profile(const std::filesystem::path& lock_path,
                            const std::filesystem::path& socket_path,
                            std::chrono::milliseconds patience) {
  std::error_code ignored;
  std::filesystem::create_directories(lock_path.parent_path(), ignored);
  int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock needs no write access: a read-only disk still holds the lock file of an earlier run.
  if (lock < 0) lock = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (lock < 0) {
    return {start_outcome::kind::unguarded, std::nullopt,
            "cannot lock " + lock_path.string() + ": " + std::strerror(errno) +
                "; a second start of this profile would not be noticed"};
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
      return {start_outcome::kind::first, instance_claim(lock, listen_at(socket_path), socket_path),
              ""};
    }
    // The pet that holds the lock may not listen yet, or may have just ended.
    if (ask_to_show(socket_path)) {
      ::close(lock);
      return {start_outcome::kind::handed_over, std::nullopt, ""};
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::close(lock);
  return {start_outcome::kind::busy, std::nullopt,
          "another Lumo Pet Player of this profile is running and did not answer"};
}

}  // namespace lumo::instance
