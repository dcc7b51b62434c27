/*
 * Threads slots into doubly linked bucket lists. The links are slot numbers, not pointers, so they
 * stay valid when where_ grows.
 */
#include "game/enemies/enemy_grid.h"

namespace game {

EnemyGrid::EnemyGrid() : heads_(kBuckets, kNone) {}

void EnemyGrid::Insert(uint32_t slot, Cell cell) {
  if (slot >= where_.size()) where_.resize(slot + 1);
  // A filed slot must leave its old list first, or its old neighbours would still point at links
  // overwritten below.
  if (where_[slot].filed) Remove(slot);
  const uint32_t bucket = BucketOf(cell);
  Where& w = where_[slot];
  w.bucket = bucket;
  w.cell = cell;
  w.filed = true;
  w.prev = kNone;
  w.next = heads_[bucket];
  if (w.next != kNone) where_[w.next].prev = slot;
  heads_[bucket] = slot;
  ++count_;
}

void EnemyGrid::Remove(uint32_t slot) {
  if (slot >= where_.size() || !where_[slot].filed) return;
  Where& w = where_[slot];
  // Without a predecessor the slot is its bucket's head, so the head moves on.
  if (w.prev != kNone) where_[w.prev].next = w.next;
  else heads_[w.bucket] = w.next;
  if (w.next != kNone) where_[w.next].prev = w.prev;
  w.prev = w.next = kNone;
  w.filed = false;
  --count_;
}

void EnemyGrid::Clear() {
  // The slot records keep their room, so refilling the next level allocates
  // nothing.
  heads_.assign(kBuckets, kNone);
  where_.clear();
  count_ = 0;
}

}  // namespace game
