#include "gtk/desktop/instance_watch.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "instance/hand_over_request.hpp"
#include "temp_folder.hpp"

namespace lumo::gtk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

// One kind of peer on the pet's socket: what it sends, a byte at a time with a pause before each.
struct peer_kind {
  const char* name;
  std::string sends;
  std::chrono::milliseconds pause;
};

// What a peer saw: the answer, and when the pet closed the connection, from its connect.
struct peer_outcome {
  std::string answer;
  double closed_after_s = -1;
};

int connect_to(const std::string& abstract_name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, abstract_name.data(), abstract_name.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstract_name.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads until the pet closes the connection, for a few seconds at most.
std::string read_until_closed(int fd) {
  std::string answer;
  char buffer[64];
  pollfd reading{fd, POLLIN, 0};
  while (::poll(&reading, 1, 6000) == 1) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

std::future<peer_outcome> run_peer(const std::string& name, const peer_kind& kind) {
  return std::async(std::launch::async, [name, kind] {
    peer_outcome outcome;
    const auto connected = clock_type::now();
    int fd = connect_to(name);
    if (fd < 0) return outcome;
    for (char c : kind.sends) {
      std::this_thread::sleep_for(kind.pause);
      if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
    }
    outcome.answer = read_until_closed(fd);
    outcome.closed_after_s = std::chrono::duration<double>(clock_type::now() - connected).count();
    ::close(fd);
    return outcome;
  });
}

class instance_watch_test : public testing::Test {
 protected:
  void SetUp() override {
    // The runtime folder is a file: the pet listens at the abstract name.
    std::ofstream(home_ / "runtime") << "not a folder";
    auto start = instance::claim_profile(home_ / "instance.lock", places_, 300ms);
    ASSERT_EQ(start.what, instance::start_outcome::kind::first) << start.note;
    ASSERT_GE(start.claim->listening_socket(), 0);
    claim_.emplace(std::move(*start.claim));
  }

  pack::testing::temp_folder home_;
  instance::hand_over_places places_{home_ / "runtime" / "lumo-pet-player" / "1.socket",
                                     "lumo-pet-player-test" + home_.path().string()};
  std::optional<instance::instance_claim> claim_;
};

// Peers that send slowly, not at all or the wrong thing, all at once with a later start: the
// main loop keeps turning, the start is answered at once, and each of the others is closed
// without an answer by its deadline at the latest.
TEST_F(instance_watch_test, slow_and_silent_peers_never_hold_the_main_loop) {
  int shown = 0;
  instance_watch watch(*claim_, [&] { ++shown; });
  const std::vector<peer_kind> peers = {
      {"silent", "", 0ms},
      {"silent", "", 0ms},
      {"silent", "", 0ms},
      // The request, one byte every 0.9 s: whole only after its deadline.
      {"trickling", std::string(instance::show_request), 900ms},
      {"a wrong request", "hello\n", 0ms},
  };
  std::vector<std::future<peer_outcome>> outcomes;
  for (const auto& peer : peers) outcomes.push_back(run_peer(places_.abstract_name, peer));
  // A later start, once the others are connected.
  auto start = std::async(std::launch::async, [this] {
    std::this_thread::sleep_for(300ms);
    return instance::claim_profile(home_ / "instance.lock", places_, 3000ms).what;
  });

  // The main loop, as the window's: the longest wait between two turns of a 10 ms tick.
  auto last_tick = clock_type::now();
  clock_type::duration longest_gap{};
  source_guard tick(g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr));
  auto all_done = [&] {
    for (auto& outcome : outcomes) {
      if (outcome.wait_for(0s) != std::future_status::ready) return false;
    }
    return start.wait_for(0s) == std::future_status::ready;
  };
  const auto give_up = clock_type::now() + 15s;
  while (!all_done() && clock_type::now() < give_up) {
    g_main_context_iteration(nullptr, TRUE);
    const auto now = clock_type::now();
    longest_gap = std::max(longest_gap, now - last_tick);
    last_tick = now;
  }
  ASSERT_TRUE(all_done());
  const double gap_ms = std::chrono::duration<double, std::milli>(longest_gap).count();
  std::printf("longest wait of the main loop while peers were connected: %.1f ms\n", gap_ms);

  EXPECT_EQ(start.get(), instance::start_outcome::kind::handed_over);
  EXPECT_EQ(shown, 1);
  const double deadline_s = std::chrono::duration<double>(instance::request_deadline).count();
  for (std::size_t i = 0; i < peers.size(); ++i) {
    SCOPED_TRACE(peers[i].name);
    auto outcome = outcomes[i].get();
    EXPECT_EQ(outcome.answer, "");
    EXPECT_GE(outcome.closed_after_s, 0) << "never connected";
    EXPECT_LT(outcome.closed_after_s, deadline_s + 1.5);
    if (peers[i].sends == "hello\n") {
      EXPECT_LT(outcome.closed_after_s, deadline_s);
    }
  }
  // A read that waited on a peer (the old way, one second per read) stalls the loop for seconds.
  EXPECT_LT(gap_ms, 1000.0);
}

// Any user can reach an abstract name: a start of another user is closed without an answer.
TEST_F(instance_watch_test, a_request_from_another_user_is_refused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
  int shown = 0;
  instance_watch watch(*claim_, [&] { ++shown; });
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
      ::_exit(2);
    }
    int fd = connect_to(places_.abstract_name);
    if (fd < 0) ::_exit(3);
    ::send(fd, instance::show_request.data(), instance::show_request.size(), MSG_NOSIGNAL);
    // Closed unread, the connection may end in a reset rather than at its end.
    char c = 0;
    ::_exit(::recv(fd, &c, 1, 0) > 0 ? 1 : 0);
  }
  int status = -1;
  while (::waitpid(child, &status, WNOHANG) == 0) g_main_context_iteration(nullptr, FALSE);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: no other user, 3: no connection";
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace lumo::gtk
