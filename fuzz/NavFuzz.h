#pragma once
// The two navigation cache targets: the bytes as a cache file, and a mesh that loads is queried.
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavQuery.h"

#include <cstring>
#include <vector>

namespace pd::fuzz {

/// Loads `bytes` as a cache file (the key is taken from the file, so only the contents decide), and runs a
/// path query across a mesh that loads.
inline void loadNavCache(std::vector<unsigned char> bytes) {
  constexpr std::size_t kKeyAt = 12;  // after the magic and the version
  std::uint64_t key = 0;
  if (bytes.size() >= kKeyAt + sizeof key) std::memcpy(&key, bytes.data() + kKeyAt, sizeof key);
  auto loaded = NavMeshData::fromBytes(std::move(bytes), key);
  if (!loaded) return;
  const std::shared_ptr<NavMeshData>& mesh = *loaded;
  NavQuery query(mesh);
  (void)query.findPath(mesh->boundsMin(), mesh->boundsMax());
}

}  // namespace pd::fuzz
