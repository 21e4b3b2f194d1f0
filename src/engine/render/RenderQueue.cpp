#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

namespace pd {

void RenderQueue::clear() {
  items_.clear();
  instances_.clear();
  batches_.clear();
  grounds_.clear();
}

void RenderQueue::add(uint32_t mesh, float meshRadius, const glm::mat4& model, const glm::vec4& color,
                      ImagePtr texture, float bottom) {
  if (color.a <= 0.0f) return;
  items_.push_back({mesh, meshRadius, model, color, std::move(texture), bottom});
}

void RenderQueue::build(const Frustum& frustum, const glm::vec3& eye) {
  instances_.clear();
  batches_.clear();
  order_.clear();
  grounds_.clear();
  groundsPlain_ = true;
  float lowest = INFINITY, highestGround = -INFINITY;
  for (uint32_t i = 0; i < uint32_t(items_.size()); ++i) {
    Item& it = items_[i];
    glm::vec3 centre(it.model[3]);
    float scale = std::sqrt(std::max({glm::dot(glm::vec3(it.model[0]), glm::vec3(it.model[0])),
                                      glm::dot(glm::vec3(it.model[1]), glm::vec3(it.model[1])),
                                      glm::dot(glm::vec3(it.model[2]), glm::vec3(it.model[2]))}));
    if (!frustum.intersectsSphere(centre, it.radius * scale)) continue;
    it.distance = std::max(0.0f, glm::length(centre - eye) - it.radius * scale);
    it.ground = false;
    if (it.color.a >= 1.0f && it.mesh && (it.mesh == groundBox_ || it.mesh == groundPlane_)) {
      if (auto cover = GroundCover::under(it.model, it.mesh == groundPlane_, eye)) {
        it.ground = true;
        const glm::vec3 color(it.color);
        // A glowing ground (alpha 2) is unlit, so its colour is not the lit one the renderer works out.
        if (it.texture || it.color.a > 1.5f || (!grounds_.empty() && color != groundColor_)) groundsPlain_ = false;
        groundColor_ = color;
        highestGround = std::max(highestGround, cover->height);
        grounds_.push_back(*cover);
      }
    }
    if (!it.ground) lowest = std::min(lowest, it.bottom);
    order_.push_back(i);
  }
  // Something sunk into a ground would show through where the ground is left to the clear colour.
  constexpr float kSunk = 0.01f;
  if (lowest < highestGround - kSunk) groundsPlain_ = false;
  // Opaque draws: grouped by mesh and texture; each group's instances near to far and the groups by their
  // nearest instance, so the depth test rejects hidden pixels before they are shaded.
  struct GroupKey {
    uint32_t mesh;
    uint64_t texture;
    bool operator<(const GroupKey& o) const { return mesh != o.mesh ? mesh < o.mesh : texture < o.texture; }
  };
  std::map<GroupKey, float> nearest;
  auto keyOf = [](const Item& it) { return GroupKey{it.mesh, it.texture ? it.texture->id() : 0}; };
  for (uint32_t i : order_) {
    const Item& it = items_[i];
    if (translucent(it.color) || it.ground) continue;
    auto [pos, fresh] = nearest.try_emplace(keyOf(it), it.distance);
    if (!fresh) pos->second = std::min(pos->second, it.distance);
  }
  for (uint32_t i : order_) {
    Item& it = items_[i];
    it.groupDistance = translucent(it.color) || it.ground ? 0.0f : nearest[keyOf(it)];
  }
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    bool tx = translucent(x.color), ty = translucent(y.color);
    if (tx != ty) return ty;  // opaque first
    if (tx) return x.distance > y.distance;  // translucent: far to near
    if (x.ground != y.ground) return y.ground;  // grounds after the rest of the opaque scene
    if (x.groupDistance != y.groupDistance) return x.groupDistance < y.groupDistance;
    GroupKey gx = keyOf(x), gy = keyOf(y);
    if (gx < gy || gy < gx) return gx < gy;
    if (x.distance != y.distance) return x.distance < y.distance;
    return a < b;
  });
  for (uint32_t i : order_) {
    const Item& it = items_[i];
    const bool see = translucent(it.color);
    if (batches_.empty() || batches_.back().mesh != it.mesh || batches_.back().texture != it.texture ||
        batches_.back().translucent != see || batches_.back().ground != it.ground) {
      batches_.push_back({it.mesh, it.texture, see, it.ground, uint32_t(instances_.size()), 0});
    }
    instances_.push_back({it.model, it.color});
    ++batches_.back().instanceCount;
  }
}

}  // namespace pd
