/*
 * Runs a SoundController in a small world built for each test and checks source states, volumes
 * and the master level instead of audio output. A test writes its clips, then the library that
 * lists them as BG or FX, and only then creates the controller, which starts a music track at
 * once. World time moves through w.Frames and w.Seconds, so a fade can be read at a chosen point.
 * Music takes turns on two sources, while effects are in FXs as long as they live and leave their
 * entities under fxContainer for reuse.
 */
#include "game/sound/sound_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/game/sound/sound_fixture.h"

namespace game {
namespace {

using sound_test::Fades;
using sound_test::Music;
using sound_test::Playing;
using sound_test::SoundWorld;

TEST(SoundControllerTest, OneTrackRepeatsBeforeItEndsAlternatingItsTwoSources) {
  SoundWorld w;
  w.Clip("Loop", 2.0f);
  w.Library(SoundWorld::Record("Loop", "BG", false, "Loop.wav"));
  // A 2 s clip with a 0.5 s fade-out is due to repeat at 1.5 s. The checks at 1.4 s and 1.55 s
  // stand on either side of that moment. The repeat is itself followed at 3.0 s, well before the
  // last check at 3.65 s.
  Fades f;
  f.outBG = 0.5f;
  f.inBG = 0.25f;
  SoundController* c = w.Controller(f);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->BGs.size(), 2u);
  EXPECT_EQ(Music(*c, 0)->entity().name(), "BG1");
  EXPECT_EQ(Music(*c, 1)->entity().name(), "BG2");
  EXPECT_EQ(Music(*c, 1)->entity().transform().parent()->entity().name(), "BGs");
  EXPECT_EQ(c->currentBG, "Loop");
  EXPECT_TRUE(Music(*c, 0)->isPlaying());
  EXPECT_FALSE(Music(*c, 1)->isPlaying());
  EXPECT_EQ(Music(*c, 0)->outputAudioMixerGroup, "Music");
  w.Seconds(0.4f);
  EXPECT_FLOAT_EQ(Music(*c, 0)->volume, 1.0f) << "faded in over timeFadeInBG";

