#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace pd {

void RenderQueue::clear() {
  items_.clear();
  instances_.clear();
  batches_.clear();
}

void RenderQueue::add(uint32_t mesh, float meshRadius, const glm::mat4& model, const glm::vec4& color,
                      ImagePtr texture) {
  if (color.a <= 0.0f) return;
  items_.push_back({mesh, meshRadius, model, color, std::move(texture)});
}

void RenderQueue::build(const Frustum& frustum, const glm::vec3& eye) {
  instances_.clear();
  batches_.clear();
  order_.clear();
  for (uint32_t i = 0; i < uint32_t(items_.size()); ++i) {
    Item& it = items_[i];
    glm::vec3 centre(it.model[3]);
    float scale = std::sqrt(std::max({glm::dot(glm::vec3(it.model[0]), glm::vec3(it.model[0])),
                                      glm::dot(glm::vec3(it.model[1]), glm::vec3(it.model[1])),
                                      glm::dot(glm::vec3(it.model[2]), glm::vec3(it.model[2]))}));
    if (!frustum.intersectsSphere(centre, it.radius * scale)) continue;
    glm::vec3 d = centre - eye;
    it.distance2 = glm::dot(d, d);
    order_.push_back(i);
  }
  auto textureKey = [](const ImagePtr& t) { return t ? t->id() : 0; };
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    bool tx = x.color.a < 1.0f, ty = y.color.a < 1.0f;
    if (tx != ty) return ty;  // opaque first
    if (tx) return x.distance2 > y.distance2;  // translucent: far to near
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (textureKey(x.texture) != textureKey(y.texture)) return textureKey(x.texture) < textureKey(y.texture);
    return a < b;
  });
  for (uint32_t i : order_) {
    const Item& it = items_[i];
    bool translucent = it.color.a < 1.0f;
    if (batches_.empty() || batches_.back().mesh != it.mesh || batches_.back().texture != it.texture ||
        batches_.back().translucent != translucent) {
      batches_.push_back({it.mesh, it.texture, translucent, uint32_t(instances_.size()), 0});
    }
    instances_.push_back({it.model, it.color});
    ++batches_.back().instanceCount;
  }
}

}  // namespace pd
