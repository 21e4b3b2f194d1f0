#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMeshData.h"

class dtCrowd;

namespace pd {

/// Names one agent of a crowd; a removed agent's id stays dead even when its slot is reused.
struct NavAgentId {
  std::uint32_t index = UINT32_MAX;  ///< slot in the crowd
  std::uint32_t generation = 0;      ///< bumped each time the slot is freed

  /// True for an id that was ever handed out.
  [[nodiscard]] bool assigned() const { return index != UINT32_MAX; }
  friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

/// Movement settings of one agent.
struct NavAgentParams {
  float radius = 0.5f;         ///< body radius used to keep agents apart
  float height = 2.0f;         ///< body height
  float speed = 3.5f;          ///< top speed, metres per second
  float acceleration = 8.0f;   ///< metres per second squared
  int areaMask = NavArea::AllAreas;  ///< areas it may walk on
  bool avoidOthers = true;     ///< steer around other agents
  bool separate = false;       ///< push away from neighbours even when not heading at them
};

/// Agents moving over one navigation mesh as a Detour crowd, addressed by generation-checked ids.
class NavCrowd {
 public:
  /// A crowd over `mesh` with room for `capacity` agents (it grows when more are added).
  explicit NavCrowd(std::shared_ptr<NavMeshData> mesh, int capacity = 64, float maxAgentRadius = 2.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// Adds an agent at the mesh point nearest `position`; it stays put until given a destination.
  [[nodiscard]] NavAgentId add(const glm::vec3& position, const NavAgentParams& params = {});
  /// Removes an agent; later calls with its id do nothing.
  void remove(NavAgentId id);
  /// True while the id names a live agent.
  [[nodiscard]] bool contains(NavAgentId id) const;
  /// Number of live agents.
  [[nodiscard]] int size() const { return live_; }

  /// Moves the crowd on by `dt` seconds; a zero or negative step changes nothing.
  void update(float dt);
  /// Moves every agent onto a new mesh (a rebuilt level), keeping destinations and settings.
  void setMesh(std::shared_ptr<NavMeshData> mesh);
  /// The mesh the crowd walks on.
  [[nodiscard]] const std::shared_ptr<NavMeshData>& mesh() const { return mesh_; }

  /// Asks for a path to the mesh point nearest `target`; false when no mesh point is near it or
  /// the agent itself stands off the mesh.
  bool setDestination(NavAgentId id, const glm::vec3& target);
  /// Drops the destination; the agent slows down and stands.
  void clearDestination(NavAgentId id);
  /// Holds the agent on its path (true) or lets it go on (false) without losing the path.
  void setStopped(NavAgentId id, bool stopped);
  /// Places the agent at the mesh point nearest `position`, keeping its destination.
  bool warp(NavAgentId id, const glm::vec3& position);
  /// Replaces the agent's movement settings.
  void setParams(NavAgentId id, const NavAgentParams& params);

  /// The agent's settings (defaults for a dead id).
  [[nodiscard]] NavAgentParams params(NavAgentId id) const;
  /// Whether it is held on its path.
  [[nodiscard]] bool stopped(NavAgentId id) const;
  /// Its position on the mesh.
  [[nodiscard]] glm::vec3 position(NavAgentId id) const;
  /// Its current velocity.
  [[nodiscard]] glm::vec3 velocity(NavAgentId id) const;
  /// The velocity it steers for, after avoiding others.
  [[nodiscard]] glm::vec3 desiredVelocity(NavAgentId id) const;
  /// The requested destination (where it was asked to go, snapped to the mesh).
  [[nodiscard]] glm::vec3 destination(NavAgentId id) const;
  /// True while a destination is set.
  [[nodiscard]] bool hasDestination(NavAgentId id) const;
  /// True between asking for a destination and the path to it being ready.
  [[nodiscard]] bool pathPending(NavAgentId id) const;
  /// True when it holds a usable path.
  [[nodiscard]] bool hasPath(NavAgentId id) const;
  /// True when the path ends short of the destination because it cannot be reached.
  [[nodiscard]] bool pathPartial(NavAgentId id) const;
  /// Distance left along the path: 0 without a destination, infinity while pending or failed.
  [[nodiscard]] float remainingDistance(NavAgentId id) const;
  /// True when it stands on the mesh.
  [[nodiscard]] bool onMesh(NavAgentId id) const;

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool live = false;
    int agent = -1;  // index into the Detour crowd
    NavAgentParams params;
    bool stopped = false;
    bool hasTarget = false;
    glm::vec3 target{0.0f};     // snapped onto the mesh
    glm::vec3 requested{0.0f};  // as asked for
  };

  [[nodiscard]] const Slot* find(NavAgentId id) const;
  [[nodiscard]] Slot* find(NavAgentId id);
  void applyParams(Slot& slot);
  void requestTarget(Slot& slot);
  int filterFor(int areaMask);
  void rebuildCrowd(int capacity);

  std::shared_ptr<NavMeshData> mesh_;
  dtCrowd* crowd_ = nullptr;
  int capacity_;
  float maxAgentRadius_;
  int live_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<int> filterMasks_;
  mutable std::vector<float> straight_;
};

}  // namespace pd
