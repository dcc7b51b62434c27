#pragma once
// A crowd of the game's own zombies for the render benchmark and the crowd
// picture: the real game on level 1 in its lobby (map, character, follow
// camera, sun, the Game scene's canvas), with zombies of the shipped kinds
// filling a band ahead of the character. Animate walks them towards it in a
// scripted way, arms and legs swinging, and brings each one back in at the
// far end when it arrives, so the mix of near and far zombies stays the same.
// The game's own simulation is not ticked: the zombies only move and pose.
#include <array>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "tests/support/game_fixture.h"

namespace eng {
class Transform;
struct RenderList;
}  // namespace eng

namespace testing_support {

class ZombieCrowd {
 public:
  static constexpr int kWidth = 540, kHeight = 960;

  explicit ZombieCrowd(int zombies);

  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  eng::World& world() { return run_.world(); }

  // Moves and poses every zombie for a frame ending at time t (seconds).
  void Animate(float t);
  // The frame's list from the World, plus a cloud of `particles` live
  // particles over the crowd, as a busy fight leaves.
  void Fill(float t, int particles, eng::RenderList& list);

 private:
  struct Member {
    eng::Transform* root = nullptr;
    std::array<eng::Transform*, 4> limbs{};
    std::array<eng::Quat, 4> rest{};
    float x = 0, z = 0, phase = 0;
  };

  GameRun run_{std::nullopt, 1};
  std::string error_;
  eng::Vec3 target_;
  float lastTime_ = 0;
  std::vector<Member> members_;
  eng::Material smoke_{"Smoke", eng::ShaderKind::Particle};
};

}  // namespace testing_support
