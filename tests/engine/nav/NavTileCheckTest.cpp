/*
 * Checks that a navigation mesh cache with a correct checksum is still refused when its contents
 * are wrong. The fixture builds one real cache file, keeps its bytes and its first tile's header,
 * and works out offsets into Detour's layout from them. The main test damages a copy, recomputes
 * the checksum and gives it first to the parser and then, through the file on disk, to the cached
 * build. Two further tests run the loading code over stored files: fuzzer inputs that must be
 * refused and shipped meshes that must load.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "NavFixture.h"
#include "engine/nav/NavMeshData.h"
#include "support/ScratchDir.h"

namespace pd {
namespace {

namespace fs = std::filesystem;

// Where the parts of a cache file lie: magic, version, key, agent size, mesh parameters, tile count, then
// each tile as its size and Detour's bytes, then the checksum.
constexpr std::size_t kParams = 8 + 4 + 8 + 12;
// The two fours skip the tile count and the first tile's own size, so this is where Detour's bytes
// of that tile begin.
constexpr std::size_t kFirstTile = kParams + sizeof(dtNavMeshParams) + 4 + 4;

// A cache file written by a faulty build, or by anyone who can write the profile: bytes changed and the
// checksum recomputed, so only the contents can give it away.
class NavTileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchPath("nav-tile-check");
    // Emptied first, so the build below has to write a new cache file instead of finding one left
    // by an earlier run.
    fs::remove_all(dir_);
    ASSERT_TRUE(NavMeshBuilder::buildCached(geometry_, settings_, dir_));
    file_ = dir_ / NavMeshBuilder::cacheFileName(key());
    std::ifstream in(file_, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    // The counts in this copy drive section() and the cases, and stay intact while the cases
    // damage other copies of the bytes.
    std::memcpy(&header_, bytes_.data() + kFirstTile, sizeof header_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::uint64_t key() const { return geometry_.hash(settings_); }

  template <class T>
  void put(std::vector<unsigned char>& b, std::size_t at, T value) const {
    // memcpy works at any offset, aligned or not. The width written is that of T, which is why the
    // cases name the type, such as unsigned short for a vertex index.
    std::memcpy(b.data() + at, &value, sizeof value);
  }
  // Offsets inside the first tile, in Detour's layout.
  std::size_t section(int which) const {
    // Detour pads each section to a multiple of four bytes: 5 becomes 8, and 8 stays 8.
    auto a4 = [](std::size_t x) { return (x + 3) & ~std::size_t{3}; };
    const std::size_t sizes[] = {12u * header_.vertCount, sizeof(dtPoly) * header_.polyCount,
                                 sizeof(dtLink) * header_.maxLinkCount,
                                 sizeof(dtPolyDetail) * header_.detailMeshCount, 12u * header_.detailVertCount,
                                 4u * header_.detailTriCount};
    std::size_t at = kFirstTile + a4(sizeof(dtMeshHeader));
    // Adds the padded sizes of the sections before the wanted one: 0 gives the vertices, 1 the
    // polygons, 3 the detail meshes, 5 the detail triangles and 6 the bounding tree. Six sizes are
    // listed, so which must not exceed 6.
    for (int i = 0; i < which; ++i) at += a4(sizes[i]);
    return at;
  }
  void reseal(std::vector<unsigned char>& b) const {
    // The checksum fills the last eight bytes and covers everything before them, so this has to
    // run after the damage is done.
    put(b, b.size() - 8, NavMeshData::checksum(b.data(), b.size() - 8));
  }

  NavGeometry geometry_ = test::wallRoom();
  NavBuildSettings settings_ = [] {
    NavBuildSettings s = test::testSettings();
    s.tileSize = 32;
    return s;
  }();
  fs::path dir_, file_;
  std::vector<unsigned char> bytes_;
  dtMeshHeader header_{};
};

TEST_F(NavTileCheckTest, ResealedCachesWithBadContentsAreRefusedAndRebuilt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::size_t tileHeader = kFirstTile;
  const std::size_t polys = section(1), detail = section(3), verts = section(0);
  const std::size_t bvTree = section(6);
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
  };
  // Apart from the loop over the detail triangles, a case changes a single value, so a refusal can
  // be put down to it. The neighbour 0x7fff leaves the top bit clear, which in Detour marks an
  // edge to another tile, so it reads as a polygon of this tile.
  const Case cases[] = {
      {"a polygon's first vertex out of range",
       [&](auto& b) { put<unsigned short>(b, polys + offsetof(dtPoly, verts), 0xffff); }},
      {"a neighbour past the last polygon",
       [&](auto& b) { put<unsigned short>(b, polys + offsetof(dtPoly, neis), 0x7fff); }},
      {"an unknown area", [&](auto& b) { put<unsigned char>(b, polys + offsetof(dtPoly, areaAndtype), 0x3f); }},
      {"a huge tile grid", [&](auto& b) { put<int>(b, kParams + offsetof(dtNavMeshParams, maxTiles), 1 << 26); }},
      {"a grid that is not a power of two",
       [&](auto& b) { put<int>(b, kParams + offsetof(dtNavMeshParams, maxPolys), 1000); }},
      {"a zero tile width", [&](auto& b) { put<float>(b, kParams + offsetof(dtNavMeshParams, tileWidth), 0.0f); }},
      {"a tile width too small to search",
       [&](auto& b) { put<float>(b, kParams + offsetof(dtNavMeshParams, tileWidth), 1.0e-20f); }},
      {"a polygon count the bytes do not hold",
       [&](auto& b) { put<int>(b, tileHeader + offsetof(dtMeshHeader, polyCount), header_.polyCount + 1); }},
      {"a vertex that is not a number", [&](auto& b) { put<float>(b, verts, nan); }},
      {"a vertex too far out to measure against", [&](auto& b) { put<float>(b, verts, 1.0e30f); }},
      {"detail triangles past the detail data",
       [&](auto& b) { put<unsigned>(b, detail + offsetof(dtPolyDetail, triBase), 1u << 30); }},
      {"a polygon without detail triangles",
       [&](auto& b) { put<unsigned char>(b, detail + offsetof(dtPolyDetail, triCount), 0); }},
      {"detail triangles without a boundary edge",
       [&](auto& b) {
         // The fourth byte of a detail triangle holds its edge flags; with all of them zero, no
         // edge is marked as lying on the polygon's boundary.
         for (int t = 0; t < header_.detailTriCount; ++t) put<unsigned char>(b, section(5) + 4u * t + 3, 0);
       }},
      {"a detail triangle naming a vertex twice",
       [&](auto& b) { put<unsigned char>(b, section(5) + 1, b[section(5)]); }},
      {"a bounding-tree leaf naming a missing polygon",
       [&](auto& b) { put<int>(b, bvTree + offsetof(dtBVNode, i), 1 << 20); }},
      {"a bounding-tree escape past the tree",
       [&](auto& b) { put<int>(b, bvTree + offsetof(dtBVNode, i), std::numeric_limits<int>::min()); }},
  };
  // The bounding-tree cases write to the first node, so there must be one. Detour reads a node's i
  // as a polygon index when it is not negative and as a negated escape distance when it is; the
  // smallest int has no positive counterpart, so it tests the negation too.
  ASSERT_GT(header_.bvNodeCount, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> b = bytes_;
    c.damage(b);
    reseal(b);
    // The key is the one the file was built with and the checksum is fresh, so neither can be the
    // cause of the refusal.
    const auto refused = NavMeshData::fromBytes(b, key());
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().empty());

    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before buildCached reads it.
    std::ofstream(file_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                    static_cast<std::streamsize>(b.size()));
    const NavBuildResult again = NavMeshBuilder::buildCached(geometry_, settings_, dir_);
    ASSERT_TRUE(again) << again.error;
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(fs::file_size(file_), bytes_.size());  // the rebuilt cache replaced it
  }
  // The untouched file, resealed, still loads: the check refuses only what is wrong.
  std::vector<unsigned char> b = bytes_;
  reseal(b);
  EXPECT_TRUE(NavMeshData::fromBytes(b, key()).ok());
}

// Inputs the fuzzer found crashing Detour after the checks (fuzz/regressions): each a cache file without its
// checksum. They must be refused, never queried.
TEST(NavTileCheckRegressions, FuzzerFindingsAreRefused) {
  const fs::path dir = fs::path(PARADROP_SOURCE_DIR) / "fuzz" / "regressions" / "navcache_sealed";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // Computed before the resize, so that it covers the stored bytes and not the room made for the
    // sum itself.
    const std::uint64_t sum = NavMeshData::checksum(b.data(), b.size());
    b.resize(b.size() + sizeof sum);
    std::memcpy(b.data() + b.size() - sizeof sum, &sum, sizeof sum);
    std::uint64_t key = 0;
    // The key follows the 8-byte magic and the 4-byte version, hence offset 12. Taking it from the
    // input itself rules out a key mismatch as the reason for refusal.
    std::memcpy(&key, b.data() + 12, sizeof key);
    const auto refused = NavMeshData::fromBytes(b, key);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().empty());
    ++checked;
  }
  // With an empty directory the loop would pass without having tested anything.
  EXPECT_GT(checked, 0);
}

// The meshes the game ships pass the same checks as a cache, so none is rebuilt at a player's first start.
TEST(NavTileCheckShipped, EveryShippedMeshPassesTheChecks) {
  const fs::path dir = fs::path(PARADROP_SOURCE_DIR) / "content" / "nav";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();  // navmesh-<key in hex>.bin
    if (name.rfind("navmesh-", 0) != 0 || entry.path().extension() != ".bin") continue;
    SCOPED_TRACE(name);
    // Drops the 8 characters of the prefix and the 4 of the extension: navmesh-1f.bin has 14
    // characters, so substr(8, 2) gives 1f, read as hexadecimal.
    const std::uint64_t key = std::stoull(name.substr(8, name.size() - 12), nullptr, 16);
    const auto loaded = NavMeshData::load(entry.path(), key);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace pd
