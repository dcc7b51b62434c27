/*
 * Checks loading, saving and editing of textures. Loading still yields a usable texture when the
 * file is missing or broken, so the tests look at isFallback and the captured log to tell failure
 * from success. Files are made under TempPath() and removed at the end of the test that wrote
 * them.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"

namespace eng {
namespace {

// The seed is the same for all tests of a run, so two tests that pass the same name would share
// one file.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name))
      .string();
}

TEST(TextureTest, UnreadableFilesGiveANamedCheckerAndOneError) {
  const std::string garbage = TempPath("garbage.png");
  // The unnamed stream closes at the end of this statement, so the text is on disk before
  // LoadTexture opens the file.
  std::ofstream(garbage) << "not an image";
  for (const std::string& path : {std::string("/nonexistent/dir/grass.png"), garbage}) {
    // A new capture for each path, so the count of one holds per file.
    LogCapture log;
    auto tex = LoadTexture(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->isFallback);
    EXPECT_EQ(tex->name(), path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    // Magenta and black so the mistake is impossible to miss.
    EXPECT_EQ(tex->GetPixel(0, 0), Color(1, 0, 1, 1));
    EXPECT_EQ(tex->GetPixel(tex->width() - 1, 0), Color(0, 0, 0, 1));
  }
  std::filesystem::remove(garbage);
}

TEST(TextureTest, PngRoundTripKeepsPixelsTopRowFirst) {
  const std::string path = TempPath("roundtrip.png");
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255,    // top row: red, green
                               0, 0, 255, 255, 255, 255, 255, 128};  // bottom: blue, half white
  ASSERT_TRUE(WritePng(path, 2, 2, rgba));
  LogCapture log;
  auto tex = LoadTexture(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_FALSE(tex->isFallback);
  ASSERT_EQ(tex->width(), 2);
  ASSERT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->pixels(), rgba);
  std::filesystem::remove(path);
}

TEST(TextureTest, WritePngRefusesBadInputWithAnError) {
  LogCapture log;
  EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", 1, 1, {0, 0, 0, 255}));
  // A 4 by 4 image needs 64 bytes of RGBA; an empty buffer must be refused, not read.
  EXPECT_FALSE(WritePng(TempPath("empty.png"), 4, 4, {}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("/nonexistent/dir/shot.png"));
}

TEST(TextureTest, EditsBumpTheVersion) {
  auto tex = MakeSolidTexture("white", Color::white(), 4, 2);
  EXPECT_EQ(tex->GetPixel(3, 1), Color::white());
  const uint64_t v = tex->version();
  tex->SetPixel(1, 1, Color::black());
  EXPECT_EQ(tex->GetPixel(1, 1), Color::black());
  EXPECT_NE(tex->version(), v);
  EXPECT_EQ(tex->GetPixel(10, 10), Color::clear());  // outside reads as empty
}

}  // namespace
}  // namespace eng
