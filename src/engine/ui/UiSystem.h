#pragma once
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pd {

class Component;
class Font;
class SceneObject;

/// Runs the interface each frame: lays out every canvas for the screen size, sends touches to the top-most
/// widget under them that takes input, and builds the 2-D draw list (also headless, without any GPU).
class UiSystem : public System {
 public:
  /// After the input system, before any component's frame.
  static constexpr int kOrder = -90;

  /// One laid-out object of a canvas, in drawing order.
  struct Node {
    SceneObject* object = nullptr;
    Rect2D rect;           ///< screen pixels
    float scale = 1.0f;    ///< screen pixels per canvas unit
    float alpha = 1.0f;    ///< the groups' combined opacity
    bool interactable = true;
    bool blocks = true;    ///< the groups let touches stop here
    bool target = false;   ///< a touch landing on its rectangle stops here
  };

  UiSystem();
  ~UiSystem() override;
  /// The current engine's interface system, or null.
  static UiSystem* find();

  int order() const override { return kOrder; }
  void beforeFrame() override;
  void render() override;
  void sceneUnloading() override;

  /// Lays out every live canvas for Input::screenSize().
  void layout();
  /// The objects of the last layout, in drawing order (later ones on top).
  const std::vector<Node>& nodes() const { return nodes_; }
  /// The laid-out node of an object, or null when it was not drawn in the last layout.
  const Node* nodeOf(const SceneObject& object) const;
  /// The top-most object a touch at this screen point stops at, or null.
  SceneObject* hitTest(glm::vec2 screen) const;
  /// The widget a touch at this point would operate: null when nothing takes it or it is not interactable.
  Component* handlerAt(glm::vec2 screen) const;
  /// The widget a finger is holding, or null.
  Component* heldBy(int fingerId) const;

  /// The interface of the last frame as a draw list. Without a drawing renderer nothing needs the list
  /// each frame, so it is built here, on first request after a frame (a window fills the renderer's overlay).
  const Draw2D& drawList();
  /// Draws every canvas into a list.
  void buildDrawList(Draw2D& out);
  /// The interface font (empty when DejaVu Sans is not installed; text is then laid out but not drawn).
  const std::shared_ptr<Font>& font() const;

 private:
  struct Hold {
    Ref<Component> handler;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
  };
  void walk(SceneObject& o, const Rect2D& parent, float scale, float alpha, bool interactable, bool blocks);
  void processTouches();
  Component* handlerFor(SceneObject* hit) const;
  Rect2D rectOf(const SceneObject& o) const;

  std::vector<Node> nodes_;
  std::unordered_map<const SceneObject*, size_t> index_;
  std::map<int, Hold> holds_;
  Draw2D list_;
  bool listStale_ = true;  // a frame was laid out headless and its list not built yet
};

}  // namespace pd
