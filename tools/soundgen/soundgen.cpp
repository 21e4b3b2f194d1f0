// Synthesises every sound of the game and writes them as 16-bit mono WAV files at 22050 Hz.
// Deterministic: the same build writes the same bytes, so the committed files only change with this code.
//   g++ -std=c++20 -O2 tools/soundgen/soundgen.cpp -o /tmp/soundgen && /tmp/soundgen content/sounds
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds each sound as a buffer of doubles, one value per sample, and writes the buffers out as
// WAV files. Generators start from silence, shape seeded noise and oscillators with filters and
// envelopes, then either return the raw part for mixing or set its peak with normalise. Longer
// sounds and music are assembled from those parts with mixInto, directly or through Loop, which
// wraps tails round the loop's end. The table in main pairs each file name with its generator, and
// main runs them one by one through writeWav. Filters, phases and noise states are local to each
// call, so a sound does not depend on which ones were made before it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<double>;

// The sample count is cut down to a whole number: 0.25 s gives 5512 samples, not 5512.5. The last
// timeOf value therefore stays below the requested length.
Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

/// Small deterministic noise source (xorshift), one seed per sound.
struct Noise {
  std::uint32_t state;
  // Xorshift can never leave a state of zero, so the added 1 matters: seed 0, which the first hat
  // and snare use, starts at state 1. The multiplication spreads neighbouring seeds far apart.
  explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state is between 1 and 2^32 - 1 here, so the result lies strictly between -1 and 1.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

/// Biquad filter (low pass, high pass or band pass) from the usual cookbook formulas.
struct Biquad {
  // The b and a values are the coefficients; x1, x2, y1 and y2 hold the last two inputs and
  // outputs. One instance therefore serves one signal, fed in sample order.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum Type { Low, High, Band };
  Type type;
  double q;
  // The quality must be stored before tune runs, because tune divides by it; it must not be zero.
  Biquad(Type t, double freq, double quality) : type(t), q(quality) { tune(freq); }
  // Only the coefficients change, and the sample history stays, so generators can call this before
  // every sample to sweep a filter without restarting it.
  void tune(double freq) {
    // Keeps the frequency between 20 Hz and 9922.5 Hz, below half the sample rate, where the
    // formulas would stop describing a usable filter.
    freq = std::clamp(freq, 20.0, kRate * 0.45);
    const double w = 2 * kPi * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (type) {
      case Low:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
      case High:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
      case Band:
        // This form of the band pass has gain 1 at its centre whatever the quality, so a higher
        // quality narrows the band without raising the peak.
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    // Dividing by a0 here lets run leave that factor out of its sum for each sample.
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
  }
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must be moved first; storing x or y before the shift would lose the
    // previous sample.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// Falls to about 0.37 after tau seconds. A negative time gives silence, so a caller can delay a
// part by subtracting its start from t.
double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Rises in a straight line to 1 at the attack time, then decays from there. With attack 0.004 and
// tau 0.035 it gives 0.5 at 0.002 s, 1 at 0.004 s and about 0.37 at 0.039 s. An attack of 0 starts
// at full level without dividing by it.
double attackDecay(double t, double attack, double tau) {
  return t < 0 ? 0 : t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Equal temperament, where twelve steps double the frequency: 0 gives 440 Hz, -12 gives 220 Hz and
// 3 gives about 523 Hz, the C above.
double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

/// Adds `src` into `dst` at `at` seconds with gain; with `wrap` the tail folds back to the start (loops).
void mixInto(Buffer& dst, const Buffer& src, double at, double gain, bool wrap = false) {
  const auto start = static_cast<std::size_t>(at * kRate);
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = start + i;
    if (j >= dst.size()) {
      // Without wrap the target keeps its length and the rest of the part is dropped.
      if (!wrap) break;
      // The remainder also handles a part that is longer than the whole loop, which then goes
      // round more than once.
      j %= dst.size();
    }
    dst[j] += src[i] * gain;
  }
}

/// Simple feedback echo, a cheap sense of space for shots and blasts.
void echo(Buffer& b, double delaySeconds, double feedback, int taps) {
  const auto d = static_cast<std::size_t>(delaySeconds * kRate);
  // Each pass runs from the end backwards, so b[i - d] is still the value from before the pass.
  // Two passes at feedback 0.25 leave copies of 0.5 after one delay and 0.0625 after two. The
  // buffer does not grow, so its length must already leave room for the echoes.
  for (int k = 0; k < taps; ++k)
    for (std::size_t i = b.size(); i-- > d;) b[i] += b[i - d] * feedback;
}

void fadeOut(Buffer& b, double seconds) {
  const auto n = std::min(b.size(), static_cast<std::size_t>(seconds * kRate));
  // Works backwards from the last sample, which is multiplied by 0, up to nearly 1 at the start of
  // the fade. A fade longer than the buffer is shortened to fit it.
  for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

void normalise(Buffer& b, double peak) {
  double m = 0;
  for (double v : b) m = std::max(m, std::abs(v));
  // A silent buffer is left alone, since its peak of 0 cannot be divided by.
  if (m > 0)
    for (double& v : b) v *= peak / m;
}

// ---- weapons and impacts ----

struct ShotShape {
  // Frequencies are in Hz, times in seconds. The table in main fills these by position, so
  // changing their order here silently changes every gun.
  double crackHz, crackTau, bodyHz, bodyTau, thumpHz, thumpTau, tailHz, tailTau, length, echoDelay;
};

Buffer gunshot(const ShotShape& s, std::uint32_t seed) {
  Buffer b = silence(s.length);
  Noise n(seed);
  Biquad crack(Biquad::High, s.crackHz, 0.7), body(Biquad::Band, s.bodyHz, 0.9), tail(Biquad::Low, s.tailHz, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i), x = n.next();
    // The thump drops from its full pitch towards 60 percent of it: 150 Hz sinks to 90 Hz.
    const double thumpHz = s.thumpHz * (0.6 + 0.4 * decay(t, 0.03));
    // The phase is summed step by step because the pitch moves; computing the sine from pitch
    // times t would bend the sweep.
    phase += 2 * kPi * thumpHz / kRate;
    // One noise value feeds all three filters, so crack, body and tail are different bands of the
    // same burst, each with its own decay.
    b[i] = crack.run(x) * decay(t, s.crackTau) * 0.9 + body.run(x) * decay(t, s.bodyTau) * 1.6 +
           std::sin(phase) * decay(t, s.thumpTau) * 0.8 + tail.run(x) * attackDecay(t, 0.01, s.tailTau) * 0.5;
  }
  // The order matters: echoes raise the level and fill the end, so the fade follows them, and
  // normalise comes last to set the final peak.
  echo(b, s.echoDelay, 0.25, 2);
  fadeOut(b, 0.05);
  normalise(b, 0.9);
  return b;
}

Buffer explosion() {
  Buffer b = silence(2.6);
  Noise n(77);
  Biquad low(Biquad::Low, 2000, 0.8), crack(Biquad::High, 1500, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i), x = n.next();
    // The cutoff falls from 2620 Hz towards 120 Hz, so the blast starts bright and ends as a
    // rumble. The 2000 Hz given at construction is replaced before the first sample is filtered.
    low.tune(120 + 2500 * decay(t, 0.25));
    phase += 2 * kPi * (38 + 30 * decay(t, 0.2)) / kRate;
    b[i] = low.run(x) * attackDecay(t, 0.008, 0.7) * 2.0 + crack.run(x) * decay(t, 0.04) * 0.8 +
           std::sin(phase) * attackDecay(t, 0.01, 0.6) * 0.9;
  }
  echo(b, 0.23, 0.3, 3);
  fadeOut(b, 0.4);
  normalise(b, 0.95);
  return b;
}

Buffer footstep(std::uint32_t seed) {
  Buffer b = silence(0.2);
  Noise n(seed);
  // The seed picks the filters as well as the noise, so steps differ in tone. Seed 11 gives a thud
  // at 860 Hz and a scuff at 3100 Hz; seed 12 gives 500 Hz and 2500 Hz.
  Biquad thud(Biquad::Low, 500 + 120 * (seed % 4), 1.0), scuff(Biquad::Band, 2500 + 300 * (seed % 3), 1.5);
  const double scuffAt = 0.012 + 0.004 * (seed % 3);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i), x = n.next();
    // The scuff's envelope is zero until t reaches scuffAt, so the sole drags 12 to 20 ms after
    // the thud begins.
    b[i] = thud.run(x) * attackDecay(t, 0.004, 0.035) * 2.5 + scuff.run(x) * attackDecay(t - scuffAt, 0.01, 0.03) * 0.5;
  }
  normalise(b, 0.7);
  return b;
}

