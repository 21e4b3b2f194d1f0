#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pd {

/// The intro-images screen: three full-screen pictures of the story, 6 s and 7 s apart, the last one staying
/// until the player skips; skip loads the parachute intro (build index 2) at any moment.
class firstcutsceen : public Component {
  PD_COMPONENT(firstcutsceen)
 public:
  Ref<SceneObject> Image1;
  Ref<SceneObject> Image2;
  Ref<SceneObject> Image3;

  void onStart() override;
  void skip();

 private:
  Routine run();
};

}  // namespace pd
