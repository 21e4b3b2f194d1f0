/*
 * Keeps one navigation mesh with its query and crowd, and ties crowd slots to agent components. A
 * build reads the colliders on the calling thread, loads or builds the mesh there or on a worker,
 * and passes through finish to setMesh, which lets waiting agents in. Agents are either in bySlot_
 * or, while there is no crowd, in pending_. Each afterFrame adopts a background build that is
 * ready, pushes agent settings, steps the crowd and pulls the results back, in that order.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavDescGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace pd {

NavSystem::NavSystem(Options options) : options_(std::move(options)) {}

// Destroying a future from std::async waits for its task, so a build still running, abandoned or
// not, holds up destruction.
NavSystem::~NavSystem() = default;

NavSystem* NavSystem::current() {
  return Engine::exists() ? Engine::current().system<NavSystem>() : nullptr;
}

// The returned source keeps a reference to the world, which must outlive it. The identity matrix
// leaves the collected vertices as they are.
NavSystem::GeometrySource NavSystem::physicsSource(const PhysicsWorld& world) {
  return [&world](NavGeometry& out, std::uint32_t layerMask, std::uint8_t area) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    world.collectStaticTriangles(vertices, indices, layerMask);
    const std::vector<int> signedIndices(indices.begin(), indices.end());
    out.addMesh(vertices, signedIndices, glm::mat4(1.0f), area);
  };
}

namespace {

// Tries the baked directory, then the cache, then a fresh build. The key hashes geometry and
// settings together, so a change to either looks for another file name. It works on its arguments
// alone, which lets the worker and the scene preparer call it.
NavBuildResult loadOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings,
                           const NavSystemOptions& options) {
  const std::uint64_t key = geometry.hash(settings);
  NavBuildResult result;
  if (!options.bakedDir.empty()) {
    const std::filesystem::path baked = options.bakedDir / NavMeshBuilder::cacheFileName(key);
    result.mesh = NavMeshData::loadOrWarn(baked, key);
    result.fromCache = result.mesh != nullptr;
    // The shipped meshes are baked by tools/navbake; a scene changed since has none under its key (a file
    // that is there but refused has had its line from loadOrWarn).
    std::error_code ec;
    if (!result.mesh && !std::filesystem::exists(baked, ec))
      log::info("navigation: no usable shipped mesh {} for this geometry; building it", baked.filename().string());
  }
  if (!result.mesh) {
    result = options.cacheDir.empty() ? NavMeshBuilder::build(geometry, settings)
                                      : NavMeshBuilder::buildCached(geometry, settings, options.cacheDir);
  }
  return result;
}

}  // namespace

bool NavSystem::build(const NavMeshSurface* surface) { return start(surface, options_.buildInBackground); }

// In the foreground the result is that of the whole build. In the background true means only that
// the worker was launched; a later failure shows up in finish. The worker gets its own geometry,
// settings and options, so a setOptions call meanwhile does not reach it.
bool NavSystem::start(const NavMeshSurface* surface, bool background) {
  abandonBuild();
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics) {
    log::warn("navigation: no physics, the scene gets no navigation mesh");
    return false;
  }
  physics->syncTransforms();  // colliders placed this frame count
  const NavBuildSettings settings = surface ? surface->settings() : NavBuildSettings{};
  const std::uint32_t layers = surface ? static_cast<std::uint32_t>(surface->layerMask) : 0xffffffffu;
  const int area = surface ? surface->defaultArea : NavArea::Walkable;
  NavGeometry geometry;
  NavSceneGeometry::collect(Engine::current().world(), physics->world(), layers,
                            static_cast<std::uint8_t>(std::clamp(area, 0, NavArea::Count - 1)), geometry);

  if (!background) return finish(loadOrBuild(geometry, settings, options_));
  // The geometry was read on the frame thread; only the voxel work runs on the worker.
  building_ = std::async(std::launch::async, [geometry = std::move(geometry), settings, options = options_] {
    return loadOrBuild(geometry, settings, options);
  });
  return true;
}

// Without a mesh the result is recorded, but the current mesh and crowd stay in use. An error text
// beside a mesh is just a warning.
bool NavSystem::finish(NavBuildResult result) {
  if (!result.mesh) {
    log::error("navigation: {}", result.error);
    lastBuild_ = std::move(result);
    return false;
  }
  if (!result.error.empty()) log::warn("navigation: {}", result.error);
  log::debug("navigation: mesh of {} polygons {} in {:.1f} ms", result.mesh->polygonCount(),
             result.fromCache ? "loaded" : "built", result.milliseconds);
  lastBuild_ = result;
  setMesh(result.mesh);
  return true;
}

// Moving the future aside matters because overwriting or destroying one from std::async blocks
// until its task ends. The zero wait picks out those already done, which can be erased without a
// stall.
void NavSystem::abandonBuild() {
  // A build for a level that is gone finishes on its own and is then dropped.
  if (building_.valid()) abandoned_.push_back(std::move(building_));
  std::erase_if(abandoned_, [](const std::future<NavBuildResult>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

// Runs in the foreground so that mesh_ is set when start returns. The mesh also becomes the
// current one, and the file is named by its key as in loadOrBuild.
bool NavSystem::bake(const NavMeshSurface* surface, const std::filesystem::path& dir) {
  if (!start(surface, false)) return false;
  std::string error;
  if (!mesh_->save(dir / NavMeshBuilder::cacheFileName(mesh_->key()), &error)) {
    log::error("navigation: {}", error);
    return false;
  }
  return true;
}

// Removing the mesh tells each agent it has left and puts it back in pending_, ready for the next
// mesh. Replacing it keeps the crowd object and bySlot_ as they are.
void NavSystem::setMesh(std::shared_ptr<NavMeshData> mesh) {
  if (!mesh) {
    for (auto& [ref, id] : bySlot_) {
      if (NavMeshAgent* a = ref.get()) {
        a->left();
        pending_.push_back(ref);
      }
    }
    bySlot_.clear();
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    return;
  }
  mesh_ = std::move(mesh);
  query_ = std::make_unique<NavQuery>(mesh_);
  if (crowd_) {
    crowd_->setMesh(mesh_);
  } else {
    crowd_ = std::make_unique<NavCrowd>(mesh_, options_.crowdCapacity);
  }
  admitPending();
}

Ref<NavMeshAgent> NavSystem::agentAt(NavAgentId id) const {
  // The whole id is compared, not just the index, so an id other than the one now stored in the
  // slot gets an empty Ref.
  if (id.index >= bySlot_.size() || !(bySlot_[id.index].second == id)) return {};
  return bySlot_[id.index].first;
}

void NavSystem::addAgent(NavMeshAgent& agent) {
  if (agent.id_.assigned() && crowd_ && crowd_->contains(agent.id_)) return;
  const Ref<NavMeshAgent> ref(agent);
  if (!crowd_) {
    if (std::find(pending_.begin(), pending_.end(), ref) == pending_.end()) pending_.push_back(ref);
    return;
  }
  // The crowd works with the point at the feet: an object at height 1.5 with a baseOffset of 1 is
  // added at 0.5.
  const glm::vec3 feet = agent.object().position() - glm::vec3(0.0f, agent.baseOffset, 0.0f);
  const NavAgentId id = crowd_->add(feet, agent.crowdParams());
  if (bySlot_.size() <= id.index) bySlot_.resize(id.index + 1);
  bySlot_[id.index] = {ref, id};
  if (!crowd_->onMesh(id)) {
    log::warn("navigation: agent {} is too far from the navigation mesh to walk", agent.object().path());
  }
  agent.joined(*crowd_, id);
}

// Works for an agent that is waiting, in the crowd or in neither. The slot is emptied in place,
// because erasing it would shift the index of the others.
void NavSystem::removeAgent(NavMeshAgent& agent) {
  const Ref<NavMeshAgent> ref(agent);
  std::erase(pending_, ref);
  const NavAgentId id = agent.id_;
  if (crowd_ && id.assigned() && crowd_->contains(id)) {
    crowd_->remove(id);
    bySlot_[id.index] = {};
  }
  agent.left();
}

// The list is emptied before anyone is admitted. Agents destroyed or disabled while waiting are
// dropped here and need a new addAgent call to come back.
void NavSystem::admitPending() {
  if (!crowd_ || pending_.empty()) return;
  std::vector<Ref<NavMeshAgent>> waiting;
  waiting.swap(pending_);
  for (const Ref<NavMeshAgent>& ref : waiting) {
    if (NavMeshAgent* a = ref.get(); a && a->isActiveAndEnabled()) addAgent(*a);
  }
}

void NavSystem::afterFrame() {
  if (building_.valid() && building_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    finish(building_.get());
  }
  if (!abandoned_.empty()) abandonBuild();
  if (!crowd_) return;
  admitPending();
  // Settings go in before the update so that they count this frame, and slots of destroyed agents
  // are freed before the crowd steps.
  for (auto& [ref, id] : bySlot_) {
    if (!id.assigned()) continue;
    NavMeshAgent* a = ref.get();
    if (!a) {  // destroyed without being disabled first
      crowd_->remove(id);
      ref = {};
      id = {};
      continue;
    }
    a->pushSettings(*crowd_);
  }
  const float dt = static_cast<float>(Engine::current().clocks().deltaTime);
  crowd_->update(dt);
  for (auto& [ref, id] : bySlot_) {
    if (NavMeshAgent* a = ref.get(); a && id.assigned()) a->pullState(*crowd_, dt);
  }
}

void NavSystem::sceneUnloading() {
  abandonBuild();
  // Agents that outlive the scene (persistent objects) wait for the next scene's mesh.
  setMesh(nullptr);
  lastBuild_ = {};
}

// The preparer captures a copy of the options and not the system, so it can run on a loading
// thread while frames go on.
ScenePreparer NavSystem::scenePreparer() const {
  return [options = options_](const SceneDesc& scene) -> std::shared_ptr<const void> {
    const auto surface = NavDescGeometry::findSurface(scene);
    if (!surface) return nullptr;  // agents without a surface walk on what the running scene has
    NavGeometry geometry;
    NavDescGeometry::collect(scene, surface->layerMask, surface->area, geometry);
    return std::make_shared<const NavBuildResult>(loadOrBuild(geometry, surface->settings, options));
  };
}

// The cast is unchecked: the pointer must come from scenePreparer. Null is fine and leaves
// sceneLoaded to build as usual.
void NavSystem::usePrepared(std::shared_ptr<const void> prepared) {
  prepared_ = std::static_pointer_cast<const NavBuildResult>(prepared);
}

// The exchange makes a prepared result count for one load. If it holds no mesh, finish reports the
// error and no second build is tried. With neither a surface nor waiting agents, nothing is built.
void NavSystem::sceneLoaded() {
  if (auto prepared = std::exchange(prepared_, nullptr)) {
    finish(*prepared);
    return;
  }
  const std::vector<NavMeshSurface*> surfaces = Engine::current().world().findComponents<NavMeshSurface>();
  if (surfaces.size() > 1) log::warn("navigation: {} surfaces in the scene, the first is built", surfaces.size());
  if (!surfaces.empty()) {
    build(surfaces.front());
  } else if (!pending_.empty()) {
    // Agents but no authored surface: walk on all static geometry with the default settings.
    build(nullptr);
  }
}

}  // namespace pd