Buffer thwack(double length, double fromHz, double toHz, std::uint32_t seed) {
  Buffer b = silence(length);
  Noise n(seed);
  Biquad low(Biquad::Low, 1800, 0.9);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    // The pitch slides from fromHz to toHz with a 0.04 s decay; the table's hit goes from 220 Hz
    // towards 70 Hz.
    phase += 2 * kPi * (toHz + (fromHz - toHz) * decay(t, 0.04)) / kRate;
    b[i] = low.run(n.next()) * decay(t, 0.04) * 1.2 + std::sin(phase) * attackDecay(t, 0.002, 0.07);
  }
  fadeOut(b, 0.03);
  normalise(b, 0.85);
  return b;
}

// Returned without normalising, so reload and grenadeThrow can weigh clicks against other parts. A
// caller that uses one alone has to set the peak itself.
Buffer mechanicalClick(double length, double hz, double tau, std::uint32_t seed) {
  Buffer b = silence(length);
  Noise n(seed);
  Biquad band(Biquad::Band, hz, 3.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    b[i] = band.run(n.next()) * decay(t, tau) * 3 + std::sin(2 * kPi * hz * 0.5 * t) * decay(t, tau * 0.6) * 0.4;
  }
  return b;
}

Buffer reload() {
  Buffer b = silence(0.85);
  mixInto(b, mechanicalClick(0.08, 1800, 0.012, 5), 0.02, 0.8);  // magazine released
  Buffer slide = silence(0.18);
  Noise n(6);
  Biquad band(Biquad::Band, 900, 1.2);
  for (std::size_t i = 0; i < slide.size(); ++i) {
    const double t = timeOf(i);
    band.tune(700 + 2500 * t);
    // Half a sine wave over the 0.18 s makes the slide start and end near zero, so mixing it in
    // adds no click of its own.
    slide[i] = band.run(n.next()) * std::sin(kPi * t / 0.18) * 0.7;
  }
  mixInto(b, slide, 0.22, 1.0);                                 // magazine slides in
  mixInto(b, mechanicalClick(0.1, 1200, 0.02, 7), 0.42, 1.0);   // seated
  mixInto(b, mechanicalClick(0.1, 2600, 0.015, 8), 0.62, 0.9);  // bolt back
  mixInto(b, mechanicalClick(0.12, 1500, 0.025, 9), 0.7, 1.0);  // bolt home
  normalise(b, 0.8);
  return b;
}

