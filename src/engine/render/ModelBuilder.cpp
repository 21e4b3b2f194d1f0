/*
 * Places primitives in nested joint frames and appends them to the caller's vector. Each shape
 * starts from the innermost frame, so a joint's offset and turn carry to what is nested in it. A
 * push needs its pop before work resumes in the outer frame.
 */
#include "engine/render/ModelBuilder.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

namespace pd {

void ModelBuilder::push(const glm::vec3& pivot, const glm::vec3& degrees) {
  glm::mat4 m = glm::translate(stack_.back(), pivot);
  // Matrices multiply on the right, so a point is turned about z first, then x, then y, and moved
  // to pivot last.
  m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
  stack_.push_back(m);
}

void ModelBuilder::pop() {
  assert(stack_.size() > 1 && "pop without push");
  if (stack_.size() > 1) stack_.pop_back();
}

void ModelBuilder::box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color) {
  out_.push_back({PrimitiveKind::Box, 2.0f, glm::scale(glm::translate(frame(), centre), size), color});
}

void ModelBuilder::sphere(const glm::vec3& centre, float diameter, const glm::vec4& color, const glm::vec3& stretch) {
  out_.push_back({PrimitiveKind::Sphere, 2.0f, glm::scale(glm::translate(frame(), centre), diameter * stretch), color});
}

void ModelBuilder::limb(float length, float thickness, const glm::vec4& color) {
  // A length of 0.4 and a thickness of 0.1 give height 4, which the scale by 0.1 brings back to
  // 0.4.
  float height = std::max(length / thickness, 1.0f);
  glm::mat4 m = glm::translate(frame(), {0.0f, -0.5f * length, 0.0f});
  out_.push_back({PrimitiveKind::Capsule, height, glm::scale(m, glm::vec3(thickness)), color});
}

void ModelBuilder::rodZ(const glm::vec3& centre, float diameter, float length, const glm::vec4& color) {
  glm::mat4 m = glm::rotate(glm::translate(frame(), centre), glm::radians(90.0f), {1, 0, 0});
  out_.push_back({PrimitiveKind::Cylinder, 2.0f, glm::scale(m, {diameter, length, diameter}), color});
}

}  // namespace pd
