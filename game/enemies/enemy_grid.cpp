#include "game/enemies/enemy_grid.h"

namespace game {

EnemyGrid::EnemyGrid() : buckets_(kBuckets) {}

void EnemyGrid::Insert(uint32_t slot, Cell cell) {
  if (slot >= where_.size()) where_.resize(slot + 1);
  if (where_[slot].index != kNone) Remove(slot);
  std::vector<Item>& bucket = buckets_[BucketOf(cell)];
  where_[slot] = {BucketOf(cell), static_cast<uint32_t>(bucket.size()), cell};
  bucket.push_back({slot, cell});
  ++count_;
}

void EnemyGrid::Remove(uint32_t slot) {
  if (slot >= where_.size() || where_[slot].index == kNone) return;
  Where& w = where_[slot];
  std::vector<Item>& bucket = buckets_[w.bucket];
  const Item last = bucket.back();
  bucket[w.index] = last;
  where_[last.slot].index = w.index;
  bucket.pop_back();
  w.index = kNone;
  --count_;
}

void EnemyGrid::Clear() {
  // Buckets keep their capacity, so refilling the next level allocates nothing.
  for (std::vector<Item>& bucket : buckets_) bucket.clear();
  where_.clear();
  count_ = 0;
}

}  // namespace game
