#include "engine/assets/template_reader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/value_readers.h"

namespace eng {
namespace {

constexpr std::string_view kNodeKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                          "rotation", "scale", "components", "children"};
// Only a copy of another template ("template" in a child, "base" on a file)
// has base components to add to and base entities to override.
constexpr std::string_view kCopyKeys[] = {"addComponents", "overrides"};
constexpr std::string_view kOverrideKeys[] = {"path",     "name",     "tag",        "layer",
                                              "active",   "position", "rotation",   "scale",
                                              "components", "addComponents", "children"};

template <size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), key) != std::end(list);
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// Two passes: the whole tree first (names, components, nested templates,
// bases and their overrides), then the fields, so a reference may name any
// entity of the file, earlier or later.
class Reader final : public NodeTree {
 public:
  Reader(Resources& resources, const std::string& name, const std::filesystem::path& file,
         bool isScene)
      : resources_(resources), file_(file.string()), stem_(file.stem().string()), label_(file_) {
    t_.resourceName = name;
    t_.file = file_;
    t_.isScene = isScene;
  }

  LoadResult<const Template> Run() {
    Json doc;
    if (!ReadJsonFile(file_, doc, error_)) return Failed();
    if (!doc.is_object()) {
      error_ = file_ + ": expected an object at the top, got " + JsonTypeName(doc);
      return Failed();
    }
    if (t_.isScene ? !ReadScene(doc) : !ReadNode(doc, -1, "")) return Failed();
    for (const Pending& p : pending_) {
      ParseContext ctx(resources_, p.label, this);
      ctx.SetEntityPath(PathOf(p.node));
      TemplateComponent& c = t_.nodes[static_cast<size_t>(p.node)].components[p.index];
      ctx.Push(c.type->name);
      // A later layer overrides a nested template's component, whose own
      // entry already had to give every required field.
      if (p.layer > 0) ctx.MarkPartial();
      if (!c.type->read(*p.json, ctx, c.layers[p.layer].apply)) {
        error_ = ctx.error();
        return Failed();
      }
    }
    if (!CheckRules()) return Failed();
    LoadResult<const Template> out;
    out.value = std::make_shared<const Template>(std::move(t_));
    return out;
  }

  int Find(std::string_view path, std::string& whyNot) const override {
    const int found = FindFrom(path);
    if (found < 0)
      whyNot = "no entity \"" + std::string(path) + "\" in this " + (t_.isScene ? "scene" : "template");
    return found;
  }

  bool HasComponent(int node, const std::function<bool(const Component&)>& isA) const override {
    for (const TemplateComponent& c : Node(node).components)
      if (isA(c.type->prototype())) return true;
    return false;
  }

  std::unique_ptr<Component> ConfiguredComponent(int node, std::type_index type) const override {
    for (const TemplateComponent& c : Node(node).components)
      if (c.type->type == type) return ConfiguredCopy(c);
    return nullptr;
  }

  bool HasComponentNamed(int node, std::string_view typeName) const override {
    for (const TemplateComponent& c : Node(node).components)
      if (c.type->name == typeName) return true;
    return false;
  }

 private:
  struct Pending {
    int node;
    const Json* json;
    size_t index;       // component of the node
    size_t layer;       // field layer of that component
    std::string label;  // the file part of its messages
  };

  // How the entries of a components list meet the components an entity has.
  enum class Entries {
    Own,       // a plain entity's own list
    Override,  // change the fields of the one component of that type
    Add,       // a type the entity has not got yet
  };

