#pragma once
// DetourCrowd: the agents of one nav mesh, moved together by one update.
// Agents are indices into the crowd's fixed pool (made at init, so adding,
// steering and updating allocate nothing).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"

namespace eng::detour {

class DetourMesh;

struct CrowdAgentParams {
  float radius = 0.5f, height = 2;
  float maxAcceleration = 8, maxSpeed = 3.5f;
  bool operator==(const CrowdAgentParams&) const = default;
};

class DetourCrowd {
 public:
  DetourCrowd(std::shared_ptr<const DetourMesh> mesh, int maxAgents, float maxAgentRadius);
  ~DetourCrowd();
  DetourCrowd(const DetourCrowd&) = delete;
  DetourCrowd& operator=(const DetourCrowd&) = delete;

  bool ok() const;
  int maxAgents() const { return maxAgents_; }
  int agentCount() const { return count_; }

  // The agent's index, or -1 when the pool is full. `position` should be on
  // the mesh (see DetourQuery::FindNearest).
  int Add(Vec3 position, const CrowdAgentParams& params);
  void Remove(int agent);
  void SetParams(int agent, const CrowdAgentParams& params);
  // Places the agent at `position` at once, keeping its parameters and
  // dropping its target and velocity.
  void Teleport(int agent, Vec3 position);

  bool RequestVelocity(int agent, Vec3 velocity);
  // The point nearest `target` within `halfExtents` becomes the target.
  bool RequestTarget(int agent, Vec3 target, Vec3 halfExtents);
  void ResetTarget(int agent);
  // A stopped agent keeps its place and a zero velocity; others still meet it.
  void SetStopped(int agent, bool stopped);

  // Every agent moves by `dt` seconds; nothing when dt is not above 0.
  void Update(float dt);

  Vec3 Position(int agent) const;
  // The polygon the agent stands on; 0 when it is on none.
  uint64_t Polygon(int agent) const;
  Vec3 Velocity(int agent) const;
  bool OnMesh(int agent) const;
  bool HasTarget(int agent) const;      // a target is set and not failed
  bool PartialTarget(int agent) const;  // the target's polygon cannot be reached

 private:
  struct Impl;
  std::shared_ptr<const DetourMesh> mesh_;
  std::unique_ptr<Impl> impl_;
  int maxAgents_ = 0;
  int count_ = 0;
};

}  // namespace eng::detour
