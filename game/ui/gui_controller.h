#pragma once
// GUIController: connects the game's screen to the bus. It switches between
// the lobby (between stages) and the in-stage screen, keeps the coin counter
// showing the coins owned, credits each collected coin ("AddProp": one coin,
// here and nowhere else) and forwards the stage events to the stage screen.
#include <cstdint>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {
class Label;
}

namespace game {

class UIStage;

class GUIController : public eng::Component {
  ENG_COMPONENT(GUIController)

 public:
  eng::Ref<eng::Entity> lobby;
  eng::Ref<eng::Entity> onStage;
  eng::Ref<eng::Label> currency1;
  eng::Ref<UIStage> stage;

  void InitStage();
  void EndStage();
  void AddProp();
  void UpdateBar(const std::string& v);
  void ToSumary();
  void DisableMove();
  void ToSumaryDead();
  void LoadHeader() {}
  void Hack();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static void Reflect(eng::Fields<GUIController>& f);

 private:
  int32_t shown_ = -1;  // the count in the counter, so it is written only when it changes
};

}  // namespace game
