/*
 * Runs a group of agents over one nav mesh through Detour's crowd. Requests only record what an
 * agent should do; Update then steers and moves the whole pool in one step, and the getters read
 * the result back from the pool. A flag per pool index, with a running count, marks stopped agents
 * and lets Update skip the scan when there are none. If the pool could not be made, ok() is false;
 * apart from Add, Remove and Update, calls on agents need ok() and an index from Add.
 */
#include "engine/navigation/detour/detour_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/detour/detour_mesh.h"

namespace eng::detour {

namespace {

dtCrowdAgentParams ParamsOf(const CrowdAgentParams& p) {
  dtCrowdAgentParams out{};
  out.radius = p.radius;
  out.height = p.height;
  out.maxAcceleration = p.maxAcceleration;
  out.maxSpeed = p.maxSpeed;
  // Both ranges grow with the radius but have a floor: radius 0.5 gives 2 and 15, radius 0.1 gives
  // 1 and 4.
  out.collisionQueryRange = p.radius * 4 > 1 ? p.radius * 4 : 1;
  out.pathOptimizationRange = p.radius * 30 > 4 ? p.radius * 30 : 4;
  out.separationWeight = 2;
  // Local obstacle avoidance (velocity sampling) is left out: it costs more
  // than the rest of the update together and the agents already push apart.
  out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
  return out;
}

}  // namespace

// mesh_ is declared before impl_ in the class, so the crowd is freed while the mesh it points to
// still exists.
struct DetourCrowd::Impl {
  dtCrowd* crowd = nullptr;
  std::vector<uint8_t> stopped;  // per pool index
  std::vector<int> stoppedList;  // scratch of Update
  int stoppedCount = 0;
  ~Impl() { dtFreeCrowd(crowd); }
};

DetourCrowd::DetourCrowd(std::shared_ptr<const DetourMesh> mesh, int maxAgents,
                         float maxAgentRadius)
    : mesh_(std::move(mesh)), impl_(std::make_unique<Impl>()), maxAgents_(maxAgents) {
  impl_->crowd = dtAllocCrowd();
  if (!impl_->crowd || maxAgents <= 0 ||
      !impl_->crowd->init(maxAgents, maxAgentRadius, mesh_->mesh())) {
    // Nulling the pointer after the free keeps ~Impl from freeing it again and makes ok() false.
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    maxAgents_ = 0;
    return;
  }
  impl_->stopped.assign(static_cast<size_t>(maxAgents), 0);
  // An index enters the list at most once per update, so this capacity keeps Update from
  // allocating.
  impl_->stoppedList.reserve(static_cast<size_t>(maxAgents));
}

DetourCrowd::~DetourCrowd() = default;

bool DetourCrowd::ok() const { return impl_->crowd != nullptr; }

int DetourCrowd::Add(Vec3 position, const CrowdAgentParams& params) {
  if (!impl_->crowd) return -1;
  const float pos[3] = {position.x, position.y, position.z};
  const dtCrowdAgentParams p = ParamsOf(params);
  const int index = impl_->crowd->addAgent(pos, &p);
  if (index >= 0) ++count_;
  return index;
}

void DetourCrowd::Remove(int agent) {
  if (!impl_->crowd || agent < 0) return;
  // Indices are reused, so a flag left set would freeze the next agent given this one.
  SetStopped(agent, false);
  impl_->crowd->removeAgent(agent);
  --count_;
}

void DetourCrowd::SetParams(int agent, const CrowdAgentParams& params) {
  const dtCrowdAgentParams p = ParamsOf(params);
  impl_->crowd->updateAgentParameters(agent, &p);
}

void DetourCrowd::Teleport(int agent, Vec3 position) {
  dtCrowd& crowd = *impl_->crowd;
  // What addAgent does to a fresh agent, on this one in place (re-adding
  // could hand out another index).
  dtCrowdAgent* ag = crowd.getEditableAgent(agent);
  const float pos[3] = {position.x, position.y, position.z};
  dtPolyRef ref = 0;
  // Starts as the asked point: findNearestPoly writes no point when it finds no polygon, and the
  // agent then stands there off the mesh.
  float nearest[3] = {pos[0], pos[1], pos[2]};
  crowd.getNavMeshQuery()->findNearestPoly(pos, crowd.getQueryHalfExtents(), crowd.getFilter(0),
                                           &ref, nearest);
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->disp, 0, 0, 0);
  dtVcopy(ag->npos, nearest);
  ag->desiredSpeed = 0;
  ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
}

