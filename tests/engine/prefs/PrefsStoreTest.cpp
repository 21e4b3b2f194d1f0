/*
 * Tests how PrefsStore keeps typed values, when they reach the disk and what it saves from a
 * damaged file. Most tests write through one store, close or destroy it, and open the same folder
 * again to see what lasted. Separate SQLite connections count rows as another process would, or
 * hold a lock to make a commit fail. Log lines are captured for the whole process, so tests clear
 * or take them before they count messages.
 */
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsCommitSystem.h"

#include "engine/core/Log.h"
#include "PrefsTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace pd {
namespace {

using Value = PrefsStore::Value;

bool logHas(const std::vector<std::string>& lines, const std::string& needle) {
  for (const auto& l : lines) {
    if (l.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Counts the rows another connection sees, the way a second process would.
int rowsOnDisk(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // Stays -1 when the query fails, so an unreadable table is not mistaken for an empty one.
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    rows = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class PrefsStoreTest : public testing::Test {
 protected:
  void SetUp() override { pd::log::clearCaptured(); }
  PrefsTestDir dir_;
};

// One row of the typed-value table: write makes the calls, and expect is what key must hold
// afterwards, with nullopt for a key that must be absent.
struct TypedCase {
  const char* name;
  std::function<void(PrefsStore&)> write;
  std::string key;
  std::optional<Value> expect;
};

// Checks the typed getters against what a key should hold: its own type reads back, the others give defaults.
void expectHolds(const PrefsStore& s, const TypedCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(s.get(c.key), c.expect);
  EXPECT_EQ(s.HasKey(c.key), c.expect.has_value());
  const Value v = c.expect.value_or(Value{});
  const bool isInt = c.expect && std::holds_alternative<int>(v);
  const bool isFloat = c.expect && std::holds_alternative<float>(v);
  const bool isText = c.expect && std::holds_alternative<std::string>(v);
  // A getter of the wrong type must return its default, not a converted value: after
  // SetString("skip", "1"), GetInt gives -77 and not 1.
  EXPECT_EQ(s.GetInt(c.key, -77), isInt ? std::get<int>(v) : -77);
  EXPECT_EQ(s.GetFloat(c.key, 3.0f), isFloat ? std::get<float>(v) : 3.0f);
  EXPECT_EQ(s.GetString(c.key, "dflt"), isText ? std::get<std::string>(v) : "dflt");
}

TEST_F(PrefsStoreTest, TypedValuesAndDefaultsSurviveReopen) {
  // The length is given because the text holds a zero byte after 24 characters; without it the
  // string would end there and the quoted x would be lost.
  const std::string tricky = std::string("'); DROP TABLE prefs; --\0\"x\"", 28);
  const std::vector<TypedCase> cases = {
      {"absent", [](PrefsStore&) {}, "never", std::nullopt},
      {"int", [](PrefsStore& s) { s.SetInt("TotalCash", 15); }, "TotalCash", Value{15}},
      {"int extremes", [](PrefsStore& s) { s.SetInt("min", INT32_MIN); }, "min", Value{INT32_MIN}},
      {"float", [](PrefsStore& s) { s.SetFloat("SensAim", 0.1f); }, "SensAim", Value{0.1f}},
      {"text", [](PrefsStore& s) { s.SetString("Tutorial", "NotDone"); }, "Tutorial", Value{std::string("NotDone")}},
      {"empty text and key", [](PrefsStore& s) { s.SetString("", ""); }, "", Value{std::string()}},
      {"hostile text", [&](PrefsStore& s) { s.SetString(tricky, tricky); }, tricky, Value{tricky}},
      {"retyped", [](PrefsStore& s) { s.SetInt("skip", 1); s.SetString("skip", "1"); }, "skip",
       Value{std::string("1")}},
      {"deleted", [](PrefsStore& s) { s.SetInt("gone", 1); s.DeleteKey("gone"); }, "gone", std::nullopt},
  };
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    for (const auto& c : cases) c.write(store);
    // All writes are done before the first check, so a case that disturbed another key would show
    // up. These reads come before any commit.
    for (const auto& c : cases) expectHolds(store, c);
    EXPECT_TRUE(store.commitFrame());
  }
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  for (const auto& c : cases) expectHolds(store, c);
}

TEST_F(PrefsStoreTest, NotANumberFloatSurvivesReopen) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    // No commit follows: closing the store at the end of the block has to save the pending write.
    store.SetFloat("f", std::nanf(""));
  }
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  // NaN is not equal to itself, so isnan is needed. The default of 1.0 makes a lost value fail the
  // check.
  EXPECT_TRUE(std::isnan(store.GetFloat("f", 1.0f)));
}

TEST_F(PrefsStoreTest, WritesReachTheDiskOnlyAtTheEndOfTheFrame) {
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  // Fifty writes go to ten keys, so the commit leaves 10 rows. The last write to k9 is i = 49.
  for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i % 10), i);
  EXPECT_TRUE(store.hasPending());
  // Zero, not -1: the table already exists on disk but has no rows yet.
  EXPECT_EQ(rowsOnDisk(store.file()), 0);
  EXPECT_EQ(store.GetInt("k9"), 49);  // reads see the frame's own writes at once
  ASSERT_TRUE(store.commitFrame());
  EXPECT_FALSE(store.hasPending());
  EXPECT_EQ(rowsOnDisk(store.file()), 10);

