/*
 * Kills a process that is busy saving and checks that the store it leaves holds one complete
 * frame. A forked child writes the same frame number under many keys and commits; the parent kills
 * it after a random delay, reopens the folder and compares the keys. Rounds share the folder, so
 * each writer continues from the last committed frame.
 */
#include "engine/prefs/PrefsStore.h"

#include "PrefsTestDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace pd {
namespace {

constexpr int kCounters = 8;

// The writer: each frame sets every key to the frame number and commits, forever, until it is killed.
[[noreturn]] void writeFramesUntilKilled(const std::filesystem::path& dir) {
  PrefsStore store;
  // _exit ends the child without running GoogleTest's exit code a second time; the status tells
  // which call failed.
  if (!store.open(dir)) _exit(2);
  int frame = store.GetInt("frame");
  for (;;) {
    ++frame;
    for (int k = 0; k < kCounters; ++k) store.SetInt("k" + std::to_string(k), frame);
    store.SetFloat("half", static_cast<float>(frame) * 0.5f);
    store.SetString("label", "frame " + std::to_string(frame));
    store.SetInt("frame", frame);
    if (!store.commitFrame()) _exit(3);
  }
}

TEST(PrefsCrash, KilledWriterAlwaysLeavesOneWholeFrame) {
  PrefsTestDir dir;
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  int lastFrame = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) writeFramesUntilKilled(dir.path());

    // Delays of 0 to 25 ms let the kill land at different moments of opening, writing or
    // committing.
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

    PrefsStore store;
    const PrefsOpenResult r = store.open(dir.path());
    ASSERT_TRUE(r) << r.error;
    ASSERT_TRUE(r.movedAside.empty()) << "a kill damaged the store";
    const int frame = store.GetInt("frame");
    EXPECT_GE(frame, lastFrame) << "a committed frame was lost";
    for (int k = 0; k < kCounters; ++k) EXPECT_EQ(store.GetInt("k" + std::to_string(k), 0), frame) << "k" << k;
    EXPECT_EQ(store.GetFloat("half", 0.0f), static_cast<float>(frame) * 0.5f);
    // Before any commit the frame is 0 and the label is absent, so the default matches.
    EXPECT_EQ(store.GetString("label", "frame 0"), "frame " + std::to_string(frame));
    lastFrame = frame;
  }
  EXPECT_GT(lastFrame, 0) << "the writer never got a frame committed";
}

}  // namespace
}  // namespace pd
