#pragma once
// Configured fields. A component, data asset or record declares once, in a
// static Reflect(eng::Fields<T>&), which members a template or data file may
// set; the same declaration drives reading and checking. Reading happens once
// per template: each field becomes a setter holding the parsed value, and
// making a copy only runs the setters (references are resolved then, inside
// the copy being made).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/json_access.h"
#include "engine/assets/parse_context.h"
#include "engine/assets/value_readers.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

enum class FieldKind {
  Bool, Int, Float, String, Enum, Vec2, Vec3, Color, Quat, Curve, Gradient,
  EntityRef, TransformRef, ComponentRef, TemplateRef, Asset, List, Record, Event,
};

template <class M>
using Setter = std::function<void(M&, const InstanceContext&)>;

template <class T>
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<bool(const Json&, ParseContext&, Setter<T>&)> compile;
  bool required = false;  // see Fields::Required
};

template <class T>
class Fields;

namespace detail {

template <class M> struct IsVector : std::false_type {};
template <class X, class A> struct IsVector<std::vector<X, A>> : std::true_type {};
template <class M> struct IsRef : std::false_type {};
template <class X> struct IsRef<Ref<X>> : std::true_type {
  using target = X;
};
template <class M> struct IsSharedPtr : std::false_type {};
template <class X> struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

template <class M>
concept HasReflect = requires(Fields<M>& f) { M::Reflect(f); };
// Types that read themselves (template references, bindable events).
template <class M>
concept SelfReading = requires(const Json& j, ParseContext& ctx, Setter<M>& out) {
  { M::ReadField(j, ctx, out) } -> std::same_as<bool>;
};
template <class M>
concept PlainValue = requires(const Json& j, ParseContext& ctx, M& m) {
  { ReadValue(j, ctx, m) } -> std::same_as<bool>;
};

template <class C>
std::string TypeLabel() {
  if constexpr (requires { C::kTypeName; }) return std::string(C::kTypeName);
  else return typeid(C).name();
}

template <class M>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<M, int32_t>) return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
  else if constexpr (std::is_same_v<M, AnimationCurve>) return FieldKind::Curve;
  else if constexpr (std::is_same_v<M, Gradient>) return FieldKind::Gradient;
  else if constexpr (std::is_same_v<M, Ref<Entity>>) return FieldKind::EntityRef;
  else if constexpr (std::is_same_v<M, Ref<Transform>>) return FieldKind::TransformRef;
  else if constexpr (IsRef<M>::value) return FieldKind::ComponentRef;
  else if constexpr (IsSharedPtr<M>::value) return FieldKind::Asset;
  else if constexpr (IsVector<M>::value) return FieldKind::List;
  else if constexpr (HasReflect<M>) return FieldKind::Record;
  else if constexpr (requires { M::kFieldKind; }) return M::kFieldKind;
  else return FieldKind::Record;
}

}  // namespace detail

template <class M>
bool ReadField(const Json& j, ParseContext& ctx, Setter<M>& out);

// Reads a JSON object into the declared fields of T; members named in `skip`
// (such as "type") are left to the caller.
template <class T>
bool ReadObject(const Json& j, ParseContext& ctx, Setter<T>& out,
                std::initializer_list<std::string_view> skip = {});

