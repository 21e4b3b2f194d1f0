/*
 * Checks the code that decides how much of the screen must still be drawn as sky once flat ground
 * hides the rest. Slab matrices go to GroundCover::under, whose height and reach are compared with
 * figures worked out by hand. The camera tests then pass covers straight to SkyArea and sample the
 * screen on a grid, casting a ray through each sampled point as an independent answer. Screen
 * points are in normalised coordinates from -1 to 1 with y up, while screenRay takes pixels with y
 * down, so the helpers flip y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GroundCover.h"
#include "engine/render/SkyArea.h"

namespace pd {
namespace {

// Builds the model matrix so that a vertex is scaled first, then tilted about x, turned about y
// and moved last. With centre y -0.5 and height 1 the top face lies at y = 0.
glm::mat4 slab(glm::vec3 centre, glm::vec3 size, float yaw = 0, float tilt = 0) {
  glm::mat4 m = glm::translate(glm::mat4(1), centre);
  m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
  m = glm::rotate(m, glm::radians(tilt), {1, 0, 0});
  return glm::scale(m, size);
}

// The reach is the distance from the eye to the nearest edge. In the first case the slab spans x
// -700 to 700 and z -650 to 750, so from (10, 20) the nearest edge is at z = -650, 670 away.
// Turned by 90 degrees, the 100 by 40 slab is only 20 wide on either side in x, leaving 20 - 10 =
// 10.
TEST(GroundCover, OnlyALevelSlabUnderTheEyeCoversIt) {
  const glm::vec3 eye(10, 1.65f, 20);
  struct Case {
    const char* what;
    glm::mat4 model;
    bool plane;
    bool ground;
    float height, reach;
  } cases[] = {
      {"the level's ground", slab({0, -0.5f, 50}, {1400, 1, 1400}), false, true, 0.0f, 670.0f},
      {"turned about the vertical", slab({0, -0.5f, 0}, {100, 1, 40}, 90), false, true, 0.0f, 10.0f},
      {"an up-facing square", slab({0, 0.2f, 0}, {100, 1, 100}), true, true, 0.2f, 30.0f},
      {"tilted", slab({0, -0.5f, 0}, {1400, 1, 1400}, 0, 1), false, false, 0, 0},
      {"its top above the eye", slab({0, 1, 0}, {1400, 2, 1400}), false, false, 0, 0},
      {"the eye beside it", slab({-30, -0.5f, 20}, {20, 1, 20}), false, false, 0, 0},
      {"squashed to nothing", slab({0, -0.5f, 0}, {0, 1, 1400}), false, false, 0, 0},
  };
  for (const Case& c : cases) {
    auto cover = GroundCover::under(c.model, c.plane, eye);
    // Stops the test on a mismatch, so the reads of cover below happen only when a cover was both
    // expected and returned.
    ASSERT_EQ(cover.has_value(), c.ground) << c.what;
    if (!cover) continue;
    EXPECT_NEAR(cover->height, c.height, 1e-4f) << c.what;
    EXPECT_NEAR(cover->reach, c.reach, 1e-3f) << c.what;
  }
}

// Works for a convex polygon with its corners counter-clockwise: the cross product is negative
// when p lies to the right of an edge. The small tolerance counts points on an edge as inside, and
// fewer than three corners contain nothing.
bool inside(const SkyArea& a, glm::vec2 p) {
  for (int i = 0; i < a.count; ++i) {
    glm::vec2 e = a.corners[(i + 1) % a.count] - a.corners[i], d = p - a.corners[i];
    if (e.x * d.y - e.y * d.x < -1e-6f) return false;
  }
  return a.count >= 3;
}

// Whether the ground plane y = 0 shows through a screen point: the ray meets it between the near and far planes.
bool groundShows(const CameraView& cam, glm::vec2 ndc, glm::vec2 screen) {
  auto [origin, dir] = cam.screenRay({(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y}, screen);
  // A level or rising ray never meets the plane, and returning here also keeps the next line from
  // dividing by zero.
  if (dir.y >= 0) return false;
  float t = -cam.position.y / dir.y;  // origin is on the near plane, close enough to the eye
  glm::vec3 hit = origin + dir * t;
  // Depth is measured along the view direction and not along the ray, because the near and far
  // planes are flat. Towards the screen's corners the ray itself is longer than this depth.
  float depth = glm::dot(hit - cam.position, cam.forward());
  return depth > cam.nearPlane && depth < cam.farPlane;
}

// Each point left out of the area must show ground, or a hole would appear in the sky. A kept
// point may still show ground, so the share limits catch an area that is needlessly large.
TEST(SkyArea, LeavesOutOnlyWhatAGroundToTheFarPlaneCovers) {
  const glm::vec2 screen(1280, 720);
  const std::vector<GroundCover> ground{{0.0f, 2000.0f}};
  // Pitch (down is positive) and yaw; the fraction of the screen the sky must keep at least and at most.
  struct Case {
    float pitch, yaw, least, most;
  } cases[] = {{0, 0, 0.45f, 0.56f}, {0, 137, 0.45f, 0.56f}, {-25, 30, 0.85f, 0.95f}, {80, 0, 0.0f, 0.0f},
               {20, -60, 0.0f, 0.25f}, {-89, 0, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    CameraView cam;
    cam.position = {3, 1.65f, -7};
    cam.rotation = glm::quat(glm::radians(glm::vec3(c.pitch, c.yaw, 0)));
    const SkyArea area = SkyArea::of(cam, screen.x / screen.y, ground);
    int kept = 0, total = 0;
    for (int y = 0; y <= 36; ++y)
      for (int x = 0; x <= 64; ++x) {
        // Gives 65 by 37 points with the screen's borders included: x = 0 maps to -1 and x = 64 to
        // 1.
        glm::vec2 p(float(x) / 32 - 1, float(y) / 18 - 1);
        ++total;
        if (inside(area, p)) ++kept;
        else EXPECT_TRUE(groundShows(cam, p, screen)) << "pitch " << c.pitch << " yaw " << c.yaw << " at " << p.x << "," << p.y;
      }
    float share = float(kept) / float(total);
    EXPECT_GE(share, c.least) << "pitch " << c.pitch;
    EXPECT_LE(share, c.most) << "pitch " << c.pitch;
  }
}

// How far from the eye the ground plane y = 0 is met through a screen point (infinity when not at all).
float groundDistance(const CameraView& cam, glm::vec2 ndc, glm::vec2 screen) {
  auto [origin, dir] = cam.screenRay({(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y}, screen);
  if (dir.y >= 0) return INFINITY;
  // Starts from the ray's own origin height, so the hit is exact, but measures the distance from
  // the eye.
  return glm::distance(origin + dir * (-origin.y / dir.y), cam.position);
}

// Rows are counted from the bottom of the screen, and the count ends at the first row that fails.
// Upside down the bottom rows show sky, so the answer is 0 although the ground fills the other
// half.
TEST(SkyArea, GroundRowsAreOnlyRowsWhoseEveryPixelMeetsTheGroundNearerThanAsked) {
  const glm::vec2 screen(1280, 720);
  struct Case {
    const char* what;
    float pitch, roll, within, reach;
    float least, most;  // share of the screen's rows
  } cases[] = {{"looking level, fog from 70 m", 0, 0, 70, 2000, 0.4f, 0.5f},
               {"looking level, near the ground's edge", 0, 0, 70, 20, 0.3f, 0.45f},
               {"looking down", 40, 0, 70, 2000, 1.0f, 1.0f},
               {"looking up", -30, 0, 70, 2000, 0.0f, 0.05f},
               {"leaning", 0, 20, 70, 2000, 0.01f, 0.2f},
               {"upside down", 0, 180, 70, 2000, 0.0f, 0.0f},
               {"fog from the eye", 0, 0, 0, 2000, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraView cam;
    cam.position = {3, 1.65f, -7};
    cam.rotation = glm::quat(glm::radians(glm::vec3(c.pitch, 30, c.roll)));
    const int rows = SkyArea::groundRows(cam, screen.x / screen.y, {{0.0f, c.reach}}, c.within, int(screen.y));
    EXPECT_GE(float(rows), c.least * screen.y);
    EXPECT_LE(float(rows), c.most * screen.y);
    for (int row = 0; row < rows; row += 7)
      for (int x = 0; x <= 64; ++x) {
        // Takes the middle of the pixel row: row 0 of 720 gives 0.5 / 720 * 2 - 1, just above the
        // bottom edge.
        const glm::vec2 p(float(x) / 32 - 1, (float(row) + 0.5f) / screen.y * 2 - 1);
        // A point that misses the ground has an infinite distance and so fails here too.
        EXPECT_LT(groundDistance(cam, p, screen), std::min(c.within, c.reach)) << "row " << row << " x " << p.x;
      }
  }
  CameraView cam;
  EXPECT_EQ(SkyArea::groundRows(cam, 16.0f / 9.0f, {}, 70, 720), 0);  // no ground at all
}

TEST(SkyArea, KeepsTheWholeScreenWithoutAGroundThatReachesOrWithTheEyeOnIt) {
  CameraView cam;
  cam.position = {0, 1.65f, 0};
  cam.rotation = glm::quat(glm::radians(glm::vec3(30, 0, 0)));
  // The grounds are none, one reaching only 0.5 from an eye 1.65 up, and one just 0.01 below the
  // eye. Each must give back the full square, even though the camera looks 30 degrees down.
  for (const auto& grounds : {std::vector<GroundCover>{}, std::vector<GroundCover>{{0.0f, 0.5f}},
                              std::vector<GroundCover>{{1.65f - 0.01f, 2000.0f}}}) {
    const SkyArea area = SkyArea::of(cam, 16.0f / 9.0f, grounds);
    ASSERT_EQ(area.count, 4);
    EXPECT_EQ(area.corners[0], glm::vec2(-1, -1));
    EXPECT_EQ(area.corners[2], glm::vec2(1, 1));
  }
}

}  // namespace
}  // namespace pd
