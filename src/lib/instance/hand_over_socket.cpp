/*
 * Holds both ends of the hand-over between two starts of a profile, over Unix stream sockets. The
 * listening end binds a file or an abstract address and gives the descriptor to its caller,
 * without accepting connections itself. The asking end connects to each place in turn, checks
 * which user listens there, sends the request and waits for the exact answer. On that end a
 * failure of whatever cause counts as not shown, and the next place is tried.
 */
#include "instance/hand_over_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "instance/hand_over_request.hpp"

namespace lumo::instance {
namespace {

// A later start waits this long for the running pet's answer: the pet may be busy starting.
constexpr int answer_wait_seconds = 5;

struct unix_address {
  sockaddr_un address{};
  socklen_t length = 0;

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

std::optional<unix_address> file_address(const std::filesystem::path& path) {
  unix_address made;
  made.address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The terminating NUL must fit too: Linux gives sun_path 108 bytes, so the longest path is 107.
  if (text.size() >= sizeof made.address.sun_path) return std::nullopt;
  std::memcpy(made.address.sun_path, text.c_str(), text.size() + 1);
  made.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + text.size() + 1);
  return made;
}

// An abstract name is the bytes after a leading NUL, as many as the length says.
std::optional<unix_address> abstract_address(const std::string& name) {
  unix_address made;
  made.address.sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof made.address.sun_path) return std::nullopt;
  // The zeroed address already holds the leading NUL, so the name starts at index 1. No NUL is
  // counted after it, as that would become part of the name.
  std::memcpy(made.address.sun_path + 1, name.data(), name.size());
  made.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return made;
}

listening listen_at(const unix_address& address, const std::string& shown_as) {
  listening made;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd >= 0 && ::bind(fd, address.get(), address.length) == 0 && ::listen(fd, 8) == 0) {
    made.fd = fd;
    return made;
  }
  // Both fields take errno before close, which may overwrite it.
  made.taken = errno == EADDRINUSE;
  made.error = "cannot listen at " + shown_as + ": " + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return made;
}

// The kernel supplies these credentials, so the peer cannot choose them; a failed query counts as
// another user.
bool peer_is_this_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool send_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL turns a peer that has gone into an error return; without it SIGPIPE would by
    // default end the process.
    ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads until a line ends, the peer stops or the answer could no longer be the one awaited.
std::string read_answer(int fd) {
  std::string line;
  char c = 0;
  while (line.size() < shown_answer.size()) {
    ssize_t got = ::recv(fd, &c, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    // A receive that times out ends the loop just as a closed connection does, and the partial
    // line then fails the comparison in ask_at.
    if (got <= 0) break;
    line += c;
    if (c == '\n') break;
  }
  return line;
}

bool ask_at(const std::optional<unix_address>& address) {
  if (!address) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The limit holds for each call, not for the exchange as a whole. On Linux the send limit also
  // bounds connect, which can wait while the listener's queue is full.
  timeval limit{answer_wait_seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // The order matters: the peer's user is checked before a byte is sent to it, and the answer must
  // match whole, newline included.
  bool shown = ::connect(fd, address->get(), address->length) == 0 && peer_is_this_user(fd) &&
               send_all(fd, show_request) && read_answer(fd) == shown_answer;
  ::close(fd);
  return shown;
}

}  // namespace

listening listen_at_file(const std::filesystem::path& path) {
  auto address = file_address(path);
  if (!address) {
    listening refused;
    refused.error = "cannot listen at " + path.string() + ": the path is too long for a socket";
    return refused;
  }
  // A folder that could not be made shows up as bind's error below. The old file has to go first
  // because bind refuses a path that exists, even when nobody listens there.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  ::chmod(path.parent_path().c_str(), 0700);
  ::unlink(path.c_str());
  listening made = listen_at(*address, path.string());
  // Set on success alone, so that the claim later unlinks only a file that was bound here.
  if (made.fd >= 0) made.file = path;
  return made;
}

listening listen_at_abstract(const std::string& name) {
  auto address = abstract_address(name);
  if (!address) {
    listening refused;
    refused.error = "cannot listen at @" + name + ": the name is too long for a socket";
    return refused;
  }
  return listen_at(*address, "@" + name);
}

bool ask_to_show(const hand_over_places& places) {
  return ask_at(file_address(places.runtime_socket)) ||
         ask_at(abstract_address(places.abstract_name));
}

}  // namespace lumo::instance
