/*
 * Checks that building a mesh gives the right walkable surface, and that the disk cache gives back
 * the same mesh or none. The cache tests go through buildCached, whose file is named after a hash
 * of geometry and settings; the others call build directly and probe the result with NavQuery. A
 * failed build converts to false and carries a reason in its error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "NavFixture.h"
#include "engine/nav/NavQuery.h"
#include "support/ScratchDir.h"

namespace pd {
namespace {

namespace fs = std::filesystem;

// Starts and ends with the scratch directory removed, so the first buildCached of a test can't
// find a file from an earlier run.
class NavCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchPath("nav");
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Works out the path the builder will use, and holds only for builds made with testSettings,
  // since the settings are part of the hash.
  fs::path cacheFile(const NavGeometry& g) const {
    return dir_ / NavMeshBuilder::cacheFileName(g.hash(test::testSettings()));
  }
  fs::path dir_;
};

TEST_F(NavCacheTest, SecondLoadComesFromTheCacheAndAnswersTheSame) {
  const NavGeometry g = test::wallRoom();
  const NavBuildResult built = NavMeshBuilder::buildCached(g, test::testSettings(), dir_);
  ASSERT_TRUE(built) << built.error;
  EXPECT_FALSE(built.fromCache);
  ASSERT_TRUE(fs::exists(cacheFile(g)));

  const NavBuildResult cached = NavMeshBuilder::buildCached(g, test::testSettings(), dir_);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached.fromCache);
  // Equal counts and keys show the same mesh was read back; the two path lengths below show it
  // also answers queries alike.
  EXPECT_EQ(cached.mesh->polygonCount(), built.mesh->polygonCount());
  EXPECT_EQ(cached.mesh->key(), built.mesh->key());
  EXPECT_FLOAT_EQ(cached.mesh->agentRadius(), 0.5f);
  const NavPath a = NavQuery(built.mesh).findPath({-5, 0, 0}, {5, 0, 0});
  const NavPath b = NavQuery(cached.mesh).findPath({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(b.status, NavPathStatus::Complete);
  EXPECT_FLOAT_EQ(a.length(), b.length());
}

TEST_F(NavCacheTest, ChangedGeometryOrSettingsGetTheirOwnKey) {
  NavGeometry moved = test::wallRoom();
  // One extra box is enough to change the key, as is 0.1 m more agent radius below.
  moved.addBox(glm::translate(glm::mat4(1.0f), {-6, 0.5f, -6}), {0.5f, 0.5f, 0.5f});
  NavBuildSettings wider = test::testSettings();
  wider.agentRadius = 0.6f;
  NavBuildSettings moreThreads = test::testSettings();
  moreThreads.buildThreads = 3;
  const auto key = test::wallRoom().hash(test::testSettings());
  EXPECT_NE(moved.hash(test::testSettings()), key);
  EXPECT_NE(test::wallRoom().hash(wider), key);
  EXPECT_EQ(test::wallRoom().hash(moreThreads), key);  // threads do not change the mesh

  // The same boxes added in another order (colliders re-created on a reload) share the key.
  NavGeometry reordered;
  // The three boxes of wallRoom in the order third, first, second.
  reordered.addBox(glm::translate(glm::mat4(1.0f), {7.0f, 1.0f, 7.0f}), {2.0f, 1.0f, 2.0f});
  reordered.addBox(glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}), {10.0f, 0.5f, 10.0f});
  reordered.addBox(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f}), {0.5f, 1.0f, 5.0f});
  EXPECT_EQ(reordered.hash(test::testSettings()), key);
}

TEST_F(NavCacheTest, DamagedCacheFilesAreRebuiltNotTrusted) {
  const NavGeometry g = test::wallRoom();
  ASSERT_TRUE(NavMeshBuilder::buildCached(g, test::testSettings(), dir_));
  const fs::path file = cacheFile(g);
  // The size of the intact file, used both to place the damage and to check that each rebuild
  // wrote the whole file again.
  const auto size = fs::file_size(file);

  // Four kinds of damage: half the file gone, almost all of it gone, one byte changed with the
  // length intact, and foreign content. The third can't be noticed from the file size.
  const std::function<void()> damage[] = {
      [&] { fs::resize_file(file, size / 2); },
      [&] { fs::resize_file(file, 3); },
      [&] {
        // Opening for both reading and writing keeps the contents; writing alone would empty the
        // file first.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        f.put('\x5a');
      },
      [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh"; },
  };
  for (std::size_t i = 0; i < std::size(damage); ++i) {
    SCOPED_TRACE(i);
    // Each round damages a whole file again, because the buildCached at the end of the previous
    // round rewrote it.
    damage[i]();
    // Loading directly shows that the file itself is refused with a reason, before buildCached
    // gets to replace it.
    const auto refused = NavMeshData::load(file, g.hash(test::testSettings()));
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().empty());
    const NavBuildResult again = NavMeshBuilder::buildCached(g, test::testSettings(), dir_);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(fs::file_size(file), size);  // rewritten whole
  }
  // The last round left an intact file, so only the key can be the cause of this refusal.
  EXPECT_FALSE(NavMeshData::load(file, 12345).ok());  // another key
}

TEST(NavMeshBuilderTest, TiledBuildFindsTheSamePaths) {
  const NavBuildResult single = NavMeshBuilder::build(test::wallRoom(), test::testSettings());
  NavBuildSettings tiledSettings = test::testSettings();
  // Tiles of 32 cells at 0.2 m are 6.4 m wide, so the 20 m floor needs several in each direction.
  tiledSettings.tileSize = 32;
  const NavBuildResult tiled = NavMeshBuilder::build(test::wallRoom(), tiledSettings);
  ASSERT_TRUE(single && tiled) << single.error << tiled.error;
  EXPECT_EQ(single.mesh->tileCount(), 1);
  EXPECT_GT(tiled.mesh->tileCount(), 4);
  const NavPath a = NavQuery(single.mesh).findPath({-5, 0, 0}, {5, 0, 0});
  const NavPath b = NavQuery(tiled.mesh).findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(b.status, NavPathStatus::Complete);
  // Tile borders cut the polygons differently, so the lengths may differ a little but not by a
  // detour.
  EXPECT_NEAR(a.length(), b.length(), 0.3f);
}

TEST(NavMeshBuilderTest, SlopesSteeperThanTheLimitAreNotWalkable) {
  struct Case {
    float degrees;
    bool walkable;
  };
  // The slopes at 40 and 50 degrees close in on the limit from both sides; the outer two are clear
  // cases.
  for (const Case c : {Case{20.0f, true}, Case{40.0f, true}, Case{50.0f, false}, Case{70.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    // A 6 m x 6 m plane tilted about z, as a 2 x 2 height grid.
    const float rise = 6.0f * std::tan(glm::radians(c.degrees));
    // Height grows along x and is constant along z. At 20 degrees the rise is about 2.18 m, so the
    // centre sampled below lies at a height of about 1.09.
    const float heights[] = {0.0f, rise, 0.0f, rise};
    NavGeometry g;
    g.addHeightfield(heights, 2, 2, {6.0f, 6.0f}, glm::mat4(1.0f));
    const NavBuildResult r = NavMeshBuilder::build(g, test::testSettings());
    // A slope that is too steep leaves nothing to walk on, and that makes the whole build fail.
    EXPECT_EQ(static_cast<bool>(r), c.walkable) << r.error;
    if (c.walkable) {
      NavPoint hit;
      EXPECT_TRUE(NavQuery(r.mesh).samplePosition({3, rise / 2, 3}, 0.5f, 1, hit));
    }
  }
}

TEST(NavMeshBuilderTest, AreasTagTheirPolygonsAndNotWalkableBlocks) {
  NavGeometry g;
  // The first two floors touch at x = 0 and form one surface of two areas. The third stands apart,
  // from z = 7 to 17, so a hit at its centre could only come from itself.
  g.addBox(glm::translate(glm::mat4(1.0f), {-5, -0.5f, 0}), {5, 0.5f, 5}, NavArea::Walkable);
  g.addBox(glm::translate(glm::mat4(1.0f), {5, -0.5f, 0}), {5, 0.5f, 5}, NavArea::Jump);
  g.addBox(glm::translate(glm::mat4(1.0f), {0, -0.5f, 12}), {5, 0.5f, 5}, NavArea::NotWalkable);
  const NavBuildResult r = NavMeshBuilder::build(g, test::testSettings());
  ASSERT_TRUE(r) << r.error;
  NavQuery q(r.mesh);
  NavPoint hit;
  ASSERT_TRUE(q.samplePosition({5, 0, 0}, 0.5f, NavArea::AllAreas, hit));
  EXPECT_EQ(hit.area, NavArea::Jump);
  EXPECT_FALSE(q.samplePosition({5, 0, 0}, 0.5f, 1 << NavArea::Walkable, hit));
  EXPECT_FALSE(q.samplePosition({0, 0, 12}, 0.5f, NavArea::AllAreas, hit));
  // Mask 1 admits only Walkable, so the end on the Jump floor finds no polygon and the path is
  // Invalid, not Partial. The default mask below lets the path cross over.
  EXPECT_EQ(q.findPath({-5, 0, 0}, {5, 0, 0}, 1).status, NavPathStatus::Invalid);
  EXPECT_EQ(q.findPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
}

TEST(NavMeshBuilderTest, MeshTrianglesWithBadIndicesAreDropped) {
  const glm::vec3 quad[] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  // Index 9 is past the four vertices and -1 is before them; the final 3 starts a triangle that
  // never gets its other two corners.
  const int indices[] = {0, 1, 2, 0, 2, 3, 0, 2, 9, -1, 1, 2, 3};  // two good, two bad, one stray
  NavGeometry g;
  g.addMesh(quad, indices, glm::mat4(1.0f));
  EXPECT_EQ(g.triangleCount(), 2u);
  const NavBuildResult r = NavMeshBuilder::build(g, test::testSettings());
  ASSERT_TRUE(r) << r.error;
  NavPoint hit;
  EXPECT_TRUE(NavQuery(r.mesh).samplePosition({3, 0, 3}, 0.2f, 1, hit));
}

TEST(NavMeshBuilderTest, ImpossibleInputsFailWithAReason) {
  NavGeometry walls;  // only vertical faces
  // The triangle lies in the plane x = 0, so the builder does get geometry but no surface to stand
  // on.
  walls.addTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
  NavBuildSettings badCell = test::testSettings();
  badCell.cellSize = 0.0f;
  NavBuildSettings badSlope = test::testSettings();
  badSlope.agentMaxSlope = 90.0f;
  struct Case {
    const char* what;
    NavGeometry geometry;
    NavBuildSettings settings;
  };
  // The first two cases fail through their geometry with good settings, the last two through one
  // bad setting with a good room.
  const Case cases[] = {
      {"no geometry", NavGeometry{}, test::testSettings()},
      {"nothing walkable", walls, test::testSettings()},
      {"zero cell size", test::wallRoom(), badCell},
      {"vertical slope limit", test::wallRoom(), badSlope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NavBuildResult r = NavMeshBuilder::build(c.geometry, c.settings);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace pd
