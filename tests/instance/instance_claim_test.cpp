#include "instance/instance_claim.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <fstream>
#include <future>
#include <thread>

#include "temp_folder.hpp"

namespace lumo::instance {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class instance_claim_test : public testing::Test {
 protected:
  start_outcome claim(std::chrono::milliseconds patience = 300ms) {
    return claim_profile(lock_, socket_, patience);
  }

  // Serves one request on the claim, as the running pet's main loop would.
  static std::future<int> serve_one(const instance_claim& held) {
    return std::async(std::launch::async, [&held] {
      pollfd waiting{held.listening_socket(), POLLIN, 0};
      int shown = 0;
      if (::poll(&waiting, 1, 5000) == 1) held.answer_request([&] { ++shown; });
      return shown;
    });
  }

  pack::testing::temp_folder home_;
  fs::path lock_ = home_ / "data" / "lumo-pet-player" / "instance.lock";
  fs::path socket_ = home_ / "runtime" / "lumo-pet-player" / "1234.socket";
};

TEST_F(instance_claim_test, the_first_start_claims_and_a_second_hands_over_to_it) {
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::first) << first.note;
  ASSERT_TRUE(first.claim);
  ASSERT_GE(first.claim->listening_socket(), 0);
  auto shown = serve_one(*first.claim);
  auto second = claim();
  EXPECT_EQ(second.what, start_outcome::kind::handed_over);
  EXPECT_FALSE(second.claim);
  EXPECT_EQ(shown.get(), 1);
}

TEST_F(instance_claim_test, a_dropped_claim_lets_the_next_start_claim_at_once) {
  auto first = claim();
  ASSERT_TRUE(first.claim);
  first.claim->drop();
  EXPECT_FALSE(fs::exists(socket_));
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
  fs::create_directories(socket_.parent_path());
  std::ofstream(socket_) << "left behind";
  auto first = claim();
  ASSERT_EQ(first.what, start_outcome::kind::first);
  EXPECT_GE(first.claim->listening_socket(), 0);
  EXPECT_TRUE(fs::is_socket(socket_));
}

TEST_F(instance_claim_test, a_profile_folder_that_cannot_hold_a_lock_runs_unguarded) {
  fs::create_directories(lock_.parent_path().parent_path());
  std::ofstream(lock_.parent_path()) << "a file where the folder belongs";
  auto start = claim();
  EXPECT_EQ(start.what, start_outcome::kind::unguarded);
  EXPECT_FALSE(start.claim);
  EXPECT_TRUE(start.note.starts_with("cannot lock " + lock_.string() + ": ")) << start.note;
}

}  // namespace
}  // namespace lumo::instance
