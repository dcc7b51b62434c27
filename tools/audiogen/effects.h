#pragma once
// The effects: short synthesised sounds, one function each, listed with the
// resource path they are written to.
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace audiogen {

struct Effect {
  std::string path;  // below the output folder, without ".wav"
  std::function<Buffer()> make;
};

std::vector<Effect> Effects();

}  // namespace audiogen
