#include "instance/instance_claim.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "instance/hand_over_request.hpp"
#include "temp_folder.hpp"

namespace lumo::instance {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Serves one request on a listening socket, as the running pet's main loop would; gives how
// many times the pet was shown.
std::future<int> serve_one(int listening_socket) {
  return std::async(std::launch::async, [listening_socket] {
    pollfd waiting{listening_socket, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) return 0;
    int fd = ::accept4(listening_socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return 0;
    std::string received;
    char c = 0;
    pollfd reading{fd, POLLIN, 0};
    while (read_request(received) == request_state::incomplete && ::poll(&reading, 1, 5000) == 1 &&
           ::recv(fd, &c, 1, 0) == 1) {
      received += c;
    }
    int shown = 0;
    if (read_request(received) == request_state::show) {
      ++shown;
      ::send(fd, shown_answer.data(), shown_answer.size(), MSG_NOSIGNAL);
    }
    ::close(fd);
    return shown;
  });
}

class instance_claim_test : public testing::Test {
 protected:
  start_outcome claim(std::chrono::milliseconds patience = 300ms) {
    return claim_profile(lock_, places_, patience);
  }

  // A folder where the lock's belongs, so that no lock can be taken.
  void break_the_lock() {
    fs::create_directories(lock_.parent_path().parent_path());
    std::ofstream(lock_.parent_path()) << "a file where the folder belongs";
  }

  pack::testing::temp_folder home_;
  fs::path lock_ = home_ / "data" / "lumo-pet-player" / "instance.lock";
  // Named after the test's own folder, so that tests running at once never share one.
  hand_over_places places_{home_ / "runtime" / "lumo-pet-player" / "1234.socket",
                           "lumo-pet-player-test" + home_.path().string()};
};

TEST_F(instance_claim_test, the_first_start_claims_and_a_second_hands_over_to_it) {
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::first) << first.note;
  ASSERT_TRUE(first.claim);
  EXPECT_EQ(first.note, "");
  ASSERT_GE(first.claim->listening_socket(), 0);
  EXPECT_TRUE(fs::is_socket(places_.runtime_socket));
  auto shown = serve_one(first.claim->listening_socket());
  auto second = claim();
  EXPECT_EQ(second.what, start_outcome::kind::handed_over);
  EXPECT_FALSE(second.claim);
  EXPECT_EQ(shown.get(), 1);
}

TEST_F(instance_claim_test, a_dropped_claim_lets_the_next_start_claim_at_once) {
  auto first = claim();
  ASSERT_TRUE(first.claim);
  first.claim->drop();
  EXPECT_FALSE(fs::exists(places_.runtime_socket));
  auto next = claim();
  EXPECT_EQ(next.what, start_outcome::kind::first);
}

// A pet that holds the profile but never answers (hung, or still starting past the patience)
// must not get a second pet beside it.
TEST_F(instance_claim_test, a_holder_that_never_answers_makes_the_start_busy) {
  auto first = claim();
  ASSERT_TRUE(first.claim);
  auto second = claim(300ms);
  EXPECT_EQ(second.what, start_outcome::kind::busy);
  EXPECT_EQ(second.note, "another Lumo Pet Player of this profile is running and did not answer");
}

TEST_F(instance_claim_test, a_stale_socket_of_an_ended_pet_is_replaced) {
  fs::create_directories(places_.runtime_socket.parent_path());
  std::ofstream(places_.runtime_socket) << "left behind";
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::first);
  EXPECT_GE(first.claim->listening_socket(), 0);
  EXPECT_TRUE(fs::is_socket(places_.runtime_socket));
}

