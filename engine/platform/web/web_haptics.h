#pragma once
// The light pulse through navigator.vibrate, where the browser has it.
namespace eng {
class World;
inline constexpr int kVibrateMs = 50;
void InstallWebHaptics(World& world);
}  // namespace eng
