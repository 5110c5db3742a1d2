// Runs a piece of work in a real child process and kills it with SIGKILL at
// random moments, again and again, checking what it left after each kill.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace dbe::testing {

struct KillCampaign {
  int kills = 200;
  unsigned seed = 2024;
  std::function<void()> reset;       // puts the folder back before each run
  std::function<bool()> work;        // what the child does; true when it worked
  // After each kill (its number): checks the folder with gtest assertions
  // and says whether the work's result is what it found.
  std::function<bool(int)> check;
};

// Kill moments are drawn from the time one run takes when it is not killed;
// when a machine under load makes the child slower, so that twenty kills in
// a row find nothing done, the window is stretched. Returns how many kills
// landed while the child was still working.
inline int RunKillCampaign(const KillCampaign& campaign) {
  campaign.reset();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(campaign.work());
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
  std::mt19937 rng(campaign.seed);
  long window = took + took / 4;
  int interrupted = 0;
  int nothing_done = 0;
  for (int kill_number = 0; kill_number < campaign.kills; ++kill_number) {
    campaign.reset();
    pid_t child = ::fork();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return interrupted;
    }
    if (child == 0) ::_exit(campaign.work() ? 0 : 1);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, window)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++interrupted;
    const bool done = campaign.check(kill_number);
    if (::testing::Test::HasFailure()) break;
    nothing_done = done ? 0 : nothing_done + 1;
    if (nothing_done == 20) {
      window += window / 2;
      nothing_done = 0;
    }
  }
  return interrupted;
}

}  // namespace dbe::testing
