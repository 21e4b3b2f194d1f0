/*
 * Keeps enabled renderers in a shared list for drawing and resolves their shape, texture and
 * colour settings on request.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/TextureLibrary.h"

namespace pd {

PD_REGISTER(MeshRenderer) {
  r.PD_FIELD(MeshRenderer, shape)
      .PD_FIELD(MeshRenderer, size)
      .PD_FIELD(MeshRenderer, offset)
      .PD_FIELD(MeshRenderer, color)
      .PD_FIELD(MeshRenderer, texture)
      .PD_FIELD(MeshRenderer, glow)
      .op("SetColor", &MeshRenderer::SetColor);
}

LiveList<MeshRenderer>& MeshRenderer::live() {
  static LiveList<MeshRenderer> list;
  return list;
}

MeshRenderer::~MeshRenderer() { live().remove(slot_); }
void MeshRenderer::onEnabled() { live().add(this, slot_); }
void MeshRenderer::onDisabled() { live().remove(slot_); }

PrimitiveKind MeshRenderer::kind() const { return Primitives::parse(shape).value_or(PrimitiveKind::Box); }

const ImagePtr& MeshRenderer::textureImage() {
  // The result is kept even when null, so a name is looked up once until it changes. A new
  // renderer with an empty name skips the library.
  if (texture != loadedTexture_) {
    loadedTexture_ = texture;
    image_ = TextureLibrary::instance().get(texture);
  }
  return image_;
}

void MeshRenderer::SetColor(std::string hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
  // Every digit is checked before color is touched, so a bad string leaves the old colour whole.
  for (size_t i = 1; ok && i < hex.size(); ++i) ok = nibble(hex[i]) >= 0;
  if (!ok) {
    log::warn("MeshRenderer.SetColor: \"{}\" is not a colour", hex);
    return;
  }
  for (int c = 0; c < 4; ++c) {
    // For "#ff8000", green reads "80" at index 3, giving 128 / 255, about 0.5. Alpha would start
    // at 7, past the end, so it becomes 1.
    size_t at = 1 + size_t(c) * 2;
    color[c] = at + 1 < hex.size() ? float(nibble(hex[at]) * 16 + nibble(hex[at + 1])) / 255.0f : 1.0f;
  }
}

}  // namespace pd
