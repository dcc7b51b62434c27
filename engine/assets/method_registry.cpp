/*
 * Keeps one process-wide list of callable component methods, filled through Add and searched
 * linearly by component and method name. Parameter types play no part in the lookup;
 * DescribeParams only spells them out for messages.
 */
#include "engine/assets/method_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>

#include "engine/core/log.h"

namespace eng {
namespace {

// Built on first use, so static initialisers in other source files can register safely in whatever
// order they run. A deque does not move its elements on push_back, so pointers from Find stay
// valid.
std::deque<MethodInfo>& Methods() {
  static std::deque<MethodInfo> list;
  return list;
}

std::string ReadableName(const std::type_index& type) {
  if (type == typeid(std::string)) return "string";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc; freeing null after a failure is harmless.
  std::free(demangled);
  return out;
}

}  // namespace

void MethodRegistry::Add(MethodInfo info) {
  for (const MethodInfo& m : Methods())
    if (m.component == info.component && m.method == info.method) {
      // Overloads cannot be told apart from a file; keep the first.
      Log::Error("method registered twice: " + info.component + "." + info.method);
      return;
    }
  Methods().push_back(std::move(info));
}

const MethodInfo* MethodRegistry::Find(std::string_view component, std::string_view method) {
  for (const MethodInfo& m : Methods())
    if (m.component == component && m.method == method) return &m;
  return nullptr;
}

std::string DescribeParams(const std::vector<std::type_index>& params) {
  std::string out = "(";
  for (size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + ReadableName(params[i]);
  return out + ")";
}

}  // namespace eng
