#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace pd {

class Text;
class UiImage;
struct SceneLoadOperation;

/// What both loading screens share: a progress bar (`slider`, an image whose fill is the shown progress, with an
/// optional child "Head" that follows the fill's end) and
/// its percentage (`progressText`), a timed phase of three steps that each add 0.17, then the real load of the
/// next scene in the background with the bar following its progress. The shown progress never goes back: the
/// real phase starts from the last timed value when that is higher.
class LoadingScreen : public Component {
 public:
  Ref<UiImage> slider;
  Ref<Text> progressText;

  /// Starts the real loading phase for a build index at once (a control of the scene may call it).
  void LoadLevel(int sceneIndex);

  /// Seconds of one timed step: the setting "loading.stepSeconds", 5 by default.
  static float stepSeconds();
  /// The text shown for a fill amount: the nearest whole percent (halves to even) and "%".
  static std::string percentText(float fill);

 protected:
  /// Writes "0%", then three times: waits a step, adds 0.17 to the fill and writes its percentage.
  Routine timedPhase();
  /// The real phase: asks for a background load and follows its progress every frame until the switch.
  Routine realPhase(int sceneIndex);
  /// Shows a fill amount on the bar and in the text.
  void show(float fill);
  float shown() const;

 private:
  std::shared_ptr<SceneLoadOperation> loading_;
  bool reportedFailure_ = false;
};

}  // namespace pd
