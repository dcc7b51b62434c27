/*
 * Gives a test its own folder tree with Resources and Scenes, ready as soon as the object exists.
 * A test passes resources() to the loader as a root, writes files with Write or WriteScene, and
 * compares the returned path with the one in error messages. The object must outlive the loading,
 * since its destructor deletes the tree.
 */
#pragma once
// A throw-away content folder for asset tests: files are written under a
// fresh temporary directory and removed with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace eng::testing {

class AssetDir {
 public:
  AssetDir() {
    static int made = 0;
    // This is null while no test is running, so an AssetDir must be created inside a test and not
    // as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("zs_assets_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()) + "_" + std::to_string(++made));
    // Process ids are reused, so a folder of the same name may be left from an earlier run.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(resources());
    std::filesystem::create_directories(scenes());
  }
  ~AssetDir() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would share the folder, and the first of the two to go would delete it under the other.
  AssetDir(const AssetDir&) = delete;
  AssetDir& operator=(const AssetDir&) = delete;

  std::filesystem::path root() const { return root_; }
  std::filesystem::path resources() const { return root_ / "Resources"; }
  std::filesystem::path scenes() const { return root_ / "Scenes"; }

  // Writes Resources/<relative> and returns the full path, as messages name it.
  std::string Write(const std::string& relative, const std::string& text) const {
    return WriteAt(resources() / relative, text);
  }
  std::string WriteScene(const std::string& name, const std::string& text) const {
    return WriteAt(scenes() / (name + ".json"), text);
  }

 private:
  static std::string WriteAt(const std::filesystem::path& file, const std::string& text) {
    // Names may contain folders, such as "Parts/Gun.json", and a stream does not create them.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::filesystem::path root_;
};

}  // namespace eng::testing