Buffer grenadeThrow() {
  Buffer b = silence(0.55);
  Noise n(31);
  Biquad band(Biquad::Band, 600, 2.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i), u = t / 0.55;
    // The band rises from 500 Hz to 2300 Hz halfway through and falls back, while the squared sine
    // swells and dies with it.
    band.tune(500 + 1800 * std::sin(kPi * u));
    b[i] = band.run(n.next()) * std::pow(std::sin(kPi * u), 2.0) * 2.0;
  }
  mixInto(b, mechanicalClick(0.05, 3200, 0.006, 32), 0.0, 0.5);  // the pin
  normalise(b, 0.7);
  return b;
}

Buffer gallop() {
  // Three hooves and a rest per stride, two strides, ending where it began so it loops.
  Buffer b = silence(1.2);
  // The second three hits repeat the first 0.6 s later. The last step ends at 1.01 s, which leaves
  // the same 0.19 s rest as after the first stride.
  const double hits[] = {0.0, 0.11, 0.21, 0.6, 0.71, 0.81};
  for (int k = 0; k < 6; ++k)
    mixInto(b, footstep(40 + static_cast<std::uint32_t>(k)), hits[k], k % 3 == 2 ? 1.0 : 0.75, true);
  normalise(b, 0.8);
  return b;
}

// ---- voice-like stingers ----

