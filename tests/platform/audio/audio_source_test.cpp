/*
 * Drives audio sources through a headless world and checks what the audio system reports back: the
 * voices of a source, the peak of the last frame and the record of plays. The fixture installs the
 * system and turns mix measuring on before a test adds its sources; a typical test then starts
 * sounds, lets world time pass with test::Run and reads the state again. Later tests write clip
 * files of their own to follow decoding, errors, preloading and the music cache. The device test
 * runs no frames at all, because there the device thread moves the voices on.
 */
#include "platform/audio/audio_source.h"

#include <SDL.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asset_store.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/internal/audio_synth.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "support/scratch_path.h"
#include "support/test_world.h"

namespace cc {
namespace {

const std::string kData = std::string(CC_AUDIO_TEST_DATA_DIR);

// A headless world over the audio test folder (blip.json lasts 0.1 s, long.json 1 s).
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = test::MakeWorld({kData});
    audio = &AudioSystem::Install(*world);
    audio->MeasureHeadlessMix(true);  // these tests listen to the mix
  }
  // Adds a new object with one source to the world, which owns both. Leaving the clip out gives a
  // source without a main sound, for tests that hand their clip to PlayOneShot.
  AudioSource& Source(const std::string& name, const char* clip = nullptr) {
    auto& s = *world->CreateObject(name)->AddComponent<AudioSource>();
    if (clip) s.clip = Asset<AudioClip>(clip);
    return s;
  }
  // Resolves the path at once against the fixture's world. The world keeps the clip, so callers
  // free nothing and the same path gives the same pointer again.
  const AudioClip* Clip(const char* path) { return Asset<AudioClip>(path).get(*world); }

  // Declared before the world, so it is built first and destroyed last and also catches what is
  // logged while the world is made or torn down.
  LogCapture log;
  std::unique_ptr<World> world;
  // Points at the service installed in the world, so it is valid only while the world lives.
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, HeadlessHasNoDeviceAndIsSilentByDefault) {
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_EQ(&AudioSystem::Install(*world), audio) << "installing twice keeps one service";
  test::Run(*world, 0.1);
  EXPECT_EQ(audio->lastFramePeak(), 0.0f);
}