  store.DeleteAll();
  store.SetInt("after", 1);  // a write after the wipe in the same frame must survive it
  // The wipe waits for the end of the frame as well, so the ten old rows are still there for other
  // readers.
  EXPECT_EQ(rowsOnDisk(store.file()), 10);
  ASSERT_TRUE(store.commitFrame());
  EXPECT_EQ(rowsOnDisk(store.file()), 1);
  store.close();
  ASSERT_TRUE(store.open(dir_.path()));
  EXPECT_FALSE(store.HasKey("k0"));
  EXPECT_EQ(store.GetInt("after"), 1);

  store.close();
  EXPECT_FALSE(PrefsStore::removeFiles(dir_.path()));  // a fresh profile
  ASSERT_TRUE(store.open(dir_.path()));
  EXPECT_FALSE(store.HasKey("after"));
}

TEST_F(PrefsStoreTest, RefusedCommitKeepsTheFrameAndRetries) {
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.file().c_str(), &other), SQLITE_OK);
  // The second connection takes the write lock, so the store's commits are refused until the
  // COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.SetInt("TotalCash", 500);
  EXPECT_FALSE(store.commitFrame());
  EXPECT_FALSE(store.commitFrame());
  const auto lines = pd::log::takeLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("could not save") != std::string::npos; }),
            1);  // one line for the whole outage, not one per frame

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Nothing was set again, so the row counted next comes from the frame kept through both
  // refusals.
  EXPECT_TRUE(store.commitFrame());
  EXPECT_EQ(rowsOnDisk(store.file()), 1);
}

// What a fresh store can keep of a damaged one: nothing, every value, or the values its sound pages hold.
enum class Kept { Nothing, Everything, SoundPages };

// One way to spoil a closed store file, and how much of its contents must come back.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> spoil;
  Kept kept;
};

// The root page of a table or index in a store file.
int rootPage(const std::filesystem::path& file, const char* name) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // Page numbers start at 1 in SQLite, so 0 tells the caller that the name was not found.
  int page = 0;
  if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) page = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return page;
}

// The value follows from the key's number, so the test can recompute it after recovery. At 100
// bytes each, 400 values take over 40,000 bytes and spread across many 4096-byte pages, so damage
// to one page leaves others readable.
std::string valueOf(int i) { return std::string(100, static_cast<char>('a' + i % 26)); }

