#pragma once
// Readers of the plain field kinds: each checks the JSON shape, fails with a
// message naming what was expected, and writes `out` only on success.
#include <cstdint>
#include <string>

#include "engine/assets/json_access.h"
#include "engine/assets/parse_context.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

bool ReadValue(const Json& j, ParseContext& ctx, bool& out);
bool ReadValue(const Json& j, ParseContext& ctx, int32_t& out);
bool ReadValue(const Json& j, ParseContext& ctx, float& out);
bool ReadValue(const Json& j, ParseContext& ctx, std::string& out);
bool ReadValue(const Json& j, ParseContext& ctx, Vec2& out);            // [x, y]
bool ReadValue(const Json& j, ParseContext& ctx, Vec3& out);            // [x, y, z]
bool ReadValue(const Json& j, ParseContext& ctx, Color& out);  // [r,g,b(,a)], "#rrggbb(aa)"
bool ReadValue(const Json& j, ParseContext& ctx, Quat& out);            // Euler degrees [x, y, z]
// [[t, v], [t, v, inTangent, outTangent], ...]; a tangent may be "inf" or "-inf".
bool ReadValue(const Json& j, ParseContext& ctx, AnimationCurve& out);
// {"colors": [[t, colour], ...], "alphas": [[t, a], ...], "mode": "Blend"|"Fixed"}
bool ReadValue(const Json& j, ParseContext& ctx, Gradient& out);

// The colour text forms alone, for other readers (materials).
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace eng
