#pragma once
// Load-time rules of an ability: its blast ends when the blast look's
// particle system stops, so that look must have one that stops by itself;
// and a ring of objects needs objects and a spacing. Run when a template
// configuring an ability is read, so a bad one is refused with its file and
// field instead of leaving a blast that never ends.
namespace eng {
class ParseContext;
}

namespace game {

class Hability;
class HabilityGlobal;

bool CheckHabilityEffect(const Hability& ability, eng::ParseContext& ctx);
bool CheckHabilitySpawn(const HabilityGlobal& ability, eng::ParseContext& ctx);

}  // namespace game