template <class T>
class Fields {
 public:
  // `member` may belong to a base class of T.
  template <class M, class C>
  Fields& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
    M T::*m = member;
    list_.push_back({std::move(name), detail::KindOf<M>(),
                     [m](const Json& j, ParseContext& ctx, Setter<T>& out) {
                       Setter<M> inner;
                       if (!ReadField<M>(j, ctx, inner)) return false;
                       out = [m, inner = std::move(inner)](T& obj, const InstanceContext& ic) {
                         inner(obj.*m, ic);
                       };
                       return true;
                     }});
    return *this;
  }

  // An enumeration read from one of the given names.
  template <class E, class C>
  Fields& Enum(std::string name, E C::*member,
               std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
    E T::*m = member;
    std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
    list_.push_back({std::move(name), FieldKind::Enum,
                     [m, table](const Json& j, ParseContext& ctx, Setter<T>& out) {
                       const std::string text = JsonString(j);
                       for (const auto& [label, value] : table)
                         if (JsonIsString(j) && label == text) {
                           E v = value;
                           out = [m, v](T& obj, const InstanceContext&) { obj.*m = v; };
                           return true;
                         }
                       std::string allowed;
                       for (const auto& entry : table)
                         allowed += (allowed.empty() ? "\"" : ", \"") + entry.first + "\"";
                       return ctx.Fail("expected one of " + allowed + ", got " +
                                       (JsonIsString(j) ? "\"" + text + "\"" : JsonTypeName(j)));
                     }});
    return *this;
  }

  // The field declared just before must be given wherever a T is written,
  // and not as none ("", null or an empty list): content that leaves it out
  // fails when it loads, naming the field, instead of running half-built.
  //   f.Field("weapon1", &Player::weapon1).Required()
  // Fields an instance of a nested template overrides are checked against the
  // nested template's own entry, which already had to give them.
  Fields& Required() {
    if (!list_.empty()) list_.back().required = true;
    return *this;
  }

  // The number given for the field declared just before must pass `valid`
  // (a rule such as "must be above 0"); loading fails otherwise, naming the
  // field and the value. For plain numbers and flags.
  //   f.Field("bulletsPerSecond", &Weapon::bulletsPerSecond).Check(eng::Positive, "must be above 0")
  template <class V>
  Fields& Check(bool (*valid)(V), const char* rule) {
    if (list_.empty()) return *this;
    auto read = std::move(list_.back().compile);
    list_.back().compile = [read = std::move(read), valid, rule](const Json& j, ParseContext& ctx,
                                                                 Setter<T>& out) {
      if (!read(j, ctx, out)) return false;
      std::decay_t<V> value{};
      if (!ReadValue(j, ctx, value)) return false;
      if (!valid(value)) return ctx.Fail(std::string(rule) + ", got " + JsonText(j));
      return true;
    };
    return *this;
  }

  // Bit flags read from a list of the given names (["FreezeRotationX",
  // "FreezeRotationZ"]); the flags named are ORed, an empty list is 0.
  template <class U, class C>
  Fields& Flags(std::string name, U C::*member,
                std::initializer_list<std::pair<const char*, U>> names) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
    static_assert(std::is_unsigned_v<U>, "flags live in an unsigned member");
    U T::*m = member;
    std::vector<std::pair<std::string, U>> table(names.begin(), names.end());
    list_.push_back({std::move(name), FieldKind::List,
                     [m, table](const Json& j, ParseContext& ctx, Setter<T>& out) {
                       if (!JsonIsArray(j))
                         return ctx.Fail(std::string("expected a list of flag names, got ") +
                                         JsonTypeName(j));
                       U value = 0;
                       for (size_t i = 0; i < JsonSize(j); ++i) {
                         const Json& item = JsonAt(j, i);
                         const std::string text = JsonString(item);
                         bool known = false;
                         for (const auto& [label, bits] : table)
                           if (JsonIsString(item) && label == text) {
                             value |= bits;
                             known = true;
                           }
                         if (known) continue;
                         std::string allowed;
                         for (const auto& entry : table)
                           allowed += (allowed.empty() ? "\"" : ", \"") + entry.first + "\"";
                         FieldScope scope(ctx, "[" + std::to_string(i) + "]");
                         return ctx.Fail("expected one of " + allowed + ", got " +
                                         (JsonIsString(item) ? "\"" + text + "\"" : JsonTypeName(item)));
                       }
                       out = [m, value](T& obj, const InstanceContext&) { obj.*m = value; };
                       return true;
                     }});
    return *this;
  }

  // A check of the whole object, run once every file that configures it has
  // been read (a template, a variant of it, a copy that overrides it): for
  // rules that tie fields to each other or to other files. The rule sees the
  // configured values on a copy that belongs to no entity (references read
  // as empty) and fails through `ctx`, a FieldScope naming the field:
  // "<file>: <entity>: <Component>.<field>: <what>".
  //   f.Field(...).Rule(CheckPicker)
  using ObjectRule = bool (*)(const T&, ParseContext&);
  Fields& Rule(ObjectRule rule) {
    rules_.push_back(rule);
    return *this;
  }
  const std::vector<ObjectRule>& rules() const { return rules_; }

  const std::vector<FieldInfo<T>>& list() const { return list_; }
  const FieldInfo<T>* Find(std::string_view name) const {
    for (const auto& f : list_)
      if (f.name == name) return &f;
    return nullptr;
  }

 private:
  std::vector<FieldInfo<T>> list_;
  std::vector<ObjectRule> rules_;
};

// Rules for Fields::Check.
inline bool Positive(float v) { return v > 0; }
inline bool NonNegative(float v) { return v >= 0; }

// The declared fields of T, gathered once.
template <class T>
const Fields<T>& FieldsOf() {
  static const Fields<T> fields = [] {
    Fields<T> f;
    if constexpr (detail::HasReflect<T>) T::Reflect(f);
    return f;
  }();
  return fields;
}

template <class T>
bool ReadObject(const Json& j, ParseContext& ctx, Setter<T>& out,
                std::initializer_list<std::string_view> skip) {
  if (!JsonIsObject(j)) return ctx.Fail(std::string("expected an object, got ") + JsonTypeName(j));
  const Fields<T>& fields = FieldsOf<T>();
  // Taken before any nested record is read: those are always whole.
  const bool partial = ctx.TakePartial();
  std::vector<Setter<T>> setters;
  bool ok = JsonForEachMember(j, [&](const std::string& key, const Json& value) {
    for (std::string_view s : skip)
      if (s == key) return true;
    FieldScope scope(ctx, "." + key);
    const FieldInfo<T>* field = fields.Find(key);
    if (!field) return ctx.Fail("unknown field");
    if (field->required && JsonIsNone(value)) return ctx.Fail("required, may not be none");
    Setter<T> s;
    if (!field->compile(value, ctx, s)) return false;
    setters.push_back(std::move(s));
    return true;
  });
  if (!ok) return false;
  if (!partial)
    for (const FieldInfo<T>& field : fields.list())
      if (field.required && !JsonFind(j, field.name)) {
        FieldScope scope(ctx, "." + field.name);
        return ctx.Fail("missing; this field is required");
      }
  out = [setters = std::move(setters)](T& obj, const InstanceContext& ic) {
    for (const auto& s : setters) s(obj, ic);
  };
  return true;
}

