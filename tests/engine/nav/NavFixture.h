#pragma once

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"

namespace pd::test {

/// A 20 m x 20 m floor (top at y = 0) split by a wall along z from -5 to 5 at x = 0, with a
/// raised platform in one corner that no ramp reaches.
inline NavGeometry wallRoom() {
  NavGeometry g;
  g.addBox(glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}), {10.0f, 0.5f, 10.0f});
  g.addBox(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f}), {0.5f, 1.0f, 5.0f});
  g.addBox(glm::translate(glm::mat4(1.0f), {7.0f, 1.0f, 7.0f}), {2.0f, 1.0f, 2.0f});
  return g;
}

/// Settings suited to the small test levels.
inline NavBuildSettings testSettings() {
  NavBuildSettings s;
  s.cellSize = 0.2f;
  s.cellHeight = 0.1f;
  return s;
}

/// The wall room, built once per call.
inline std::shared_ptr<NavMeshData> wallRoomMesh() {
  NavBuildResult r = NavMeshBuilder::build(wallRoom(), testSettings());
  return r.mesh;
}

}  // namespace pd::test
