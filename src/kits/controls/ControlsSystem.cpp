#include "kits/controls/ControlsSystem.h"

#include "kits/controls/DesktopMapper.h"

namespace pd {

void ControlsSystem::beforeFrame() {
  // Copy: feeding may press buttons whose handlers switch controls on or off.
  std::vector<Ref<DesktopMapper>> list(DesktopMapper::live().begin(), DesktopMapper::live().end());
  for (auto& d : list)
    if (auto* c = d.get()) c->feed();
}

}  // namespace pd
