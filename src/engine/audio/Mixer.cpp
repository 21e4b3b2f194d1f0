/*
 * Plays clips by summing voices into stereo blocks, steered only through two queues. Each render()
 * first applies waiting commands, which start, change or fade voices, then runs mixVoice() on
 * every occupied slot and finally clamps the sum. A slot is free exactly when its clip is null;
 * end() reports the voice's id and clears the slot. Stopping takes one more block, so that the
 * sound can fade out.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace pd {

namespace {
constexpr float kMaxPitch = 8.0f;
// Pitch is the number of clip frames advanced per output frame. Keeping it at zero or above means
// a position never runs backwards to a negative index; NaN and infinity fall back to normal speed.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, kMaxPitch) : 1.0f; }
float clampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 4.0f) : 0.0f; }
}  // namespace

// The slots are allocated once and never resized, so pointers from find() and freeSlot() stay
// valid.
Mixer::Mixer(int sampleRate, std::size_t maxVoices) : sampleRate_(sampleRate), voices_(maxVoices) {
  assert(sampleRate > 0 && maxVoices > 0);
}

Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.clip && v.id == id) return &v;
  return nullptr;
}

Mixer::Voice* Mixer::freeSlot() {
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (!v.clip) return &v;
    // Voices already fading are taken first, then the earliest started. With one-shots started as
    // 3 and 7 and a fading loop started as 9, the loop goes. If every slot holds a loop that is
    // not fading, the result is null and the new sound is dropped.
    if ((v.stopping || !v.loop) && (!oldest || v.stopping > oldest->stopping ||
                                    (v.stopping == oldest->stopping && v.started < oldest->started)))
      oldest = &v;
  }
  // Every slot busy: a new sound matters more than one fading out or the oldest one-shot still ringing
  // out. Loops (music, engines) are never cut to make room.
  if (oldest) end(*oldest, MixerEvent::Kind::Ended);
  return oldest;
}

void Mixer::end(Voice& voice, MixerEvent::Kind kind) {
  // Reported before the reset, which would wipe the id.
  events_.push({kind, voice.id});
  voice = Voice{};
}

void Mixer::fadeOut(Voice& v) {
  // Cutting a waveform mid-swing clicks; one block's fade to silence does not.
  v.targetLeft = v.targetRight = 0.0f;
  v.stopping = true;
}

void Mixer::apply(const MixerCommand& c) {
  switch (c.kind) {
    case MixerCommand::Kind::Play: {
      // An empty clip ends at once: mixVoice() needs at least one frame to read and to wrap
      // around.
      if (!c.clip || c.clip->frames() == 0) {
        events_.push({MixerEvent::Kind::Ended, c.voice});
        return;
      }
      Voice* v = freeSlot();
      if (!v) {
        events_.push({MixerEvent::Kind::Dropped, c.voice});
        return;
      }
      v->id = c.voice;
      v->clip = c.clip;
      v->position = 0.0;
      v->pitch = clampPitch(c.pitch);
      // Gain and target start equal, so a new sound keeps its full attack instead of gliding up
      // from silence.
      v->gainLeft = v->targetLeft = clampGain(c.gainLeft);
      v->gainRight = v->targetRight = clampGain(c.gainRight);
      v->loop = c.loop;
      v->started = ++playCounter_;
      return;
    }
    case MixerCommand::Kind::Update:
      // A fading voice ignores updates, since new targets would undo its fade. An unknown id is
      // ignored too, as the voice may have ended before the command arrived.
      if (Voice* v = find(c.voice); v && !v->stopping) {
        v->pitch = clampPitch(c.pitch);
        v->targetLeft = clampGain(c.gainLeft);
        v->targetRight = clampGain(c.gainRight);
        v->loop = c.loop;
      }
      return;
    case MixerCommand::Kind::Stop:
      if (Voice* v = find(c.voice)) fadeOut(*v);
      return;
    case MixerCommand::Kind::StopAll:
      for (Voice& v : voices_)
        if (v.clip) fadeOut(v);
      return;
  }
}

// Returns false once a clip that does not loop has run out. Expects a non-zero frame count and a
// position inside the clip, and leaves a surviving voice's position inside it.
bool Mixer::mixVoice(Voice& v, float* out, std::size_t frames) {
  const AudioClip& clip = *v.clip;
  const std::size_t length = clip.frames();
  const auto lengthD = static_cast<double>(length);
  const double step = v.pitch;

  if (!out) {
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
    v.position += step * static_cast<double>(frames);
    if (v.position < lengthD) return true;
    if (!v.loop) return false;
    // One call may cover several loops: position 350 in a clip of 100 frames becomes 50.
    v.position = std::fmod(v.position, lengthD);
    return true;
  }

  // Gains glide to their new values across the block so moving sources do not click.
  const float inv = 1.0f / static_cast<float>(frames);
  // A glide from 0.2 to 1.0 over 4 frames adds 0.2 each time. The step is added before the gain is
  // used, so the last frame plays at the target, which is silence for a fade.
  const float dl = (v.targetLeft - v.gainLeft) * inv, dr = (v.targetRight - v.gainRight) * inv;
  float gl = v.gainLeft, gr = v.gainRight;
  const float* s = clip.samples.data();
  double pos = v.position;
  bool alive = true;
  for (std::size_t i = 0; i < frames; ++i) {
    gl += dl;
    gr += dr;
    const auto idx = static_cast<std::size_t>(pos);
    const auto frac = static_cast<float>(pos - static_cast<double>(idx));
    // The last frame of a loop blends towards frame 0 so the seam is smooth; a one-shot repeats
    // its last frame rather than reading past the end.
    const std::size_t next = idx + 1 < length ? idx + 1 : (v.loop ? 0 : idx);
    if (clip.channels == 1) {
      const float x = s[idx] + (s[next] - s[idx]) * frac;
      out[2 * i] += x * gl;
      out[2 * i + 1] += x * gr;
    } else {
      const float l = s[2 * idx] + (s[2 * next] - s[2 * idx]) * frac;
      const float r = s[2 * idx + 1] + (s[2 * next + 1] - s[2 * idx + 1]) * frac;
      out[2 * i] += l * gl;
      out[2 * i + 1] += r * gr;
    }
    pos += step;
    if (pos >= lengthD) {
      if (!v.loop) {
        alive = false;
        break;
      }
      // A remainder rather than one subtraction, because at high pitch a step can be longer than a
      // very short clip.
      pos = std::fmod(pos, lengthD);
    }
  }
  v.position = pos;
  // Set to the exact target, so rounding from the repeated additions is not carried into the next
  // block.
  v.gainLeft = v.targetLeft;
  v.gainRight = v.targetRight;
  return alive;
}

void Mixer::render(float* out, std::size_t frames) {
  // A bounded number of commands per block keeps the callback's cost predictable.
  for (int i = 0; i < 1024; ++i) {
    auto c = commands_.pop();
    if (!c) break;
    apply(*c);
  }
  if (out) std::fill(out, out + 2 * frames, 0.0f);
  // Commands have been applied by now, but with no frames the gain step would divide by zero and
  // fading voices would end without their fade.
  if (frames == 0) return;

  std::size_t active = 0;
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    // mixVoice() has to come first in the test: a stopping voice must still be mixed once for its
    // fade before it is ended.
    if (mixVoice(v, out, frames) && !v.stopping)
      ++active;
    else
      end(v, MixerEvent::Kind::Ended);
  }
  active_ = active;
  // Clamped only after all voices are summed: two at 0.8 add up to 1.6, which becomes 1.
  if (out)
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace pd