  // The repeat starts timeFadeOutBG before the end, on the other source.
  w.Seconds(1.0f);
  EXPECT_EQ(c->currentBGSource, 0);
  w.Seconds(0.15f);
  EXPECT_EQ(c->currentBGSource, 1);
  EXPECT_TRUE(Music(*c, 1)->isPlaying());
  EXPECT_LT(Music(*c, 1)->time(), 0.1f);
  EXPECT_TRUE(Music(*c, 0)->isPlaying()) << "the old one fades out beside it";
  w.Seconds(0.6f);
  // At 2.15 s the fade that began at 1.5 s is over.
  EXPECT_FLOAT_EQ(Music(*c, 0)->volume, 0.0f);
  w.Seconds(1.5f);
  EXPECT_EQ(c->currentBGSource, 0) << "and back to BG1 for the third time";
  EXPECT_EQ(c->currentBG, "Loop");
}

TEST(SoundControllerTest, TheShuffleNeverPlaysATrackTwiceInARow) {
  SoundWorld w;
  std::string records;
  for (const char* id : {"A", "B", "C"}) {
    w.Clip(id, 0.1f);
    records += (records.empty() ? "" : ",") + SoundWorld::Record(id, "BG", false, id);
  }
  w.Library(records);
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  std::vector<std::string> played{c->currentBG};
  // Only changes are noted. A track drawn twice in a row would leave currentBG as it was and add
  // nothing to the list, so it would lower the count checked below.
  for (int i = 0; i < 600; ++i) {
    w.Frames(1);
    if (c->currentBG != played.back()) played.push_back(c->currentBG);
  }
  // Ten seconds of 0.1 s tracks: dozens of draws, each one a change.
  EXPECT_GT(played.size(), 50u);
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
  // The shuffle picks by index and leaves the list in library order.
  EXPECT_EQ(c->BGsIds, (std::vector<std::string>{"A", "B", "C"}));
}

// The next track is drawn when the one before it starts and read from its
// file on a worker meanwhile: the frame of the change reads nothing. Once the
// worker is done, its file may go; the change still plays it.
TEST(SoundControllerTest, TheNextTrackIsReadWhileTheOneBeforeItPlays) {
  SoundWorld w;
  std::string records;
  for (const char* id : {"A", "B"}) {
    w.Clip(id, 0.5f);
    records += (records.empty() ? "" : ",") + SoundWorld::Record(id, "BG", false, id);
  }
  w.Library(records);
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  // Checked before the cast below, since a negative index turned into size_t would point far past
  // the list.
  ASSERT_GE(c->nextId(), 0);
  const std::string next = c->BGsIds[static_cast<size_t>(c->nextId())];
  EXPECT_NE(next, c->currentBG);
  // Waits in real time for the worker, about 5 s at the least before giving up. The world is not
  // ticked meanwhile, so the current track cannot end during the wait.
  for (int i = 0; i < 5000 && !c->nextReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(c->nextReady());
  // From here on a second read of the file would fail, so the change can only succeed with what
  // the worker has already loaded.
  std::filesystem::remove(w.dir.resources() / (next + ".wav"));
  eng::LogCapture log;
  const std::string first = c->currentBG;
  // Sixty frames are one second, twice the length of the clip, and the loop stops at the first
  // change so that the track after it does not come into play.
  for (int i = 0; i < 60 && c->currentBG == first; ++i) w.Frames(1);
  EXPECT_EQ(c->currentBG, next);
  EXPECT_TRUE(sound_test::Playing(*c)->isPlaying());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST(SoundControllerTest, EffectsLowerTheMusicWhileAnySoundsAndRaiseItAfterTheLast) {
  SoundWorld w;
  w.Clip("Song", 30.0f);
  w.Clip("Shot", 0.5f);
  w.Clip("Boom", 1.0f);
  w.Library(SoundWorld::Record("Song", "BG", false, "Song") + "," +
            SoundWorld::Record("Shot", "FX", true, "Shot") + "," +
            SoundWorld::Record("Boom", "FX", true, "Boom"));
  Fades f;
  f.outBGOnFX = 0.2f;
  f.inBGOnFX = 0.4f;
  f.outFX = 0.1f;
  // The second argument is the level the music is lowered to while effects sound.
  SoundController* c = w.Controller(f, 0.5f);
  ASSERT_NE(c, nullptr);
  eng::AudioSource* music = Playing(*c);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);

  c->PlaySound("Shot");
  ASSERT_EQ(c->FXs.size(), 1u);
  eng::AudioSource* shot = c->FXs[0].get();
  EXPECT_EQ(shot->entity().name(), "Shot");
  EXPECT_EQ(shot->entity().transform().parent(), c->fxContainer.get());
  EXPECT_EQ(shot->outputAudioMixerGroup, "Effects");
  // Six frames are 0.1 s, half of the 0.2 s fade, so the music is on its way from 1 to 0.5. Nine
  // more bring it to 0.25 s, past the end of the fade.
  w.Frames(6);
  EXPECT_GT(music->volume, 0.5f) << "lowered over timeFadeOutBGOnFX, not at once";
  w.Frames(9);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);

  c->PlaySound("Boom");  // a second one changes nothing
  EXPECT_EQ(c->FXs.size(), 2u);
  // Now at 0.85 s: the shot ended at 0.5 s, but the boom began at 0.25 s and lasts until 1.25 s.
  // One live effect is enough to keep the music down.
  w.Seconds(0.6f);
  EXPECT_EQ(c->FXs.size(), 1u) << "the shot has gone";
  EXPECT_EQ(c->Effect("Shot"), nullptr);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  // At 1.3 s the boom has just gone and the 0.4 s rise has barely begun; the next step, to 1.75 s,
  // completes it.
  w.Seconds(0.45f);
  EXPECT_TRUE(c->FXs.empty());
  EXPECT_TRUE(c->currentFX.empty());
  EXPECT_LT(music->volume, 1.0f) << "raised over timeFadeInBGOnFX";
  w.Seconds(0.45f);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  // Their entities wait, hidden, for the next effects.
  const int kept = c->fxContainer->childCount();
  for (int i = 0; i < kept; ++i) EXPECT_FALSE(c->fxContainer->GetChild(i)->entity().activeSelf());
  c->PlaySound("Shot");
  // An unchanged child count shows that a hidden entity was taken up again instead of a new one
  // being made. It must then be active and carry the name of the effect it plays now.
  EXPECT_EQ(c->fxContainer->childCount(), kept);
  ASSERT_NE(c->Effect("Shot"), nullptr);
  EXPECT_TRUE(c->Effect("Shot")->entity().activeSelf());
  EXPECT_EQ(c->Effect("Shot")->entity().name(), "Shot");
  EXPECT_TRUE(c->Effect("Shot")->isPlaying());
}

TEST(SoundControllerTest, PlayingALiveEffectRestartsItOnTheSameSource) {
  SoundWorld w;
  w.Clip("Shot", 0.5f);
  w.Library(SoundWorld::Record("Shot", "FX", false, "Shot"));
  Fades f;
  f.outFX = 0.1f;
  f.inFX = 0.05f;
  SoundController* c = w.Controller(f);
  ASSERT_NE(c, nullptr);
  c->PlaySound("Shot");
  // Into the removal's fade-out, then again: heard again at full.
  w.Seconds(0.45f);
  // A 0.5 s clip with a 0.1 s fade-out starts fading at 0.4 s, so at 0.45 s the effect is half
  // faded but still live.
  eng::AudioSource* shot = c->Effect("Shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(shot->time(), 0.4f);
  const int entities = c->fxContainer->childCount();
  c->PlaySound("Shot");
  w.Frames(1);
  EXPECT_EQ(c->FXs.size(), 1u);
  EXPECT_EQ(c->Effect("Shot"), shot);
  EXPECT_EQ(c->fxContainer->childCount(), entities);
  EXPECT_LT(shot->time(), 0.05f);
  // This lands after the 0.05 s fade-in and before the new fade-out at 0.4 s. Full volume here
  // shows that the interrupted fade-out no longer pulls the source down.
  w.Seconds(0.2f);
  EXPECT_FLOAT_EQ(shot->volume, 1.0f);
  EXPECT_TRUE(shot->isPlaying());
  // The removal is counted from the restart: about 0.7 s after it, the 0.5 s clip is over.
  w.Seconds(0.5f);
  EXPECT_TRUE(c->FXs.empty());
}

TEST(SoundControllerTest, StopSoundFadesALiveEffectOutAndIgnoresOthers) {
  SoundWorld w;
  w.Clip("Siren", 5.0f);
  w.Library(SoundWorld::Record("Siren", "FX", true, "Siren"));
  Fades f;
  f.outFX = 0.3f;
  SoundController* c = w.Controller(f);
  ASSERT_NE(c, nullptr);
  // The first is in the library but not playing, the second is in no record. Neither call may
  // create an effect.
  c->StopSound("Siren");
  c->StopSound("Nothing");
  w.Frames(1);
  EXPECT_TRUE(c->FXs.empty());

  c->PlaySound("Siren");
  w.Seconds(0.5f);
  eng::AudioSource* siren = c->Effect("Siren");
  ASSERT_NE(siren, nullptr);
  c->StopSound("Siren");
  // Halfway through the 0.3 s fade. The next step goes 0.1 s past its end, when the effect must be
  // gone although its clip lasts 5 s.
  w.Seconds(0.15f);
  EXPECT_GT(siren->volume, 0.0f);
  EXPECT_LT(siren->volume, 1.0f);
  w.Seconds(0.25f);
  EXPECT_TRUE(c->FXs.empty());
  EXPECT_EQ(c->Effect("Siren"), nullptr);
}

TEST(SoundControllerTest, TheSoundEventsSetTheMasterAndMutedEffectsStillRunTheirCourse) {
  SoundWorld w;
  w.Clip("Song", 10.0f);
  w.Clip("Shot", 0.3f);
  w.Library(SoundWorld::Record("Song", "BG", false, "Song") + "," +
            SoundWorld::Record("Shot", "FX", true, "Shot"));
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  // The master is in decibels: 0 leaves the sound as it is and -80 stands for off. The events take
  // effect within the call, with no frame in between.
  EXPECT_FLOAT_EQ(w.Master(), 0.0f);
  EventManager::instance().InvokeEvent("StopSound");
  EXPECT_FLOAT_EQ(w.Master(), -80.0f);
  c->PlaySound("Shot");
  EXPECT_EQ(c->FXs.size(), 1u);
  w.Seconds(0.4f);
  // Muting touches only the master, so an effect started while muted still ends and leaves the
  // list as usual.
  EXPECT_TRUE(c->FXs.empty()) << "played out silently";
  EXPECT_TRUE(Playing(*c)->isPlaying());
  EventManager::instance().InvokeEvent("PlaySound");
  EXPECT_FLOAT_EQ(w.Master(), 0.0f);
}

TEST(SoundControllerTest, WithEveryFadeAtZeroVolumesJumpAndTheEndingTrackStops) {
  SoundWorld w;
  w.Clip("A", 1.0f);
  w.Clip("B", 1.0f);
  w.Clip("Shot", 0.3f);
  w.Library(SoundWorld::Record("A", "BG", false, "A") + "," +
            SoundWorld::Record("B", "BG", false, "B") + "," +
            SoundWorld::Record("Shot", "FX", true, "Shot"));
  SoundController* c = w.Controller({}, 0.6f);
  ASSERT_NE(c, nullptr);
  eng::AudioSource* first = Playing(*c);
  EXPECT_FLOAT_EQ(first->volume, 1.0f);
  c->PlaySound("Shot");
  // Read with no frame since PlaySound: without a fade the music is lowered inside the call
  // itself.
  EXPECT_FLOAT_EQ(first->volume, 0.6f);
  EXPECT_FLOAT_EQ(c->FXs[0]->volume, 1.0f);
  w.Frames(1);
  EXPECT_TRUE(first->isPlaying()) << "the lowered music plays on";
  w.Seconds(0.4f);
  EXPECT_FLOAT_EQ(first->volume, 1.0f);
  // About 1.07 s in all, just past the end of the 1 s track. Which of A and B came first does not
  // matter, as the sources are compared and not the tracks.
  w.Seconds(0.65f);
  eng::AudioSource* second = Playing(*c);
  ASSERT_NE(second, first);
  EXPECT_TRUE(second->isPlaying());
  // With no fade-out there is no overlap, so the old source has to be stopped and silent once the
  // other one plays.
  EXPECT_FALSE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->volume, 0.0f);
  EXPECT_FLOAT_EQ(second->volume, 1.0f);
}

TEST(SoundControllerTest, AStoredSoundOffSilencesTheMasterBeforeTheFirstFrame) {
  SoundWorld w;
  w.Clip("Song", 10.0f);
  w.Library(SoundWorld::Record("Song", "BG", false, "Song"));
  // Set before the controller is created, so the master must follow the stored flag on its own: no
  // StopSound event is sent here and the test runs no frame.
  GameGlobal::Instance().gameProgress->useSound = 0;
  SoundController* c = w.Controller();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(w.Master(), -80.0f);
  EXPECT_TRUE(Playing(*c)->isPlaying()) << "the music runs, unheard, for the toggle to restore";
}

}  // namespace
}  // namespace game
