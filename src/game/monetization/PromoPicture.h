#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <cstdint>
#include <string>

namespace pd {

class Button;
class SceneObject;
class UiImage;

/// One promotion picture on one image widget. A download is decoded within the picture limits and becomes
/// a texture of the widget's own; anything else (a failed request, a body that is no picture, one too large)
/// leaves the picture as it was, with one log line. Asking for a new picture drops the download still
/// running for the old one, so the picture shown is always the one asked for last. The texture is released
/// with the object.
class PromoPicture {
 public:
  PromoPicture();
  ~PromoPicture();
  PromoPicture(const PromoPicture&) = delete;
  PromoPicture& operator=(const PromoPicture&) = delete;

  /// Downloads `url` for `target` and shows it; a step of a routine of the component `owner` belongs to.
  Routine load(std::string url, Ref<UiImage> target, Ref<SceneObject> owner);
  /// Whether a picture has been shown.
  bool shown() const { return hasPicture_; }
  /// The image a button shows its picture on (the one on the button's object), if any.
  static UiImage* imageOf(const Ref<Button>& button);
  /// Shows or hides every direct child of `object`, not `object` itself.
  static void setChildren(SceneObject& object, bool active);
  /// Hides `target` while it has no picture: its object, unless that is `owner`'s own, else the image alone.
  void hideIfEmpty(UiImage* target, SceneObject& owner) const;

 private:
  void show(UiImage& target, SceneObject& owner, std::string&& body, const std::string& url);
  std::string texture_;
  WebRequestPtr pending_;
  uint64_t ticket_ = 0;
  bool hasPicture_ = false;
};

}  // namespace pd
