/*
 * Keeps a finished Detour mesh together with its cache key and agent size, answers questions about
 * its tiles, and moves it to and from a cache file. save() gathers the file in memory as magic,
 * version, key, agent size, mesh parameters, tile count, sized tiles and a closing checksum;
 * readHeader() and readTiles() take them back in that order. Loading runs from loadOrWarn()
 * through load() to fromBytes(), which compares the checksum before it parses the rest. Values are
 * stored as raw memory, so changing their order or types needs a new kFileVersion.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/nav/NavTileCheck.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace pd {
namespace {

constexpr char kMagic[8] = {'P', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFileVersion = 1;
// 512 MiB, applied by load() to the file and by fromBytes() to a buffer that came from elsewhere.
constexpr std::size_t kMaxFileBytes = 512u << 20;

// Cursor over bytes it does not own: the vector must outlive it, and `at` must stay at or below
// the vector's size.
struct Reader {
  const std::vector<unsigned char>& buf;
  std::size_t at = 0;
  bool read(void* out, std::size_t n) {
    // Comparing with the bytes left avoids an overflow in at + n. With 10 bytes and `at` at 8, a
    // read of 4 fails because 4 > 2, and the cursor stays at 8.
    if (n > buf.size() - at) return false;
    std::memcpy(out, buf.data() + at, n);
    at += n;
    return true;
  }
};

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// What a cache file says before its tiles.
struct CacheHeader {
  std::uint64_t key = 0;
  float agent[3]{};  // radius, height, climb
  dtNavMeshParams params{};
  std::uint32_t tiles = 0;
};

// Reads and checks the header; empty when it is sound, else what is wrong.
std::string readHeader(Reader& r, std::uint64_t expectedKey, CacheHeader& h) {
  char magic[8];
  std::uint32_t version = 0;
  if (!r.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
      !r.read(&version, sizeof version) || version != kFileVersion) {
    return "not a navigation cache of this version";
  }
  // The key is compared before the rest is read, so a file for another scene is reported as such
  // and not as malformed.
  if (!r.read(&h.key, sizeof h.key) || h.key != expectedKey) return "cache file was built from other geometry";
  if (!r.read(h.agent, sizeof h.agent) || !r.read(&h.params, sizeof h.params) || !r.read(&h.tiles, sizeof h.tiles)) {
    return "cache header is malformed";
  }
  for (float a : h.agent) {
    // NaN needs the isfinite test, since NaN < 0 is false.
    if (!std::isfinite(a) || a < 0) return "cache header is malformed: the agent size is not a finite number";
  }
  if (std::string why = NavTileCheck::params(h.params, h.tiles); !why.empty()) return "cache header is malformed: " + why;
  return {};
}

// Checks each tile and hands it to the mesh, which then owns it; empty when all went in, else what is wrong.
std::string readTiles(Reader& r, const CacheHeader& h, dtNavMesh& mesh) {
  for (std::uint32_t i = 0; i < h.tiles; ++i) {
    std::uint32_t size = 0;
    // The size comes from the file, so it is held against the bytes left before anything is
    // allocated or copied.
    if (!r.read(&size, sizeof size) || size > r.buf.size() - r.at) return "cache tile is cut short";
    // Detour trusts every count and index of a tile it is given: the whole tile is checked first.
    if (std::string why = NavTileCheck::tile(r.buf.data() + r.at, size, h.params); !why.empty()) {
      return "cache tile " + std::to_string(i) + " is malformed: " + why;
    }
    // The copy must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with
    // dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return "out of memory for a cache tile";
    std::memcpy(data, r.buf.data() + r.at, size);
    r.at += size;
    if (dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A failed addTile does not take the data over, so it is still ours to free.
      dtFree(data);
      return "cache tile does not fit the mesh";
    }
  }
  return {};
}

}  // namespace

// Folds the bytes in one at a time, xor before multiply, so their order counts as well as their
// values; unsigned overflow simply wraps. Changing either constant makes existing cache files fail
// as damaged.
std::uint64_t NavMeshData::checksum(const unsigned char* p, std::size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// The mesh must not be null: the counting and bounds methods use it without a check.
NavMeshData::NavMeshData(dtNavMesh* mesh, std::uint64_t key, float agentRadius, float agentHeight,
                         float agentMaxClimb)
    : mesh_(mesh), key_(key), agentRadius_(agentRadius), agentHeight_(agentHeight),
      agentMaxClimb_(agentMaxClimb) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

int NavMeshData::tileCount() const {
  // The pointer to const selects Detour's public getTile(); the non-const overload is private to
  // dtNavMesh.
  const dtNavMesh* m = mesh_;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    // getMaxTiles() counts slots, not tiles in use; an empty slot has no header. Tiles without
    // polygons are left out too.
    if (t && t->header && t->header->polyCount > 0) ++n;
  }
  return n;
}

int NavMeshData::polygonCount() const {
  const dtNavMesh* m = mesh_;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

int NavMeshData::detailTriangleCount() const {
  const dtNavMesh* m = mesh_;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) n += t->header->detailTriCount;
  }
  return n;
}

glm::vec3 NavMeshData::boundsMin() const {
  const dtNavMesh* m = mesh_;
  // Starts at the largest float so that the first tile's corner replaces it; `any` keeps that
  // start value from being returned for a mesh without tiles, which gives zero instead.
  glm::vec3 r(std::numeric_limits<float>::max());
  bool any = false;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header) continue;
    r = glm::min(r, glm::vec3(t->header->bmin[0], t->header->bmin[1], t->header->bmin[2]));
    any = true;
  }
  return any ? r : glm::vec3(0.0f);
}

glm::vec3 NavMeshData::boundsMax() const {
  const dtNavMesh* m = mesh_;
  // lowest() is the most negative float. min() is the smallest positive one and would win over a
  // mesh lying wholly at negative coordinates, such as a corner at -3.
  glm::vec3 r(std::numeric_limits<float>::lowest());
  bool any = false;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header) continue;
    r = glm::max(r, glm::vec3(t->header->bmax[0], t->header->bmax[1], t->header->bmax[2]));
    any = true;
  }
  return any ? r : glm::vec3(0.0f);
}

bool NavMeshData::save(const std::filesystem::path& path, std::string* error) const {
  const dtNavMesh* m = mesh_;
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  };
  put(kMagic, sizeof kMagic);
  put(&kFileVersion, sizeof kFileVersion);
  put(&key_, sizeof key_);
  const float agent[3] = {agentRadius_, agentHeight_, agentMaxClimb_};
  put(agent, sizeof agent);
  const dtNavMeshParams* params = m->getParams();
  put(params, sizeof *params);
  std::uint32_t tiles = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    // This test must accept the same tiles as the loop below, because the count is written ahead
    // of them and readTiles() relies on it.
    if (t && t->header && t->dataSize > 0) ++tiles;
  }
  put(&tiles, sizeof tiles);
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t || !t->header || t->dataSize <= 0) continue;
    const std::uint32_t size = static_cast<std::uint32_t>(t->dataSize);
    put(&size, sizeof size);
    put(t->data, size);
  }
  const std::uint64_t sum = checksum(out.data(), out.size());
  put(&sum, sizeof sum);

  std::error_code ec;
  // A failure here is not reported on its own; it shows up when the temporary file cannot be
  // opened.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays within one directory.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(reinterpret_cast<const char*>(out.data()),
                       static_cast<std::streamsize>(out.size()))) {
      setError(error, "cannot write " + temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is taken before remove(), which overwrites ec.
    setError(error, "cannot replace " + path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

Result<std::shared_ptr<NavMeshData>> NavMeshData::load(const std::filesystem::path& path,
                                                       std::uint64_t expectedKey) {
  Result<std::string> bytes = readFileLimited(path, kMaxFileBytes);
  // The `true` marks the error as a missing file, which callers can tell apart from a refused one.
  if (bytes.missing()) return Error{"no cache file " + path.string(), true};
  if (!bytes) return Error{"cache file refused: " + bytes.error()};
  return fromBytes(std::vector<unsigned char>(bytes->begin(), bytes->end()), expectedKey);
}

Result<std::shared_ptr<NavMeshData>> NavMeshData::fromBytes(std::vector<unsigned char> buf,
                                                            std::uint64_t expectedKey) {
  // At least 16 bytes are needed to split off the checksum. A file of just 16 passes here but
  // fails in readHeader(), which finds no version.
  if (buf.size() > kMaxFileBytes || buf.size() < sizeof kMagic + sizeof(std::uint64_t)) {
    return Error{"cache file has an impossible size"};
  }
  std::uint64_t stored;
  // Copied out with memcpy because the last eight bytes need not be aligned for a 64-bit integer.
  std::memcpy(&stored, buf.data() + buf.size() - sizeof stored, sizeof stored);
  if (checksum(buf.data(), buf.size() - sizeof stored) != stored) {
    return Error{"cache file is damaged"};
  }
  // Drops the checksum so that the reader's end is the end of the tiles. This must happen before
  // the Reader is made and the final position is compared.
  buf.resize(buf.size() - sizeof stored);

  Reader r{buf};
  CacheHeader header;
  if (std::string why = readHeader(r, expectedKey, header); !why.empty()) {
    return Error{std::move(why)};
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&header.params))) {
    dtFreeNavMesh(mesh);
    return Error{"cannot set up the navigation mesh"};
  }
  // From here the result owns the mesh, so the returns below free it along with the tiles already
  // added.
  auto result = std::make_shared<NavMeshData>(mesh, header.key, header.agent[0], header.agent[1], header.agent[2]);
  if (std::string why = readTiles(r, header, *mesh); !why.empty()) {
    return Error{std::move(why)};
  }
  // Bytes left over mean that the tile count and the contents disagree.
  if (r.at != buf.size()) {
    return Error{"cache file has trailing bytes"};
  }
  return result;
}

std::shared_ptr<NavMeshData> NavMeshData::loadOrWarn(const std::filesystem::path& path,
                                                     std::uint64_t expectedKey) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing and
  // stays silent.
  if (!std::filesystem::exists(path, ec)) return nullptr;
  auto mesh = load(path, expectedKey);
  if (!mesh) {
    log::warn("navigation: {} refused ({}); building the mesh from the scene", path.string(), mesh.error());
    return nullptr;
  }
  return std::move(mesh).value();
}

}  // namespace pd
