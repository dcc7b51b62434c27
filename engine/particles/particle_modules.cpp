/*
 * Binds the particle settings structs to the keys used in templates. Each Reflect pairs a key with
 * the member it fills, so renaming a key breaks content that uses it. FloatRange also has its own
 * reader, which accepts a number or an object and checks it while parsing, handing back a setter
 * that only copies the finished range.
 */
#include "engine/particles/particle_modules.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/value_readers.h"
#include "engine/math/number_format.h"

namespace eng {

void FloatRange::Reflect(Fields<FloatRange>& f) {
  f.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
}

bool FloatRange::ReadField(const Json& j, ParseContext& ctx,
                           std::function<void(FloatRange&, const InstanceContext&)>& out) {
  // Anything that is not an object must read as a single number. 5 becomes the range [5, 5], so
  // each draw gives 5.
  if (!JsonIsObject(j)) {
    float constant = 0;
    if (!ReadValue(j, ctx, constant)) return false;
    out = [constant](FloatRange& r, const InstanceContext&) { r = FloatRange(constant); };
    return true;
  }
  // Both ends are required: a range with one end left at 0 is never meant.
  for (const char* key : {"min", "max"})
    if (!JsonFind(j, key))
      return ctx.Fail(std::string("a range needs both \"min\" and \"max\", \"") + key +
                      "\" is missing");
  Setter<FloatRange> fill;
  if (!ReadObject<FloatRange>(j, ctx, fill)) return false;
  FloatRange probe;
  // The setter is run once on a probe, because the two ends can be compared only after both are
  // read. A bad range thus fails at parse time and not when an instance is made.
  fill(probe, InstanceContext{});
  // Equal ends pass: {"min": 2, "max": 2} is a constant, while {"min": 3, "max": 1} is an error.
  if (probe.min > probe.max)
    return ctx.Fail("range \"min\" " + FormatFloat(probe.min) + " is greater than \"max\" " +
                    FormatFloat(probe.max));
  out = [probe](FloatRange& r, const InstanceContext&) { r = probe; };
  return true;
}

void MainModule::Reflect(Fields<MainModule>& f) {
  f.Field("duration", &MainModule::duration)
      .Field("looping", &MainModule::looping)
      .Field("startLifetime", &MainModule::startLifetime)
      .Field("startSpeed", &MainModule::startSpeed)
      .Field("startSize", &MainModule::startSize)
      .Field("startColor", &MainModule::startColor)
      .Field("gravityModifier", &MainModule::gravityModifier)
      .Enum("simulationSpace", &MainModule::simulationSpace,
            {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}})
      .Field("maxParticles", &MainModule::maxParticles)
      .Field("playOnAwake", &MainModule::playOnAwake);
}

void Burst::Reflect(Fields<Burst>& f) {
  f.Field("time", &Burst::time).Field("count", &Burst::count);
}

// Emission and shape are on by default, so a template writes "enabled" for them only to switch
// them off.
void EmissionModule::Reflect(Fields<EmissionModule>& f) {
  f.Field("enabled", &EmissionModule::enabled)
      .Field("rateOverTime", &EmissionModule::rateOverTime)
      .Field("bursts", &EmissionModule::bursts);
}

// The keys do not depend on shapeType: a Box may also carry an angle or radius, which its shape
// does not use.
void ShapeModule::Reflect(Fields<ShapeModule>& f) {
  f.Field("enabled", &ShapeModule::enabled)
      .Enum("shapeType", &ShapeModule::shapeType,
            {{"Sphere", ShapeType::Sphere}, {"Cone", ShapeType::Cone}, {"Box", ShapeType::Box}})
      .Field("angle", &ShapeModule::angle)
      .Field("radius", &ShapeModule::radius)
      .Field("boxSize", &ShapeModule::boxSize);
}

// Off by default, as are size over lifetime and collision. Giving only a "color" changes nothing
// until "enabled" is true as well.
void ColorOverLifetimeModule::Reflect(Fields<ColorOverLifetimeModule>& f) {
  f.Field("enabled", &ColorOverLifetimeModule::enabled)
      .Field("color", &ColorOverLifetimeModule::color);
}

void SizeOverLifetimeModule::Reflect(Fields<SizeOverLifetimeModule>& f) {
  f.Field("enabled", &SizeOverLifetimeModule::enabled)
      .Field("size", &SizeOverLifetimeModule::size);
}

// With "enabled" true and no other key, the defaults apply: particles collide at their full size,
// lose no lifetime and keep only their speed along the surface.
void CollisionModule::Reflect(Fields<CollisionModule>& f) {
  f.Field("enabled", &CollisionModule::enabled)
      .Field("collidesWith", &CollisionModule::collidesWith)
      .Field("radiusScale", &CollisionModule::radiusScale)
      .Field("lifetimeLoss", &CollisionModule::lifetimeLoss)
      .Field("bounce", &CollisionModule::bounce);
}

}  // namespace eng
