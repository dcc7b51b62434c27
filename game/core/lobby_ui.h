#pragma once
// LobbyUI: the lobby panel's level number, refreshed every frame.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace game {

class LobbyUI : public eng::Component {
  ENG_COMPONENT(LobbyUI)

 public:
  eng::Ref<eng::Label> lvl;
  void Update() override;
  static void Reflect(eng::Fields<LobbyUI>& f) { f.Field("lvl", &LobbyUI::lvl); }
};

}  // namespace game