/// A buzzy tone shaped by two vowel formants, gliding from one vowel to the next: reads as a shout
/// without being words.
Buffer voiced(double length, std::function<double(double)> pitch, double f1a, double f2a, double f1b, double f2b,
              std::uint32_t seed) {
  Buffer b = silence(length);
  Biquad form1(Biquad::Band, f1a, 6), form2(Biquad::Band, f2a, 8);
  Noise n(seed);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i), u = t / length;
    const double vib = 1 + 0.015 * std::sin(2 * kPi * 5.5 * t);
    phase += pitch(u) * vib / kRate;
    // Keeps the phase within one cycle, as the sawtooth is read straight from it. A pitch that
    // jumps, as in alert3, changes the slope but does not break the wave.
    phase -= std::floor(phase);
    const double src = (2 * phase - 1) + 0.05 * n.next();  // sawtooth with breath
    // Holds the first vowel until 35 percent of the length and reaches the second at 60 percent;
    // at 47.5 percent it is halfway.
    const double mix = std::clamp((u - 0.35) * 4, 0.0, 1.0);
    form1.tune(f1a + (f1b - f1a) * mix);
    form2.tune(f2a + (f2b - f2a) * mix);
    // Opens over 30 ms and closes over the last 80 ms, so the buzz neither starts nor stops with a
    // click.
    const double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.08);
    b[i] = (form1.run(src) * 1.0 + form2.run(src) * 0.6) * env;
  }
  normalise(b, 0.8);
  return b;
}

/// A horse's leap: a hoof kick off the ground under a short, shaking whinny that climbs and falls.
Buffer horseJump() {
  Buffer b = silence(0.9);
  mixInto(b, footstep(47), 0.0, 1.0);
  mixInto(b, footstep(48), 0.06, 0.8);
  // The call starts at 520 Hz, nears 960 Hz at about 38 percent, and is back at 520 Hz from 77
  // percent on, where the min holds the sine at its end.
  Buffer neigh = voiced(0.75, [](double u) { return 520 + 520 * std::sin(kPi * std::min(1.0, u * 1.3)) * (1 - 0.4 * u); },
                        900, 1700, 650, 1200, 49);
  // The whinny's shake: a fast tremble of loudness over the whole call.
  for (std::size_t i = 0; i < neigh.size(); ++i) neigh[i] *= 0.65 + 0.35 * std::sin(2 * kPi * 17 * timeOf(i));
  mixInto(b, neigh, 0.08, 0.7);
  normalise(b, 0.8);
  return b;
}

// ---- tonal sounds and music ----

/// A struck bell-like tone: a few inharmonic partials that die away.
Buffer bell(double hz, double length, double tau) {
  Buffer b = silence(length);
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.5}, {3.01, 0.25}, {4.2, 0.12}};
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    double v = 0;
    // Dividing tau by the ratio makes higher partials fade sooner: the one at 4.2 dies 4.2 times
    // as fast as the base, so the tone mellows as it rings.
    for (const auto& p : partials) v += std::sin(2 * kPi * hz * p[0] * t) * p[1] * decay(t, tau / p[0]);
    b[i] = v * std::min(1.0, t / 0.002);
  }
  return b;
}

/// A soft brass-like note: detuned sawtooths through a low pass that opens with the attack.
Buffer brass(double hz, double length, double brightness = 2500) {
  Buffer b = silence(length);
  Biquad low(Biquad::Low, 800, 0.9);
  double p1 = 0, p2 = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    const double env = std::min(1.0, t / 0.04) * std::min(1.0, (length - t) / 0.12);
    // The cutoff opens over 80 ms, then settles: with brightness 2500 it climbs to about 2700 Hz
    // and sinks towards 1900 Hz.
    low.tune(400 + brightness * std::min(1.0, t / 0.08) * (0.6 + 0.4 * decay(t, 0.4)));
    // The second sawtooth is 0.4 percent sharp, so the two drift in and out of step; at 440 Hz
    // they beat about 1.8 times a second.
    p1 += hz / kRate, p2 += hz * 1.004 / kRate;
    p1 -= std::floor(p1), p2 -= std::floor(p2);
    b[i] = low.run((2 * p1 - 1) + (2 * p2 - 1)) * env * 0.5;
  }
  return b;
}

