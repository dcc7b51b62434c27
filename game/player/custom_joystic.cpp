#include "game/player/custom_joystic.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

// Read afresh on each event, so a changed setting takes effect during a drag.
bool ShowJoystick() { return GameGlobal::Instance().gameProgress->useControll == 1; }

}  // namespace

void CustomJoystic::Start() {
  EventManager& bus = EventManager::instance();
  bus.Register<&CustomJoystic::Go>(ev::kInitSwipe, this);
  bus.Register<&CustomJoystic::Panning>(ev::kPanning, this);
  bus.Register<&CustomJoystic::Stop>(ev::kEndSwipe, this);
  canvas = entity().GetComponentInParent<eng::Canvas>();
  // Canvases here are laid out on the window whatever their mode; none names
  // a camera, so `cam` stays empty.
  cam.reset();
  baseRect = GetComponent<eng::RectTransform>();
  // Comes after the registrations, which stay in place while the entity is hidden: Go is what
  // shows it again.
  entity().SetActive(false);
}

void CustomJoystic::Go(const std::string& v) {
  if (!ShowJoystick()) return;
  const std::optional<eng::Vec2> down = eng::Vec2FromJson(v);
  if (!down) {
    eng::Log::Error("InitSwipe: the payload is not a 2-vector: " + v);
    return;
  }
  entity().SetActive(true);
  eng::RectTransform* ring = background.get();
  if (!ring) return;
  eng::Canvas* c = canvas.get();
  eng::RectTransform* canvasRect = c ? c->GetComponent<eng::RectTransform>() : nullptr;
  eng::Vec2 at = *down;
  if (canvasRect) {
    eng::Vec2 local;
    if (eng::ScreenPointToLocalPointInRectangle(*canvasRect, *down, local))
      at = canvasRect->TransformPoint(local);
  }
  ring->SetScreenPosition(at);
  // A new drag starts from the centre, whatever the last one left.
  if (eng::RectTransform* knob = handle.get()) knob->SetLocalPosition({});
  ring->entity().SetActive(true);
}

void CustomJoystic::Panning(const std::string& v) {
  if (!ShowJoystick()) {
    entity().SetActive(false);
    return;
  }
  eng::RectTransform* ring = background.get();
  eng::RectTransform* knob = handle.get();
  if (!ring || !knob) return;
  const std::optional<eng::Vec2> pan = eng::Vec2FromJson(v);
  if (!pan) {
    eng::Log::Error("Panning: the payload is not a 2-vector: " + v);
    return;
  }
  // Direction and length are split so that only the length is clamped. With a ring 200 wide, a pan
  // of (30, 40) has reach 0.5 and puts the knob at (30, 40); a pan of (300, 400) is cut to reach 1
  // and gives (60, 80), on the rim.
  const eng::Vec2 steer = *pan / kRimPixels;
  const float reach = std::clamp(steer.magnitude(), 0.0f, 1.0f);
  knob->SetLocalPosition(steer.normalized() * reach * (ring->rect().width / 2));
}

void CustomJoystic::Stop(const std::string& /*v*/) { entity().SetActive(false); }

void CustomJoystic::OnEnable() {
  // Shown for a stage (or again after a continue), the joystick waits for
  // the next drag: the ring must not reappear where the last one ended, nor
  // at all while the player has it switched off.
  if (eng::RectTransform* ring = background.get()) ring->entity().SetActive(false);
  if (eng::RectTransform* knob = handle.get()) knob->SetLocalPosition({});
}

void CustomJoystic::Reflect(eng::Fields<CustomJoystic>& f) {
  f.Field("background", &CustomJoystic::background)
      .Required()
      .Field("handle", &CustomJoystic::handle)
      .Required();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CustomJoystic)
