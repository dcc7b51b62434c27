#pragma once
// The configuration of a particle system, one plain struct per concern. The
// default member initialisers are the defaults, and templates read into the
// very same fields, so code and data share one schema:
//
//   "ParticleSystem": {
//     "main": {"duration": 1, "looping": false, "startLifetime": {"min": 1, "max": 1.5},
//              "startSpeed": 4, "simulationSpace": "World"},
//     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
//     "shape": {"shapeType": "Sphere", "radius": 0.5},
//     "colorOverLifetime": {"enabled": true, "color": {...}},
//     "collision": {"enabled": true, "collidesWith": [9], "lifetimeLoss": 1},
//     "material": "@Materials/Spark"
//   }
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/json_access.h"
#include "engine/assets/parse_context.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_layers.h"

namespace eng {

template <class T>
class Fields;

// A value drawn uniformly from [min, max] for each new particle. Files give
// either one number (a constant) or {"min": a, "max": b}.
struct FloatRange {
  float min = 0;
  float max = 0;

  constexpr FloatRange() = default;
  constexpr FloatRange(float constant) : min(constant), max(constant) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

  static void Reflect(Fields<FloatRange>& f);
  // The reader of this kind (the shape of eng::Setter<FloatRange>).
  static bool ReadField(const Json& j, ParseContext& ctx,
                        std::function<void(FloatRange&, const InstanceContext&)>& out);
};

enum class SimulationSpace {
  Local,  // particles move with the system's transform
  World,  // particles stay where they were emitted when the transform moves
};

struct MainModule {
  float duration = 5;            // seconds of one emission cycle
  bool looping = true;           // start a new cycle when one ends
  FloatRange startLifetime = 5;  // seconds
  FloatRange startSpeed = 5;     // units per second along the shape's direction
  FloatRange startSize = 1;      // units, width of the camera-facing quad
  Color startColor = Color::white();
  float gravityModifier = 0;     // multiples of 9.81 units/s² downwards, in world space
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int32_t maxParticles = 1000;   // emission pauses while this many are alive
  bool playOnAwake = true;       // Play() whenever the component is enabled

  static void Reflect(Fields<MainModule>& f);
};

struct Burst {
  float time = 0;     // seconds into the cycle
  int32_t count = 30;

  static void Reflect(Fields<Burst>& f);
};

struct EmissionModule {
  // Off stops new particles (both rate and bursts) without stopping the
  // system, so a stream can be switched on and off while it plays.
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;

  static void Reflect(Fields<EmissionModule>& f);
};

enum class ShapeType {
  Sphere,  // inside a ball of `radius`, flying outwards from its centre
  Cone,    // from a disc of `radius` across local +z, opening by `angle`
  Box,     // inside a box of `boxSize`, flying along local +z
};

struct ShapeModule {
  // Off emits every particle at the system's origin along local +z.
  bool enabled = true;
  ShapeType shapeType = ShapeType::Cone;
  float angle = 25;   // degrees between +z and a particle leaving the disc's rim
  float radius = 1;   // units
  Vec3 boxSize{1, 1, 1};

  static void Reflect(Fields<ShapeModule>& f);
};

struct ColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;  // over the particle's age 0..1, multiplies its start colour

  static void Reflect(Fields<ColorOverLifetimeModule>& f);
};

struct SizeOverLifetimeModule {
  bool enabled = false;
  AnimationCurve size = AnimationCurve::Constant(1);  // multiplier over age 0..1

  static void Reflect(Fields<SizeOverLifetimeModule>& f);
};

// Particles that strike colliders. Each frame, after the particles move,
// every live particle's path from where it was to where it is now (in world
// space) is swept as a ball of its current size times radiusScale against
// the solid colliders on the layers of `collidesWith` (written as a list of
// layer numbers or names). A particle that strikes one loses lifetimeLoss of
// its start lifetime (1: it dies on impact); one that lives on stops at the
// surface and rebounds with `bounce` of the speed it struck with (0: it keeps
// only the speed along the surface). The components of the system's entity
// hear OnParticleCollision(struck entity) once per struck entity per frame.
struct CollisionModule {
  bool enabled = false;
  LayerMask collidesWith;   // every layer unless content says otherwise
  float radiusScale = 1;    // times half the particle's size; 0 sweeps a ray
  float lifetimeLoss = 0;   // 0..1, fraction of the start lifetime per impact
  float bounce = 0;         // 0..1

  static void Reflect(Fields<CollisionModule>& f);
};

}  // namespace eng
