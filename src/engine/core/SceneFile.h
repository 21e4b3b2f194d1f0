#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/SceneError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

class TypeInfo;
class World;
class SceneObject;

/// A checked description of one object of a scene file (templates already expanded).
struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool persistent = false;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
  struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string pointer;  // where its fields sit in the file, for messages
  };
  std::vector<ComponentDesc> components;
  std::vector<std::unique_ptr<ObjectDesc>> children;
  ObjectDesc* parent = nullptr;
  std::string pointer;

  std::unique_ptr<ObjectDesc> clone() const;
};

/// A scene file read and fully validated: nothing in it can fail when it is created.
struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<std::unique_ptr<ObjectDesc>> roots;  // templates sit under an inactive root "Templates"
  size_t objectCount = 0;
};

/// Limits that keep a hostile or broken file from exhausting the game.
struct SceneLimits {
  size_t maxBytes = 32u << 20;
  int maxJsonDepth = 96;
  int maxObjectDepth = 32;
  size_t maxObjects = 200000;
  size_t maxComponentsPerObject = 64;

  JsonLimits json() const { return {maxBytes, maxJsonDepth}; }
};

struct SceneParseResult {
  std::unique_ptr<SceneDesc> scene;  ///< set only when there are no errors
  std::vector<SceneError> errors;
};

/// Reads and validates scene bytes. Pure: creates nothing, so it can be fuzzed.
SceneParseResult parseScene(std::string_view bytes, const std::string& file, const SceneLimits& limits = {});
/// Validates a parsed scene document, moving component fields out of it; `file` names it in the errors.
SceneParseResult sceneFromJson(nlohmann::json root, const std::string& file, const SceneLimits& limits = {});
/// Reads a scene file (through `loadJsonFile`) and validates it; errors name the file's path.
SceneParseResult loadSceneFile(const std::filesystem::path& path, const SceneLimits& limits = {});

/// Creates a validated scene's objects in the world. Every field is set before any created hook runs.
void instantiateScene(const SceneDesc& scene, World& world);

}  // namespace pd
