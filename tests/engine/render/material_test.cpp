/*
 * Pins down how materials are shared, cloned and versioned. Users holding the same pointer see
 * each other's edits, while Clone() gives a separate colour and slot table that still points at
 * the same texture objects. Edits must also change version(), which is how a holder can tell that
 * a material is no longer the one it last saw.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(MaterialTest, SharedMaterialChangesEveryUser) {
  auto shared = std::make_shared<Material>("Zombie", ShaderKind::Lit, Color::green());
  std::shared_ptr<Material> rendererA = shared, rendererB = shared;
  rendererA->SetColor(Color::red());
  EXPECT_EQ(rendererB->color, Color::red());
}

TEST(MaterialTest, CloneIsIndependentButSharesTextures) {
  auto original = std::make_shared<Material>("Block", ShaderKind::Block, Color::white());
  auto top = MakeSolidTexture("top", Color::green());
  original->SetTexture(kTopTex, top);

  auto copy = original->Clone();
  EXPECT_EQ(copy->name, "Block (Instance)");
  EXPECT_EQ(copy->shader, ShaderKind::Block);
  EXPECT_EQ(copy->GetTexture(kTopTex), top);

  copy->SetColor(Color::red());
  copy->SetTexture(kSideTex, MakeSolidTexture("side", Color::blue()));
  // Setting null empties the slot, and only in the copy: the original must still hold the top
  // texture, which proves the slot table itself was not shared.
  copy->SetTexture(kTopTex, nullptr);
  EXPECT_EQ(original->color, Color::white());
  EXPECT_FALSE(original->HasTexture(kSideTex));
  EXPECT_EQ(original->GetTexture(kTopTex), top);
  EXPECT_FALSE(copy->HasTexture(kTopTex));
  EXPECT_NE(copy->version(), original->version());
}

TEST(MaterialTest, SlotsReplaceAndClear) {
  Material m;
  EXPECT_EQ(m.GetTexture(kMainTex), nullptr);
  const uint64_t v = m.version();
  m.SetTexture(kMainTex, MakeSolidTexture("a", Color::red()));
  auto b = MakeSolidTexture("b", Color::blue());
  m.SetTexture(kMainTex, b);
  // The second texture takes over the slot of the first, so there is still one entry, not two.
  EXPECT_EQ(m.textures().size(), 1u);
  EXPECT_EQ(m.GetTexture(kMainTex), b);
  EXPECT_NE(m.version(), v);
  m.SetTexture(kMainTex, nullptr);
  EXPECT_TRUE(m.textures().empty());
}

TEST(MaterialTest, ShaderKindNamesRoundTrip) {
  for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Block, ShaderKind::Particle,
                       ShaderKind::UI})
    EXPECT_EQ(ParseShaderKind(ShaderKindName(k)), k);
  EXPECT_FALSE(ParseShaderKind("Standard"));
}

}  // namespace
}  // namespace eng
