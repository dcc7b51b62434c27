// The desktop settings beside the four flags: music and effects volumes and
// the reduced camera shake. Stored under keys of their own, read back with a
// clamp or a default and one error line, shown and changed on the settings
// panel, and applied to the mixer groups and the camera's kick.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/platform/input.h"
#include "engine/render/components/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_effect.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/progress/options_menu.h"
#include "game/progress/progress_stream.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// Fetched anew on each call, so a test that builds several GameRuns never reads through a
// reference taken during an earlier one.
GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// With exceptions switched off, a missing or malformed file parses to a discarded value, so the
// checks on its keys are what fail.
nlohmann::ordered_json ReadPrefs(const std::filesystem::path& dir) {
  std::ifstream in(dir / "prefs.json");
  return nlohmann::ordered_json::parse(in, nullptr, false);
}

// The key is matched with its quotes, so a longer key that merely contains it is not counted. A
// line that names the key twice still adds one.
size_t ErrorsNaming(const eng::LogCapture& log, const std::string& key) {
  size_t n = 0;
  for (const auto& line : log.lines())
    n += line.level == eng::LogLevel::Error && line.text.find("\"" + key + "\"") != std::string::npos;
  return n;
}

TEST(SettingsTest, DefaultsAndValuesKeptAcrossRunsUnderKeysOfTheirOwn) {
  std::string saved;
  DTOGameProgress record;
  {
    GameRun run;
    ASSERT_TRUE(run.started()) << run.startError();
    EXPECT_EQ(Progress().musicVolume, 1);
    EXPECT_EQ(Progress().effectsVolume, 1);
    EXPECT_EQ(Progress().reduceCameraShake, 0);
    Progress().musicVolume = 0.3f;
    Progress().effectsVolume = 0;
    Progress().reduceCameraShake = 1;
    // Copied before the run goes away, to compare with what the file holds and with what the
    // second run loads.
    record = Progress().myProgress;
    // The file is read only after Quit, by which time the settings must have been written.
    run.Quit();
    nlohmann::ordered_json prefs = ReadPrefs(run.dataDir());
    // 0.3f widened to a double is about 0.3000000119, which is not equal to the double 0.3. A
    // plain cast on writing would therefore fail this check.
    EXPECT_EQ(prefs["musicVolume"], 0.3) << "written as the setting reads, not as its float";
    EXPECT_EQ(prefs["effectsVolume"], 0.0);
    EXPECT_EQ(prefs["reduceCameraShake"], 1);
    // The record keeps its layout: nothing of the settings goes into it.
    EXPECT_EQ(prefs["progress"], EncodeProgress(record));
    saved = prefs.dump();
  }
  // The second run starts from the text the first one left, and the first is already destroyed by
  // the closed scope, so the values can only have come through the stored JSON.
  GameRun again(saved);
  ASSERT_TRUE(again.started());
  // Exact equality holds because the stored 0.3, narrowed to a float, is 0.3f again.
  EXPECT_EQ(Progress().musicVolume, 0.3f);
  EXPECT_EQ(Progress().effectsVolume, 0);
  EXPECT_EQ(Progress().reduceCameraShake, 1);
  EXPECT_EQ(Progress().myProgress, record);
}

