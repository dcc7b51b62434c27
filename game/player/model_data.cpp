/*
 * Hands the component and its own transform to the shared bone lookup, and names the seven bone
 * references for the reflection system, so bones found by Generate have fields to be stored in.
 */
#include "game/player/model_data.h"

#include "game/player/bone_lookup.h"

namespace game {

void ModelData::Generate() { bones::Generate(*this, transform()); }

eng::Transform* ModelData::Find(const std::string& n, eng::Transform* b) const {
  return bones::FindBreadthFirst(n, b);
}

void ModelData::Reflect(eng::Fields<ModelData>& f) {
  f.Field("handR", &ModelData::handR)
      .Field("upperArmR", &ModelData::upperArmR)
      .Field("armR", &ModelData::armR)
      .Field("handL", &ModelData::handL)
      .Field("upperArmL", &ModelData::upperArmL)
      .Field("armL", &ModelData::armL)
      .Field("root", &ModelData::root);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ModelData)
ENG_REGISTER_METHOD(game::ModelData, Generate)
