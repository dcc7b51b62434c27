#pragma once
// What a field reader needs while a template, scene or data asset is being
// read: where it is (for the one error message), the entity tree it may point
// into, and the resources it may load. Readers stop at the first fault; the
// message is "<file>: <entity path>: <Component>.<field>: <what>".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace eng {

class Component;
class DataAsset;
class Entity;
class Resources;

// The entities of one copy being made, by node index of the template (or
// scene) that was read; `base` places a nested template's nodes in the copy.
// A reference field of a copy and the node it names (an index of the whole
// tree, `base` already added), by the field's address in that copy.
using ReferencedNodes = std::vector<std::pair<const void*, int>>;

struct InstanceContext {
  const std::vector<Entity*>* entities = nullptr;
  int base = 0;
  // Only for the configured copies that whole-object rules look at: every
  // reference field notes here which node it names, since the copy belongs
  // to no entity and its references read as empty.
  ReferencedNodes* referenced = nullptr;
  Entity* At(int node) const {
    return node < 0 || !entities ? nullptr : (*entities)[static_cast<size_t>(base + node)];
  }
  void NoteReference(const void* field, int node) const {
    if (referenced) referenced->emplace_back(field, base + node);
  }
};

// The tree a reference may name: a template's entities or a scene's.
class NodeTree {
 public:
  virtual ~NodeTree() = default;
  // A node index, or -1 with `whyNot` filled in.
  virtual int Find(std::string_view path, std::string& whyNot) const = 0;
  // True when a component on the node satisfies `isA` (checked on a default
  // instance of each of the node's component types).
  virtual bool HasComponent(int node, const std::function<bool(const Component&)>& isA) const = 0;
  virtual bool HasComponentNamed(int node, std::string_view typeName) const = 0;
  // The configured values of the node's first component of `type`, on a copy
  // that belongs to no entity; null when it has none.
  virtual std::unique_ptr<Component> ConfiguredComponent(int node, std::type_index type) const;
};

class ParseContext {
 public:
  ParseContext(Resources& resources, std::string file, const NodeTree* nodes = nullptr)
      : resources_(resources), file_(std::move(file)), nodes_(nodes) {}

  // Records the fault (the first one wins) and returns false, so readers can
  // `return ctx.Fail("...")`.
  bool Fail(std::string_view what);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  const std::string& file() const { return file_; }
  void SetEntityPath(std::string path) { entityPath_ = std::move(path); }
  // Field path pieces: "Goal", ".timeOfAnim", "[2]".
  void Push(std::string piece) { fieldPath_.push_back(std::move(piece)); }
  void Pop() { fieldPath_.pop_back(); }

  // The next object read only overrides some fields of one read before (an
  // instance of a nested template), so fields declared required may be left
  // out of it. Reading the object takes the mark back.
  void MarkPartial() { partial_ = true; }
  bool TakePartial() { return std::exchange(partial_, false); }

  // -1 (after failing) when the path names no entity or references are not
  // allowed here (data assets live outside any scene).
  int ResolveEntity(std::string_view path);
  bool NodeHas(int node, const std::function<bool(const Component&)>& isA) const;
  bool NodeHasNamed(int node, std::string_view typeName) const;
  // For whole-object rules, which see a copy whose references read as
  // empty: the node that the reference field at `field` (a member of that
  // copy) names, or -1 when it names none.
  //   const int node = ctx.ReferencedNode(&ability.effectParticles);
  int ReferencedNode(const void* field) const;
  void SetReferencedNodes(const ReferencedNodes* nodes) { referenced_ = nodes; }
  // The configured values of a node's component of type C (a copy that
  // belongs to no entity), or null when the node has none.
  template <class C>
  std::unique_ptr<C> ConfiguredOn(int node) const {
    std::unique_ptr<Component> c = Configured(node, typeid(C));
    return std::unique_ptr<C>(static_cast<C*>(c.release()));
  }

  bool TemplateExists(std::string_view name);
  std::shared_ptr<DataAsset> LoadDataAsset(std::string_view name);
  std::shared_ptr<void> LoadAsset(std::type_index kind, std::string_view kindName,
                                  std::string_view name);
  Resources& resources() { return resources_; }

 private:
  Resources& resources_;
  std::string file_;
  std::unique_ptr<Component> Configured(int node, std::type_index type) const;

  const NodeTree* nodes_;
  const ReferencedNodes* referenced_ = nullptr;
  std::string entityPath_;
  std::vector<std::string> fieldPath_;
  std::string error_;
  bool partial_ = false;
};

// Pushes a field path piece for the length of a scope.
class FieldScope {
 public:
  FieldScope(ParseContext& ctx, std::string piece) : ctx_(ctx) { ctx_.Push(std::move(piece)); }
  ~FieldScope() { ctx_.Pop(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  ParseContext& ctx_;
};

// "@Folder/Name" → "Folder/Name"; empty when the text lacks the '@'.
std::string_view StripAssetPrefix(std::string_view text);

}  // namespace eng