TEST(SettingsTest, ABadStoredSettingIsClampedOrDefaultedWithOneErrorAndTheRestKept) {
  // One bad stored value and the three settings expected after loading it. The two settings not
  // named by key must keep the good values stored beside it.
  struct Case {
    const char* key;
    const char* stored;  // JSON
    float music, effects;
    int shake;
  };
  // Numbers out of range go to the nearer end: 1.5 and 7 become 1, and -0.25 becomes 0. Values of
  // the wrong kind fall back to the default, 1 for a volume and 0 for the shake. A stored null
  // counts as bad, not as absent, since it too must log an error.
  const Case cases[] = {
      {"musicVolume", "1.5", 1, 0.4f, 1},
      {"musicVolume", "-0.25", 0, 0.4f, 1},
      {"musicVolume", "\"loud\"", 1, 0.4f, 1},
      {"effectsVolume", "7", 0.6f, 1, 1},
      {"effectsVolume", "[0.5]", 0.6f, 1, 1},
      {"effectsVolume", "null", 0.6f, 1, 1},
      {"reduceCameraShake", "\"yes\"", 0.6f, 0.4f, 0},
      {"reduceCameraShake", "0.5", 0.6f, 0.4f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    // The good values 0.6, 0.4 and 1 differ from the defaults 1, 1 and 0, so a setting reset along
    // with its bad neighbour would show.
    nlohmann::ordered_json prefs = {{"useVibration", 0},
                                    {"musicVolume", 0.6},
                                    {"effectsVolume", 0.4},
                                    {"reduceCameraShake", 1}};
    // Parsed rather than assigned as text, so that null, [0.5] and "loud" reach the file as a real
    // null, array and string.
    prefs[c.key] = nlohmann::ordered_json::parse(c.stored);
    // Starts before the run, because the settings are read and their errors logged while the run
    // starts.
    eng::LogCapture log;
    GameRun run(prefs.dump());
    ASSERT_TRUE(run.started());
    EXPECT_FLOAT_EQ(Progress().musicVolume, c.music);
    EXPECT_FLOAT_EQ(Progress().effectsVolume, c.effects);
    EXPECT_EQ(Progress().reduceCameraShake, c.shake);
    EXPECT_EQ(Progress().useVibration, 0);
    EXPECT_EQ(ErrorsNaming(log, c.key), 1u);
    // Together with the line above: the one error names the bad key, and nothing else was
    // reported.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  }
}

// A mixer of the sound side's shape: Master with two groups below it.
void ConfigureMixer(eng::World& world) {
  eng::AudioMixerConfig config;
  config.groups = {{"Master", "", 0}, {"Music", "Master", 0}, {"Effects", "Master", 0}};
  std::string error;
  ASSERT_TRUE(world.Service<eng::AudioMixer>().Configure(config, &error)) << error;
}

TEST(SettingsTest, TheVolumesSetTheMixerGroupsEvenWhenTheMixerIsConfiguredLater) {
  GameRun run(std::string(R"({"musicVolume":0.5,"effectsVolume":0})"));
  ASSERT_TRUE(run.UntilLobby());
  eng::AudioMixer& mixer = run.world().Service<eng::AudioMixer>();
  // The stored volumes were loaded long before this tree exists, so they must be carried to its
  // groups by the next frame and not only at loading.
  ConfigureMixer(run.world());
  run.Frames(1);
  // Groups are measured in decibels: a volume of 0.5 is 20 * log10(0.5), about -6.02 dB. Volume 0
  // has no finite logarithm, so the effects group is checked by its gain instead.
  EXPECT_NEAR(mixer.GroupVolume("Music"), 20 * std::log10(0.5f), 1e-4f);
  EXPECT_EQ(mixer.GroupGain("Effects"), 0) << "volume 0 is silence";
  EXPECT_EQ(mixer.GroupVolume("Master"), 0) << "the master is the sound toggle's";

  Progress().effectsVolume = 1;
  ConfigureMixer(run.world());  // a new tree starts every group at its own level
  // Moves the group behind the setting's back. The setting itself has not changed, so getting
  // -6.02 dB back after one frame shows that the volumes are applied again without a change.
  mixer.SetGroupVolume("Music", -30);
  run.Frames(1);
  EXPECT_EQ(mixer.GroupVolume("Effects"), 0);
  EXPECT_NEAR(mixer.GroupVolume("Music"), 20 * std::log10(0.5f), 1e-4f);
}

// The panel at 540x960: a finger on the music slider, dragged past its right
// end, and a tap on the reduce shake switch.
TEST(SettingsTest, ThePanelShowsTheSettingsAndTheFingerChangesThem) {
  GameRun run(std::string(R"({"musicVolume":0.25,"effectsVolume":0.75})"));
  ASSERT_TRUE(run.UntilLobby());
  eng::Entity* panel = run.world().Find("Canvas/Settings");
  panel->SetActive(true);
  auto* menu = panel->GetComponent<OptionsMenu>();
  ASSERT_TRUE(menu->musicVolume && menu->effectsVolume && menu->reduceShake);
  EXPECT_EQ(menu->musicVolume->value(), 0.25f);
  EXPECT_EQ(menu->effectsVolume->value(), 0.75f);
  EXPECT_FALSE(menu->reduceShake->isOn());
  run.Frames(1);

  const eng::Rect music = menu->musicVolume->GetComponent<eng::RectTransform>()->GetScreenRect();
  const float y = music.center().y;
  // Both calls report touch 0 with no empty list between them, so the second is the same finger
  // moved along, not a new press. The height stays at the slider's middle.
  auto finger = [&](float x) {
    run.world().input().SetTouches({{0, {x, y}}});
    run.Frames(1);
  };
  finger(music.x + music.width * 0.5f);
  EXPECT_NEAR(Progress().musicVolume, 0.5f, 0.01f);
  // Twice the width is one whole slider beyond its right end; the value must stop at exactly 1.
  finger(music.x + music.width * 2);
  EXPECT_EQ(Progress().musicVolume, 1);
  // An empty list lifts the finger, and the frame lets that be seen before the tap on the switch
  // begins.
  run.world().input().SetTouches({});
  run.Frames(1);
  EXPECT_EQ(Progress().effectsVolume, 0.75f) << "the other slider stays";

  const eng::Vec2 shake =
      menu->reduceShake->GetComponent<eng::RectTransform>()->GetScreenRect().center();
  run.Tap(shake.x, shake.y);
  EXPECT_EQ(Progress().reduceCameraShake, 1);
  // The tap must end at the panel: had it also reached the lobby behind, the stage would have
  // started.
  EXPECT_EQ(run.events().Count("InitStage"), 0) << "the panel is not the start control";
}

TEST(SettingsTest, ReducedShakeKicksTheViewAQuarterAsFarInTheSameTime) {
  for (int reduce : {0, 1}) {
    SCOPED_TRACE(reduce);
    GameRun run;
    ASSERT_TRUE(run.started());
    Progress().reduceCameraShake = reduce;
    eng::World& world = run.world();
    eng::Entity& e = world.CreateEntity("Kick Camera");
    eng::Camera& camera = e.AddComponent<eng::Camera>();
    world.BeginConstruction();
    CameraEffect& effect = e.AddComponent<CameraEffect>();
    effect.cam = &camera;
    // The full kick goes from 60 to 80, which is 20 degrees. A quarter of that is 5, hence the
    // peak of 65 with the setting on.
    effect.initialFov = 60;
    effect.endFov = 80;
    effect.effectTime = 1;
    world.EndConstruction();
    run.Frames(1);
    EventManager::instance().InvokeEvent(ev::kExplode);
    float peak = 0;
    int peakFrame = 0;
    // The loop has to outlast the effect time of 1 s, since the last check wants the view back at
    // exactly 60.
    for (int frame = 1; frame <= 90; ++frame) {
      run.Frames(1);
      // Strictly greater, so if the peak is held for several frames the first of them is kept.
      if (camera.fieldOfView > peak) {
        peak = camera.fieldOfView;
        peakFrame = frame;
      }
    }
    EXPECT_FLOAT_EQ(peak, reduce ? 65 : 80);
    // The peak comes halfway through the effect time with either setting: reducing the shake
    // changes its reach, not its pace. Two frames of slack cover the stepping.
    EXPECT_NEAR(peakFrame * GameRun::kFrame, 0.5f, 2 * GameRun::kFrame);
    EXPECT_EQ(camera.fieldOfView, 60);
  }
}

}  // namespace
}  // namespace game
