#include "engine/assets/template_reader.h"

#include <nlohmann/json.hpp>

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/value_readers.h"

namespace eng {
namespace {

constexpr const char* kNodeKeys[] = {"template", "name",     "tag",        "layer",   "active",
                                     "position", "rotation", "scale",      "components", "children"};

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

// Two passes: the whole tree first (names, components, nested templates), then
// the fields, so a reference may name any entity of the file, earlier or later.
class Reader final : public NodeTree {
 public:
  Reader(Resources& resources, const std::string& name, const std::filesystem::path& file,
         bool isScene)
      : resources_(resources), file_(file.string()), stem_(file.stem().string()) {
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
      ParseContext ctx(resources_, file_, this);
      ctx.SetEntityPath(paths_[static_cast<size_t>(p.node)]);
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
    for (const TemplateComponent& c : t_.nodes[static_cast<size_t>(node)].components)
      if (isA(c.type->prototype())) return true;
    return false;
  }

  bool HasComponentNamed(int node, std::string_view typeName) const override {
    for (const TemplateComponent& c : t_.nodes[static_cast<size_t>(node)].components)
      if (c.type->name == typeName) return true;
    return false;
  }

 private:
  struct Pending {
    int node;
    const Json* json;
    size_t index;  // component of the node
    size_t layer;  // field layer of that component
  };

  LoadResult<const Template> Failed() {
    LoadResult<const Template> out;
    out.error = error_;
    return out;
  }

  bool Fail(const std::string& entityPath, const std::string& what) {
    error_ = file_ + ": " + (entityPath.empty() ? "" : entityPath + ": ") + what;
    return false;
  }

  int Child(int parent, std::string_view name) const {
    for (size_t i = 0; i < t_.nodes.size(); ++i)
      if (t_.nodes[i].parent == parent && t_.nodes[i].name == name) return static_cast<int>(i);
    return -1;
  }

  int Walk(int from, const std::vector<std::string_view>& parts, size_t first) const {
    int node = from;
    for (size_t i = first; i < parts.size() && node >= 0; ++i) node = Child(node, parts[i]);
    return node;
  }

  // Paths run from the template's root ("Fireworks", "Body/Gun"; "." is the
  // root itself, and a path may also start with the root's own name), or
  // from a scene root ("Canvas/Lobby/Level").
  int FindFrom(std::string_view path) const {
    if (t_.nodes.empty() || path.empty()) return -1;
    const std::vector<std::string_view> parts = SplitPath(path);
    if (t_.isScene) {
      for (size_t i = 0; i < t_.nodes.size(); ++i)
        if (t_.nodes[i].parent < 0 && t_.nodes[i].name == parts[0]) {
          const int found = Walk(static_cast<int>(i), parts, 1);
          if (found >= 0) return found;
        }
      return -1;
    }
    if (path == ".") return 0;
    const int below = Walk(0, parts, 0);
    if (below >= 0) return below;
    if (parts[0] == t_.nodes[0].name) return Walk(0, parts, 1);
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
    ParseContext ctx(resources_, file_);
    ctx.SetEntityPath(path);
    ctx.Push(key);
    if (ReadValue(*v, ctx, out)) return true;
    error_ = ctx.error();
    return false;
  }

  bool ReadNode(const Json& j, int parent, const std::string& parentPath) {
    if (!j.is_object())
      return Fail(parentPath, std::string("an entity must be an object, got ") + JsonTypeName(j));
    const Json* tmpl = JsonFind(j, "template");
    LoadResult<const Template> nested;
    if (tmpl) {
      if (!tmpl->is_string()) return Fail(parentPath, "\"template\" must be a name \"@Folder/Name\"");
      const std::string nestedName(StripAssetPrefix(tmpl->get<std::string>()));
      {
        Resources::NestedLoad quiet(resources_);
        nested = resources_.LoadTemplate(nestedName);
      }
      if (!nested) {
        // The instance's name is not known yet; the override or the file's
        // name is what the author sees.
        const Json* given = JsonFind(j, "name");
        std::string label = given && given->is_string() ? given->get<std::string>()
                                                         : std::filesystem::path(nestedName).filename().string();
        return Fail(parentPath.empty() ? label : parentPath + "/" + label,
                    "template \"@" + nestedName + "\": " + nested.error);
      }
    }
    std::string name = nested ? nested->root().name : parent < 0 && !t_.isScene ? stem_ : "Entity";
    if (!ReadKey(j, "name", parentPath, name)) return false;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : kNodeKeys) known = known || it.key() == k;
      if (!known) return Fail(path, "unknown key \"" + it.key() + "\"");
    }

