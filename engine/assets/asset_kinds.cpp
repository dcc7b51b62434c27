/*
 * Keeps one process-wide list of asset loaders, at most one per C++ type, searched front to back.
 */
#include "engine/assets/asset_kinds.h"

#include <deque>

namespace eng {
namespace {

std::deque<AssetKind>& Kinds() {
  // Built on first use, so static initialisers may register in any order; push_back on a deque
  // leaves pointers already handed out valid.
  static std::deque<AssetKind> list;
  return list;
}

}  // namespace

void AssetKinds::Add(AssetKind kind) {
  for (AssetKind& existing : Kinds())
    if (existing.type == kind.type) {
      existing = std::move(kind);  // the owning module may replace a stand-in
      return;
    }
  Kinds().push_back(std::move(kind));
}

const AssetKind* AssetKinds::Find(std::type_index type) {
  for (const AssetKind& k : Kinds())
    if (k.type == type) return &k;
  return nullptr;
}

std::vector<const AssetKind*> AssetKinds::All() {
  std::vector<const AssetKind*> out;
  for (const AssetKind& k : Kinds()) out.push_back(&k);
  return out;
}

}  // namespace eng
