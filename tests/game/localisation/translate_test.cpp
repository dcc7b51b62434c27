// Translate and the two localising components in a World of their own, with
// a table written for the test: which column the device language and
// --language pick, when the texts become available, and how each component
// takes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/platform/system_language.h"
#include "engine/ui/label.h"
#include "game/localisation/localize_rich_text.h"
#include "game/localisation/localize_text_mesh.h"
#include "game/localisation/translate.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

// The tests run a Translate in a private World whose table is a file the fixture writes into a
// temporary directory. SetUp writes kTable and points Resources at that directory; a test that
// needs another table calls UseTable again before its first frame. MakeTranslate sets the device
// language and then adds the component, and two ticks later Localize answers from the table. The
// label tests put a localising component on the label's own entity and watch when its text is
// replaced.
constexpr float kDt = 1.0f / 60;
// The cells are key, English and Spanish, split by tabs. The marker " *_* " stands for a line
// break, so a label reading "GAME\nOVER" finds the second row and gets "FIN\nDEL JUEGO" in
// Spanish.
constexpr const char* kTable = "Play\tPlay\tJugar\nGAME *_* OVER\tGAME *_* OVER\tFIN *_* DEL JUEGO\n";

class TranslateTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTable(kTable); }
  void UseTable(std::optional<std::string> text) {
    // The old file is removed first, so that nullopt really means no table even though SetUp has
    // already written one. Binary mode keeps the bytes as given, which the test with a byte-order
    // mark and CRLF line ends relies on.
    const std::filesystem::path file = dir.path() / "languages_tsv.txt";
    std::filesystem::remove(file);
    if (text) std::ofstream(file, std::ios::binary) << *text;
    world.Service<eng::Resources>().SetRoots({dir.path()});
  }
  Translate& MakeTranslate(const std::string& device, const std::string& forced = "") {
    world.Service<eng::DeviceLanguage>().Set(device);
    auto& t = world.CreateEntity("Translate").AddComponent<Translate>();
    // Written only when a language is given: the component may already have taken one from
    // ForcedLanguage while being added, and an empty string here would wipe it.
    if (!forced.empty()) t.forcedLenguage = forced;
    return t;
  }
  eng::Label& MakeLabel(const std::string& text) {
    eng::Entity& e = world.CreateEntity("Label");
    auto& label = e.AddComponent<eng::Label>();
    label.text = text;
    return label;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }

  // Declared before the world, so it is destroyed after it.
  testing_support::TempDir dir;
  eng::World world;
};

TEST_F(TranslateTest, TheDeviceLanguageOrTheForcedOnePicksTheColumn) {
  struct Case {
    const char* device;
    const char* forced;
    const char* play;
  };
  const Case cases[] = {
      {"Spanish", "", "Jugar"},         {"English", "", "Play"},
      {"French", "", "Play"},           {"Unknown", "", "Play"},
      {"French", "Spanish", "Jugar"},   {"Spanish", "English", "Play"},
  };
  Translate& t = MakeTranslate("English");
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " / " + c.forced);
    // One loaded Translate serves all the cases. No frame runs between these changes and Localize,
    // so the column has to be chosen at each call and not fixed when the table loads.
    world.Service<eng::DeviceLanguage>().Set(c.device);
    t.forcedLenguage = c.forced;
    EXPECT_EQ(t.Localize("Play"), c.play);
    EXPECT_EQ(t.Localize("Quit"), "Quit") << "a text without a row comes back as it is";
  }
}

TEST_F(TranslateTest, NothingBeforeTheFrameAfterStartThenTheTable) {
  Translate& t = MakeTranslate("Spanish");
  EXPECT_EQ(Translate::instance, &t);
  // While the table is not loaded the answer is nullopt, not the source text. A caller can thus
  // tell "try again later" from "no row for this text", which gives the text back.
  EXPECT_EQ(t.Localize("Play"), std::nullopt);
  Frames(1);
  EXPECT_FALSE(t.isInit);
  EXPECT_EQ(t.Localize("Play"), std::nullopt);
  Frames(1);
  EXPECT_TRUE(t.isInit);
  EXPECT_EQ(t.Localize("GAME\nOVER"), "FIN\nDEL JUEGO");
}