  // Whole-object rules of the components this file configures, each on its
  // values after every layer; components only a nested template configured
  // passed its own load already.
  bool CheckRules() {
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Pending& p = pending_[i];
      const TemplateComponent& c = t_.nodes[static_cast<size_t>(p.node)].components[p.index];
      if (!c.type->check) continue;
      // Once per component, reported with the file that configured it last.
      bool later = false;
      for (size_t k = i + 1; k < pending_.size() && !later; ++k)
        later = pending_[k].node == p.node && pending_[k].index == p.index;
      if (later) continue;
      ReferencedNodes referenced;
      const std::unique_ptr<Component> copy = ConfiguredCopy(c, &referenced);
      ParseContext ctx(resources_, p.label, this);
      ctx.SetReferencedNodes(&referenced);
      ctx.SetEntityPath(PathOf(p.node));
      ctx.Push(c.type->name);
      if (!c.type->check(*copy, ctx)) {
        error_ = ctx.error();
        return false;
      }
    }
    return true;
  }

  TemplateNode& Node(int index) { return t_.nodes[static_cast<size_t>(index)]; }
  const TemplateNode& Node(int index) const { return t_.nodes[static_cast<size_t>(index)]; }

  LoadResult<const Template> Failed() {
    LoadResult<const Template> out;
    out.error = error_;
    return out;
  }

  bool Fail(const std::string& entityPath, const std::string& what) {
    error_ = label_ + ": " + (entityPath.empty() ? "" : entityPath + ": ") + what;
    return false;
  }

  std::string PathOf(int node) const {
    std::string path = Node(node).name;
    for (int p = Node(node).parent; p >= 0; p = Node(p).parent) path = Node(p).name + "/" + path;
    return path;
  }

  bool IsBelow(int node, int ancestor) const {
    for (int p = Node(node).parent; p >= 0; p = Node(p).parent)
      if (p == ancestor) return true;
    return false;
  }

  // The first child of that name among nodes [0, end).
  int Child(int parent, std::string_view name, size_t end) const {
    for (size_t i = 0; i < end; ++i)
      if (t_.nodes[i].parent == parent && t_.nodes[i].name == name) return static_cast<int>(i);
    return -1;
  }

  int Walk(int from, const std::vector<std::string_view>& parts, size_t first, size_t end) const {
    int node = from;
    for (size_t i = first; i < parts.size() && node >= 0; ++i) node = Child(node, parts[i], end);
    return node;
  }

  // A path below `root` ("Body/Gun"; "." is `root` itself, and a path may
  // also start with the root's own name), looking only at nodes [0, end).
  int FindBelow(int root, std::string_view path, size_t end) const {
    if (path == ".") return root;
    const std::vector<std::string_view> parts = SplitPath(path);
    const int below = Walk(root, parts, 0, end);
    if (below >= 0) return below;
    if (parts[0] == Node(root).name) return Walk(root, parts, 1, end);
    return -1;
  }

  // Paths run from the template's root, or from a scene root
  // ("Canvas/Lobby/Level").
  int FindFrom(std::string_view path) const {
    if (t_.nodes.empty() || path.empty()) return -1;
    if (!t_.isScene) return FindBelow(0, path, t_.nodes.size());
    const std::vector<std::string_view> parts = SplitPath(path);
    for (size_t i = 0; i < t_.nodes.size(); ++i)
      if (t_.nodes[i].parent < 0 && t_.nodes[i].name == parts[0]) {
        const int found = Walk(static_cast<int>(i), parts, 1, t_.nodes.size());
        if (found >= 0) return found;
      }
    return -1;
  }

  bool ReadScene(const Json& doc) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "entities") return Fail("", "unknown key \"" + it.key() + "\"");
    const Json* entities = JsonFind(doc, "entities");
    if (!entities) return true;
    if (!entities->is_array()) return Fail("", "\"entities\" must be an array");
    for (const Json& e : *entities)
      if (!ReadNode(e, -1, "")) return false;
    return true;
  }

  // Reads a plain value of a node key, reporting "<path>: <key>: <what>".
  template <class V>
  bool ReadKey(const Json& node, const char* key, const std::string& path, V& out) {
    const Json* v = JsonFind(node, key);
    if (!v) return true;
    ParseContext ctx(resources_, label_);
    ctx.SetEntityPath(path);
    ctx.Push(key);
    if (ReadValue(*v, ctx, out)) return true;
    error_ = ctx.error();
    return false;
  }

  // tag, layer, active and the local pose, each only where given.
  bool ReadPose(const Json& j, int index) {
    const std::string path = PathOf(index);
    TemplateNode n = Node(index);
    Vec3 euler{};
    const bool hasRotation = JsonFind(j, "rotation") != nullptr;
    if (!ReadKey(j, "tag", path, n.tag) || !ReadKey(j, "layer", path, n.layer) ||
        !ReadKey(j, "active", path, n.active) || !ReadKey(j, "position", path, n.position) ||
        !ReadKey(j, "rotation", path, euler) || !ReadKey(j, "scale", path, n.scale))
      return false;
    if (n.layer < 0 || n.layer > 31) return Fail(path, "layer: must be 0..31");
    if (hasRotation) n.rotation = Quat::Euler(euler);
    Node(index) = std::move(n);
    return true;
  }

  // The template a copy is made of: the file's "base", or a child's
  // "template". Fails naming the copy as the author sees it (its given name,
  // else the file's name).
  bool LoadCopied(const Json& j, const char* key, bool fileRoot, const std::string& parentPath,
                  LoadResult<const Template>& out) {
    const Json* given = JsonFind(j, key);
    const Json* givenName = JsonFind(j, "name");
    std::string copiedName =
        given && given->is_string() ? std::string(StripAssetPrefix(given->get<std::string>())) : "";
    std::string label = fileRoot ? stem_ : std::filesystem::path(copiedName).filename().string();
    if (givenName && givenName->is_string()) label = givenName->get<std::string>();
    if (label.empty()) label = "Entity";
    const std::string where = parentPath.empty() ? label : parentPath + "/" + label;
    if (copiedName.empty())
      return Fail(where, "\"" + std::string(key) + "\" must be a name \"@Folder/Name\"");
    const std::string quoted = std::string(key) + " \"@" + copiedName + "\": ";
    if (fileRoot && resources_.IsReadingTemplate(copiedName))
      return Fail(where, quoted + "\"" + copiedName +
                             "\" leads back to this file (a circle of bases or nested templates)");
    {
      Resources::NestedLoad quiet(resources_);
      out = resources_.LoadTemplate(copiedName);
    }
    if (!out) return Fail(where, quoted + out.error);
    return true;
  }

  bool ReadNode(const Json& j, int parent, const std::string& parentPath) {
    if (!j.is_object())
      return Fail(parentPath, std::string("an entity must be an object, got ") + JsonTypeName(j));
    // A file names what it is built on with "base"; an entity inside a file
    // or scene is a copy of another template with "template".
    const bool fileRoot = parent < 0 && !t_.isScene;
    const char* copyKey = fileRoot ? "base" : "template";
    if (JsonFind(j, fileRoot ? "template" : "base")) {
      const std::string label = fileRoot ? stem_ : "Entity";
      return Fail(parentPath.empty() ? label : parentPath + "/" + label,
                  fileRoot ? "a file built on another template names it with \"base\""
                           : "\"base\" is for a whole file; a copy of a template inside one "
                             "names it with \"template\"");
    }
    LoadResult<const Template> copied;
    if (JsonFind(j, copyKey) && !LoadCopied(j, copyKey, fileRoot, parentPath, copied)) return false;

    // A file's root (a variant's too) is named after the file; a copy inside
    // a file after its template's root.
    std::string name = fileRoot ? stem_ : copied ? copied->root().name : "Entity";
    if (!ReadKey(j, "name", parentPath, name)) return false;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    // Messages about a copy name the file it was made from too.
    const std::string outerLabel = label_;
    if (copied) label_ = file_ + " (base " + copied->file + ")";
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == copyKey || IsOneOf(key, kNodeKeys) || (copied && IsOneOf(key, kCopyKeys)))
        continue;
      if (IsOneOf(key, kCopyKeys))
        return Fail(path, "\"" + key + "\" is for a copy of a template (\"base\" or \"template\")");
      return Fail(path, "unknown key \"" + key + "\"");
    }

    const int index = static_cast<int>(t_.nodes.size());
    if (copied) {
      // The copy's own references keep pointing inside it: its components'
      // node offsets move with it.
      for (size_t k = 0; k < copied->nodes.size(); ++k) {
        TemplateNode node = copied->nodes[k];
        node.parent = k == 0 ? parent : node.parent + index;
        if (k == 0) node.name = name;
        for (TemplateComponent& c : node.components)
          for (FieldLayer& layer : c.layers) layer.base += index;
        t_.nodes.push_back(std::move(node));
      }
      for (int k : copied->creationOrder) t_.creationOrder.push_back(index + k);
    } else {
      TemplateNode n;
      n.name = name;
      n.parent = parent;
      t_.nodes.push_back(std::move(n));
      t_.creationOrder.push_back(index);
    }
    if (!ReadPose(j, index)) return false;
    if (!ReadComponents(j, "components", index, copied ? Entries::Override : Entries::Own))
      return false;
    if (copied) {
      if (!ReadComponents(j, "addComponents", index, Entries::Add)) return false;
      if (const Json* overrides = JsonFind(j, "overrides"))
        if (!ReadOverrides(*overrides, index, copied->nodes.size())) return false;
    }
    if (!ReadChildren(j, index)) return false;
    label_ = outerLabel;
    return true;
  }

  // Each entry addresses one entity of the copy's own template by path and
  // changes it like the copy's root entry changes the root.
  bool ReadOverrides(const Json& list, int root, size_t copiedNodes) {
    const std::string rootPath = PathOf(root);
    if (!list.is_array()) return Fail(rootPath, "\"overrides\" must be an array");
    const size_t end = static_cast<size_t>(root) + copiedNodes;
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& o = list[i];
      const std::string where = "overrides[" + std::to_string(i) + "]: ";
      if (!o.is_object())
        return Fail(rootPath, where + "expected an object, got " + JsonTypeName(o));
      for (auto it = o.begin(); it != o.end(); ++it)
        if (!IsOneOf(it.key(), kOverrideKeys))
          return Fail(rootPath, where + "unknown key \"" + it.key() + "\"");
      const Json* path = JsonFind(o, "path");
      if (!path || !path->is_string())
        return Fail(rootPath, where + "needs \"path\": an entity path, \".\" for the root");
      const std::string text = path->get<std::string>();
      const int node = FindBelow(root, text.empty() ? "." : text, end);
      if (node < 0) return Fail(Joined(root, text), "no such entity in the base");
      if (!ReadKey(o, "name", PathOf(node), Node(node).name) || !ReadPose(o, node) ||
          !ReadComponents(o, "components", node, Entries::Override) ||
          !ReadComponents(o, "addComponents", node, Entries::Add) || !ReadChildren(o, node))
        return false;
    }
    return true;
  }

  // The path of an entity that is not there, as the author meant it.
  std::string Joined(int root, std::string_view path) const {
    const std::string& rootName = Node(root).name;
    if (path.size() > rootName.size() && path.substr(0, rootName.size()) == rootName &&
        path[rootName.size()] == '/')
      path.remove_prefix(rootName.size() + 1);
    return PathOf(root) + "/" + std::string(path);
  }

  bool ReadComponents(const Json& j, const char* key, int index, Entries mode) {
    const Json* comps = JsonFind(j, key);
    if (!comps) return true;
    const std::string path = PathOf(index);
    if (!comps->is_array()) return Fail(path, "\"" + std::string(key) + "\" must be an array");
    for (const Json& c : *comps) {
      const Json* type = JsonFind(c, "type");
      if (!c.is_object() || !type || !type->is_string())
        return Fail(path, "a component needs \"type\": \"<Component>\"");
      const std::string typeName = type->get<std::string>();
      if (typeName == "Transform")
        return Fail(path, "Transform: set by \"position\", \"rotation\" and \"scale\"");
      const ComponentType* ct = ComponentRegistry::Find(typeName);
      if (!ct) return Fail(path, typeName + ": unknown component");
      auto& list = Node(index).components;
      size_t target = list.size();
      int same = 0;
      for (size_t k = 0; k < list.size(); ++k)
        if (list[k].type == ct && same++ == 0) target = k;
      if (mode == Entries::Override && same == 0)
        return Fail(path, typeName +
                              ": this entity has none to override (\"addComponents\" adds one)");
      if (mode == Entries::Override && same > 1)
        return Fail(path, typeName + ": this entity has " + std::to_string(same) +
                              "; an override cannot tell which one to change");
      if (mode == Entries::Add && same > 0)
        return Fail(path, typeName +
                              ": this entity has one already (\"components\" changes its fields)");
      if (mode != Entries::Override) {
        target = list.size();
        list.push_back({ct, {}});
      }
      list[target].layers.push_back({});
      pending_.push_back({index, &c, target, list[target].layers.size() - 1, label_});
    }
    return true;
  }

  // Children come after the entity's existing descendants in creation order,
  // also when an override adds them inside a base read earlier.
  bool ReadChildren(const Json& j, int parent) {
    const Json* children = JsonFind(j, "children");
    if (!children) return true;
    const std::string path = PathOf(parent);
    if (!children->is_array()) return Fail(path, "\"children\" must be an array");
    auto& order = t_.creationOrder;
    const auto mark = static_cast<std::ptrdiff_t>(order.size());
    for (const Json& c : *children)
      if (!ReadNode(c, parent, path)) return false;
    auto at = std::find(order.begin(), order.begin() + mark, parent) + 1;
    while (at < order.begin() + mark && IsBelow(*at, parent)) ++at;
    std::rotate(at, order.begin() + mark, order.end());
    return true;
  }

  Resources& resources_;
  std::string file_;
  std::string stem_;
  std::string label_;  // the file part of messages: the file, and the base of a copy
  Template t_;
  std::vector<Pending> pending_;
  std::string error_;
};

}  // namespace

LoadResult<const Template> ReadTemplateFile(Resources& resources, const std::string& resourceName,
                                            const std::filesystem::path& file, bool isScene) {
  return Reader(resources, resourceName, file, isScene).Run();
}

}  // namespace eng
