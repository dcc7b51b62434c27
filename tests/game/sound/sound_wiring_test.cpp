// The shipped scene and templates sound where they should: a button click,
// a fight's shots, hits and deaths, the sound toggle silencing the master.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/template_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/enemies/boss_dead.h"
#include "game/enemies/zombie_boss.h"
#include "game/player/player.h"
#include "game/sound/sound_controller.h"
#include "game/sound/sound_emitter.h"
#include "game/sound/sound_loader.h"
#include "game/ui/ui_stage.h"
#include "game/weapons/weapon_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stage_fight.h"

namespace game {
namespace {

using testing_support::GameRun;

// The lobby at 540x960: the settings button sits at the top left.
constexpr float kSettingsX = 55, kSettingsY = 905;

// Collects depth first, a parent before its children, and does not ask whether an entity is
// active, so buttons on closed windows are checked as well.
void Buttons(eng::Entity& e, std::vector<eng::Entity*>& out) {
  if (e.GetComponent<eng::Button>()) out.push_back(&e);
  for (int i = 0; i < e.transform().childCount(); ++i)
    Buttons(e.transform().GetChild(i)->entity(), out);
}

TEST(SoundWiring, EveryButtonClicksAndTheClickIsHeard) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  SoundLoader* library = SoundLoader::Instance();
  ASSERT_NE(library, nullptr);
  std::vector<eng::Entity*> buttons;
  for (eng::Entity* root : run.world().RootEntities()) Buttons(*root, buttons);
  EXPECT_GE(buttons.size(), 20u) << "the scene's and the store's";
  for (eng::Entity* b : buttons) {
    // The emitter must sit on the button's own entity, and its id must be in the library: an
    // unknown id plays nothing and logs nothing, so a misspelt one would only show up here.
    auto* emitter = b->GetComponent<SoundEmitter>();
    ASSERT_NE(emitter, nullptr) << b->name();
    EXPECT_EQ(library->dict.count(emitter->id), 1u) << b->name() << ": " << emitter->id;
  }
  SoundController* c = SoundController::instance;
  ASSERT_NE(c, nullptr);
  // A tap at screen coordinates rather than a direct call, so the whole way from pointer to button
  // to emitter to controller is covered.
  run.Tap(kSettingsX, kSettingsY, 2);
  EXPECT_NE(c->Effect("Button"), nullptr) << "the settings button's click";
}

TEST(SoundWiring, AFightSoundsItsShotsHitsAndDeaths) {
  testing_support::StageFight fight(60, 0);
  ASSERT_TRUE(fight.ready()) << fight.error();
  SoundController* c = SoundController::instance;
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(GameManager::instance && GameManager::instance->player);
  auto* weapons =
      GameManager::instance->player->entity().GetComponentInChildren<WeaponManager>(true);
  ASSERT_NE(weapons, nullptr);
  // Gathered on every frame, because an effect may begin and end long before the loop does.
  std::set<std::string> heard;
  bool shotSounded = false;
  float quietestMusic = 1;
  for (int i = 0; i < 600; ++i) {
    fight.Frame();
    for (const auto& [id, source] : c->currentFX) heard.insert(id);
    // The guns play through the weapon manager's own sources, so their shots are looked for here
    // and not among the controller's currentFX. The clip's name is its route without an extension.
    for (const eng::Ref<eng::AudioSource>& s : weapons->sources)
      if (s && s->isPlaying() && s->clip && s->clip->name() == "Sounds/Weapons/Pistol")
        shotSounded = true;
    // The index is read anew each frame, so the measurement follows the music if it moves to
    // another source.
    quietestMusic =
        std::min(quietestMusic, c->BGs[static_cast<size_t>(c->currentBGSource)]->volume);
  }
  EXPECT_GT(fight.Killed(), 0);
  EXPECT_TRUE(heard.count("Hit")) << "bullet hits";
  EXPECT_TRUE(heard.count("ZombieDeath"));
  EXPECT_TRUE(shotSounded) << "the main gun's own shot";
  // The minimum has to meet OnFxVolume from both sides. With 0.75, a result of 0.8 would mean the
  // music never came down all the way, and 0.5 that it fell too far.
  EXPECT_FLOAT_EQ(quietestMusic, c->OnFxVolume) << "the music made room for them";
}

TEST(SoundWiring, TheBossTheHordeAndTheCountdownSoundFromTheirTemplates) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  SoundController* c = SoundController::instance;
  ASSERT_NE(c, nullptr);
  // The raise function reports only that the entity or component it needs was there; whether the
  // sound played is checked by the loop afterwards. The lambdas capture nothing, which is what
  // lets them convert to a plain function pointer.
  struct Case {
    const char* what;
    const char* sound;
    bool (*raise)(GameRun&);
  };
  // The cases run in this order in one game, so whatever an earlier case created may still be
  // present in a later one. Each therefore looks for a sound id of its own.
  const Case cases[] = {
      {"a boss summoning its horde", "BossRoar",
       [](GameRun&) {
         eng::Entity* boss = eng::Instantiate(eng::TemplateRef("Enemies/Boss"));
         auto* b = boss ? boss->GetComponentInChildren<ZombieBoss>(true) : nullptr;
         if (b) b->DoSpawn();
         return b != nullptr;
       }},
      {"a boss falling", "BossDeath",
       [](GameRun&) {
         eng::Entity* boss = eng::Instantiate(eng::TemplateRef("Enemies/Boss"));
         auto* b = boss ? boss->GetComponentInChildren<BossDead>(true) : nullptr;
         if (b) b->Generate();
         return b != nullptr;
       }},
      {"a horde zombie's warning", "HordeWarning",
       [](GameRun&) {
         // Nothing is called on the zombie: creating it is enough to raise the warning.
         return eng::Instantiate(eng::TemplateRef("Enemies/HordeZombie")) != nullptr;
       }},
      {"the continue countdown", "CountdownTick",
       [](GameRun& r) {
         eng::Entity* canvas = r.world().Find("Canvas");
         auto* stage = canvas ? canvas->GetComponent<UIStage>() : nullptr;
         if (stage) stage->LoadSumaryDead();
         // The tick is expected within 1.1 s of the screen opening, so this case has to let time
         // pass.
         r.Seconds(1.1f);
         return stage != nullptr;
       }},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(k.raise(run)) << k.what;
    // No frame runs between raising and checking in the first three cases, so the effect must
    // exist as soon as the triggering call returns.
    EXPECT_NE(c->Effect(k.sound), nullptr) << k.what;
  }
}