TEST_F(TranslateTest, TheRunsLanguageChoiceBecomesForcedLenguage) {
  world.Service<ForcedLanguage>().name = "Spanish";
  Translate& t = MakeTranslate("English");
  EXPECT_EQ(t.forcedLenguage, "Spanish");
  Frames(2);
  EXPECT_EQ(t.Localize("Play"), "Jugar");
}

TEST_F(TranslateTest, AMissingTableLeavesEveryTextInItsSourceWordingWithOneError) {
  UseTable(std::nullopt);
  eng::LogCapture log;
  Translate& t = MakeTranslate("Spanish");
  // Loading counts as finished even without a file: Localize now returns the source text instead
  // of nullopt.
  Frames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"languages_tsv\" was not found"));
  EXPECT_EQ(t.Localize("Play"), "Play");
}

TEST_F(TranslateTest, EachFaultOfTheTableIsOneErrorLineAndTheRestIsUsed) {
  UseTable("\xEF\xBB\xBFPlay\tPlay\tJugar\r\nShort\tShort\r\nPlay\tAgain\tOtra\r\n");
  eng::LogCapture log;
  Translate& t = MakeTranslate("Spanish");
  Frames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "languages_tsv line 2: \"Short\" has no Spanish"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "languages_tsv line 3: \"Play\" was given"));
  EXPECT_EQ(t.Localize("Play"), "Jugar") << "no CR from the CRLF line end";
  EXPECT_EQ(t.Localize("Short"), "Short");
}

TEST_F(TranslateTest, ARichTextLabelIsTranslatedOnTheFirstFrameAfterLoading) {
  MakeTranslate("Spanish");
  eng::Label& label = MakeLabel("Play");
  auto& localize = label.entity().AddComponent<localizeRichText>();
  Frames(2);  // the table is ready at the end of the second frame
  EXPECT_EQ(label.text, "Play");
  EXPECT_FALSE(localize.isLocalized);
  // Capturing starts only now, so the line checked below comes from the third frame, in which the
  // replaced wording is logged at Error level.
  eng::LogCapture log;
  Frames(1);
  EXPECT_EQ(label.text, "Jugar");
  EXPECT_TRUE(localize.isLocalized);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Jugar"));
}

TEST_F(TranslateTest, ATextMeshLabelTriesOnlyWhenEnabled) {
  MakeTranslate("Spanish");
  eng::Label& early = MakeLabel("Play");
  auto& localize = early.entity().AddComponent<localizeTextMesh>();
  Frames(2);
  EXPECT_EQ(early.text, "Play") << "enabled before the table was ready";
  // Ticks alone do not make this component try again; switching the entity off and on enables it
  // once more, now with the table loaded.
  early.entity().SetActive(false);
  early.entity().SetActive(true);
  EXPECT_EQ(early.text, "Jugar");
  EXPECT_TRUE(localize.isLocalized);

  // Once replaced, a label is left alone: code may write to it afterwards.
  early.text = "Play";
  // With isLocalized already set, enabling does nothing. Without that guard "Play" would turn into
  // "Jugar" again and overwrite what code had written.
  early.entity().SetActive(false);
  early.entity().SetActive(true);
  EXPECT_EQ(early.text, "Play");

  eng::Label& late = MakeLabel("GAME\nOVER");
  // Adding the component to an active entity enables it at once, so the text is replaced without a
  // further frame.
  late.entity().AddComponent<localizeTextMesh>();
  EXPECT_EQ(late.text, "FIN\nDEL JUEGO") << "enabled after the table was ready";
}

TEST_F(TranslateTest, WithoutATranslateLabelsKeepTheirText) {
  eng::Label& label = MakeLabel("Play");
  auto& localize = label.entity().AddComponent<localizeRichText>();
  // Three frames are as many as a rich text label needs when a Translate exists, so the unchanged
  // text is not just a matter of timing.
  Frames(3);
  EXPECT_EQ(label.text, "Play");
  EXPECT_FALSE(localize.isLocalized);
}

}  // namespace
}  // namespace game