bool DetourCrowd::RequestVelocity(int agent, Vec3 velocity) {
  const float v[3] = {velocity.x, velocity.y, velocity.z};
  return impl_->crowd->requestMoveVelocity(agent, v);
}

bool DetourCrowd::RequestTarget(int agent, Vec3 target, Vec3 halfExtents) {
  dtCrowd& crowd = *impl_->crowd;
  const float center[3] = {target.x, target.y, target.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  const dtNavMeshQuery* q = crowd.getNavMeshQuery();
  // An empty search box is no failure to Detour: it succeeds with a zero reference, so both are
  // tested.
  if (dtStatusFailed(q->findNearestPoly(center, extents, crowd.getFilter(0), &ref, nearest)) ||
      !ref)
    return false;
  // True means the request was accepted; the route is worked out in later updates, after which
  // PartialTarget can tell whether it falls short.
  return crowd.requestMoveTarget(agent, ref, nearest);
}

void DetourCrowd::ResetTarget(int agent) { impl_->crowd->resetMoveTarget(agent); }

void DetourCrowd::SetStopped(int agent, bool stopped) {
  uint8_t& flag = impl_->stopped[static_cast<size_t>(agent)];
  // Repeated calls must not touch the count, which has to equal the number of set flags.
  if ((flag != 0) == stopped) return;
  flag = stopped ? 1 : 0;
  impl_->stoppedCount += stopped ? 1 : -1;
}

void DetourCrowd::Update(float dt) {
  if (!impl_->crowd || !(dt > 0)) return;
  dtCrowd& crowd = *impl_->crowd;
  // The crowd steers, integrates and pushes only walking agents, but still
  // lets the others be met: a stopped agent is marked off-mesh for the
  // update and walks again after it.
  impl_->stoppedList.clear();
  if (impl_->stoppedCount > 0)
    for (int i = 0; i < maxAgents_; ++i) {
      if (!impl_->stopped[static_cast<size_t>(i)]) continue;
      dtCrowdAgent* ag = crowd.getEditableAgent(i);
      // Agents already off the mesh are kept out of the list, or the loop after the update would
      // mark them as walking.
      if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
      ag->state = DT_CROWDAGENT_STATE_INVALID;
      dtVset(ag->vel, 0, 0, 0);
      dtVset(ag->dvel, 0, 0, 0);
      dtVset(ag->nvel, 0, 0, 0);
      impl_->stoppedList.push_back(i);
    }
  crowd.update(dt, nullptr);
  for (int i : impl_->stoppedList) crowd.getEditableAgent(i)->state = DT_CROWDAGENT_STATE_WALKING;
}

Vec3 DetourCrowd::Position(int agent) const {
  const float* p = impl_->crowd->getAgent(agent)->npos;
  return {p[0], p[1], p[2]};
}

uint64_t DetourCrowd::Polygon(int agent) const {
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent);
  // Zero here makes DetourQuery::FindPath look the start polygon up itself.
  return ag->state == DT_CROWDAGENT_STATE_WALKING ? ag->corridor.getFirstPoly() : 0;
}

Vec3 DetourCrowd::Velocity(int agent) const {
  if (impl_->stopped[static_cast<size_t>(agent)]) return {};
  const float* v = impl_->crowd->getAgent(agent)->vel;
  return {v[0], v[1], v[2]};
}

bool DetourCrowd::OnMesh(int agent) const {
  return impl_->crowd->getAgent(agent)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool DetourCrowd::HasTarget(int agent) const {
  const unsigned char s = impl_->crowd->getAgent(agent)->targetState;
  // Steering by velocity is a target state of its own in Detour, but it has no point to reach, so
  // it does not count.
  return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED &&
         s != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool DetourCrowd::PartialTarget(int agent) const { return impl_->crowd->getAgent(agent)->partial; }

}  // namespace eng::detour
