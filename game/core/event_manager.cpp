#include "game/core/event_manager.h"

#include <algorithm>

#include "engine/core/world_api.h"

namespace game {
namespace {

bool Alive(const eng::ObjectId& owner) {
  return !owner.valid() || eng::ResolveObject(owner) != nullptr;
}

// Components that died without unsubscribing (a map's goal, replaced with its
// map) are dropped whenever their list changes, so they neither pile up nor
// keep a name alive after its last live listener went.
template <class L>
void PruneDead(std::vector<L>& list) {
  std::erase_if(list, [](const L& l) { return !Alive(l.owner); });
}

template <class L>
void Subscribe(std::map<std::string, std::vector<L>, std::less<>>& map, const std::string& id,
               const L& action) {
  auto it = map.find(id);
  if (it == map.end()) {
    map.emplace(id, std::vector<L>{action});
    return;
  }
  PruneDead(it->second);
  if (std::find(it->second.begin(), it->second.end(), action) == it->second.end())
    it->second.push_back(action);
}

template <class L>
void Unsubscribe(std::map<std::string, std::vector<L>, std::less<>>& map, const std::string& id,
                 const L& action) {
  auto it = map.find(id);
  if (it == map.end()) return;
  auto found = std::find(it->second.begin(), it->second.end(), action);
  if (found != it->second.end()) it->second.erase(found);
  PruneDead(it->second);
  if (it->second.empty()) map.erase(it);
}

// Calls every live listener of `id` from a snapshot, so listeners added or
// removed meanwhile change only the next raise.
template <class L, class Call>
void Deliver(const std::map<std::string, std::vector<L>, std::less<>>& map, const std::string& id,
             std::deque<std::vector<L>>& snapshots, size_t& depth, Call call) {
  auto it = map.find(id);
  if (it == map.end()) return;
  if (depth == snapshots.size()) snapshots.emplace_back();
  std::vector<L>& snapshot = snapshots[depth++];
  snapshot.assign(it->second.begin(), it->second.end());
  for (const L& l : snapshot)
    if (Alive(l.owner)) call(l);
  --depth;
}

}  // namespace

EventManager& EventManager::instance() {
  eng::World* world = eng::World::Current();
  if (world) return world->Service<EventManager>();
  // Without a World (plain unit tests of the bus) one process-wide bus serves.
  static EventManager fallback;
  return fallback;
}

void EventManager::RegisterEvent(const std::string& id, const PlainListener& action) {
  Subscribe(events, id, action);
}

void EventManager::RegisterEvent(const std::string& id, const PayloadListener& action) {
  Subscribe(eventsString, id, action);
}

void EventManager::RemoveEvent(const std::string& id, const PlainListener& action) {
  Unsubscribe(events, id, action);
}

void EventManager::RemoveEvent(const std::string& id, const PayloadListener& action) {
  Unsubscribe(eventsString, id, action);
}

void EventManager::InvokeEvent(const std::string& id) {
  if (tracer_) tracer_(tracerContext_, id, nullptr);
  Deliver(events, id, plainSnapshots_, plainDepth_,
          [](const PlainListener& l) { l.thunk(l.target); });
}

void EventManager::InvokeEvent(const std::string& id, const std::string& param) {
  if (tracer_) tracer_(tracerContext_, id, &param);
  Deliver(eventsString, id, payloadSnapshots_, payloadDepth_,
          [&param](const PayloadListener& l) { l.thunk(l.target, param); });
}

void EventManager::ClearAll() {
  events.clear();
  eventsString.clear();
}

size_t EventManager::PlainCount(const std::string& id) const {
  auto it = events.find(id);
  return it == events.end() ? 0 : it->second.size();
}

size_t EventManager::PayloadCount(const std::string& id) const {
  auto it = eventsString.find(id);
  return it == eventsString.end() ? 0 : it->second.size();
}

}  // namespace game
