/*
 * Checks how library records turn into clips: which are read once and kept, which are read on each
 * request, and what is logged when a record or its file is bad. The first three tests build a
 * small library on disk with SoundWorld; the last two run the shipped game through GameRun and
 * look at its own library and mixer. Where errors matter, the LogCapture is created before the
 * call that triggers the load, since it has to be there when the message is logged.
 */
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
  // The BG record shows up in GetBGs() alone, and the FX one in GetIds() alone.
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
  // The first clip is still held here, so a second read cannot land on the same address and pass
  // for the same clip.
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
  // Begins like a WAV file but carries no format and no samples: the file is found, yet no clip
  // can be made from it.
  w.dir.Write("Broken.wav", "RIFF\x04\x00\x00\x00WAVE");
  w.Library(SoundWorld::Record("Song", "BG", false, "Song") + "," +
            SoundWorld::Record("Gone", "FX", true, "Nowhere/Gone") + "," +
            SoundWorld::Record("Broken", "FX", false, "Broken"));
  // Has to exist before Controller(), because bringing the controller up loads the library, and
  // with it the kept clip "Gone".
  eng::LogCapture log;
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Clip Gone not found")) << "a kept clip is read at once";
  log.Clear();
  c->PlaySound("Unknown");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << "an id the library lacks is silent";
  c->PlaySound("Broken");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Clip Broken not found"));
  EXPECT_TRUE(log.Contains("Broken.wav")) << "the unreadable file is named";
  // A play that fails must leave no effect source behind.
  EXPECT_TRUE(c->FXs.empty());
  // Named once per clip, not at every play: a fight plays its shots many
  // times a second.
  log.Clear();
  // Both clips have had their one report by now, "Gone" at load and "Broken" at its first play, so
  // these six plays add nothing.
  for (int i = 0; i < 3; ++i)
    for (const char* id : {"Gone", "Broken"}) c->PlaySound(id);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  EXPECT_TRUE(sound_test::Playing(*c)->isPlaying()) << "the music is untouched";
}

TEST(SoundLoaderTest, ABadLibraryNamesItsFault) {
  struct Case {
    const char* records;
    const char* error;
    bool loads;  // the rest of the library stays usable
  };
  // Faults come in two degrees. A repeated or missing id drops just that record, and "A" stays
  // usable with its first route. An unknown kind refuses the whole library, and Instance() gives
  // null.
  const Case cases[] = {
      {R"({"id": "A", "kind": "FX", "route": "A"}, {"id": "A", "kind": "BG", "route": "B"})",
       "Music[1]: id \"A\" is given twice", true},
      {R"({"kind": "FX", "route": "B"}, {"id": "A", "kind": "FX", "route": "A"})",
       "Music[0]: the record has no id", true},
      {R"({"id": "A", "kind": "Loud", "route": "A"})", "kind", false},
  };
  for (const Case& c : cases) {
    // A World for each case: the library is one per World, so a shared one would keep the first
    // case's records.
    SoundWorld w;
    w.Library(c.records);
    eng::LogCapture log;
    SoundLoader* library = SoundLoader::Instance();
    EXPECT_EQ(library != nullptr, c.loads) << c.records;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error)) << c.records;
    EXPECT_TRUE(log.Contains("SoundLoader")) << c.records;
    if (library) {
      // Asserted before dict["A"] is read, since operator[] would insert an empty record for a
      // missing id.
      ASSERT_EQ(library->dict.count("A"), 1u);
      EXPECT_EQ(library->dict["A"].route, "A") << "the first record keeps the id";
    }
  }
}

TEST(SoundLoaderTest, TheShippedLibraryHoldsEveryClipAndTheLobbyWaitsForTheKeptOnes) {
  testing_support::GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  SoundLoader* library = SoundLoader::Instance();
  ASSERT_NE(library, nullptr);
  EXPECT_GE(library->GetBGs().size(), 4u);
  for (const SoundLoader::sound& s : library->Music) {
    // Looked at before the GetClip() below, so that a clip read by this test itself cannot pass
    // for one read before the lobby.
    if (s.keep) {
      EXPECT_EQ(library->preLoad.count(s.id), 1u) << s.id << " read before the lobby";
    }
    auto clip = library->GetClip(s.id);
    ASSERT_TRUE(clip) << s.id;
    EXPECT_EQ(clip->frequency(), 48000) << s.id;
  }
  // Playing an id the library lacks logs nothing, so a lost record would go unnoticed in play;
  // these ids are therefore checked by name.
  for (const char* id : {"Hit", "ZombieDeath", "BossRoar", "BossDeath", "HordeWarning",
                         "CoinCollect", "CoinCredit", "AbilityCharged", "AbilityBlast", "PetBite1",
                         "PetBite2", "PetBite3", "PetBite4", "PetBite5", "Button", "Purchase",
                         "Refused", "Victory", "Death", "CountdownTick", "Pistol", "Shotgun",
                         "Flamer", "Launcher", "Blaster"})
    EXPECT_EQ(library->dict.count(id), 1u) << id;
}

TEST(SoundLoaderTest, AStoredSoundOffMeansSilenceFromTheFirstFrameOfTheRun) {
  testing_support::GameRun run(R"({"useSound": 0})");
  ASSERT_TRUE(run.started()) << run.startError();
  // Frame by frame until the controller is up: by then nothing may be heard.
  for (int i = 0; i < 600 && !SoundController::instance; ++i) run.Frames(1);
  SoundController* c = SoundController::instance;
  ASSERT_NE(c, nullptr);
  eng::AudioMixer& mixer = run.world().Service<eng::AudioMixer>();
  float dB = 0;
  ASSERT_TRUE(mixer.GetFloat("Volume", dB));
  // As a plain ratio -80 dB is 0.0001, but the group gains below must be exactly 0: this level has
  // to count as full silence, not as very quiet.
  EXPECT_FLOAT_EQ(dB, -80.0f);
  EXPECT_EQ(mixer.GroupGain(c->BGMixer), 0.0f);
  EXPECT_EQ(mixer.GroupGain(c->FXMixer), 0.0f);
  // Checked again in the lobby, because the rest of the start-up must not put the volume back.
  ASSERT_TRUE(run.UntilLobby());
  ASSERT_TRUE(mixer.GetFloat("Volume", dB));
  EXPECT_FLOAT_EQ(dB, -80.0f);
}

}  // namespace
}  // namespace game
