#pragma once

namespace pd {

class SceneObject;

/// A banner network behind one interface (only the Vireo network implements it; nothing calls it yet).
class Ibanner {
 public:
  /// Banner networks are owned by their users.
  virtual ~Ibanner() = default;
  /// Loads a banner.
  virtual void loadBanner() = 0;
  /// Shows the loaded banner.
  virtual void ShowBanner() = 0;
  /// Whether a banner is ready.
  virtual bool hasBanner() = 0;
  /// Takes the banner away.
  virtual void HideBanner() = 0;
};

}  // namespace pd
