#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace pd {

/// An axis-aligned rectangle in canvas pixels: x to the right, y downwards from the top-left corner.
struct Rect2D {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  /// The overlap of two rectangles (zero-sized when they do not meet).
  Rect2D intersect(const Rect2D& o) const;
  bool operator==(const Rect2D&) const = default;
};

/// A vertex of the 2-D layer: canvas position, texture coordinate (0,0 = top-left of the image) and colour.
/// Round plain shapes (discs, whole rings) are a few large triangles whose edges the fragment stage cuts:
/// their uv is the offset from the centre in outer radii and `hole` the inner radius's share of the outer
/// (kNoHole for a disc); every other vertex keeps kNotRound.
struct Vertex2D {
  static constexpr float kNotRound = -2.0f;
  static constexpr float kNoHole = -1.0f;
  glm::vec2 pos;
  glm::vec2 uv;
  glm::vec4 color;
  float hole = kNotRound;
};

/// A run of indices drawn with one texture and one clip rectangle.
struct Batch2D {
  ImagePtr texture;       ///< empty draws plain colour
  bool clipped = false;   ///< whether clip applies
  Rect2D clip;            ///< canvas rectangle outside which nothing is drawn
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

/// How an image is partly shown, as health bars, timers and reload rings do.
enum class FillMethod { Horizontal, Vertical, Radial };
/// Where filling starts: Left/Right for horizontal, Bottom/Top for vertical, the edge the sweep starts at for radial.
enum class FillOrigin { Left, Right, Bottom, Top };

/// The fill of an image: method, shown fraction (clamped to 0..1), origin and, for radial, the sweep direction.
struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;
  FillOrigin origin = FillOrigin::Left;
  bool clockwise = true;
};

/// Horizontal placement of text lines in their box.
enum class HAlign { Left, Center, Right };
/// Vertical placement of the text block in its box.
enum class VAlign { Top, Middle, Bottom };

/// Look and layout of a text run.
struct TextStyle {
  float size = 16.0f;                ///< pixel height of the font
  glm::vec4 color{1.0f};
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  float wrapWidth = 0.0f;            ///< lines break at spaces to fit this width; 0 breaks only at newlines
};

/// The frame's 2-D draw list (HUD, menus): shapes, images and text turned into textured triangles in canvas pixels.
/// Built on the CPU without any GPU, then drawn over the 3-D frame by the renderer.
class Draw2D {
 public:
  /// A list that draws text with the given font (text is skipped without one).
  explicit Draw2D(std::shared_ptr<Font> font = nullptr);

  /// The font used by text(); may be empty.
  const std::shared_ptr<Font>& font() const { return font_; }

  /// Device pixels per canvas pixel, so text is rasterised sharp on high-DPI screens (set by the renderer).
  void setPixelScale(float scale) { pixelScale_ = scale > 0.0f && scale < 16.0f ? scale : 1.0f; }
  /// Device pixels per canvas pixel.
  float pixelScale() const { return pixelScale_; }

  /// Empties the list for the next frame.
  void clear();

  /// A rectangle filled with one colour.
  void fillRect(const Rect2D& r, const glm::vec4& color);
  /// A rectangle showing the uv sub-rectangle of an image, multiplied by tint.
  void texturedRect(const Rect2D& r, ImagePtr texture, const Rect2D& uv, const glm::vec4& tint);
  /// An image (or plain colour when texture is empty) partly shown by its fill.
  void image(const Rect2D& r, ImagePtr texture, const glm::vec4& tint, const ImageFill& fill = {});
  // Shapes for icons, round controls, markers and masks, with edges softened over one device pixel.
  /// A filled circle.
  void disc(glm::vec2 centre, float radius, const glm::vec4& color);
  /// The band between two radii: whole, or the arc from `start` (radians clockwise from straight up)
  /// over `sweep`.
  void ring(glm::vec2 centre, float inner, float outer, const glm::vec4& color, float start = 0.0f,
            float sweep = 6.28318531f);
  /// A straight stroke of a width with flat ends.
  void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color);
  /// A filled triangle (hard-edged).
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color);
  /// A four-cornered shape with a colour per corner, corners in order round it (gradients, vignettes).
  void quad4(const glm::vec2 (&corner)[4], const glm::vec4 (&color)[4]);
  /// A band round the inside of a rectangle, `color` at its edges fading to nothing `depth` inwards.
  void vignette(const Rect2D& r, float depth, const glm::vec4& color);

  /// A run of text laid out inside box by the style's alignment and wrap width; returns the block's size.
  glm::vec2 text(const Rect2D& box, std::string_view utf8, const TextStyle& style);

  /// Restricts later drawing to r (within the current clip) until the matching popClip().
  void pushClip(const Rect2D& r);
  /// Ends the innermost pushClip().
  void popClip();

  /// The vertices of the list.
  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  /// Triangle indices into vertices().
  const std::vector<uint32_t>& indices() const { return indices_; }
  /// Runs of indices sharing a texture and clip, in drawing order.
  const std::vector<Batch2D>& batches() const { return batches_; }

 private:
  void beginBatch(const ImagePtr& texture);
  void quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color);
  void roundBand(glm::vec2 centre, float inner, float outer, const glm::vec4& color);
  void radial(const Rect2D& r, const glm::vec4& color, const ImageFill& fill);

  std::shared_ptr<Font> font_;
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch2D> batches_;
  std::vector<Rect2D> clips_;
  float pixelScale_ = 1.0f;
};

}  // namespace pd
