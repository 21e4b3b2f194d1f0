#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAreas.h"
#include "engine/nav/NavCrowd.h"

namespace pd {

/// Walks its object over the navigation mesh toward a destination, steering round walls and
/// other agents. The crowd moves it after the frame's updates; moving the object by hand warps it.
class NavMeshAgent : public Component {
  PD_COMPONENT(NavMeshAgent)

 public:
  float speed = 3.5f;             ///< top speed, metres per second
  float angularSpeed = 120.0f;    ///< turning speed toward the direction of travel, degrees per second
  float acceleration = 8.0f;      ///< metres per second squared, speeding up and braking
  float stoppingDistance = 0.0f;  ///< brakes once this close to the destination along the path
  float radius = 0.5f;            ///< body radius other agents keep clear of
  float height = 2.0f;            ///< body height
  float baseOffset = 0.0f;        ///< height of the object's origin above the mesh
  int areaMask = NavArea::AllAreas;  ///< areas it may walk on
  bool isStopped = false;         ///< holds it on its path; clearing it goes on along the same path
  bool updatePosition = true;     ///< moves the object's position
  bool updateRotation = true;     ///< turns the object toward where it goes
  bool obstacleAvoidance = true;  ///< steers around other agents

  // Read-only copies of the live state, refreshed after each navigation step, for scene tools
  // and the driver (registered as remainingDistance, velocity, ...).
  float reportedRemainingDistance = 0.0f;     ///< see remainingDistance()
  glm::vec3 reportedVelocity{0.0f};           ///< see velocity()
  glm::vec3 reportedDesiredVelocity{0.0f};    ///< see desiredVelocity()
  glm::vec3 reportedDestination{0.0f};        ///< see destination()
  bool reportedPathPending = false;           ///< see pathPending()
  bool reportedHasPath = false;               ///< see hasPath()
  bool reportedOnNavMesh = false;             ///< see isOnNavMesh()

  /// Asks for a path to the mesh point nearest `target`; false when there is no mesh point near it.
  bool SetDestination(const glm::vec3& target);
  /// Drops the destination and the path; the agent brakes and stands.
  void ResetPath();

  /// Where it was sent, on the mesh (its position when it has no destination).
  [[nodiscard]] glm::vec3 destination() const;
  /// Distance left along the path: 0 without a destination, infinity while the path is pending.
  [[nodiscard]] float remainingDistance() const;
  /// Current velocity.
  [[nodiscard]] glm::vec3 velocity() const;
  /// The velocity it steers for, after avoiding others.
  [[nodiscard]] glm::vec3 desiredVelocity() const;
  /// True from SetDestination until its path has been computed.
  [[nodiscard]] bool pathPending() const;
  /// True while it holds a path.
  [[nodiscard]] bool hasPath() const;
  /// True when it stands on the navigation mesh.
  [[nodiscard]] bool isOnNavMesh() const;
  /// Its crowd slot (unassigned while it waits for a mesh or is disabled).
  [[nodiscard]] NavAgentId crowdId() const { return id_; }

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class NavSystem;
  [[nodiscard]] NavAgentParams crowdParams() const;
  [[nodiscard]] NavCrowd* liveCrowd() const;
  void joined(NavCrowd& crowd, NavAgentId id);
  void left();
  void pushSettings(NavCrowd& crowd);
  void pullState(NavCrowd& crowd, float dt);
  void report(const NavCrowd& crowd);

  NavAgentId id_;
  bool hasPendingDestination_ = false;
  glm::vec3 pendingDestination_{0.0f};
  glm::vec3 lastWritten_{0.0f};
  bool wrotePosition_ = false;
};

}  // namespace pd
