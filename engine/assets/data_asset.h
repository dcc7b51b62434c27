#pragma once
// DataAsset: a configured object that lives outside any scene (a map catalogue,
// a clip library). Its JSON file names the class in "type" and sets its
// declared fields; Resources keeps one loaded copy per name per World and
// calls OnEnable once the fields are in.
#include <string>

namespace eng {

class DataAsset {
 public:
  virtual ~DataAsset() = default;
  // Called once, after the fields of the file were assigned.
  virtual void OnEnable() {}
  // The resource name it was loaded as ("Loader"); empty when made in code.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The registered class name ("MapsLoader"), set when made from a file.
  const std::string& typeName() const { return typeName_; }
  void SetTypeName(std::string typeName) { typeName_ = std::move(typeName); }

 private:
  std::string name_;
  std::string typeName_;
};

}  // namespace eng
