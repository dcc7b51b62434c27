/*
 * Tracks where a reader is in a file and turns faults into one located message. Lookups of
 * entities and components go to the node tree, if there is one, and loads go to Resources, whose
 * errors are recorded through Fail. The queries on nodes and references answer false, -1 or null
 * without recording a fault.
 */
#include "engine/assets/parse_context.h"

#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/core/component.h"

namespace eng {

// Text without a leading '@' comes back unchanged. The result views the caller's text, which must
// outlive it.
std::string_view StripAssetPrefix(std::string_view text) {
  return !text.empty() && text[0] == '@' ? text.substr(1) : text;
}

bool ParseContext::Fail(std::string_view what) {
  // Later faults are dropped, so callers can fail again while unwinding without hiding the cause.
  if (!error_.empty()) return false;
  error_ = file_ + ": ";
  if (!entityPath_.empty()) error_ += entityPath_ + ": ";
  std::string field;
  for (const std::string& piece : fieldPath_) field += piece;
  // Pieces "Goal", ".timeOfAnim", "[2]" join to "Goal.timeOfAnim[2]"; a path starting at
  // ".timeOfAnim" loses its dot.
  if (!field.empty() && field[0] == '.') field.erase(0, 1);
  if (!field.empty()) error_ += field + ": ";
  error_ += what;
  return false;
}

int ParseContext::ResolveEntity(std::string_view path) {
  if (!nodes_) {
    Fail("entity references need a template or scene; a data asset has none");
    return -1;
  }
  std::string whyNot;
  const int node = nodes_->Find(path, whyNot);
  if (node < 0) Fail(whyNot);
  return node;
}

bool ParseContext::NodeHas(int node, const std::function<bool(const Component&)>& isA) const {
  return nodes_ && node >= 0 && nodes_->HasComponent(node, isA);
}

bool ParseContext::NodeHasNamed(int node, std::string_view typeName) const {
  return nodes_ && node >= 0 && nodes_->HasComponentNamed(node, typeName);
}

// Default for trees that cannot supply configured values.
std::unique_ptr<Component> NodeTree::ConfiguredComponent(int, std::type_index) const {
  return nullptr;
}

int ParseContext::ReferencedNode(const void* field) const {
  if (!referenced_) return -1;
  // Matched by address, so field must lie inside the very copy whose setters filled the list, not
  // a copy of it.
  for (const auto& [address, node] : *referenced_)
    if (address == field) return node;
  return -1;
}

std::unique_ptr<Component> ParseContext::Configured(int node, std::type_index type) const {
  if (!nodes_ || node < 0) return nullptr;
  return nodes_->ConfiguredComponent(node, type);
}

bool ParseContext::TemplateExists(std::string_view name) {
  return resources_.FindFile(name, {".json"}).has_value();
}

std::shared_ptr<DataAsset> ParseContext::LoadDataAsset(std::string_view name) {
  Resources::NestedLoad quiet(resources_);
  LoadResult<DataAsset> r = resources_.LoadDataAsset(name);
  if (!r) Fail(r.error);
  return r.value;
}

std::shared_ptr<void> ParseContext::LoadAsset(std::type_index kind, std::string_view kindName,
                                              std::string_view name) {
  // Checked first so the message can give the readable kindName.
  if (!AssetKinds::Find(kind)) {
    Fail("no loader is registered for " + std::string(kindName) + " assets");
    return nullptr;
  }
  Resources::NestedLoad quiet(resources_);
  LoadResult<void> r = resources_.LoadAsset(kind, name);
  if (!r) Fail(r.error);
  // The type is erased; the caller casts back to the type it passed as kind.
  return r.value;
}

}  // namespace eng
