#pragma once
// EnemyGrid: a uniform grid over the ground plane (x, z) in which the enemy
// registry files its enemies by a stable slot number, so a radius query
// visits only the cells its square overlaps instead of every enemy. Cells are
// hashed into a fixed table of buckets, which holds any map size; entries
// keep their cell, so two cells sharing a bucket never mix. The grid holds
// no positions: callers test the exact distance of what it hands out.
//
// Each bucket is a list threaded through the per-slot records, so enemies
// crowding into a cell never grow anything: once a slot is filed, moving it
// from cell to cell allocates nothing, however a horde gathers.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace game {

class EnemyGrid {
 public:
  static constexpr float kCellSize = 6;       // units; about a weapon range / 2.5
  static constexpr uint32_t kBuckets = 4096;  // power of two

  struct Cell {
    int32_t x = 0, z = 0;
    bool operator==(const Cell&) const = default;
  };

  EnemyGrid();

  // Any position has a cell; not-a-number and far-out values are clamped,
  // which keeps cells ordered like positions.
  static Cell CellOf(eng::Vec3 p) { return {Coordinate(p.x), Coordinate(p.z)}; }

  void Insert(uint32_t slot, Cell cell);
  void Remove(uint32_t slot);
  // Files the slot in `to` if it is elsewhere; the common case (the enemy
  // stayed in its cell) is one comparison.
  void Move(uint32_t slot, Cell to) {
    if (slot < where_.size() && where_[slot].filed && where_[slot].cell == to) return;
    Insert(slot, to);
  }
  void Clear();
  size_t size() const { return count_; }

  // Every slot filed in a cell that the square around `center` with half
  // side `reach` touches (x and z), each once. Nothing for a reach that is
  // not above 0 or a centre that is not finite.
  template <class Fn>
  void ForEachNear(eng::Vec3 center, float reach, Fn&& fn) const;

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  struct Where {
    uint32_t bucket = 0;
    uint32_t prev = kNone, next = kNone;  // neighbours in the bucket's list
    bool filed = false;
    Cell cell;
  };

  static uint32_t BucketOf(Cell c) {
    const uint32_t h = static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.z) * 19349663u;
    return (h ^ (h >> 13)) & (kBuckets - 1);
  }
  // floor(v / kCellSize), without the library call: the per-frame pass
  // files ten thousand enemies with it.
  static int32_t Coordinate(float v) {
    constexpr float kLimit = 1e8f;  // cells; far beyond any map
    float c = v * (1.0f / kCellSize);
    if (!(c > -kLimit)) c = -kLimit;  // also not-a-number
    if (c > kLimit) c = kLimit;
    // Truncation, one lower for negative fractions; without a branch, which
    // half the map's enemies would mispredict.
    const int32_t i = static_cast<int32_t>(c);
    return i - static_cast<int32_t>(static_cast<float>(i) > c);
  }

  std::vector<uint32_t> heads_;  // first slot of each bucket's list
  std::vector<Where> where_;     // by slot
  size_t count_ = 0;
};

template <class Fn>
void EnemyGrid::ForEachNear(eng::Vec3 center, float reach, Fn&& fn) const {
  if (!(reach > 0) || !std::isfinite(center.x) || !std::isfinite(center.z) || count_ == 0) return;
  // A hair wider than asked, so float rounding at the square's edges can
  // never leave out an enemy the exact distance test would keep.
  const float pad = 1e-4f * (std::fabs(center.x) + std::fabs(center.z) + reach) + 1e-4f;
  const Cell lo = CellOf({center.x - reach - pad, 0, center.z - reach - pad});
  const Cell hi = CellOf({center.x + reach + pad, 0, center.z + reach + pad});
  const int64_t cells = (int64_t{hi.x} - lo.x + 1) * (int64_t{hi.z} - lo.z + 1);
  if (cells >= static_cast<int64_t>(kBuckets)) {
    // A square wider than the table: every bucket once is cheaper, and each
    // slot lives in exactly one bucket.
    for (uint32_t head : heads_)
      for (uint32_t s = head; s != kNone; s = where_[s].next) {
        const Cell& c = where_[s].cell;
        if (c.x >= lo.x && c.x <= hi.x && c.z >= lo.z && c.z <= hi.z) fn(s);
      }
    return;
  }
  for (int32_t x = lo.x; x <= hi.x; ++x)
    for (int32_t z = lo.z; z <= hi.z; ++z) {
      const Cell c{x, z};
      for (uint32_t s = heads_[BucketOf(c)]; s != kNone; s = where_[s].next)
        if (where_[s].cell == c) fn(s);
    }
}

}  // namespace game