template <class M>
bool ReadField(const Json& j, ParseContext& ctx, Setter<M>& out) {
  if constexpr (detail::SelfReading<M>) {
    return M::ReadField(j, ctx, out);
  } else if constexpr (detail::PlainValue<M>) {
    M value{};
    if (!ReadValue(j, ctx, value)) return false;
    out = [value](M& m, const InstanceContext&) { m = value; };
    return true;
  } else if constexpr (detail::IsRef<M>::value) {
    using C = typename detail::IsRef<M>::target;
    if (JsonIsNull(j) || (JsonIsString(j) && JsonString(j).empty())) {
      out = [](M& m, const InstanceContext&) { m.reset(); };
      return true;
    }
    if (!JsonIsString(j))
      return ctx.Fail(std::string("expected an entity path, got ") + JsonTypeName(j));
    const std::string path = JsonString(j);
    const int node = ctx.ResolveEntity(path);
    if (node < 0) return false;
    if constexpr (std::is_same_v<C, Entity>) {
      out = [node](M& m, const InstanceContext& ic) {
        ic.NoteReference(&m, node);
        m = Ref<Entity>(ic.At(node));
      };
    } else if constexpr (std::is_same_v<C, Transform>) {
      out = [node](M& m, const InstanceContext& ic) {
        ic.NoteReference(&m, node);
        Entity* e = ic.At(node);
        m = e ? Ref<Transform>(&e->transform()) : Ref<Transform>();
      };
    } else {
      static_assert(std::is_base_of_v<Component, C>, "Ref fields point at entities or components");
      if (!ctx.NodeHas(node, [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }))
        return ctx.Fail("entity \"" + path + "\" has no " + detail::TypeLabel<C>() + " component");
      out = [node](M& m, const InstanceContext& ic) {
        ic.NoteReference(&m, node);
        Entity* e = ic.At(node);
        m = Ref<C>(e ? e->GetComponent<C>() : nullptr);
      };
    }
    return true;
  } else if constexpr (detail::IsSharedPtr<M>::value) {
    using A = typename M::element_type;
    if (JsonIsNull(j) || (JsonIsString(j) && JsonString(j).empty())) {
      out = [](M& m, const InstanceContext&) { m.reset(); };
      return true;
    }
    if (!JsonIsString(j))
      return ctx.Fail(std::string("expected an asset name \"@Name\", got ") + JsonTypeName(j));
    const std::string name(StripAssetPrefix(JsonString(j)));
    M value;
    if constexpr (std::is_base_of_v<DataAsset, A>) {
      std::shared_ptr<DataAsset> base = ctx.LoadDataAsset(name);
      if (!base) return false;
      value = std::dynamic_pointer_cast<A>(base);
      if (!value)
        return ctx.Fail("asset \"" + name + "\" is a " + base->typeName() + ", not a " +
                        detail::TypeLabel<A>());
    } else {
      value = std::static_pointer_cast<A>(ctx.LoadAsset(typeid(A), detail::TypeLabel<A>(), name));
      if (!value) return false;
    }
    out = [value](M& m, const InstanceContext&) { m = value; };
    return true;
  } else if constexpr (detail::IsVector<M>::value) {
    using X = typename M::value_type;
    if (!JsonIsArray(j)) return ctx.Fail(std::string("expected a list, got ") + JsonTypeName(j));
    const size_t n = JsonSize(j);
    if constexpr (std::is_same_v<X, bool>) {
      std::vector<bool> values(n);
      for (size_t i = 0; i < n; ++i) {
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        bool b = false;
        if (!ReadValue(JsonAt(j, i), ctx, b)) return false;
        values[i] = b;
      }
      out = [values](M& m, const InstanceContext&) { m = values; };
    } else {
      std::vector<Setter<X>> items(n);
      for (size_t i = 0; i < n; ++i) {
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        if (!ReadField<X>(JsonAt(j, i), ctx, items[i])) return false;
      }
      out = [items = std::move(items)](M& m, const InstanceContext& ic) {
        m.clear();
        m.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) items[i](m[i], ic);
      };
    }
    return true;
  } else if constexpr (detail::HasReflect<M>) {
    Setter<M> fill;
    if (!ReadObject<M>(j, ctx, fill)) return false;
    // A record starts from its defaults, so a copy never keeps values of another.
    out = [fill = std::move(fill)](M& m, const InstanceContext& ic) {
      m = M{};
      fill(m, ic);
    };
    return true;
  } else {
    static_assert(sizeof(M) == 0,
                  "unsupported field type: use a plain kind, Ref, TemplateRef, shared_ptr of an "
                  "asset, std::vector, a record with static Reflect, or BindableEvent");
    return false;
  }
}

}  // namespace eng