class PrefsDamaged : public PrefsStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamaged, StoreIsMovedAsideAndWhatStillReadsKeptInAFreshOne) {
  constexpr int kKeys = 400;
  const std::filesystem::path file = dir_.path() / PrefsStore::kFileName;
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    for (int i = 0; i < kKeys; ++i) store.SetString("key" + std::to_string(i), valueOf(i));
  }
  // The store above is already closed here, so spoiling works on a settled file. The bytes are
  // then read back, to compare with the file that open moves aside.
  GetParam().spoil(file);
  std::ifstream in(file, std::ios::binary);
  const std::string spoiled((std::istreambuf_iterator<char>(in)), {});
  pd::log::clearCaptured();

  PrefsStore store;
  const PrefsOpenResult r = store.open(dir_.path());
  ASSERT_TRUE(r) << r.error;
  ASSERT_FALSE(r.movedAside.empty());
  EXPECT_NE(r.movedAside.filename().string().find("damaged-20"), std::string::npos);
  std::ifstream kept(r.movedAside, std::ios::binary);
  EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(kept)), {}) == spoiled);  // kept byte for byte
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))  // no working copy is left behind
    EXPECT_EQ(entry.path().string().find("whole-pages"), std::string::npos) << entry.path();
  const auto lines = pd::log::takeLines();
  EXPECT_TRUE(logHas(lines, "moved it to " + r.movedAside.string()));
  EXPECT_TRUE(logHas(lines, "recovered " + std::to_string(r.recovered) + " saved value"));

  switch (GetParam().kept) {
    case Kept::Nothing: EXPECT_EQ(r.recovered, 0u); break;
    case Kept::Everything: EXPECT_EQ(r.recovered, std::size_t(kKeys)); break;
    case Kept::SoundPages:
      // How many values survive depends on how SQLite laid out the pages, so only the limits are
      // fixed: some, but not all.
      EXPECT_GT(r.recovered, 0u);
      EXPECT_LT(r.recovered, std::size_t(kKeys));
      break;
  }
  store.SetInt("fresh", 1);
  // Closing and opening again makes the checks below read what was saved, not what recovery left
  // in memory.
  store.close();
  ASSERT_TRUE(store.open(dir_.path()));
  EXPECT_EQ(store.GetInt("fresh"), 1);
  // What was recovered is exactly what was written, and was saved in the fresh store.
  std::size_t present = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (!store.HasKey(key)) continue;
    ++present;
    EXPECT_EQ(store.GetString(key), valueOf(i)) << key;
  }
  // With the value check in the loop, this ties the reported count to the keys really there: no
  // loss goes unreported and no value is made up.
  EXPECT_EQ(present, r.recovered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsDamaged,
    testing::Values(
        Damage{"RandomBytes",
               [](const std::filesystem::path& f) {
                 std::filesystem::remove(f.string() + "-wal");
                 // The fixed seed gives the same bytes on each run, so a failure can be repeated.
                 std::mt19937 rng(7);
                 std::ofstream out(f, std::ios::binary | std::ios::trunc);
                 for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(rng()));
               },
               Kept::Nothing},
        Damage{"ValidHeaderThenGarbage",
               [](const std::filesystem::path& f) {
                 // The first 100 bytes are SQLite's file header. Keeping them lets the file pass
                 // for a database until its pages are read.
                 std::filesystem::resize_file(f, 100);
                 std::ofstream out(f, std::ios::binary | std::ios::app);
                 out << std::string(4000, '\x5a');
               },
               Kept::Nothing},
        Damage{"DamagedPage",
               [](const std::filesystem::path& f) {
                 // Past the header and schema pages, into the table's own pages.
                 std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                 // Byte 12328 is 40 bytes into the fourth page, given pages of 4096 bytes. The 600
                 // bytes written stay within that page, so the others remain readable.
                 io.seekp(4096 * 3 + 40);
                 io << std::string(600, '\xff');
               },
               Kept::SoundPages},
        Damage{"CutOffHalfway",
               [](const std::filesystem::path& f) {
                 std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
               },
               Kept::SoundPages},
        Damage{"DamagedKeyIndex",
               [](const std::filesystem::path& f) {
                 // The key index's root page: the table itself reads whole.
                 const int page = rootPage(f, "sqlite_autoindex_prefs_1");
                 // 0 would mean that the index was not found, and page 1 holds the schema, whose
                 // loss would be a different case from a bad index.
                 ASSERT_GT(page, 1);
                 std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                 // Pages count from 1, so page 3, for example, starts at 8192 and the damage at
                 // 8200.
                 io.seekp(4096 * (page - 1) + 8);
                 io << std::string(16, '\xff');
               },
               Kept::Everything},
        Damage{"FuzzedStoreWhoseScanRestartsPastTheLastRow",
               [](const std::filesystem::path& f) {
                 // fuzz/regressions/store: the restarts' gap once doubled past the largest row number.
                 std::filesystem::remove(f.string() + "-wal");
                 std::filesystem::copy_file(std::filesystem::path(PARADROP_SOURCE_DIR) / "fuzz" / "regressions" /
                                                "store" / "restarts-past-the-last-row.db",
                                            f, std::filesystem::copy_options::overwrite_existing);
               },
               Kept::Nothing},
        Damage{"ForeignTable", [](const std::filesystem::path& f) {
                 std::filesystem::remove(f);
                 sqlite3* db = nullptr;
                 sqlite3_open(f.c_str(), &db);
                 // This file is a sound database, but its prefs table has other columns. It is
                 // moved aside just like a broken one.
                 sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
                 sqlite3_close(db);
               },
               Kept::Nothing}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsStoreTest, UnusableFolderLeavesAMemoryStoreAndSaysWhy) {
  std::ofstream(dir_.path() / "file") << "x";
  PrefsStore store;
  // The parent of the wanted folder is an ordinary file, so the folder can't be created, whatever
  // rights the user has.
  const PrefsOpenResult r = store.open(dir_.path() / "file" / "profile");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(logHas(pd::log::takeLines(), "memory only"));
  store.SetInt("a", 2);
  // A commit in memory-only mode reports success although nothing reaches a disk, so callers need
  // no special case.
  EXPECT_TRUE(store.commitFrame());
  EXPECT_EQ(store.GetInt("a"), 2);
}

