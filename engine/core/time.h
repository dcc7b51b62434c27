#pragma once
// The clocks of one World. Scaled values stop while timeScale is 0.
namespace eng {

struct Time {
  float time = 0;               // scaled seconds since the world started
  float deltaTime = 0;          // scaled frame time (capped), fixed step inside physics steps
  float unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f; // physics step, seconds
  float fixedTime = 0;          // scaled time of the last physics step
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;           // frames completed
  bool inFixedStep = false;
};

}  // namespace eng
