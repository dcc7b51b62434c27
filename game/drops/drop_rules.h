#pragma once
// Load-time rule of the drops manager: its burst template must have a
// particle system on a direct child of its root (the one whose end credits
// the coin) and that system must not loop, or the coin would never come.
// Run when a file configuring the manager is read, so a bad burst is refused
// with the manager's file and field before a stage is played.
namespace eng {
class ParseContext;
}

namespace game {

class DropsManager;

bool CheckDropsManager(const DropsManager& manager, eng::ParseContext& ctx);

}  // namespace game
