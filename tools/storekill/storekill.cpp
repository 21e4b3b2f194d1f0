// Kills a process writing the saved store with SIGKILL, again and again, and reopens the store after each
// kill as the next start of the game would. Every frame the writer commits sets all its keys to the frame
// number and then reports the number on a pipe, so after a kill the store must hold a whole frame (every key
// equal), never older than the last one reported (a committed frame lost), and open without being moved aside
// (a corrupt store).
//
//   storekill [KILLS] [FOLDER]     (1000 kills in a scratch folder by default)
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kCounters = 8;

// The writing game: frames of writes to the store, each committed at its end, until it is killed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int report) {
  pd::PrefsStore store;
  if (!store.open(dir)) _exit(2);
  int frame = store.GetInt("frame");
  const std::string padding(200, 'x');  // frames of a realistic size, so the log fills and is folded back
  for (;;) {
    ++frame;
    for (int k = 0; k < kCounters; ++k) store.SetInt("k" + std::to_string(k), frame);
    store.SetFloat("half", static_cast<float>(frame) * 0.5f);
    store.SetString("label", "frame " + std::to_string(frame) + padding);
    store.SetInt("frame", frame);
    if (!store.commitFrame()) _exit(3);
    if (write(report, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
}

struct Tally {
  int kills = 0;
  int lostFrames = 0;     // reopened older than a frame the writer had reported committed
  int corrupt = 0;        // the reopen found the store damaged (moved aside) or could not open it
  int torn = 0;           // keys of different frames: half a frame on disk
  int lastFrame = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::filesystem::path dir = argc > 2 ? std::filesystem::path(argv[2])
                                             : std::filesystem::temp_directory_path() /
                                                   ("pd-storekill-" + std::to_string(getpid()));
  if (kills <= 0) {
    std::cerr << "usage: storekill [KILLS] [FOLDER]\n";
    return 2;
  }
  pd::log::setConsoleLevel(spdlog::level::err);
  std::filesystem::remove_all(dir);
  std::mt19937 rng(20261225);
  // Mostly short lives (kills land during the first commits and checkpoints), some long ones.
  std::uniform_int_distribution<int> delayUs(0, 30000);
  Tally t;
  const auto start = std::chrono::steady_clock::now();
  for (; t.kills < kills; ++t.kills) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      close(pipeFds[0]);
      writeUntilKilled(dir, pipeFds[1]);
    }
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng) + (t.kills % 50 == 0 ? 200000 : 0)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int reported = 0, frame = 0;
    while (read(pipeFds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
    close(pipeFds[0]);
    if (!WIFSIGNALED(status)) {
      std::cerr << "storekill: the writer stopped by itself (status " << WEXITSTATUS(status) << ")\n";
      return 1;
    }

    pd::PrefsStore store;
    const pd::PrefsOpenResult r = store.open(dir);
    if (!r || !r.movedAside.empty()) {
      ++t.corrupt;
      std::cerr << "kill " << t.kills << ": store damaged: " << r.error << "\n";
      continue;
    }
    const int onDisk = store.GetInt("frame");
    if (onDisk < reported || onDisk < t.lastFrame) {
      ++t.lostFrames;
      std::cerr << "kill " << t.kills << ": frame " << onDisk << " on disk, " << reported << " committed\n";
    }
    bool whole = store.GetFloat("half", -1) == static_cast<float>(onDisk) * 0.5f &&
                 store.GetString("label").rfind("frame " + std::to_string(onDisk) + "x", 0) == 0;
    for (int k = 0; k < kCounters; ++k) whole = whole && store.GetInt("k" + std::to_string(k), -1) == onDisk;
    if (onDisk > 0 && !whole) {
      ++t.torn;
      std::cerr << "kill " << t.kills << ": frame " << onDisk << " is not whole on disk\n";
    }
    t.lastFrame = std::max(t.lastFrame, onDisk);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(dir);
  std::printf("%d kills, %d lost committed frames, %d corrupt stores, %d torn frames; %d frames written in %.1f s\n",
              t.kills, t.lostFrames, t.corrupt, t.torn, t.lastFrame, seconds);
  return t.lostFrames + t.corrupt + t.torn == 0 ? 0 : 1;
}
