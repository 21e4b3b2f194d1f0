/*
 * Checks the geometry and draw-ordering half of rendering on plain data, without opening a window.
 * Generated shapes go through a shared winding check and are then measured by their bounds. The
 * camera tests project points to the screen and back. The queue tests share a fixture holding a
 * camera, a frustum built from it and a queue: draws are added, build() culls and sorts them, and
 * only then are batches, instances and grounds read. A test that moves the camera must rebuild the
 * frustum before build().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"

namespace pd {
namespace {

// Every triangle must wind counter-clockwise around its stored normal, or back-face culling eats it.
void expectConsistentWinding(const MeshData& m, bool outward) {
  // An empty mesh would pass the loop without testing anything. A failed ASSERT leaves only this
  // helper, so the calling test carries on.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex3D& a = m.vertices[m.indices[i]];
    const Vertex3D& b = m.vertices[m.indices[i + 1]];
    const Vertex3D& c = m.vertices[m.indices[i + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise, so its dot
    // with the normal must be positive. A triangle of zero area gives 0 and fails too.
    glm::vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
    ASSERT_GT(glm::dot(n, a.normal), 0.0f) << "triangle " << i / 3;
    ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
    if (outward) {
      // The sum of the corners is three times the triangle's centre. This tells inside from
      // outside only for a convex shape around the origin, so open surfaces pass false for
      // outward.
      ASSERT_GT(glm::dot(a.normal, a.pos + b.pos + c.pos), 0.0f) << "triangle " << i / 3 << " faces in";
    }
  }
}

TEST(Primitives, ClosedShapesFaceOutwardAndFitTheirBox) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 extent;
  };
  const Case cases[] = {
      {"box", Primitives::box(), {1, 1, 1}},
      {"sphere", Primitives::sphere(), {1, 1, 1}},
      {"cylinder", Primitives::cylinder(), {1, 1, 1}},
      {"capsule", Primitives::capsule(2.0f), {1, 2, 1}},
      {"short capsule", Primitives::capsule(0.2f), {1, 1, 1}},  // never shorter than a sphere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectConsistentWinding(c.mesh, true);
    // Curved sides are built from flat facets and may fall slightly short of the full extent,
    // hence the tolerance. hi + lo is twice the centre's offset, so 0.15 allows the centre to be
    // 0.075 off.
    glm::vec3 lo, hi;
    c.mesh.bounds(lo, hi);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 0.06f) << "axis " << k;
      EXPECT_NEAR(hi[k] + lo[k], 0.0f, 0.15f) << "axis " << k;  // centred
    }
  }
  // 6 faces of 2 triangles with 3 indices each.
  EXPECT_EQ(Primitives::box().indices.size(), 36u);
}

TEST(Primitives, HeightfieldFollowsItsSamplesAndFacesUp) {
  // 3 x 2 samples, 2 m cells, one raised corner.
  std::vector<float> h{0, 0, 0, 0, 0, 4};
  MeshData m = Primitives::heightfield(h, 3, 2, 2.0f);
  // 3 x 2 samples enclose (3 - 1) * (2 - 1) = 2 cells, each split into two triangles.
  EXPECT_EQ(m.indices.size(), 2u * 2u * 3u);
  expectConsistentWinding(m, false);
  // Both minimums start at 2. If no sloped vertex turned up, slopeShade would stay there and the
  // comparison after the loop would fail.
  float flatShade = 2, slopeShade = 2;
  for (const Vertex3D& v : m.vertices) {
    EXPECT_GT(v.normal.y, 0.0f);
    // The reference picks which minimum this vertex updates. A normal with y above 0.999 leans
    // less than about 2.6 degrees from straight up.
    float& lowest = v.normal.y > 0.999f ? flatShade : slopeShade;
    lowest = std::min(lowest, v.shade);
  }
  EXPECT_LT(slopeShade, flatShade);  // steep ground reads darker than level ground
  EXPECT_GT(flatShade, 0.9f);
  glm::vec3 lo, hi;
  m.bounds(lo, hi);
  EXPECT_EQ(lo, glm::vec3(0, 0, 0));
  // Samples run along x first, then z, so the raised sixth one is column 2, row 1. With 2 m cells
  // that puts it at x = 4, z = 2, with its height of 4 unscaled.
  EXPECT_EQ(hi, glm::vec3(4, 4, 2));

  EXPECT_TRUE(Primitives::heightfield(h, 3, 3, 1.0f).indices.empty());  // fewer samples than the grid
  // Six samples are enough here, but a single column encloses no cell. Bad input yields an empty
  // mesh rather than an error.
  EXPECT_TRUE(Primitives::heightfield(h, 1, 6, 1.0f).indices.empty());
  EXPECT_TRUE(Primitives::heightfield(h, 3, 2, 0.0f).indices.empty());
}

TEST(Primitives, NamesReadBackInAnyCase) {
  EXPECT_EQ(Primitives::parse("Capsule"), PrimitiveKind::Capsule);
  EXPECT_EQ(Primitives::parse("BOX"), PrimitiveKind::Box);
  EXPECT_EQ(Primitives::parse("cube"), std::nullopt);
  for (PrimitiveKind k : {PrimitiveKind::Box, PrimitiveKind::Plane, PrimitiveKind::Cylinder})
    EXPECT_EQ(Primitives::parse(Primitives::name(k)), k);
}

TEST(CameraView, ZoomNarrowsTheViewLikeASight) {
  CameraView cam;
  cam.fieldOfView = 60;
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 60.0f);
  cam.zoom = 2;
  // Zoom divides the tangent of the half angle, not the angle itself. At 60 degrees and zoom 2 the
  // half angle becomes atan(0.577 / 2), about 16.1 degrees, so the view is about 32.2 degrees wide
  // and not 30.
  EXPECT_NEAR(std::tan(glm::radians(cam.effectiveFieldOfView() / 2)), std::tan(glm::radians(30.0f)) / 2, 1e-5f);
  cam.zoom = 0;  // nonsense zoom is ignored rather than dividing by zero
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 60.0f);
  cam.fieldOfView = 500;
  EXPECT_LE(cam.effectiveFieldOfView(), 170.0f);
}

TEST(CameraView, MapsWorldPointsToTheScreenAndBack) {
  CameraView cam;
  cam.position = {0, 2, 0};
  cam.rotation = glm::quat(glm::radians(glm::vec3(0, 90, 0)));  // turned right: looking along +x
  const glm::vec2 screen{1280, 720};
  glm::vec3 ahead = cam.worldToScreen({10, 2, 0}, screen);
  EXPECT_NEAR(ahead.x, 640, 1e-2f);
  EXPECT_NEAR(ahead.y, 360, 1e-2f);
  // The z result is the distance along the viewing direction in world units, not a depth-buffer
  // value; its sign is what marks a point behind the camera.
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  EXPECT_LT(cam.worldToScreen({10, 5, 0}, screen).y, 360);  // higher up is nearer the top
  EXPECT_GT(cam.worldToScreen({10, 2, -3}, screen).x, 640);  // the camera's right is -z after that turn
  EXPECT_LT(cam.worldToScreen({-10, 2, 0}, screen).z, 0);    // behind
  for (glm::vec2 p : {glm::vec2(640, 360), glm::vec2(100, 700), glm::vec2(1200, 20)}) {
    auto [origin, dir] = cam.screenRay(p, screen);
    // Every point ahead on the ray projects to the same pixel, so the distance of 25 is arbitrary.
    glm::vec3 back = cam.worldToScreen(origin + dir * 25.0f, screen);
    EXPECT_NEAR(back.x, p.x, 0.05f);
    EXPECT_NEAR(back.y, p.y, 0.05f);
  }
}

class RenderQueueTest : public ::testing::Test {
 protected:
  RenderQueueTest() {
    cam_.position = {0, 0, 0};  // looking along +z
    // The frustum is a snapshot: it does not follow later changes to cam_.
    frustum_ = Frustum::fromMatrix(cam_.projection(16.0f / 9.0f) * cam_.view());
  }
  static glm::mat4 at(float x, float y, float z, float scale = 1) {
    // The scale applies before the translation, so it resizes the mesh about its own centre and
    // leaves the position as given.
    return glm::scale(glm::translate(glm::mat4(1), {x, y, z}), glm::vec3(scale));
  }
  CameraView cam_;
  Frustum frustum_;
  RenderQueue q_;
};

TEST_F(RenderQueueTest, GroupsOpaqueDrawsByMeshAndTextureNearestFirst) {
  auto bark = std::make_shared<Image>(2, 2, 4);
  // Groups are added interleaved and from far to near, so the expected order can only come from
  // build().
  for (int i = 4; i >= 0; --i) {
    q_.add(2, 1, at(float(i), 0, 10 + float(i)), {1, 0, 0, 1});  // the nearest group
    q_.add(1, 1, at(float(i), 1, 20 + float(i)), {0, 1, 0, 1});
    q_.add(1, 1, at(float(i), 2, 30 + float(i)), {0, 0, 1, 1}, bark);
  }
  q_.build(frustum_, cam_.position);
  ASSERT_EQ(q_.batches().size(), 3u);
  EXPECT_EQ(q_.instances().size(), 15u);
  uint32_t next = 0;
  for (const DrawBatch& b : q_.batches()) {
    // Batches must cover the instance array end to end, without gaps or overlap: they start at 0,
    // 5 and 10.
    EXPECT_EQ(b.firstInstance, next);
    ASSERT_EQ(b.instanceCount, 5u);
    next += b.instanceCount;
    // One colour per group here, so a mixed-up instance shows; near to far inside the batch.
    for (uint32_t i = 1; i < 5; ++i) {
      EXPECT_EQ(q_.instances()[b.firstInstance + i].color, q_.instances()[b.firstInstance].color);
      EXPECT_LT(q_.instances()[b.firstInstance + i - 1].model[3].z, q_.instances()[b.firstInstance + i].model[3].z);
    }
  }
  // Groups are ordered by their nearest member, here z = 10, 20 and 30, not by mesh number. The
  // last two share mesh 1 and are kept apart by their texture.
  EXPECT_EQ(q_.batches()[0].mesh, 2u);
  EXPECT_EQ(q_.batches()[2].texture, bark);
  EXPECT_EQ(q_.instances()[q_.batches()[1].firstInstance].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderQueueTest, DropsWhatTheCameraCannotSee) {
  q_.add(1, 1, at(0, 0, 10), glm::vec4(1));        // ahead
  q_.add(1, 1, at(0, 0, -10), glm::vec4(1));         // behind
  q_.add(1, 1, at(0, 0, 1000), glm::vec4(1));      // past the far plane
  q_.add(1, 1, at(40, 0, 10), glm::vec4(1));       // far off to the side
  // The radius of 1 grows with the matrix scale to 60, more than the 40 units it stands to the
  // side.
  q_.add(1, 1, at(40, 0, 10, 60), glm::vec4(1));   // to the side, but big enough to reach into view
  q_.add(1, 1, at(0, 0, 5), {1, 1, 1, 0});         // invisible
  q_.build(frustum_, cam_.position);
  // Culled draws still count as queued but the one with zero alpha does not: 6 added, 5 queued, 3
  // culled, 2 left.
  EXPECT_EQ(q_.queued(), 5u);
  EXPECT_EQ(q_.instances().size(), 2u);
}

TEST_F(RenderQueueTest, DrawsTranslucentLastFromFarToNear) {
  q_.add(1, 1, at(0, 0, 5), {1, 1, 1, 0.5f});
  q_.add(1, 1, at(0, 0, 20), {1, 1, 1, 0.5f});
  q_.add(1, 1, at(0, 0, 10), {1, 1, 1, 1});
  q_.add(1, 1, at(0, 0, 15), {1, 1, 1, 2.4f});  // a fading glow blends
  q_.add(1, 1, at(0, 0, 12), {1, 1, 1, 3.0f});  // a full glow is opaque
  q_.build(frustum_, cam_.position);
  ASSERT_EQ(q_.batches().size(), 2u);  // the translucent ones still share a draw, in order
  EXPECT_FALSE(q_.batches()[0].translucent);
  EXPECT_EQ(q_.batches()[0].instanceCount, 2u);
  EXPECT_TRUE(q_.batches()[1].translucent);
  // The two opaque instances fill slots 0 and 1. Blending depends on what is already painted
  // behind, so the rest follow strictly by falling distance: 20, 15, 5.
  EXPECT_FLOAT_EQ(q_.instances()[2].model[3].z, 20.0f);
  EXPECT_FLOAT_EQ(q_.instances()[3].model[3].z, 15.0f);
  EXPECT_FLOAT_EQ(q_.instances()[4].model[3].z, 5.0f);
}

TEST_F(RenderQueueTest, DrawsALevelGroundUnderTheEyeAfterWhatStandsOnIt) {
  cam_.position = {0, 1.65f, 0};
  frustum_ = Frustum::fromMatrix(cam_.projection(16.0f / 9.0f) * cam_.view());
  const uint32_t box = 1, plane = 2, sphere = 3;
  q_.setGroundMeshes(box, plane);
  // The unit box is lowered by half its height, which puts its top face exactly at y = 0, the
  // ground height expected below.
  const glm::mat4 ground = glm::scale(glm::translate(glm::mat4(1), {0, -0.5f, 0}), {1400, 1, 1400});
  const glm::mat4 tilted = glm::rotate(ground, glm::radians(3.0f), {1, 0, 0});
  q_.add(box, 0.87f, ground, {0.7f, 0.6f, 0.4f, 1});
  q_.add(box, 0.87f, at(0, 1, 20), {1, 0, 0, 1});
  q_.add(sphere, 0.5f, at(0, 1, 30), {0, 1, 0, 1});
  q_.add(box, 0.87f, tilted, {0, 0, 1, 1});       // a slope is not a ground
  q_.add(box, 0.87f, ground, {1, 1, 1, 0.5f});    // nor is a translucent sheet
  q_.build(frustum_, cam_.position);
  ASSERT_EQ(q_.grounds().size(), 1u);
  EXPECT_FLOAT_EQ(q_.grounds()[0].height, 0.0f);
  ASSERT_EQ(q_.instances().size(), 5u);
  // The slope and the near box share the box group, nearest first; the sphere; then the ground; the sheet.
  EXPECT_EQ(q_.instances()[3].color, glm::vec4(0.7f, 0.6f, 0.4f, 1));
  EXPECT_EQ(q_.instances()[4].color.a, 0.5f);
  EXPECT_EQ(q_.batches().back().translucent, true);
  // The ground uses the box mesh as well, yet it gets its own batch after the sphere instead of
  // joining the earlier box group.
  EXPECT_EQ(q_.batches()[q_.batches().size() - 2].mesh, box);
}

TEST_F(RenderQueueTest, AGroundIsPlainOnlyWhenUntexturedOfOneColourAndNothingSinksIntoIt) {
  cam_.position = {0, 1.65f, 0};
  frustum_ = Frustum::fromMatrix(cam_.projection(16.0f / 9.0f) * cam_.view());
  const uint32_t box = 1, plane = 2;
  q_.setGroundMeshes(box, plane);
  const glm::mat4 ground = glm::scale(glm::translate(glm::mat4(1), {0, -0.5f, 0}), {1400, 1, 1400});
  // This one is a flat plane at y = -0.2, below the first ground's top, so both count as grounds
  // in each case.
  const glm::mat4 square = glm::scale(glm::translate(glm::mat4(1), {0, -0.2f, 0}), {1400, 1, 1400});
  const glm::vec4 sand(0.7f, 0.6f, 0.4f, 1);
  auto bark = std::make_shared<Image>(2, 2, 4);
  struct Case {
    const char* what;
    float crateBottom;  // the lowest point of a crate standing ahead
    glm::vec4 secondColor;
    ImagePtr texture;
    bool plain;
  } cases[] = {{"a crate on the ground", 0.0f, sand, nullptr, true},
               {"a crate sunk 5 cm", -0.05f, sand, nullptr, false},
               {"a second ground of another colour", 0.0f, {1, 1, 1, 1}, nullptr, false},
               {"a textured ground", 0.0f, sand, bark, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The queue outlives each case, so the last case's draws must go first. The meshes given to
    // setGroundMeshes stay set, as both grounds are still found afterwards.
    q_.clear();
    q_.add(box, 0.87f, ground, sand, c.texture);
    q_.add(plane, 0.71f, square, c.secondColor);  // an up-facing square lower down
    // The crate's centre is half a unit above its bottom: a bottom of -0.05 puts it at y = 0.45.
    // The last argument hands the queue that lowest point, which decides whether the crate sinks
    // into the ground.
    q_.add(box, 0.87f, at(0, c.crateBottom + 0.5f, 20), {1, 0, 0, 1}, nullptr, c.crateBottom);
    q_.build(frustum_, cam_.position);
    ASSERT_EQ(q_.grounds().size(), 2u);
    // Being a ground and being plain are separate: a case that fails here still reports two
    // grounds.
    EXPECT_EQ(q_.groundsPlain(), c.plain);
    if (c.plain) {
      EXPECT_EQ(q_.groundColor(), glm::vec3(sand));
    }
    EXPECT_EQ(q_.batches().back().ground, true);  // never merged with the crate's box batch
  }
}

}  // namespace
}  // namespace pd
