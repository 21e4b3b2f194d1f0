/*
 * Exercises audio sources, listeners and one-off sounds as game code uses them, through an engine
 * whose frames advance the sound clock. Starting and stopping a sound shows at once in isPlaying
 * and in the played log, while the mixer's voices and the positional gains are read after a frame
 * has run. The played log serves as the main witness: tests compare its entries, in order, with
 * the sounds they asked for. Durations are checked by advancing the engine, so no test waits for
 * real playback.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pd {
namespace {

/// A headless engine with the audio system on the null output and two short test clips beside the
/// game's own: "beep" (0.1 s) and "hum" (0.25 s).
class AudioSystemTest : public ::testing::Test {
 protected:
  // The system is installed on the engine member, which therefore has to be declared before the
  // reference to it.
  AudioSystemTest() : audio(AudioSystem::install(engine)) {
    log::clearCaptured();
    const int rate = audio.world().clips().sampleRate();
    // Sample counts are derived from the world's rate, so the mono clips last 0.1 s and 0.25 s
    // whatever that rate is.
    audio.world().clips().add({"beep", rate, 1, std::vector<float>(static_cast<std::size_t>(rate / 10), 0.5f)});
    audio.world().clips().add({"hum", rate, 1, std::vector<float>(static_cast<std::size_t>(rate / 4), 0.5f)});
  }
  // Only sets up the component; nothing sounds until the test calls Play or PlayOneShot.
  AudioSource& source(const std::string& name, const std::string& clip = {}, bool loop = false) {
    AudioSource& s = engine.world().create(name).addComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  // Flattens each entry to "kind clip source", such as "oneshot beep /Gun", so a whole history
  // compares in one expectation. Volume and frame are left out and checked separately where they
  // matter.
  std::vector<std::string> record() const {
    std::vector<std::string> out;
    for (const auto& r : audio.playedLog())
      out.push_back(std::string(PlayRecord::kindName(r.kind)) + " " + r.clip + " " + r.source);
    return out;
  }
  bool logged(const std::string& needle) {
    bool found = false;
    for (const auto& line : log::takeLines()) found = found || line.find(needle) != std::string::npos;
    return found;
  }
  Engine engine;
  AudioSystem& audio;
};

TEST_F(AudioSystemTest, OneShotsLayerWithoutInterruptingTheClip) {
  AudioSource& gun = source("Gun", "hum");
  gun.Play();
  gun.PlayOneShot("beep");
  gun.PlayOneShot("beep", 0.5f);
  // The two frames put the pistol shot on a later frame than the rest, which the recorded frame
  // number 1 confirms at the end.
  engine.frame();
  gun.PlayOneShot("shot_pistol");
  engine.frame();
  EXPECT_TRUE(gun.isPlaying());
  EXPECT_EQ(audio.world().playingCount(), 4u);
  EXPECT_EQ(audio.world().mixer().activeVoices(), 4u) << "the mixer has all four";

  // The one-shots end on their own; the clip is untouched and ends at its own length.
  engine.advanceRealTime(0.12);
  EXPECT_TRUE(gun.isPlaying());
  // The two 0.1 s beeps are over; the 0.25 s hum and the pistol shot remain. Another 0.15 s takes
  // the hum past its end as well.
  EXPECT_EQ(audio.world().playingCount(), 2u);
  engine.advanceRealTime(0.15);
  EXPECT_FALSE(gun.isPlaying());

  EXPECT_EQ(record(), (std::vector<std::string>{"play hum /Gun", "oneshot beep /Gun", "oneshot beep /Gun",
                                                "oneshot shot_pistol /Gun"}));
  EXPECT_FLOAT_EQ(audio.playedLog()[2].volume, 0.5f);
  EXPECT_EQ(audio.playedLog()[3].frame, 1u);
}

TEST_F(AudioSystemTest, ALoopPlaysUntilStoppedAndStaysStopped) {
  AudioSource& music = source("Music", "beep", true);
  music.Play();
  engine.advanceRealTime(1.0);  // ten times the clip's length
  EXPECT_TRUE(music.isPlaying());

  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  engine.frame();
  // The source reports silence immediately after Stop, but the mixer's voice count is checked only
  // once a frame has passed.
  EXPECT_EQ(audio.world().mixer().activeVoices(), 0u);
  engine.advanceRealTime(1.0);
  EXPECT_FALSE(music.isPlaying());
  music.Stop();  // stopping twice records nothing more

  // Play restarts from the start without a stop in between; Stop also silences the one-shots.
  music.Play();
  music.PlayOneShot("hum");
  music.Play();
  music.Stop();
  engine.frame();
  EXPECT_EQ(audio.world().playingCount(), 0u);
  // Restarting leaves two "play beep" entries with no stop between them. The last Stop writes one
  // entry per sound it ends, the clip first and then the one-shot.
  EXPECT_EQ(record(),
            (std::vector<std::string>{"play beep /Music", "stop beep /Music", "play beep /Music", "oneshot hum /Music",
                                      "play beep /Music", "stop beep /Music", "stop hum /Music"}));
}

TEST_F(AudioSystemTest, PitchChangesHowLongAClipLasts) {
  struct Case {
    float pitch;
    double seconds;
  };
  // The expected length is the clip's 0.25 s divided by the pitch: 0.125 s at 2 and 0.5 s at 0.5.
  for (const Case& c : {Case{1.0f, 0.25}, Case{2.0f, 0.125}, Case{0.5f, 0.5}}) {
    AudioSource& s = source("Voice", "hum");
    s.pitch = c.pitch;
    s.Play();
    int frames = 0;
    // The cap of 600 frames turns a sound that never ends into a failed expectation instead of a
    // hang.
    while (s.isPlaying() && frames < 600) {
      engine.frame();
      ++frames;
    }
    // The end is only noticed on a frame boundary, so the measured time may be off by up to one
    // and a half steps.
    EXPECT_NEAR(frames * engine.step(), c.seconds, 1.5 * engine.step()) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSystemTest, PositionalSourcesFollowTheirObjectAndTheCamera) {
  SceneObject& camera = engine.world().create("Camera");
  camera.addComponent<AudioListener>();
  AudioSource& engineHum = source("Truck", "hum", true);
  engineHum.spatialBlend = 1;
  engineHum.maxDistance = 100;
  engineHum.object().setPosition({10, 0, 0});
  engineHum.Play();
  engine.frame();
  auto [l, r] = audio.world().gainsOf(engineHum.voice());
  EXPECT_GT(r, l) << "to the right of the camera";
  // The ear facing the sound gets the full distance gain, here (1/10 - 1/100) / (1 - 1/100), about
  // 0.091. The source's minimum distance is left at its default, which this expectation takes to
  // be 1.
  EXPECT_NEAR(r, AudioWorld::distanceGain(10, 1, 100), 1e-5f);

  // Half a turn about the vertical axis puts +x on the camera's left, so the louder side must swap
  // even though the truck stays on +x.
  camera.setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  engineHum.object().setPosition({40, 0, 0});
  engine.frame();
  std::tie(l, r) = audio.world().gainsOf(engineHum.voice());
  EXPECT_GT(l, r) << "the camera turned round";
  EXPECT_NEAR(l, AudioWorld::distanceGain(40, 1, 100), 1e-5f);
}

TEST_F(AudioSystemTest, SoundsAtAPointAreRecordedAndEndWithTheScene) {
  AudioSource::PlayClipAtPoint("beep", {3, 0, 4}, 0.75f);
  AudioSource::PlayClipAtPoint("music_ingame", {0, 0, 0}, 1.0f);
  engine.frame();
  ASSERT_EQ(audio.playedLog().size(), 2u);
  EXPECT_EQ(audio.playedLog()[0].kind, PlayRecord::Kind::AtPoint);
  EXPECT_FLOAT_EQ(audio.playedLog()[0].volume, 0.75f);
  EXPECT_EQ(audio.world().playingCount(), 2u);
  engine.advanceRealTime(0.2);
  EXPECT_EQ(audio.world().playingCount(), 1u) << "the beep ended";

  // Loading another scene, even an empty one, must silence the music that was still playing.
  ASSERT_TRUE(engine.scenes().loadText(R"({"objects": []})", "empty.scene.json").empty());
  EXPECT_EQ(audio.world().playingCount(), 0u);

  const auto json = audio.playedLogJson(1);
  ASSERT_EQ(json.size(), 1u);
  // The log still ends with the music's own at-point entry, so ending along with the scene adds no
  // stop entry.
  EXPECT_EQ(json[0]["kind"], "atpoint");
  EXPECT_EQ(json[0]["clip"], "music_ingame");
}

TEST_F(AudioSystemTest, DisabledSourcesAndMissingClips) {
  AudioSource& s = source("Radio", "hum", true);
  s.Play();
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying()) << "disabling silences it";
  // Both calls are refused while the source is disabled and leave no trace in the played log, only
  // a message in the text log.
  s.Play();
  s.PlayOneShot("beep");
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(logged("the source is disabled"));

  s.setEnabled(true);
  s.clip = "no_such_clip";
  s.Play();
  // A name shaped like a path is treated as one more clip that does not exist: nothing plays and
  // nothing is recorded.
  s.PlayOneShot("../../etc/passwd");
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(logged("no clip 'no_such_clip'"));
  EXPECT_EQ(record(), (std::vector<std::string>{"play hum /Radio", "stop hum /Radio"}));
}

TEST_F(AudioSystemTest, ScenesAuthorSourcesAndCallThemByName) {
  ASSERT_TRUE(engine.scenes()
                  .loadText(R"({"objects": [
      {"name": "SoundController", "components": [
        {"type": "AudioSource", "fields": {"clip": "music_menu", "loop": true, "playOnAwake": true, "volume": 0.6}}]},
      {"name": "Camera", "components": [{"type": "AudioListener"}]}]})",
                            "menu.scene.json")
                  .empty());
  auto* music = engine.world().findPath("/SoundController")->getComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  // No frame has run yet: playOnAwake takes effect during the load itself.
  EXPECT_TRUE(music->isPlaying());
  engine.advanceRealTime(12.0);
  EXPECT_TRUE(music->isPlaying()) << "a loop outlasts its 10 s clip";
  EXPECT_EQ(music->type().field("playing")->write(*music), true);

  EXPECT_TRUE(music->call("PlayOneShot", Arg{std::string("click")}));
  EXPECT_TRUE(music->call("Stop"));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->type().field("playing")->write(*music), false);
  // The entries are the music's play, the click, and one stop for each of them, since Stop also
  // ends one-shots.
  ASSERT_EQ(audio.playedLog().size(), 4u);
  EXPECT_FLOAT_EQ(audio.playedLog()[0].volume, 0.6f);
  EXPECT_EQ(audio.playedLog()[1].clip, "click");
}

}  // namespace
}  // namespace pd
