#pragma once
// Gamepad rumble for the Haptics service: one light, short pulse on the first
// connected gamepad that the event pump has opened. Without a gamepad a pulse
// is only recorded by the service, as everywhere else.
namespace eng {

class World;

// Milliseconds and motor strengths (0..65535) of one light impact.
inline constexpr int kRumbleMs = 50;
inline constexpr int kRumbleLowMotor = 0x2000;
inline constexpr int kRumbleHighMotor = 0x6000;

// False when no opened gamepad could rumble.
bool RumbleFirstController();

// Sets RumbleFirstController as the backend of the World's Haptics service.
void InstallSdlHaptics(World& world);

}  // namespace eng
