#pragma once
// A scene: a named group of root entities, loaded and unloaded as one.
#include <string>

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }

 private:
  friend class World;
  std::string name_;
  int handle_;
  bool loaded_ = false;
  bool unloading_ = false;
};

}  // namespace eng
