#pragma once
// Components and a data asset used by the asset tests: one field of every
// kind, a receiver of bound calls, and a journal of lifecycle callbacks.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/entity.h"

namespace eng::testing {

// Lifecycle callbacks in the order they ran: "Awake Root(Clone)/Child".
std::vector<std::string>& Journal();

enum class Mode { Walk, Run };

struct Stats {
  int32_t count = 1;
  float speed = 0.5f;
  std::vector<Ref<Entity>> marks;
  static void Reflect(Fields<Stats>& f) {
    f.Field("count", &Stats::count).Field("speed", &Stats::speed).Field("marks", &Stats::marks);
  }
};

class TestData : public DataAsset {
 public:
  static void Reflect(Fields<TestData>& f) {
    f.Field("value", &TestData::value).Field("next", &TestData::next).Field("enemy", &TestData::enemy);
  }
  void OnEnable() override { ++enableCount; }
  int32_t value = 0;
  std::shared_ptr<TestData> next;
  TemplateRef enemy;
  int enableCount = 0;
};

class Receiver : public Component {
  ENG_COMPONENT(Receiver)

 public:
  void Hit(int damage) { calls.push_back("Hit " + std::to_string(damage)); }
  void Ping() { calls.push_back("Ping"); }
  void Named(const std::string& text) { calls.push_back("Named " + text); }
  std::vector<std::string> calls;
};

class Probe : public Component {
  ENG_COMPONENT(Probe)

 public:
  static void Reflect(Fields<Probe>& f) {
    f.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Enum("mode", &Probe::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
        .Field("uv", &Probe::uv)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("falloff", &Probe::falloff)
        .Field("fade", &Probe::fade)
        .Field("target", &Probe::target)
        .Field("muzzle", &Probe::muzzle)
        .Field("buddy", &Probe::buddy)
        .Field("receiver", &Probe::receiver)
        .Field("numbers", &Probe::numbers)
        .Field("flags", &Probe::flags)
        .Field("stats", &Probe::stats)
        .Field("waves", &Probe::waves)
        .Field("spawn", &Probe::spawn)
        .Field("spawns", &Probe::spawns)
        .Field("data", &Probe::data)
        .Field("onHit", &Probe::onHit)
        .Field("onPing", &Probe::onPing);
  }
  void Awake() override;
  void OnEnable() override;

  bool flag = false;
  int32_t count = 0;
  float speed = 1.0f;
  std::string label;
  Mode mode = Mode::Walk;
  Vec2 uv{};
  Vec3 offset{};
  Color tint = Color::white();
  Quat turn{};
  AnimationCurve falloff;
  Gradient fade;
  Ref<Entity> target;
  Ref<Transform> muzzle;
  Ref<Probe> buddy;
  Ref<Receiver> receiver;
  std::vector<int32_t> numbers;
  std::vector<bool> flags;
  Stats stats;
  std::vector<Stats> waves;
  TemplateRef spawn;
  std::vector<TemplateRef> spawns;
  std::shared_ptr<TestData> data;
  BindableEvent<int> onHit;
  BindableEvent<> onPing;
  // What Awake saw of its references (they must already point inside the copy).
  bool buddyWasSetAtAwake = false;
};

// A component whose references must be given (fields declared Required).
struct Link {
  Ref<Entity> to;
  int32_t weight = 1;
  static void Reflect(Fields<Link>& f) { f.Field("to", &Link::to).Required().Field("weight", &Link::weight); }
};

class Needy : public Component {
  ENG_COMPONENT(Needy)

 public:
  static void Reflect(Fields<Needy>& f) {
    f.Field("target", &Needy::target)
        .Required()
        .Field("spawn", &Needy::spawn)
        .Required()
        .Field("links", &Needy::links)
        .Required()
        .Field("count", &Needy::count)
        .Field("rate", &Needy::rate)
        .Check(Positive, "must be above 0");
  }
  Ref<Entity> target;
  TemplateRef spawn;
  std::vector<Link> links;
  int32_t count = 0;
  float rate = 1;
};

// A component with a rule over two fields: `low` must stay below `high`.
class Span : public Component {
  ENG_COMPONENT(Span)

 public:
  static bool LowBelowHigh(const Span& s, ParseContext& ctx) {
    if (s.low < s.high) return true;
    FieldScope scope(ctx, ".high");
    return ctx.Fail("must be above low " + std::to_string(s.low) + ", got " + std::to_string(s.high));
  }
  static void Reflect(Fields<Span>& f) {
    f.Field("low", &Span::low).Field("high", &Span::high).Rule(LowBelowHigh);
  }
  int32_t low = 0;
  int32_t high = 10;
};

// A rule that reads the configured component on the entity a reference
// names: `other` must carry a Span that starts at 0.
class Pointer : public Component {
  ENG_COMPONENT(Pointer)

 public:
  static bool OtherStartsAtZero(const Pointer& p, ParseContext& ctx) {
    FieldScope scope(ctx, ".other");
    const int node = ctx.ReferencedNode(&p.other);
    if (node < 0) return ctx.Fail("names no entity");
    const auto span = ctx.ConfiguredOn<Span>(node);
    if (!span) return ctx.Fail("has no Span");
    if (span->low != 0) return ctx.Fail("its Span starts at " + std::to_string(span->low));
    return true;
  }
  static void Reflect(Fields<Pointer>& f) { f.Field("other", &Pointer::other).Rule(OtherStartsAtZero); }
  Ref<Entity> other;
};

}  // namespace eng::testing
