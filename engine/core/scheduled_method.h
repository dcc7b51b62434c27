#pragma once
// A method of one object to call later. A member pointer and its object do
// not fit in a std::function's inline storage, so scheduling one that way
// would allocate every time; this keeps the pointer's bytes and a thunk.
namespace eng {

struct ScheduledMethod {
  void* target = nullptr;
  void (*invoke)(void* target, const void* method) = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
};

}  // namespace eng