/// A warm pad note for the music beds.
Buffer pad(double hz, double length) {
  Buffer b = silence(length);
  Biquad low(Biquad::Low, 1200, 0.7);
  double p1 = 0, p2 = 0, p3 = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    const double env = std::min(1.0, t / 0.3) * std::min(1.0, std::max(0.0, length - t) / 0.4);
    // The third phase runs at half the frequency and drives a sine an octave below, which gives
    // the pad its weight.
    p1 += hz / kRate, p2 += hz * 1.006 / kRate, p3 += hz * 0.5 / kRate;
    p1 -= std::floor(p1), p2 -= std::floor(p2), p3 -= std::floor(p3);
    b[i] = low.run((2 * p1 - 1) + (2 * p2 - 1) + 0.6 * std::sin(2 * kPi * p3)) * env * 0.3;
  }
  return b;
}

Buffer pluck(double hz, double length) {
  Buffer b = silence(length);
  Biquad low(Biquad::Low, 3000, 0.8);
  double p = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    // The low pass closes from 3300 Hz towards 300 Hz within a fraction of a second, which makes a
    // steady square wave sound plucked.
    low.tune(300 + 3000 * decay(t, 0.08));
    p += hz / kRate;
    p -= std::floor(p);
    b[i] = low.run(p < 0.5 ? 1.0 : -1.0) * attackDecay(t, 0.003, 0.18) * 0.4;
  }
  return b;
}

Buffer kick() {
  Buffer b = silence(0.3);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    // The pitch drops from 155 Hz towards 45 Hz, and that quick fall gives the drum its punch.
    phase += 2 * kPi * (45 + 110 * decay(t, 0.03)) / kRate;
    b[i] = std::sin(phase) * attackDecay(t, 0.002, 0.12);
  }
  return b;
}

Buffer snare(std::uint32_t seed) {
  Buffer b = silence(0.25);
  Noise n(seed);
  Biquad band(Biquad::Band, 1800, 0.8);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    b[i] = band.run(n.next()) * decay(t, 0.06) * 1.5 + std::sin(2 * kPi * 190 * t) * decay(t, 0.04) * 0.4;
  }
  return b;
}

Buffer hat(std::uint32_t seed) {
  Buffer b = silence(0.06);
  Noise n(seed);
  Biquad high(Biquad::High, 7000, 0.7);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = high.run(n.next()) * decay(timeOf(i), 0.015);
  return b;
}

Buffer arpeggio(const std::vector<double>& semis, double step, double noteLength, double tail) {
  // The last note begins one step before the steps end, so it always fits: four notes at 0.09 s
  // start by 0.27 s and end at 0.84 s in a buffer of 0.93 s.
  Buffer b = silence(step * static_cast<double>(semis.size()) + noteLength + tail);
  for (std::size_t k = 0; k < semis.size(); ++k)
    mixInto(b, bell(noteHz(semis[k]), noteLength + tail, 0.35), step * static_cast<double>(k), 1.0);
  normalise(b, 0.8);
  return b;
}

Buffer coins() {
  Buffer b = silence(0.7);
  for (int k = 0; k < 7; ++k) {
    // The two pitch patterns repeat after 3 and 2 coins, so six pairs pass before one returns.
    // Each coin is also 0.06 quieter than the one before.
    Buffer c = bell(2400 + 180 * (k % 3), 0.15, 0.05);
    mixInto(c, bell(3650 + 90 * (k % 2), 0.15, 0.04), 0, 0.6);
    mixInto(b, c, 0.075 * k, 1.0 - 0.06 * k);
  }
  normalise(b, 0.75);
  return b;
}

Buffer fanfare() {
  // C major rising to a held chord.
  Buffer b = silence(2.6);
  // Each row is semitones from A4, start and length in seconds. The last note starts at 1.3 s
  // together with the chord and the kick below.
  const double lead[][3] = {{3, 0.0, 0.18}, {7, 0.2, 0.18},  {10, 0.4, 0.18},
                            {15, 0.6, 0.5}, {10, 1.1, 0.15}, {15, 1.3, 1.2}};
  for (const auto& n : lead) mixInto(b, brass(noteHz(n[0]), n[2]), n[1], 1.0);
  for (double s : {-9.0, -5.0, -2.0, 3.0}) mixInto(b, brass(noteHz(s), 1.2, 1500), 1.3, 0.5);
  mixInto(b, kick(), 1.3, 0.8);
  fadeOut(b, 0.3);
  normalise(b, 0.85);
  return b;
}

