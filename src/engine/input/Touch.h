#pragma once
#include <glm/vec2.hpp>

#include <optional>
#include <string_view>

namespace pd {

/// Where a finger is in its life: put down, moving, resting, lifted, or taken away by the system.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame (the mouse acts as one more finger when it emulates touches).
struct Touch {
  int fingerId = 0;                 ///< stable while the finger stays down
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};         ///< screen pixels, origin top-left, y downwards
  glm::vec2 deltaPosition{0.0f};    ///< movement since the previous frame
};

/// Reads a phase name (case-insensitive); empty when it is none.
std::optional<TouchPhase> parseTouchPhase(std::string_view name);

}  // namespace pd
