// A store another program holds at start-up, and a store the game may not write.
#include "engine/prefs/PrefsStore.h"

#include "PrefsTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace pd {
namespace {

using namespace std::chrono_literals;

class PrefsAccessTest : public testing::Test {
 protected:
  // A profile holding the player's progress, written by an earlier run.
  void SetUp() override {
    PrefsStore earlier;
    ASSERT_TRUE(earlier.open(dir_.path()));
    earlier.SetInt("TotalCash", 900);
    earlier.SetString("Gun", "AK");
    earlier.close();
  }
  std::filesystem::path file() const { return dir_.path() / PrefsStore::kFileName; }
  // Another copy of the game holding the store so that nobody else can even read it.
  sqlite3* lockStore() const {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "UPDATE prefs SET value = value WHERE key = 'TotalCash'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    return other;
  }
  static void unlock(sqlite3* other) {
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  PrefsTestDir dir_;
};

TEST_F(PrefsAccessTest, OpeningWaitsForALockHeldAMoment) {
  sqlite3* other = lockStore();
  std::thread release([other] {
    std::this_thread::sleep_for(300ms);
    unlock(other);
  });
  PrefsStore store;
  const PrefsOpenResult r = store.open(dir_.path());
  release.join();
  EXPECT_TRUE(r.persistent) << r.error;
  EXPECT_EQ(store.GetInt("TotalCash", -1), 900);
}

TEST_F(PrefsAccessTest, ALongerLockRunsFromMemoryThenSavesTheSessionOnceFree) {
  sqlite3* other = lockStore();
  PrefsStore store;
  const PrefsOpenResult r = store.open(dir_.path(), {.lockWaitMs = 50});
  EXPECT_FALSE(r.persistent);
  EXPECT_TRUE(r.waiting);
  EXPECT_EQ(&PrefsStore::instance(), &store) << "the game uses this store, not a throw-away one";
  EXPECT_NE(store.notice(), "");

  // The session plays on: earnings and a deleted key are kept while the store cannot be written.
  store.SetInt("LevelReward", 150);
  store.DeleteKey("Gun");
  EXPECT_TRUE(store.hasPending());
  store.commitFrame();
  EXPECT_TRUE(store.hasPending()) << "kept for when the store opens";

  unlock(other);
  for (int i = 0; i < 400 && !store.persistent(); ++i) {
    std::this_thread::sleep_for(10ms);
    store.commitFrame();
  }
  ASSERT_TRUE(store.persistent());
  EXPECT_EQ(store.notice(), "");
  EXPECT_EQ(store.GetInt("TotalCash", -1), 900) << "the saved progress shows once the store opens";
  EXPECT_EQ(store.GetInt("LevelReward"), 150);
  store.close();

  PrefsStore next;
  ASSERT_TRUE(next.open(dir_.path()));
  EXPECT_EQ(next.GetInt("TotalCash", -1), 900);
  EXPECT_EQ(next.GetInt("LevelReward"), 150);
  EXPECT_FALSE(next.HasKey("Gun"));
}

TEST_F(PrefsAccessTest, AStoreThatCannotBeWrittenShowsItsProgressAndKeepsChangesInMemory) {
  // Asked for read-only, and found unwritable (here its shared-memory file cannot be made, which stops
  // writing as a read-only folder would, even for an administrator).
  const std::function<PrefsOpenResult(PrefsStore&)> opens[] = {
      [&](PrefsStore& s) { return s.open(dir_.path(), {.readOnly = true}); },
      [&](PrefsStore& s) {
        const auto shm = dir_.path() / (std::string(PrefsStore::kFileName) + "-shm");
        std::filesystem::remove_all(shm);
        std::filesystem::create_directory(shm);
        return s.open(dir_.path());
      },
  };
  for (std::size_t i = 0; i < std::size(opens); ++i) {
    SCOPED_TRACE(i);
    PrefsStore store;
    const PrefsOpenResult r = opens[i](store);
    EXPECT_FALSE(r.persistent);
    EXPECT_TRUE(r.readOnly) << r.error;
    EXPECT_EQ(&PrefsStore::instance(), &store);
    EXPECT_EQ(store.GetInt("TotalCash", -1), 900);
    EXPECT_EQ(store.GetString("Gun"), "AK");
    EXPECT_NE(store.notice(), "");
    store.SetInt("TotalCash", 1000);
    EXPECT_TRUE(store.commitFrame());
    EXPECT_EQ(store.GetInt("TotalCash"), 1000) << "the session sees its own changes";
  }
  std::filesystem::remove_all(dir_.path() / (std::string(PrefsStore::kFileName) + "-shm"));
  PrefsStore after;
  ASSERT_TRUE(after.open(dir_.path()));
  EXPECT_EQ(after.GetInt("TotalCash"), 900) << "nothing was written";
}

}  // namespace
}  // namespace pd
