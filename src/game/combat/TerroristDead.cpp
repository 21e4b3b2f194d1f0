/*
 * Plays a random cry, if the body has an emitter and at least one sound, and schedules its
 * removal.
 */
#include "game/combat/TerroristDead.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(TerroristDead) {
  r.PD_FIELD(TerroristDead, Audios).PD_FIELD(TerroristDead, deadTime).field(
      "DeadSounds", &TerroristDead::DeadSounds);
}

void TerroristDead::onStart() {
  if (auto* a = object().getComponent<AudioSource>()) Audios = Ref<AudioSource>(a);
  if (auto* a = Audios.get(); a && !DeadSounds.empty()) {
    int i = Engine::current().random().range(0, int(DeadSounds.size()));
    a->PlayOneShot(DeadSounds[size_t(i)]);
  }
  // Stands outside the sound test, so a silent body is removed after deadTime as well.
  Engine::current().world().destroy(&object(), deadTime);
}

}  // namespace pd