    const int index = static_cast<int>(t_.nodes.size());
    if (nested) {
      // The nested copy's own references keep pointing inside it: its
      // components' node offsets move with it.
      for (size_t k = 0; k < nested->nodes.size(); ++k) {
        TemplateNode copy = nested->nodes[k];
        copy.parent = k == 0 ? parent : copy.parent + index;
        if (k == 0) copy.name = name;
        for (TemplateComponent& c : copy.components)
          for (FieldLayer& layer : c.layers) layer.base += index;
        paths_.push_back(k == 0 ? path
                                : paths_[static_cast<size_t>(copy.parent)] + "/" + copy.name);
        t_.nodes.push_back(std::move(copy));
      }
    } else {
      TemplateNode n;
      n.name = name;
      n.parent = parent;
      t_.nodes.push_back(std::move(n));
      paths_.push_back(path);
    }
    const std::string nodePath = paths_[static_cast<size_t>(index)];
    {
      TemplateNode n = t_.nodes[static_cast<size_t>(index)];
      Vec3 euler{};
      bool hasRotation = JsonFind(j, "rotation") != nullptr;
      if (!ReadKey(j, "tag", nodePath, n.tag) || !ReadKey(j, "layer", nodePath, n.layer) ||
          !ReadKey(j, "active", nodePath, n.active) ||
          !ReadKey(j, "position", nodePath, n.position) ||
          !ReadKey(j, "rotation", nodePath, euler) || !ReadKey(j, "scale", nodePath, n.scale))
        return false;
      if (n.layer < 0 || n.layer > 31) return Fail(nodePath, "layer: must be 0..31");
      if (hasRotation) n.rotation = Quat::Euler(euler);
      t_.nodes[static_cast<size_t>(index)] = std::move(n);
    }

    if (const Json* comps = JsonFind(j, "components")) {
      if (!comps->is_array()) return Fail(nodePath, "\"components\" must be an array");
      for (const Json& c : *comps) {
        const Json* type = JsonFind(c, "type");
        if (!c.is_object() || !type || !type->is_string())
          return Fail(nodePath, "a component needs \"type\": \"<Component>\"");
        const std::string typeName = type->get<std::string>();
        if (typeName == "Transform")
          return Fail(nodePath, "Transform: set by \"position\", \"rotation\" and \"scale\"");
        const ComponentType* ct = ComponentRegistry::Find(typeName);
        if (!ct) return Fail(nodePath, typeName + ": unknown component");
        auto& list = t_.nodes[static_cast<size_t>(index)].components;
        // On a template instance, an entry of a type its root already has
        // overrides that component's fields; any other type is added.
        size_t target = list.size();
        if (nested)
          for (size_t k = 0; k < list.size() && target == list.size(); ++k)
            if (list[k].type == ct) target = k;
        if (target == list.size()) list.push_back({ct, {}});
        list[target].layers.push_back({});
        pending_.push_back({index, &c, target, list[target].layers.size() - 1});
      }
    }
    if (const Json* children = JsonFind(j, "children")) {
      if (!children->is_array()) return Fail(nodePath, "\"children\" must be an array");
      for (const Json& c : *children)
        if (!ReadNode(c, index, nodePath)) return false;
    }
    return true;
  }

  Resources& resources_;
  std::string file_;
  std::string stem_;
  Template t_;
  std::vector<std::string> paths_;  // entity path of each node, for messages
  std::vector<Pending> pending_;
  std::string error_;
};

}  // namespace

LoadResult<const Template> ReadTemplateFile(Resources& resources, const std::string& resourceName,
                                            const std::filesystem::path& file, bool isScene) {
  return Reader(resources, resourceName, file, isScene).Run();
}

}  // namespace eng