// Where the runtime folder cannot hold the socket, the pet listens at the abstract name, says
// nothing of it, and a second start still finds it; nothing of the user's is removed.
TEST_F(instance_claim_test, a_runtime_folder_that_cannot_hold_a_socket_falls_back_to_the_name) {
  struct broken_runtime {
    const char* name;
    std::function<void(const fs::path& socket)> make;
    bool long_path = false;
  };
  const std::vector<broken_runtime> cases = {
      {"the runtime folder is a file",
       [](const fs::path& socket) {
         fs::create_directories(socket.parent_path().parent_path().parent_path());
         std::ofstream(socket.parent_path().parent_path()) << "not a folder";
       }},
      {"a folder at the socket's path",
       [](const fs::path& socket) { fs::create_directories(socket / "kept"); }},
      {"a path too long for a socket", [](const fs::path&) {}, true},
  };
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.name);
    pack::testing::temp_folder home;
    hand_over_places places{home / "runtime" / "lumo-pet-player" / "1234.socket",
                            "lumo-pet-player-test" + home.path().string()};
    if (broken.long_path) {
      places.runtime_socket = home / std::string(120, 'r') / "1234.socket";
    }
    broken.make(places.runtime_socket);
    const fs::path lock = home / "data" / "instance.lock";
    auto first = claim_profile(lock, places, 300ms);
    ASSERT_EQ(first.what, start_outcome::kind::first);
    EXPECT_EQ(first.note, "");
    ASSERT_GE(first.claim->listening_socket(), 0);
    EXPECT_FALSE(fs::is_socket(places.runtime_socket));
    auto shown = serve_one(first.claim->listening_socket());
    auto second = claim_profile(lock, places, 300ms);
    EXPECT_EQ(second.what, start_outcome::kind::handed_over) << second.note;
    EXPECT_EQ(shown.get(), 1);
    if (fs::is_directory(places.runtime_socket)) {
      EXPECT_TRUE(fs::exists(places.runtime_socket / "kept"));
    }
  }
}

// The runtime folder is a file and another socket holds the name: the pet runs and says that
// later starts cannot reach it, naming both places, and a second start still never runs beside it.
TEST_F(instance_claim_test, a_pet_with_nowhere_to_listen_says_so_and_stays_the_only_one) {
  fs::create_directories(home_ / "runtime");
  std::ofstream(places_.runtime_socket.parent_path()) << "not a folder";
  auto squatter = listen_at_abstract(places_.abstract_name);
  ASSERT_GE(squatter.fd, 0) << squatter.error;
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::first);
  EXPECT_LT(first.claim->listening_socket(), 0);
  EXPECT_EQ(first.note, "later starts of this profile cannot reach this pet: cannot listen at " +
                            places_.runtime_socket.string() +
                            ": Not a directory; cannot listen at @" + places_.abstract_name +
                            ": Address already in use");
  EXPECT_EQ(claim().what, start_outcome::kind::busy);
  ::close(squatter.fd);
}

// A data folder that cannot hold a lock (owned by root, read-only): the first pet guards the
// profile by the abstract name alone, and the next start hands over to it instead of running a
// second pet.
TEST_F(instance_claim_test, without_a_lock_the_socket_keeps_the_pet_the_only_one) {
  break_the_lock();
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::unguarded);
  ASSERT_TRUE(first.claim);
  ASSERT_GE(first.claim->listening_socket(), 0);
  EXPECT_EQ(first.note, "cannot lock " + lock_.string() +
                            ": Not a directory; only this pet's socket keeps a second one of this "
                            "profile away");
  auto shown = serve_one(first.claim->listening_socket());
  auto second = claim();
  EXPECT_EQ(second.what, start_outcome::kind::handed_over) << second.note;
  EXPECT_EQ(shown.get(), 1);
  // A pet that does not answer, though it holds the name, is not joined by a second either.
  EXPECT_EQ(claim().what, start_outcome::kind::busy);
  first.claim->drop();
  auto after = claim();
  EXPECT_EQ(after.what, start_outcome::kind::unguarded);
  EXPECT_TRUE(after.claim);
}

TEST(read_request, takes_the_show_request_whole_and_refuses_anything_else) {
  const std::vector<std::pair<std::string, request_state>> cases = {
      {"", request_state::incomplete},
      {"s", request_state::incomplete},
      {"show", request_state::incomplete},
      {"show\n", request_state::show},
      {"show\nmore", request_state::refused},
      {"shoW", request_state::refused},
      {"x", request_state::refused},
      {"show ", request_state::refused},
      {std::string("sh\0w\n", 5), request_state::refused},
  };
  for (const auto& [received, expected] : cases) {
    EXPECT_EQ(read_request(received), expected) << '"' << received << '"';
  }
}

}  // namespace
}  // namespace lumo::instance
