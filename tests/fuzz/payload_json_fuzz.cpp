// Event payloads and outside analytics messages: the JSON text of a Vec2 or
// Vec3 and of a flat object of plain members, as any sender may write them.
//
// Properties: a vector read back from what it writes is the same vector; a
// flat object is either read with no error or refused with one and nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/json_record.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto v = eng::Vec3FromJson(text)) {
    auto again = eng::Vec3FromJson(eng::ToJson(*v));
    FUZZ_CHECK(again && again->x == v->x && again->y == v->y && again->z == v->z);
  }
  if (auto v = eng::Vec2FromJson(text)) {
    auto again = eng::Vec2FromJson(eng::ToJson(*v));
    FUZZ_CHECK(again && again->x == v->x && again->y == v->y);
  }
  eng::JsonMembers members;
  std::string error;
  if (eng::FlatObjectFromJson(text, members, error)) {
    FUZZ_CHECK(error.empty());
  } else {
    FUZZ_CHECK(!error.empty() && members.empty());
  }
  return 0;
}
