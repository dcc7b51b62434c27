#pragma once
// Inside the Bullet backend only: the memory a physics step needs, taken
// when a scene grows rather than in the middle of a step. Bullet gives its
// contact manifolds and pair algorithms out of fixed pools, falling back to
// the heap one block at a time once they run out, and grows its solver's
// arrays as a pile of bodies first produces more contacts than before: a
// horde crowding the character would allocate frame after frame. Here the
// pools grow in chunks and the arrays are reserved, both for the number of
// bodies the scene holds (BulletScene::Reserve).
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace eng::bullet {

// Blocks of one size, handed out and taken back without the heap once a
// chunk holds them; a chunk is added when they run out (or on Reserve).
class BlockPool {
 public:
  explicit BlockPool(size_t blockSize);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Take();
  void Give(void* block);
  // Whether the block lies in one of this pool's chunks.
  bool Owns(const void* block) const;
  // At least `blocks` blocks in all, free or taken.
  void Reserve(size_t blocks);
  size_t capacity() const { return capacity_; }

 private:
  void AddChunk(size_t blocks);
  size_t blockSize_;
  size_t capacity_ = 0;
  void* free_ = nullptr;  // singly linked through each free block's first word
  std::vector<void*> chunks_;
  std::vector<size_t> chunkBlocks_;
};

// The collision dispatcher with manifolds and pair algorithms from growing
// pools instead of Bullet's fixed ones.
class PooledDispatcher final : public btCollisionDispatcher {
 public:
  explicit PooledDispatcher(btCollisionConfiguration* configuration);

  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
  void releaseManifold(btPersistentManifold* manifold) override;
  void* allocateCollisionAlgorithm(int size) override;
  void freeCollisionAlgorithm(void* ptr) override;

  void Reserve(size_t manifolds);

 private:
  BlockPool manifolds_;
  BlockPool algorithms_;
};

// The sequential impulse solver with its working arrays reserved.
class PooledSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int bodies, int contacts);
};

// The island manager's lists of one step (the manifolds that need a
// response, the bodies of each island) grow with the largest pile seen so
// far; Bullet offers no way to reserve them, so they are reached here.
void ReserveIslands(btSimulationIslandManager& islands, int bodies, int manifolds);

}  // namespace eng::bullet
