#pragma once
// Every event name of the bus, in one place. Names are case-sensitive. The
// comment says the payload: plain events carry none.
namespace game::ev {

inline constexpr const char* kInitTouch = "InitTouch";              // plain
inline constexpr const char* kEndTouch = "EndTouch";                // plain
inline constexpr const char* kTouching = "Touching";                // plain
inline constexpr const char* kEndTouching = "EndTouching";          // plain
inline constexpr const char* kInitSwipe = "InitSwipe";              // 2-vector: down point
inline constexpr const char* kPanning = "Panning";                  // 2-vector: offset
inline constexpr const char* kEndSwipe = "EndSwipe";                // 2-vector: last point
inline constexpr const char* kInitStage = "InitStage";              // plain
inline constexpr const char* kEndStage = "EndStage";                // plain
inline constexpr const char* kReloadStage = "ReloadStage";          // plain
inline constexpr const char* kPause = "Pause";                      // plain
inline constexpr const char* kAlive = "Alive";                      // plain
inline constexpr const char* kPlayerOnGoal = "PlayerOnGoal";        // plain
inline constexpr const char* kPlayerOnGoalEnd = "PlayerOnGoalEnd";  // plain
inline constexpr const char* kPlayerDead = "PlayerDead";            // plain
inline constexpr const char* kRelocatePlayer = "RelocatePlayer";    // 3-vector: player start
inline constexpr const char* kRelocateGoal = "RelocateGoal";        // 3-vector: goal marker
inline constexpr const char* kChangePlayer = "ChangePlayer";        // plain
inline constexpr const char* kChangePet = "ChangePet";              // plain
inline constexpr const char* kUpdateHability = "UpdateHability";    // plain
inline constexpr const char* kRelocatePet = "RelocatePet";          // fixed text "aa"
inline constexpr const char* kStopCamera = "StopCamera";            // plain
inline constexpr const char* kStartHability = "StartHability";      // plain
inline constexpr const char* kExplode = "Explode";                  // plain
inline constexpr const char* kExplodeAlive = "ExplodeAlive";        // plain
inline constexpr const char* kExplodeEnd = "ExplodeEnd";            // plain
inline constexpr const char* kChangeWeapon = "ChangeWeapon";        // integer: weapon index
inline constexpr const char* kToggleWeapon = "ToggleWeapon";        // plain
inline constexpr const char* kTargetKilled = "TargetKilled";        // plain
inline constexpr const char* kWeaponEnd = "WeaponEnd";              // plain
inline constexpr const char* kEnemyDie = "EnemyDie";                // enemy id "e_<n>"
inline constexpr const char* kUpdateBar = "UpdateBar";              // fraction killed
inline constexpr const char* kVibrate = "Vibrate";                  // plain
inline constexpr const char* kSpawnDrop = "SpawnDrop";              // 3-vector: drop position
inline constexpr const char* kShowParticleDrop = "ShowParticleDrop";  // 3-vector
inline constexpr const char* kAddProp = "AddProp";                  // plain
inline constexpr const char* kShowBanner = "ShowBanner";            // plain
inline constexpr const char* kPlaySound = "PlaySound";              // plain
inline constexpr const char* kStopSound = "StopSound";              // plain

// The fixed text that "RelocatePet" carries; listeners ignore it.
inline constexpr const char* kRelocatePetPayload = "aa";

}  // namespace game::ev
