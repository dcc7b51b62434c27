#pragma once
// Everything a component, record or data asset needs to declare configured
// fields and register itself:
//
//   class Goal : public eng::Component {
//     ENG_COMPONENT(Goal)
//    public:
//     static void Reflect(eng::Fields<Goal>& f) {
//       f.Field("timeOfAnim", &Goal::timeOfAnim).Field("fireworks", &Goal::fireworks);
//     }
//     float timeOfAnim = 2.0f;
//     eng::Ref<eng::Entity> fireworks;
//   };
//   // goal.cpp
//   ENG_REGISTER_COMPONENT(Goal)
//   ENG_REGISTER_METHOD(Goal, PlayerOnGoal)
//
// Records are plain structs with the same static Reflect and no registration.
#include "engine/assets/bindable_event.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/assets/method_registry.h"
#include "engine/assets/template_ref.h"
