#include "game/sound/sound_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "tests/game/sound/sound_fixture.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using sound_test::SoundWorld;

TEST(SoundLoaderTest, KeptClipsAreReadOnceAndOthersOnEveryRequest) {
  SoundWorld w;
  w.Clip("Sounds/Kept", 0.2f);
  w.Clip("Sounds/Fresh", 0.2f);
  w.Library(SoundWorld::Record("Kept", "FX", true, "Sounds/Kept.wav") + "," +
            SoundWorld::Record("Fresh", "BG", false, "Sounds/Fresh.ogg.bak"));
  SoundLoader* library = SoundLoader::Instance();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(SoundLoader::Instance(), library) << "one library per World";
  EXPECT_EQ(library->GetBGs(), std::vector<std::string>{"Fresh"});
  EXPECT_EQ(library->GetIds(), std::vector<std::string>{"Kept"});

  auto kept = library->GetClip("Kept");
  ASSERT_TRUE(kept);
  EXPECT_FLOAT_EQ(kept->length(), 0.2f);
  EXPECT_EQ(library->GetClip("Kept"), kept);
  EXPECT_EQ(library->preLoad.count("Kept"), 1u);

  // The route is cut at its first ".", whatever follows.
  auto fresh = library->GetClip("Fresh");
  ASSERT_TRUE(fresh);
  EXPECT_NE(library->GetClip("Fresh"), fresh);
  EXPECT_EQ(library->preLoad.count("Fresh"), 0u);
  // A kept clip stays even when its file goes; a fresh one is read again.
  std::filesystem::remove(w.dir.resources() / "Sounds/Kept.wav");
  std::filesystem::remove(w.dir.resources() / "Sounds/Fresh.wav");
  EXPECT_EQ(library->GetClip("Kept"), kept);
  eng::LogCapture log;
  EXPECT_FALSE(library->GetClip("Fresh"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Clip Fresh not found"));
}

TEST(SoundLoaderTest, MissingAndBrokenClipsPlayNothing) {
  SoundWorld w;
  w.Clip("Song", 5.0f);
  w.dir.Write("Broken.wav", "RIFF\x04\x00\x00\x00WAVE");
  w.Library(SoundWorld::Record("Song", "BG", false, "Song") + "," +
            SoundWorld::Record("Gone", "FX", true, "Nowhere/Gone") + "," +
            SoundWorld::Record("Broken", "FX", false, "Broken"));
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  eng::LogCapture log;
  c->PlaySound("Unknown");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << "an id the library lacks is silent";
  for (const char* id : {"Gone", "Broken"}) {
    log.Clear();
    c->PlaySound(id);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("Clip ") + id + " not found"))
        << id;
    EXPECT_TRUE(c->FXs.empty());
  }
  EXPECT_TRUE(log.Contains("Broken.wav")) << "the unreadable file is named";
  // A missing file is looked for again at the next request.
  log.Clear();
  c->PlaySound("Gone");
  EXPECT_TRUE(log.Contains("Clip Gone not found"));
  EXPECT_TRUE(sound_test::Playing(*c)->isPlaying()) << "the music is untouched";
}

TEST(SoundLoaderTest, ABadLibraryIsRefusedWithTheFaultNamed) {
  struct Case {
    const char* records;
    const char* error;
  };
  const Case cases[] = {
      {R"({"id": "A", "kind": "FX", "route": "A"}, {"id": "A", "kind": "BG", "route": "B"})",
       "\"A\" is given twice"},
      {R"({"kind": "FX", "route": "A"})", "has no id"},
      {R"({"id": "A", "kind": "Loud", "route": "A"})", "kind"},
  };
  for (const Case& c : cases) {
    SoundWorld w;
    w.Library(c.records);
    eng::LogCapture log;
    EXPECT_EQ(SoundLoader::Instance(), nullptr) << c.records;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error)) << c.records;
    EXPECT_TRUE(log.Contains("SoundLoader")) << c.records;
  }
}

TEST(SoundLoaderTest, TheShippedLibraryHoldsEveryClipAndTheLobbyWaitsForTheKeptOnes) {
  testing_support::GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  SoundLoader* library = SoundLoader::Instance();
  ASSERT_NE(library, nullptr);
  EXPECT_GE(library->GetBGs().size(), 4u);
  for (const SoundLoader::sound& s : library->Music) {
    if (s.keep) EXPECT_EQ(library->preLoad.count(s.id), 1u) << s.id << " read before the lobby";
    auto clip = library->GetClip(s.id);
    ASSERT_TRUE(clip) << s.id;
    EXPECT_EQ(clip->frequency(), 48000) << s.id;
  }
  for (const char* id : {"Hit", "ZombieDeath", "BossRoar", "BossDeath", "HordeWarning",
                         "CoinCollect", "CoinCredit", "AbilityCharged", "AbilityBlast", "PetBite1",
                         "PetBite2", "PetBite3", "PetBite4", "PetBite5", "Button", "Purchase",
                         "Victory", "Death", "CountdownTick", "Pistol", "Shotgun", "Flamer",
                         "Launcher", "Blaster"})
    EXPECT_EQ(library->dict.count(id), 1u) << id;
}

TEST(SoundLoaderTest, AStoredSoundOffMeansSilenceFromTheFirstFrameOfTheRun) {
  testing_support::GameRun run(R"({"useSound": 0})");
  ASSERT_TRUE(run.started()) << run.startError();
  run.Frames(1);
  float dB = 0;
  ASSERT_TRUE(run.world().Service<eng::AudioMixer>().GetFloat("Volume", dB));
  EXPECT_FLOAT_EQ(dB, -80.0f);
  ASSERT_TRUE(run.UntilLobby());
  ASSERT_TRUE(run.world().Service<eng::AudioMixer>().GetFloat("Volume", dB));
  EXPECT_FLOAT_EQ(dB, -80.0f);
}

}  // namespace
}  // namespace game
