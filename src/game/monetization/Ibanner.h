#pragma once

namespace pd {

class SceneObject;

/// A banner network behind one interface (only the Vireo network implements it; nothing calls it yet).
class Ibanner {
 public:
  virtual ~Ibanner() = default;
  virtual void loadBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual bool hasBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace pd
