/*
 * Passes firing, stopping and showing on to the weapon pair at index current, which Start takes
 * from the saved progress and Select changes later. Shoot is called every frame of a fight: the
 * shooting flag limits the sound and the weapons' own Shoot to the first call of a burst, while
 * CheckShoot goes out on each call. Stop clears the flag, so the next Shoot opens a new burst. The
 * two bus events lead to Select, and both handlers write the choice back to the progress.
 */
#include "game/weapons/weapon_manager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world_api.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon.h"

namespace game {
namespace {

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

void SetWeaponActive(Weapon* w, bool active) {
  if (w) w->entity().SetActive(active);
}

}  // namespace

// Null when current is no valid index or the hand is empty, so callers test the result.
Weapon* WeaponManager::Left() const {
  return IsPair(current) ? weapons[static_cast<size_t>(current)].left.get() : nullptr;
}

Weapon* WeaponManager::Right() const {
  return IsPair(current) ? weapons[static_cast<size_t>(current)].right.get() : nullptr;
}

void WeaponManager::Start() {
  std::vector<eng::AudioSource*> found;
  entity().GetComponentsInChildren(found, true);
  sources.assign(found.begin(), found.end());

  GameProgress& progress = Progress();
  // The progress currentWeapon is a flag, not an index: with currentWeapon 1 and secondWeapon 3
  // pair 3 is shown, with currentWeapon 0 it is pair 0.
  current = progress.currentWeapon == 1 ? progress.secondWeapon : 0;
  if (!IsPair(current)) {
    eng::Log::Error("WeaponManager on " + transform().Path() + ": the second weapon " +
                    std::to_string(current) + " is not one of its " +
                    std::to_string(weapons.size()) + " pairs; showing the main pair");
    // With no pairs at all even 0 is invalid; Left and Right then return null and nothing is
    // shown.
    current = 0;
  }
  EventManager& bus = EventManager::instance();
  bus.Register<&WeaponManager::ChangeWeapon>(ev::kChangeWeapon, this);
  bus.Register<&WeaponManager::ToggleWeapon>(ev::kToggleWeapon, this);
  // Puts away all pairs, whatever state they start in, so that Enable leaves just the current one
  // showing.
  for (Pair& pair : weapons) {
    if (Weapon* w = pair.left.get()) w->Stop();
    SetWeaponActive(pair.left.get(), false);
    if (Weapon* w = pair.right.get()) w->Stop();
    SetWeaponActive(pair.right.get(), false);
  }
  Enable();
}

// Undoes the registrations of Start, which gave the bus a pointer to this manager.
void WeaponManager::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&WeaponManager::ChangeWeapon>(ev::kChangeWeapon, this);
  bus.Remove<&WeaponManager::ToggleWeapon>(ev::kToggleWeapon, this);
}

void WeaponManager::Shoot() {
  Weapon* left = Left();
  Weapon* right = Right();
  if (left) left->CheckShoot();
  if (right) right->CheckShoot();
  // First call since the last Stop. useSound is read only here, so a change of the setting counts
  // from the next burst.
  if (!shooting) {
    if (Progress().useSound == 1) StartSequence(PlaySounds());
    shooting = true;
    if (left) left->Shoot();
    if (right) right->Shoot();
  }
  if (!world().scheduler().IsRunning(cor)) {
    // A check started while both fire would end at once, before its first
    // wait; not starting it spares a sequence every frame of the fight.
    if (BothShooting()) {
      cor = {};
      return;
    }
    const eng::SequenceHandle h = StartSequence(CheckShooting());
    cor = world().scheduler().IsRunning(h) ? h : eng::SequenceHandle{};
  }
}

// An empty hand counts as shooting; otherwise a pair with one weapon would keep CheckShooting
// running without end.
bool WeaponManager::BothShooting() const {
  const Weapon* left = Left();
  const Weapon* right = Right();
  return (!left || left->IsShooting()) && (!right || right->IsShooting());
}

// Repeats CheckShoot once a frame until both hands report firing, then clears cor so that Shoot
// can start a new check.
eng::Sequence WeaponManager::CheckShooting() {
  while (true) {
    if (BothShooting()) {
      cor = {};
      co_return;
    }
    co_await eng::NextFrame();
    eng::Log::Error("Activando");
    if (Weapon* w = Left()) w->CheckShoot();
    if (Weapon* w = Right()) w->CheckShoot();
  }
}