TEST_F(PrefsStoreTest, InstanceIsTheOpenStoreElseAMemoryStoreWithOneWarning) {
  // No store is open yet, so this goes to the memory store. The last check shows that it is not
  // carried into a store opened later.
  PrefsStore::instance().SetInt("lost", 1);
  PrefsStore::instance().commitFrame();
  EXPECT_FALSE(PrefsStore::instance().persistent());
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(dir_.path()));
    EXPECT_EQ(&PrefsStore::instance(), &store);
    // Saved without an explicit commit when the store leaves its block.
    PrefsStore::instance().SetInt("kept", 1);
  }
  // Only warnings given after the store closed should count: two calls to instance() must produce
  // one line.
  pd::log::clearCaptured();
  EXPECT_FALSE(PrefsStore::instance().persistent());
  EXPECT_FALSE(PrefsStore::instance().persistent());
  const auto lines = pd::log::takeLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no store is open") != std::string::npos; }),
            1);
  PrefsStore again;
  ASSERT_TRUE(again.open(dir_.path()));
  EXPECT_EQ(again.GetInt("kept"), 1);
  EXPECT_FALSE(again.HasKey("lost"));
}

TEST_F(PrefsStoreTest, CommitSystemSavesAtFrameEndAndAtShutdown) {
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  auto system = std::make_unique<PrefsCommitSystem>();  // follows whichever store is open
  store.SetInt("TotalLevels", 2);
  system->endFrame();
  EXPECT_EQ(rowsOnDisk(store.file()), 1);
  store.SetInt("SelectedLevel", 1);
  // Destroying the system commits what is pending, so a write made after the last endFrame is
  // still saved.
  system.reset();
  EXPECT_EQ(rowsOnDisk(store.file()), 2);
}

TEST_F(PrefsStoreTest, WriteAheadLogIsFoldedBackAndStaysSmall) {
  PrefsStore store;
  ASSERT_TRUE(store.open(dir_.path()));
  const std::filesystem::path wal = store.file().string() + "-wal";
  std::uintmax_t largest = 0;
  for (int frame = 1; frame <= 6000; ++frame) {
    // The same 100 keys are overwritten with new values each frame, so the table keeps its size
    // and only the log has reason to grow.
    for (int i = 0; i < 100; ++i) store.SetInt("key" + std::to_string(i), frame);
    ASSERT_TRUE(store.commitFrame());
    largest = std::max(largest, std::filesystem::file_size(wal));
  }
  // Folding may still be under way when the loop ends, so this waits up to 5 s for the first one
  // to be counted.
  for (int i = 0; i < 500 && store.checkpoints() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(store.checkpoints(), 0u);
  // Unfolded, 6000 frames written back to back would leave a log of over twenty megabytes. On a busy machine
  // the log can outgrow the forced-checkpoint size while a fold is still copying, so the bound leaves room.
  EXPECT_LT(largest, 3 * std::uintmax_t(PrefsStore::kForcedCheckpointPages + 100) * 4096);
  store.close();
  ASSERT_TRUE(store.open(dir_.path()));
  // Folding the log back must not lose the newest frame, whose number each key should hold.
  EXPECT_EQ(store.GetInt("key99"), 6000);
}

}  // namespace
}  // namespace pd