// Voice time has to advance even when no samples are made: the 0.1 s blip still plays at 0.05 s
// and is over at 0.15 s. Playing it again with measuring on shows that the zero peak came from the
// switch and not from a silent clip.
TEST_F(AudioSourceTest, AnUnmeasuredMixIsSilentButItsVoicesStillEnd) {
  audio->MeasureHeadlessMix(false);
  AudioSource& s = Source("Blip", "sounds/blip.json");
  s.Play();
  test::Run(*world, 0.05);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(audio->lastFramePeak(), 0.0f) << "nobody listens: no samples are made";
  test::Run(*world, 0.1);  // the blip lasts 0.1 s
  EXPECT_FALSE(s.isPlaying());
  audio->MeasureHeadlessMix(true);
  s.Play();
  test::Run(*world, 0.05);
  EXPECT_GT(audio->lastFramePeak(), 0.01f);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSourceAndAreRecorded) {
  AudioSource& hits = Source("Rex");
  hits.volume = 0.5f;
  // Moves the clock off zero, so the check of the recorded time below cannot pass on a record that
  // was left at 0.
  test::Run(*world, 0.25);
  hits.PlayOneShot(Asset<AudioClip>("sounds/long.json"));
  hits.PlayOneShot(Clip("sounds/blip.json"), 0.5f);
  EXPECT_EQ(audio->VoiceCount(hits), 2) << "the second one-shot must not cut the first";
  EXPECT_FALSE(hits.isPlaying()) << "one-shots are not the main sound";

  ASSERT_EQ(audio->plays().size(), 2u);
  const AudioPlayRecord& second = audio->plays()[1];
  EXPECT_NEAR(second.time, world->time(), 1e-9);
  EXPECT_EQ(second.object, "Rex");
  EXPECT_EQ(second.clip, "sounds/blip.json");
  // The source's volume times the scale given to the call: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(second.volume, 0.25f);
  EXPECT_FLOAT_EQ(second.pitch, 1.0f);
  EXPECT_TRUE(second.oneShot);

  test::Run(*world, 0.3);  // the blip is over, the long clip is not
  EXPECT_EQ(audio->VoiceCount(hits), 1);
  test::Run(*world, 1.0);
  EXPECT_EQ(audio->VoiceCount(hits), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainSoundFromItsStart) {
  AudioSource& music = Source("Music", "sounds/long.json");
  music.Play();
  test::Run(*world, 0.7);
  music.Play();
  test::Run(*world, 0.7);  // 1.4 s after the first start: only a restart still sounds
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(audio->VoiceCount(music), 1) << "the cut sound must not linger";
  // Now at 1.9 s: the second start came at 0.7 s, so its 1 s clip ended at 1.7 s.
  test::Run(*world, 0.5);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(audio->plays().size(), 2u);
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStopped) {
  AudioSource& s = Source("Loop", "sounds/blip.json");
  s.loop = true;
  s.Play();
  s.PlayOneShot(Clip("sounds/long.json"));
  // By 1.5 s the 1 s one-shot has ended by itself, and one pass of the blip would have ended at
  // 0.1 s, so the peak below can only come from the loop.
  test::Run(*world, 1.5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(audio->lastFramePeak(), 0.1f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  // The peak belongs to a frame that has already run, so frames must pass after Stop before it can
  // drop to zero.
  test::Run(*world, 0.05);
  EXPECT_EQ(audio->VoiceCount(s), 0);
  EXPECT_EQ(audio->lastFramePeak(), 0.0f);
}

TEST_F(AudioSourceTest, PitchResamplesAndVolumeReachesPlayingVoices) {
  AudioSource& fast = Source("Fast", "sounds/long.json");
  AudioSource& normal = Source("Normal", "sounds/long.json");
  fast.SetPitch(2.0f);
  fast.Play();
  normal.Play();
  // At pitch 2 the 1 s clip lasts 0.5 s, so at 0.6 s it is over while the normal one has 0.4 s
  // left.
  test::Run(*world, 0.6);
  EXPECT_FALSE(fast.isPlaying()) << "twice the rate ends in half the time";
  EXPECT_TRUE(normal.isPlaying());

  normal.volume = 0.0f;  // a field written directly, as the game's volume settings do
  // Ends at 0.7 s, while the normal clip is still running until 1 s, so the low peak shows the new
  // volume and not the end of the sound.
  test::Run(*world, 0.1);
  EXPECT_LT(audio->lastFramePeak(), 0.01f);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
  AudioSource& s = Source("Doomed", "sounds/long.json");
  s.Play();
  world->Destroy(&s.gameObject());
  test::Run(*world, 0.05);
  // Asks the mixer for its total instead of the count for s, because s must not be touched once
  // its object is destroyed. The 1 s clip would still be sounding at 0.05 s if destruction did not
  // cut it.
  EXPECT_EQ(audio->mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, SceneFieldsLoadAndPlayOnAwake) {
  ASSERT_TRUE(world->LoadSceneNow("Jukebox"));
  EXPECT_TRUE(world->content().errors().empty());
  auto* music = world->Find("Music")->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_EQ(audio->plays().size(), 1u) << "only the source marked playOnAwake starts";
  EXPECT_EQ(audio->plays()[0].object, "Music");
  EXPECT_FLOAT_EQ(audio->plays()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(audio->plays()[0].pitch, 1.5f);
  EXPECT_FALSE(audio->plays()[0].oneShot);

  // Stops the sound through the type registry by operation name, which checks that the registered
  // Stop acts on the live component just as a direct call does.
  const TypeInfo* type = TypeRegistry::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->FindOperation("Stop"), nullptr);
  type->Call(*music, *type->FindOperation("Stop"), {});
  EXPECT_FALSE(music->isPlaying());
}

// ---- clip loading ----------------------------------------------------------------------------

class ClipFileTest : public AudioSourceTest {
 protected:
  // Makes the scratch folder when needed but not the file; the caller writes that.
  std::filesystem::path Temp(const std::string& name) {
    auto dir = std::filesystem::path(test::ScratchPath("audio"));
    std::filesystem::create_directories(dir);
    return dir / name;
  }
  // 16-bit PCM, interleaved when stereo.
  void WriteWav(const std::filesystem::path& p, int rate, int channels,
                const std::vector<int16_t>& samples) {
    // The samples vector counts values, not frames: 2205 stereo frames are 4410 values and 8820
    // bytes.
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the tag and the size field themselves, so the 44 header bytes count
    // as 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(rate);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 22050 * 2 * 2 = 88200 and 4.
    u32(rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  }
};

TEST_F(ClipFileTest, WavDecodesWithoutADeviceAndDownmixesToMono) {
  // 2205 frames at 22050 Hz last 0.1 s. Averaging left 16384 / 32768 = 0.5 with right 0 gives the
  // expected 0.25, where taking one channel would give 0.5 or 0 and summing 0.5. The clip keeps
  // the file's own rate.
  std::vector<int16_t> stereo;
  for (int i = 0; i < 2205; ++i) {
    stereo.push_back(16384);  // left 0.5
    stereo.push_back(0);      // right 0
  }
  auto path = Temp("stereo.wav");
  WriteWav(path, 22050, 2, stereo);
  const AudioClip* clip = Clip(path.c_str());
  ASSERT_NE(clip, nullptr) << (log.lines().empty() ? "" : log.lines().back());
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->frames(), 2205u);
  EXPECT_NEAR(clip->samples()[100], 0.25f, 1e-3);
  EXPECT_NEAR(clip->length(), 0.1, 1e-9);
  EXPECT_EQ(Clip(path.c_str()), clip) << "loaded once, then cached";
}

TEST_F(ClipFileTest, UnloadableClipsAreOneContentErrorAndPlayNothing) {
  struct Case {
    const char* path;
    const char* fragment;  // in the error line
  } cases[] = {
      {"sounds/missing.json", "content error: sounds/missing.json: /: missing file"},
      {"broken/bad_wave.json", "content error: broken/bad_wave.json: /layers/0/wave:"},
      {"sounds/readme.txt", "content error: sounds/readme.txt: /: not an audio clip"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so the count below covers one file only. Play and PlayOneShot both ask
    // for the same broken clip, yet it may be reported just once. The world's own error list is
    // not cleared and so reaches three at the end.
    log.Clear();
    AudioSource& s = Source("Broken", c.path);
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log.Count("content error"), 1) << c.path;
    EXPECT_TRUE(log.Contains(c.fragment)) << (log.lines().empty() ? "no log" : log.lines().front());
  }
  EXPECT_TRUE(audio->plays().empty());
  EXPECT_EQ(world->content().errors().size(), 3u);
}

TEST_F(ClipFileTest, FirstSceneLoadPreloadsSoundsAndReportsTheirErrors) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto root = Temp("preload_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "sounds");
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::copy_file(kData + "/project.json", root / "project.json");
  // The scene has no objects and so names no clip, which means the error for typo.json can only
  // come from the preloading. Each temporary stream closes at the end of its statement, so the
  // files are complete before the world reads them.
  std::ofstream(root / "scenes/Jukebox.json") << R"({"objects": []})";
  std::ofstream(root / "sounds/fine.json") << R"({"layers": [{"duration": 0.1}]})";
  std::ofstream(root / "sounds/typo.json") << R"({"layers": [{"duration": 0.1, "gian": 2}]})";
  auto w = test::MakeWorld({root.string()});
  AudioSystem::Install(*w);
  log.Clear();
  ASSERT_TRUE(w->LoadSceneNow("Jukebox"));
  ASSERT_EQ(w->content().errors().size(), 1u);
  EXPECT_NE(w->content().errors()[0].find("sounds/typo.json: /layers/0/gian: unknown key"),
            std::string::npos)
      << w->content().errors()[0];
  std::filesystem::remove_all(root);
}

TEST_F(ClipFileTest, OggWithoutADeviceIsASilentClip) {
  auto path = Temp("theme.ogg");
  // Only the four-byte Ogg page tag, with nothing to decode behind it. The clip still comes back
  // non-null, with zero frames, and a one-shot of it leaves no voice behind.
  std::ofstream(path) << "OggS";
  const AudioClip* clip = Clip(path.c_str());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 0u);
  EXPECT_TRUE(log.Contains("using a silent clip"));
  AudioSource& s = Source("Theme");
  s.PlayOneShot(clip);
  test::Run(*world, 0.05);
  EXPECT_EQ(audio->VoiceCount(s), 0);
}

// The real backend, through SDL's dummy driver: a device that consumes the mix in real time.
TEST(AudioDeviceTest, OpensMixesInRealTimeAndDecodesOgg) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    WorldOptions o;
    o.contentRoot = kData;
    o.headless = false;
    World world(o);
    LogCapture log;
    AudioSystem& audio = AudioSystem::Install(world);
    if (!audio.hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";

    const AudioClip* ogg = Asset<AudioClip>("sounds/tone.ogg").get(world);
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->length(), 0.25, 0.01);

    auto& s = *world.CreateObject("Beeper")->AddComponent<AudioSource>();
    s.clip = Asset<AudioClip>("sounds/blip.json");
    // Asking for the clip starts its synthesis. Until the wait below has finished, it could still
    // be pending and hold no samples when Play is called.
    s.clip.get(world);
    audio.FinishBackgroundWork();  // a window's game makes it on a worker; no frame runs here
    s.Play();
    EXPECT_TRUE(audio.plays().empty()) << "only silent runs record plays";
    // The device thread, not the game's frames, moves the voice on: no frame runs here, so the
    // voice ends only because the device mixed it through. Waited for however long a loaded
    // machine takes; a device that never mixes leaves the test to the runner's time limit.
    while (s.isPlaying()) SDL_Delay(5);
    EXPECT_EQ(audio.VoiceCount(s), 0);
  }
  if (previous) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Music kept in the cache folder plays back the very samples the synthesiser made, and a
// damaged file there is said once and made again.
TEST(MusicCache, KeptMusicIsTheSynthesisedMusicAndADamagedFileIsMadeAgain) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(test::ScratchPath("music_cache"));
  // Cache files left by an earlier run would upset the count of .pcm files below.
  fs::remove_all(dir);
  fs::create_directories(dir / "music");
  std::ofstream(dir / "project.json") << "{}";
  const std::string music = R"({"tempo": 120, "loopBeats": 4,
      "instruments": {"lead": {"layers": [{}]}}, "patterns": {"p": "C4 . E4 ."},
      "tracks": [{"instrument": "lead", "sequence": ["p"]}]})";
  // Each copy has a path of its own, so the world cannot hand back the clip it holds.
  auto copy = [&](const std::string& name) {
    std::ofstream(dir / "music" / name) << music;
    return "music/" + name;
  };
  auto world = test::MakeWorld({dir.string()});
  AudioSystem& audio = AudioSystem::Install(*world);
  auto clip = [&](const std::string& name) { return world->assets().Get<AudioClip>(copy(name)); };
  // Rendered directly, without the cache, as the reference for all three copies. Four beats at 120
  // bpm make a 2 s loop.
  const AudioSynth::Result made = AudioSynth::RenderText(music);
  ASSERT_TRUE(made.ok());
  audio.SetMusicCacheFolder((dir / "cache").string());
  const AudioClip* first = clip("a.json");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->samples(), made.samples);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir / "cache"))
    files += e.path().extension() == ".pcm";
  EXPECT_EQ(files, 1);

  const AudioClip* kept = clip("b.json");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->samples(), made.samples);

  // Cuts 100 bytes off the end of the kept file, so it no longer holds the whole loop.
  for (const auto& e : fs::directory_iterator(dir / "cache"))
    if (e.path().extension() == ".pcm") fs::resize_file(e.path(), fs::file_size(e.path()) - 100);
  LogCapture log;
  // The third copy has a new path but the same text, so it meets the shortened file that the first
  // copy left: the cache goes by content, not by path.
  const AudioClip* again = clip("c.json");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->samples(), made.samples);
  EXPECT_EQ(log.Count("is made again", LogLevel::Warning), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cc