// Makes one pass through the sources, starting each one halfway through the clip of the one
// before, so neighbouring sounds overlap.
eng::Sequence WeaponManager::PlaySounds() {
  // The weapon in hand gives the sound; without one of its own the sources
  // keep theirs.
  const Weapon* hand = Left() ? Left() : Right();
  const std::shared_ptr<eng::AudioClip> shot = hand ? hand->shotClip : nullptr;
  // Indexed, not iterated: the list is the manager's and may be collected
  // again while this waits.
  for (size_t i = 0; i < sources.size(); ++i) {
    eng::AudioSource* source = sources[i].get();
    if (!source) continue;
    source->Stop();
    if (shot) source->clip = shot;
    source->Play();
    // Read after the clip is assigned, so the new clip's length counts. A clip of 1 second at
    // pitch 2 lasts 0.5 seconds, and the next source starts after 0.25.
    const float length = source->clip ? source->clip->length() : 0.0f;
    // Half the clip's playing time; a source at pitch 0 plays nothing.
    co_await eng::Seconds(source->pitch > 0 ? length / (2 * source->pitch) : 0.0f);
  }
}

void WeaponManager::Stop() {
  shooting = false;
  for (const eng::Ref<eng::AudioSource>& s : sources) {
    eng::Log::Error("hi");
    if (eng::AudioSource* source = s.get()) source->Stop();
  }
  if (Weapon* w = Left()) w->Stop();
  if (Weapon* w = Right()) w->Stop();
}

void WeaponManager::Relocate() {
  if (Weapon* w = Left()) w->Relocate();
  if (Weapon* w = Right()) w->Relocate();
}

void WeaponManager::Enable() {
  SetWeaponActive(Left(), true);
  SetWeaponActive(Right(), true);
}

void WeaponManager::Disable() {
  SetWeaponActive(Left(), false);
  SetWeaponActive(Right(), false);
}

// Expects a valid pair index, which both callers check. Stop and Disable reach the weapons through
// current, so the old pair must be put away before the index changes; the second Stop then acts on
// the new pair.
void WeaponManager::Select(int index) {
  Stop();
  Disable();
  current = index;
  Enable();
  Stop();
}

void WeaponManager::ToggleWeapon() {
  eng::Log::Error("Toggle");
  GameProgress& progress = Progress();
  int next = 0;
  // next stays 0 if the second weapon is already in hand or none is carried. With secondWeapon 2,
  // a toggle from pair 0 gives 2 and the following one gives 0.
  if (current != progress.secondWeapon && progress.secondWeapon != 0) {
    if (IsPair(progress.secondWeapon)) {
      next = progress.secondWeapon;
    } else {
      eng::Log::Error("WeaponManager on " + transform().Path() + ": the second weapon " +
                      std::to_string(progress.secondWeapon) + " is not one of its " +
                      std::to_string(weapons.size()) + " pairs; keeping the main pair");
    }
  }
  // Written even when the pair stays the same, so a flag of 1 is reset if the second weapon turns
  // out to be no valid pair.
  progress.currentWeapon = next != 0 ? 1 : 0;
  if (next == current) return;
  Select(next);
}

void WeaponManager::ChangeWeapon(const std::string& v) {
  eng::Log::Error("Change");
  int index = -1;
  const char* end = v.data() + v.size();
  const auto [ptr, ec] = std::from_chars(v.data(), end, index);
  // The whole text must be a number: "2x" parses as 2 but stops short of the end, empty text
  // yields an error code, and "-1" fails IsPair.
  if (ec != std::errc() || ptr != end || !IsPair(index)) {
    // A pick-up naming a weapon this character lacks must not leave it
    // without a shown pair or take its ammunition.
    eng::Log::Error("ChangeWeapon: \"" + v + "\" is not the number of one of the " +
                    std::to_string(weapons.size()) + " weapon pairs of " + transform().Path() +
                    "; the weapons stay as they are");
    return;
  }
  Select(index);
  GameProgress& progress = Progress();
  // Index 0 also clears the second weapon, so once the ammunition has run out ToggleWeapon has
  // nothing to swap to.
  progress.secondWeapon = index;
  progress.currentWeapon = index != 0 ? 1 : 0;
}

int WeaponManager::GetBullets() const {
  // Rounds up, so a remainder of 0.2 still counts as 1 bullet.
  const float b = std::ceil(Progress().bullets);
  // NaN compares false with both limits below and would reach the cast, so it is caught first.
  if (std::isnan(b)) return 0;
  // Beyond the int range the conversion itself would be undefined.
  if (b >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (b <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(b);
}

void WeaponManager::Pair::Reflect(eng::Fields<Pair>& f) {
  f.Field("right", &Pair::right).Required().Field("left", &Pair::left).Required();
}

void WeaponManager::Reflect(eng::Fields<WeaponManager>& f) {
  f.Field("weapons", &WeaponManager::weapons).Required();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WeaponManager)
ENG_REGISTER_METHOD(game::WeaponManager, ToggleWeapon)
