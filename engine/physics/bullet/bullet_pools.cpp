#include "engine/physics/bullet/bullet_pools.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <limits>
#include <new>

namespace eng::bullet {
namespace {

constexpr size_t kAlign = 16;
constexpr size_t kFirstChunk = 64;
// Growth doubles up to this many blocks a chunk, then goes on in steps of
// it: a pathological pile (thousands of bodies on one spot, millions of
// pairs) then takes memory as it needs it, never gigabytes in one request.
constexpr size_t kLargestChunk = 16384;

// Names a private member through an explicit instantiation, the one place
// the language lets code outside a class name it: the island manager keeps
// its lists private and has no call to reserve them.
template <class Tag, typename Tag::Type Member>
struct Reach {
  friend typename Tag::Type MemberOf(Tag) { return Member; }
};
struct IslandManifolds {
  using Type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
  friend Type MemberOf(IslandManifolds);
};
struct IslandBodies {
  using Type = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
  friend Type MemberOf(IslandBodies);
};
template struct Reach<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct Reach<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

size_t Rounded(size_t size) { return (std::max(size, sizeof(void*)) + kAlign - 1) / kAlign * kAlign; }

// Bullet's own algorithm blocks are as large as its largest algorithm; the
// configuration says how large that is.
size_t AlgorithmBlockSize(btCollisionConfiguration* configuration) {
  return static_cast<size_t>(configuration->getCollisionAlgorithmPool()->getElementSize());
}

}  // namespace

BlockPool::BlockPool(size_t blockSize) : blockSize_(Rounded(blockSize)) {}

BlockPool::~BlockPool() {
  for (void* chunk : chunks_) btAlignedFree(chunk);
}

void BlockPool::AddChunk(size_t blocks) {
  // The size stays a size_t: Bullet's allocator takes one, and a chunk past
  // 2 GB squeezed through an int came back null and was written through.
  if (blocks > std::numeric_limits<size_t>::max() / blockSize_) throw std::bad_alloc();
  auto* chunk = static_cast<unsigned char*>(btAlignedAlloc(blocks * blockSize_, kAlign));
  if (!chunk) throw std::bad_alloc();
  chunks_.push_back(chunk);
  chunkBlocks_.push_back(blocks);
  for (size_t i = blocks; i-- > 0;) {
    void* block = chunk + i * blockSize_;
    *static_cast<void**>(block) = free_;
    free_ = block;
  }
  capacity_ += blocks;
}

void BlockPool::Reserve(size_t blocks) {
  if (blocks > capacity_) AddChunk(blocks - capacity_);
}

void* BlockPool::Take() {
  // Doubling: a scene that outgrows what it reserved still allocates only
  // now and then.
  if (!free_) AddChunk(std::clamp(capacity_, kFirstChunk, kLargestChunk));
  void* block = free_;
  free_ = *static_cast<void**>(block);
  return block;
}

bool BlockPool::Owns(const void* block) const {
  const auto* at = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const auto* chunk = static_cast<const unsigned char*>(chunks_[i]);
    if (at >= chunk && at < chunk + chunkBlocks_[i] * blockSize_) return true;
  }
  return false;
}

void BlockPool::Give(void* block) {
  if (!block) return;
  *static_cast<void**>(block) = free_;
  free_ = block;
}

PooledDispatcher::PooledDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      manifolds_(sizeof(btPersistentManifold)),
      algorithms_(AlgorithmBlockSize(configuration)) {}

// As btCollisionDispatcher makes one, from the pool.
btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
  const btScalar breaking =
      (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
          ? btMin(b0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                  b1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
          : gContactBreakingThreshold;
  const btScalar processing = btMin(b0->getContactProcessingThreshold(), b1->getContactProcessingThreshold());
  auto* manifold = new (manifolds_.Take()) btPersistentManifold(b0, b1, 0, breaking, processing);
  manifold->m_index1a = m_manifoldsPtr.size();
  m_manifoldsPtr.push_back(manifold);
  return manifold;
}

void PooledDispatcher::releaseManifold(btPersistentManifold* manifold) {
  clearManifold(manifold);
  const int at = manifold->m_index1a;
  m_manifoldsPtr.swap(at, m_manifoldsPtr.size() - 1);
  m_manifoldsPtr[at]->m_index1a = at;
  m_manifoldsPtr.pop_back();
  manifold->~btPersistentManifold();
  manifolds_.Give(manifold);
}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
  if (static_cast<size_t>(size) > AlgorithmBlockSize(m_collisionConfiguration)) return btAlignedAlloc(size, kAlign);
  return algorithms_.Take();
}

void PooledDispatcher::freeCollisionAlgorithm(void* ptr) {
  // Every algorithm Bullet makes fits the configuration's block size, so
  // each comes from the pool; one that did not went to the heap above.
  if (algorithms_.Owns(ptr))
    algorithms_.Give(ptr);
  else
    btAlignedFree(ptr);
}

void PooledDispatcher::Reserve(size_t manifolds) {
  manifolds_.Reserve(manifolds);
  algorithms_.Reserve(manifolds);
  if (m_manifoldsPtr.capacity() < static_cast<int>(manifolds)) m_manifoldsPtr.reserve(static_cast<int>(manifolds));
}

void PooledSolver::Reserve(int bodies, int contacts) {
  m_tmpSolverBodyPool.reserve(bodies + 1);
  m_tmpSolverContactConstraintPool.reserve(contacts);
  // One or two friction rows per contact.
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
  m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
  m_orderTmpConstraintPool.reserve(contacts);
  m_orderFrictionConstraintPool.reserve(2 * contacts);
}

void ReserveIslands(btSimulationIslandManager& islands, int bodies, int manifolds) {
  auto& m = islands.*MemberOf(IslandManifolds{});
  if (m.capacity() < manifolds) m.reserve(manifolds);
  auto& b = islands.*MemberOf(IslandBodies{});
  if (b.capacity() < bodies) b.reserve(bodies);
}

}  // namespace eng::bullet
