/*
 * Keeps the listener on the audio system's list while it is enabled, and does nothing when no
 * system exists.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(AudioListener) {}

void AudioListener::onEnabled() {
  if (auto* audio = AudioSystem::find()) audio->addListener(*this);
}

void AudioListener::onDisabled() {
  if (auto* audio = AudioSystem::find()) audio->removeListener(*this);
}

}  // namespace pd
