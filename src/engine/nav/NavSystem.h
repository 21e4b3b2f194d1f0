#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavQuery.h"

namespace pd {

class NavMeshAgent;
class NavMeshSurface;
class PhysicsWorld;

/// Where a NavSystem looks up and keeps built meshes.
struct NavSystemOptions {
  std::filesystem::path bakedDir;  ///< read-only meshes baked by a tool (empty: none)
  std::filesystem::path cacheDir;  ///< meshes built at load are written here (empty: no cache)
  int crowdCapacity = 64;          ///< agents before the crowd has to grow
  /// Builds on a worker thread while frames go on (agents wait for the mesh); off in headless
  /// runs so they repeat frame for frame.
  bool buildInBackground = false;
};

/// The scene's navigation: builds the mesh when a scene loads, owns the crowd and moves every
/// NavMeshAgent's object after the frame's updates, on scaled game time.
class NavSystem final : public System {
 public:
  /// Where meshes are kept.
  using Options = NavSystemOptions;
  /// Fills `out` with the static level geometry on the physics layers of `layerMask` as `area`.
  using GeometrySource = std::function<void(NavGeometry& out, std::uint32_t layerMask, std::uint8_t area)>;

  /// A navigation system with the given places for meshes.
  explicit NavSystem(Options options = NavSystemOptions());
  ~NavSystem() override;

  /// The navigation system of the running engine, if it has one.
  static NavSystem* current();
  /// A geometry source reading the static colliders of a physics world.
  static GeometrySource physicsSource(const PhysicsWorld& world);

  /// Changes where meshes are looked up and kept (from the next build on).
  void setOptions(Options options) { options_ = std::move(options); }
  /// Builds the mesh for a surface (or, with none, for all static geometry); false on failure.
  /// In the background it returns once the build has started.
  bool build(const NavMeshSurface* surface);
  /// True while a background build is under way.
  [[nodiscard]] bool building() const { return building_.valid(); }
  /// Builds the mesh for a surface and writes it where bakedDir-configured games look it up
  /// (the level tool's step); false when the build or the write fails.
  bool bake(const NavMeshSurface* surface, const std::filesystem::path& dir);
  /// Uses a mesh built elsewhere (tests, tools); agents move onto it. Null removes the mesh.
  void setMesh(std::shared_ptr<NavMeshData> mesh);
  /// The current mesh (null before a build).
  [[nodiscard]] const std::shared_ptr<NavMeshData>& mesh() const { return mesh_; }
  /// Queries on the current mesh (null without one).
  [[nodiscard]] const NavQuery* query() const { return query_.get(); }
  /// The crowd on the current mesh (null without one).
  [[nodiscard]] NavCrowd* crowd() { return crowd_.get(); }
  /// The agent component that owns a crowd slot.
  [[nodiscard]] Ref<NavMeshAgent> agentAt(NavAgentId id) const;
  /// How the last build went.
  [[nodiscard]] const NavBuildResult& lastBuild() const { return lastBuild_; }

  /// Puts an agent component into the crowd (now, or once there is a mesh).
  void addAgent(NavMeshAgent& agent);
  /// Takes an agent component out of the crowd.
  void removeAgent(NavMeshAgent& agent);

  int order() const override { return 100; }
  void afterFrame() override;
  void sceneUnloading() override;
  void sceneLoaded() override;
  /// A scene loading in the background gets its mesh built on the loading thread from its description.
  ScenePreparer scenePreparer() const override;
  void usePrepared(std::shared_ptr<const void> prepared) override;

 private:
  void admitPending();
  bool start(const NavMeshSurface* surface, bool background);
  bool finish(NavBuildResult result);
  void abandonBuild();

  Options options_;
  std::shared_ptr<NavMeshData> mesh_;
  std::unique_ptr<NavQuery> query_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<std::pair<Ref<NavMeshAgent>, NavAgentId>> bySlot_;  // crowd slot -> owning component
  std::vector<Ref<NavMeshAgent>> pending_;  // enabled agents waiting for a mesh
  NavBuildResult lastBuild_;
  std::future<NavBuildResult> building_;
  std::vector<std::future<NavBuildResult>> abandoned_;
  std::shared_ptr<const NavBuildResult> prepared_;  // built while the scene loaded, used at its sceneLoaded
};

}  // namespace pd