Buffer gameOver() {
  // A slow falling minor line over a low drone.
  Buffer b = silence(2.8);
  const double line[][2] = {{-2, 0.0}, {-5, 0.45}, {-7, 0.9}, {-10, 1.35}};
  // Notes starting before 1.3 s are short; only the last, at 1.35 s, is held for 1.4 s and ends at
  // 2.75 s, inside the buffer.
  for (const auto& n : line) mixInto(b, brass(noteHz(n[0]), n[1] < 1.3 ? 0.42 : 1.4, 1200), n[1], 1.0);
  mixInto(b, pad(noteHz(-26), 2.8), 0.0, 0.8);
  fadeOut(b, 0.5);
  normalise(b, 0.8);
  return b;
}

/// A loop of `bars` 4/4 bars; every part is written with wrap-around so the end flows into the start.
struct Loop {
  double beat;
  Buffer b;
  // At 96 beats a minute a beat is 0.625 s, so four bars make 10 s. The buffer's length is fixed
  // here, and add only folds parts into it.
  Loop(double bpm, int bars) : beat(60.0 / bpm), b(silence(60.0 / bpm * 4 * bars)) {}
  void add(const Buffer& part, double beats, double gain) { mixInto(b, part, beats * beat, gain, true); }
};

Buffer menuMusic() {
  // Am - F - C - G at 96 beats a minute: pads, a gentle arpeggio and a soft pulse.
  Loop m(96, 4);
  const double chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // from A3 = -12
  for (int bar = 0; bar < 4; ++bar) {
    // Pads last 4.2 beats in a bar of 4, so neighbouring chords overlap. The last bar's pads run
    // 0.125 s past the end and land on the start of the loop.
    for (double s : chords[bar]) m.add(pad(noteHz(s - 12), m.beat * 4.2), bar * 4.0, 0.5);
    m.add(pad(noteHz(chords[bar][0] - 24), m.beat * 4.2), bar * 4.0, 0.5);
    for (int e = 0; e < 8; ++e) {
      // The second half of the bar moves up an octave while e % 3 keeps cycling: the first bar
      // plays 0, 3, 7, 0, 15, 19, 12, 15.
      const double s = chords[bar][e % 3] + (e >= 4 ? 12 : 0);
      m.add(pluck(noteHz(s), m.beat * 0.9), bar * 4.0 + e * 0.5, 0.45);
    }
    m.add(kick(), bar * 4.0, 0.5);
    m.add(kick(), bar * 4.0 + 2.5, 0.35);
    for (int h = 0; h < 4; ++h) m.add(hat(static_cast<std::uint32_t>(bar * 4 + h)), bar * 4.0 + h + 0.5, 0.15);
  }
  normalise(m.b, 0.7);
  return m.b;
}

Buffer ingameMusic() {
  // Dm - Bb - C - A at 100 beats a minute: a driving bass line, drums and stabs.
  Loop m(100, 4);
  const double roots[4] = {-7, -11, -9, -12};
  // Semitones from root to third: 3 makes the first chord minor, 4 makes the others major. The
  // entries must stay in step with roots.
  const double thirds[4] = {3, 4, 4, 4};
  for (int bar = 0; bar < 4; ++bar) {
    const double r = roots[bar];
    // Eight bass notes a bar, two octaves below the root, with the fourth and eighth an octave
    // higher. At 0.45 beats each they end just before the next begins.
    for (int e = 0; e < 8; ++e)
      m.add(pluck(noteHz(r - 24 + (e % 4 == 3 ? 12 : 0)), m.beat * 0.45), bar * 4.0 + e * 0.5, 0.9);
    for (double s : {r, r + thirds[bar], r + 7}) m.add(brass(noteHz(s), m.beat * 0.35, 1800), bar * 4.0 + 1.5, 0.3);
    for (double s : {r, r + thirds[bar], r + 7}) m.add(pad(noteHz(s - 12), m.beat * 4.1), bar * 4.0, 0.25);
    m.add(kick(), bar * 4.0, 0.9);
    m.add(kick(), bar * 4.0 + 1.75, 0.6);
    m.add(kick(), bar * 4.0 + 2.0, 0.9);
    m.add(snare(static_cast<std::uint32_t>(bar * 2)), bar * 4.0 + 1, 0.55);
    m.add(snare(static_cast<std::uint32_t>(bar * 2 + 1)), bar * 4.0 + 3, 0.55);
    for (int h = 0; h < 8; ++h)
      m.add(hat(static_cast<std::uint32_t>(100 + bar * 8 + h)), bar * 4.0 + h * 0.5, h % 2 ? 0.12 : 0.2);
  }
  normalise(m.b, 0.7);
  return m.b;
}