// Templates and scenes under the content root: JSON files that are neither
// data assets ("type") nor other asset kinds (which name no entity).
std::vector<std::string> TemplateNames(const std::filesystem::path& root) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    // With exceptions turned off, a file that does not parse gives a discarded value. That is no
    // object, so the next test skips the file.
    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(e.path()), nullptr, false);
    if (!doc.is_object() || doc.contains("type") || !(doc.contains("name") || doc.contains("base")))
      continue;
    const std::filesystem::path rel = std::filesystem::relative(e.path(), root);
    // A template's name is its path below the root without the extension, with forward slashes on
    // every platform: UI/Store.json becomes "UI/Store".
    names.push_back((rel.parent_path() / rel.stem()).generic_string());
  }
  return names;
}

// A source outside every group mixes straight into the output: the effects
// slider does not turn it down and the sound switch does not silence it.
TEST(SoundWiring, EverySourceOfEveryTemplateAndSceneMixesInAGroup) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  const eng::AudioMixer& mixer = run.world().Service<eng::AudioMixer>();
  ASSERT_TRUE(mixer.HasGroup("Master"));
  eng::Resources& res = run.world().Service<eng::Resources>();
  std::vector<eng::LoadResult<const eng::Template>> templates;
  for (const char* scene : {"Loading", "Game"}) templates.push_back(res.LoadSceneTemplate(scene));
  // Loads every template found on disk rather than a fixed list, so a new one is covered without
  // touching this test.
  for (const std::string& name : TemplateNames(std::filesystem::path(ZS_ASSETS_DIR) / "Resources"))
    templates.push_back(res.LoadTemplate(name));
  std::vector<std::string> faults;
  int sources = 0;
  for (const auto& t : templates) {
    ASSERT_TRUE(t) << t.error;
    for (const eng::TemplateNode& node : t->nodes)
      for (const eng::TemplateComponent& c : node.components) {
        // typeid matches AudioSource exactly; a component of a derived type would be passed over.
        if (!c.type || c.type->type != typeid(eng::AudioSource)) continue;
        ++sources;
        // The source is judged from a configured copy of the component, so the template need not
        // be instantiated and none of its behaviour runs.
        const auto source = eng::ConfiguredCopy(c);
        const std::string& group = static_cast<const eng::AudioSource&>(*source).outputAudioMixerGroup;
        // The root group counts as a fault too: the switch on the master would reach such a
        // source, but the effects slider would not.
        if (group.empty() || !mixer.HasGroup(group) || group == mixer.rootName())
          faults.push_back(t->file + ": " + node.name + ": group \"" + group + "\"");
      }
  }
  // Guards the search itself: if it found no sources at all, there would be no faults either and
  // the test would pass for nothing.
  EXPECT_GE(sources, 5) << "the guns, the blast and the goal";
  // Sources the game makes in code (music, effects) are held to the same.
  std::vector<eng::AudioSource*> live;
  run.world().ForEachEntity([&](eng::Entity& e) {
    // The vector is reused from entity to entity; a source left in it could be reported under the
    // wrong name.
    live.clear();
    e.GetComponents(live);
    for (eng::AudioSource* s : live)
      if (s->outputAudioMixerGroup.empty() || !mixer.HasGroup(s->outputAudioMixerGroup))
        faults.push_back("running: " + e.name() + ": group \"" + s->outputAudioMixerGroup + "\"");
  });
  std::string listing;
  // Faults are collected and listed together, so one run names every source that needs a group.
  for (const std::string& f : faults) listing += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << listing;
}

}  // namespace
}  // namespace game
