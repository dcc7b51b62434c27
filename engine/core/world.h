#pragma once
// The World's storage: the entities it owns, its scenes, the per-phase lists
// of components, the queues of pending wakes, starts and destroys, and the
// frame hooks. Only the core's own sources (world.cpp, frame.cpp) read it;
// everything else includes world_api.h, so a change of how the World keeps
// its things stays a rebuild of a few files.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/world_api.h"

namespace eng {

struct World::State {
  struct Hook {
    uint64_t id;
    FrameStage stage;
    std::function<void()> fn;
    bool removed = false;  // dropped after the running stage, never while it runs
  };
  struct SceneOp {
    std::string name;
    bool load;
  };

  std::vector<std::unique_ptr<Entity>> entities;  // creation order; null after removal
  std::vector<std::unique_ptr<Scene>> scenes;
  int nextSceneHandle = 1;
  SceneLoader sceneLoader;
  std::vector<SceneOp> sceneOps;

  double unscaledClock = 0, fixedAccumulator = 0;

  PhaseList updateList, lateList, fixedList;
  std::vector<Component*> pendingStart;
  std::vector<ObjectId> startIds;  // scratch of RunStarts
  int constructionDepth = 0;
  std::vector<Component*> pendingAwake;
  std::vector<Entity*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  // A deque: a hook may add hooks while it runs (a service made on first
  // use), and growing must not move the one running.
  std::deque<Hook> hooks;
  uint64_t nextHookId = 1;
  bool quitNotified = false;
  bool iterating = false;
  bool holes = false;  // a phase list has a removed entry to close
};

}  // namespace eng