// ---- output ----

// ---- the parachute intro ----

/// Rushing air for the free fall: band-limited noise whose brightness swells and falls, a seamless loop.
Buffer wind() {
  const double length = 4.0;
  Buffer b = silence(length);
  Noise n(31);
  Biquad low(Biquad::Low, 900, 0.7), band(Biquad::Band, 500, 0.5);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double u = timeOf(i) / length;
    band.tune(420 + 260 * std::sin(2 * kPi * u) + 120 * std::sin(6 * kPi * u));
    const double x = n.next();
    b[i] = low.run(x) * 0.6 + band.run(x) * (1.2 + 0.5 * std::sin(4 * kPi * u));
  }
  // Cross-fade the ends so the loop has no click.
  const auto fade = static_cast<std::size_t>(0.2 * kRate);
  // The tail cut off below is blended into the head. The new first sample is the one that
  // originally followed the last kept sample, so the join runs on without a jump. It must happen
  // before the resize, which leaves 3.8 s of the 4 s.
  for (std::size_t i = 0; i < fade; ++i) {
    const double k = static_cast<double>(i) / static_cast<double>(fade);
    b[i] = b[i] * k + b[b.size() - fade + i] * (1 - k);
  }
  b.resize(b.size() - fade);
  normalise(b, 0.5);
  return b;
}

/// A helicopter's rotor: low thumps of the blades (four blades at five turns a second) over a turbine whine.
Buffer rotor() {
  const double length = 2.0;
  Buffer b = silence(length);
  Noise n(32);
  Biquad thump(Biquad::Low, 160, 0.9), whine(Biquad::Band, 1800, 6);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    // The fraction of the current blade pass, from 0 to 1; the thump's gain falls from 2.5 to
    // about 0.3 across it. Two seconds hold 40 whole passes and 3600 whole cycles of the whine's
    // sine, so both meet at the loop point.
    const double beat = t * 20.0 - std::floor(t * 20.0);  // 20 blade passes a second
    const double x = n.next();
    b[i] = thump.run(x) * (0.3 + 2.2 * std::exp(-beat * 9)) + whine.run(x) * 0.25 +
           0.05 * std::sin(2 * kPi * 1800 * t);
  }
  normalise(b, 0.55);
  return b;
}

/// The canopy snapping open: a burst of fabric noise with a low pop.
Buffer canopy() {
  Buffer b = silence(0.7);
  Noise n(33);
  Biquad cloth(Biquad::Band, 1200, 0.8);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = timeOf(i);
    // The pop sinks from 90 Hz to 62 Hz over the 0.7 s.
    phase += 2 * kPi * (90 - 40 * t) / kRate;
    b[i] = cloth.run(n.next()) * attackDecay(t, 0.03, 0.12) * 2 + std::sin(phase) * decay(t, 0.09);
  }
  normalise(b, 0.6);
  return b;
}

