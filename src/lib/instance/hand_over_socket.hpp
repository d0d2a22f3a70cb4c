#pragma once

#include <filesystem>
#include <string>

namespace lumo::instance {

// Where the pet that holds a profile listens for later starts of it: the pet listens at the
// first of these it can use, and a later start asks at each in turn.
struct hand_over_places {
  // A socket file in the user's runtime folder, which only the user may enter.
  std::filesystem::path runtime_socket;
  // A name in Linux's abstract socket namespace, after the user and the profile. It needs no
  // folder, so it serves where the runtime folder cannot hold a socket (a file in its place,
  // read-only, left owned by root by a sudo run, a path too long for a socket) and where the
  // data folder cannot either (read-only, owned by root, on a share that makes no sockets).
  // The kernel frees the name with the last socket bound to it, so a pet that ended never
  // leaves it behind, and a bind fails while it is held: without a lock, it is the guard. Any
  // user could reach it, so each end checks that the other is this user.
  std::string abstract_name;
};

// A listening socket, or why none could be made.
struct listening {
  int fd = -1;
  // The socket file to remove when the socket closes; empty for an abstract name.
  std::filesystem::path file;
  std::string error;
  // The abstract name is held by another socket.
  bool taken = false;
};

// Listens at the runtime socket. Only the holder of the profile's lock may: a socket file found
// there is a stale one of a pet that ended, and goes.
listening listen_at_file(const std::filesystem::path& path);

// Listens at the abstract name; fails with `taken` while another socket holds it.
listening listen_at_abstract(const std::string& name);

// Asks the pet listening at one of the places to show itself; gives whether it said it did.
bool ask_to_show(const hand_over_places& places);

}  // namespace lumo::instance