// The header and samples are put out byte by byte, low byte first as WAV requires, so the result
// does not depend on the machine's byte order. Samples are clamped before scaling because a larger
// value would not fit in 16 bits.
bool writeWav(const std::filesystem::path& path, const Buffer& b) {
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767));
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.put(static_cast<char>(v >> (8 * k) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
  // chunk's header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  // Format 1 is plain PCM, followed by one channel, the sample rate, bytes per second, bytes per
  // sample frame and bits per sample. Going to stereo or another depth means changing these
  // together.
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
  // The stream remembers a failed open or write, so this single test covers the calls above.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "content/sounds";
  std::filesystem::create_directories(folder);

  // The names become file names, so each must be unique or a later sound would overwrite an
  // earlier one. Lambdas fix the arguments of shared generators; the others are listed directly.
  std::vector<std::pair<std::string, std::function<Buffer()>>> sounds = {
      //                         crack  tau    body   tau    thump tau   tail  tau   length echo
      {"shot_pistol",
       [] {
         return gunshot({3000, 0.012, 2200, 0.035, 150, 0.05, 900, 0.12, 0.45, 0.09}, 1);
       }},
      {"shot_shotgun",
       [] {
         return gunshot({2000, 0.02, 1100, 0.07, 85, 0.12, 600, 0.25, 0.8, 0.12}, 2);
       }},
      {"shot_mp5",
       [] {
         return gunshot({4000, 0.008, 3000, 0.02, 180, 0.03, 1200, 0.06, 0.22, 0.05}, 3);
       }},
      {"shot_ak47",
       [] {
         return gunshot({2500, 0.015, 1500, 0.045, 110, 0.07, 800, 0.14, 0.45, 0.08}, 4);
       }},
      {"shot_m4",
       [] {
         return gunshot({3200, 0.011, 2000, 0.035, 130, 0.05, 1000, 0.1, 0.4, 0.07}, 5);
       }},
      {"shot_sniper",
       [] {
         return gunshot({2800, 0.02, 1300, 0.06, 70, 0.15, 500, 0.45, 1.3, 0.28}, 6);
       }},
      {"explosion", explosion},
      {"footstep1", [] { return footstep(11); }},
      {"footstep2", [] { return footstep(12); }},
      {"footstep3", [] { return footstep(13); }},
      {"footstep4", [] { return footstep(14); }},
      {"alert1",
       [] {
         return voiced(
             0.55, [](double u) { return 230 + 60 * std::sin(kPi * u); }, 750, 1200, 500, 1500, 21);
       }},
      {"alert2",
       [] {
         return voiced(
             0.45, [](double u) { return 260 - 70 * u; }, 600, 1000, 400, 2000, 22);
       }},
      {"alert3",
       [] {
         return voiced(
             0.6, [](double u) { return u < 0.4 ? 210 : 280; }, 700, 1100, 650, 1700, 23);
       }},
      {"hit", [] { return thwack(0.25, 220, 70, 24); }},
      {"death",
       [] {
         return voiced(
             1.0, [](double u) { return 190 - 100 * u; }, 650, 1100, 400, 800, 25);
       }},
      {"click",
       [] {
         Buffer b = mechanicalClick(0.05, 2200, 0.006, 26);
         normalise(b, 0.6);
         return b;
       }},
      {"play_click",
       [] {
         Buffer b = silence(0.14);
         mixInto(b, bell(880, 0.07, 0.03), 0, 1);
         // The second tone starts at 0.05 s, while the first still rings, and ends at 0.13 s, just
         // inside the buffer.
         mixInto(b, bell(1320, 0.08, 0.03), 0.05, 1);
         normalise(b, 0.6);
         return b;
       }},
      {"reward",
       [] {
         return arpeggio({3, 7, 10, 15}, 0.09, 0.12, 0.45);
       }},
      {"cash_count", coins},
      {"checkpoint",
       [] {
         return arpeggio({10, 17}, 0.14, 0.15, 0.4);
       }},
      {"level_complete", fanfare},
      {"game_over", gameOver},
      {"music_menu", menuMusic},
      {"music_ingame", ingameMusic},
      {"reload", reload},
      {"empty_click",
       [] {
         Buffer b = mechanicalClick(0.08, 1400, 0.008, 27);
         normalise(b, 0.55);
         return b;
       }},
      {"grenade_throw", grenadeThrow},
      {"horse_gallop", gallop},
      {"horse_jump", horseJump},
      {"wind", wind},
      {"rotor", rotor},
      {"canopy_open", canopy},
      {"landing", [] { return thwack(0.35, 140, 55, 34); }},
  };

  std::uintmax_t total = 0;
  for (const auto& [name, make] : sounds) {
    const auto path = folder / (name + ".wav");
    const Buffer b = make();
    // The first failure ends the run with exit code 1; files already written stay in the folder.
    if (!writeWav(path, b)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
    // The stream was closed when writeWav returned, so the size on disk is complete here.
    total += std::filesystem::file_size(path);
    std::printf("%-16s %6.2f s\n", name.c_str(), static_cast<double>(b.size()) / kRate);
  }
  std::printf("%zu sounds, %.2f MB\n", sounds.size(), static_cast<double>(total) / (1024.0 * 1024.0));
  return 0;
}
