/*
 * Pins down the binary save format of the progress record, from exact bytes up to the Base64 text
 * kept in the preferences. Expected input comes from a hand-written byte list and from
 * StreamBuilder, which can emit other layouts and broken records. ReadProgressStream takes bytes
 * and DecodeProgress takes text; both return a result whose progress may be used only when ok()
 * holds. Repairing list lengths is a separate step, NormalizeProgress, run after a successful
 * read.
 */
#include "game/progress/progress_stream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/base64.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the pieces in order, which lets the expected stream mix raw byte lists, strings and runs
// of zeros.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A length-prefixed string whose length fits one byte.
Bytes Text(std::string_view s) {
  // The cast keeps only the low byte of the length, and the format's length prefix carries seven
  // bits per byte, so strings passed here must stay below 128 characters.
  Bytes out{static_cast<uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

// The first-run record, written out by hand from the record layout.
const Bytes kFirstRunStream = Cat({
    {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0},
    {0x0C, 2, 0, 0, 0},
    Text("GameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
    {0x05, 1, 0, 0, 0},
    Text("DTOGameProgress"),
    {9, 0, 0, 0},
    Text("currentLevel"), Text("currency1"), Text("habilities"), Text("currentHability"),
    Text("pets"), Text("currentPet"), Text("skins"), Text("currentSkin"), Text("currentBiome"),
    {0, 0, 7, 0, 7, 0, 7, 0, 0},
    {8, 8, 8, 8, 8, 8, 8, 8, 8},
    {2, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0},            // currentLevel, currency1
    {0x09, 3, 0, 0, 0, 0, 0, 0, 0},      // habilities -> 3, currentHability
    {0x09, 4, 0, 0, 0, 0, 0, 0, 0},      // pets -> 4, currentPet
    {0x09, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // skins -> 5, currentSkin, currentBiome
    {0x0F, 3, 0, 0, 0, 6, 0, 0, 0, 8, 1, 0, 0, 0}, Bytes(20, 0),
    {0x0F, 4, 0, 0, 0, 6, 0, 0, 0, 8, 1, 0, 0, 0}, Bytes(20, 0),
    {0x0F, 5, 0, 0, 0, 12, 0, 0, 0, 8, 1, 0, 0, 0}, Bytes(44, 0),
    {0x0B},
});

// Builds streams the way other writers may lay them out.
class StreamBuilder {
 public:
  // The kind decides what the class record holds for the member: kinds 0 and 7 are followed by the
  // primitive byte, kind 3 by a class name, and the rest by nothing.
  struct Member {
    std::string name;
    uint8_t kind;
    uint8_t primitive;  // ignored for kinds without one
  };

  StreamBuilder& Byte(uint8_t b) { out.push_back(b); return *this; }
  StreamBuilder& Int(int32_t v) {
    // Writes the lowest byte first, so 500 becomes F4 01 00 00. The cast to unsigned makes the
    // shift of a negative value well defined; -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& Str(std::string_view s) {
    Bytes t = Text(s);
    out.insert(out.end(), t.begin(), t.end());
    return *this;
  }
  // Takes 17 bytes, one for the type and four for each of the four integers, so the next record
  // starts at byte 17. The root id must match the id of the class that is to be read as the
  // record.
  StreamBuilder& Header(int32_t root = 1) { return Byte(0x00).Int(root).Int(-1).Int(1).Int(0); }
  StreamBuilder& Library(int32_t id) { return Byte(0x0C).Int(id).Str("SomeAssembly"); }
  // Writes only the description of the class: all names, then all kinds, then the extra type data,
  // then the library. The caller must append the values itself, in the same member order. Passing
  // library 0 selects record 0x04, which carries no library id.
  StreamBuilder& Class(int32_t id, std::string_view name, const std::vector<Member>& members,
                       int32_t library = 2) {
    Byte(library ? 0x05 : 0x04).Int(id).Str(name).Int(static_cast<int32_t>(members.size()));
    for (const Member& m : members) Str(m.name);
    for (const Member& m : members) Byte(m.kind);
    for (const Member& m : members) {
      if (m.kind == 0 || m.kind == 7) Byte(m.primitive);
      if (m.kind == 3) Str("System.Object");
    }
    if (library) Int(library);
    return *this;
  }
  StreamBuilder& Ref(int32_t id) { return Byte(0x09).Int(id); }
  // The length field is taken from the values given, so a lying length, as in the huge array case,
  // has to be built by hand.
  StreamBuilder& Array(int32_t id, const std::vector<int32_t>& values) {
    Byte(0x0F).Int(id).Int(static_cast<int32_t>(values.size())).Byte(8);
    for (int32_t v : values) Int(v);
    return *this;
  }
  StreamBuilder& End() { return Byte(0x0B); }

  Bytes out;
};

using M = StreamBuilder::Member;

DTOGameProgress Sample() {
  DTOGameProgress p = DTOGameProgress::FirstRun();
  p.currentLevel = 37;
  p.currency1 = 123456;
  p.habilities = {1, 1, 0, 1, 0, 0};
  p.currentHability = 3;
  p.pets = {1, 0, 1, 0, 0, 1};
  p.currentPet = 5;
  p.skins = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -7};
  p.currentSkin = 9;
  p.currentBiome = 2;
  return p;
}

// Compares the bytes themselves, because a round trip alone would still pass if the writer and the
// reader changed together.
TEST(ProgressStream, FirstRunRecordWritesTheExactStream) {
  EXPECT_EQ(WriteProgressStream(DTOGameProgress::FirstRun()), kFirstRunStream);
  // The familiar opening of such saves: header, then the library record.
  EXPECT_TRUE(EncodeProgress(DTOGameProgress::FirstRun())
                  .starts_with("AAEAAAD/////AQAAAAAAAAAMAgAAAEBHYW1lTG9naWMs"));
}

TEST(ProgressStream, RoundTripsThroughBase64) {
  for (const DTOGameProgress& p : {DTOGameProgress::FirstRun(), Sample()}) {
    ProgressReadResult r = DecodeProgress(EncodeProgress(p));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.progress, p);
  }
}

TEST(ProgressStream, ReadsOtherLayoutsByMemberName) {
  // Members shuffled, arrays given by reference before and after the class and
  // inline, extra members of other kinds (a nested system class, a string, a
  // null), ids other than 3/4/5.
  StreamBuilder b;
  // The root id is 7, and array 40 comes before the class that uses it, so the reader has to
  // remember objects it has met before any member refers to them.
  b.Header(7).Library(2).Array(40, {1, 1, 0, 0, 0, 0});
  b.Class(7, "DTOGameProgress",
          {{"currentBiome", 0, 8}, {"skins", 7, 8}, {"extraFlag", 0, 1}, {"currentSkin", 0, 8},
           {"pets", 7, 8}, {"currentPet", 0, 8}, {"habilities", 7, 8}, {"owner", 3, 0},
           {"note", 1, 0}, {"nothing", 2, 0}, {"currentHability", 0, 8}, {"extraInt", 0, 8},
           {"currency1", 0, 8}, {"extraLong", 0, 9}, {"currentLevel", 0, 8}});
  // Values follow the shuffled member order: currentBiome 4, skins by reference to 41, which is
  // defined only at the end, extraFlag 1 and currentSkin 11.
  b.Int(4).Ref(41).Byte(1).Int(11);
  // A library record may stand in front of a member's value. It must be taken in without counting
  // as the value, so array 42 is pets and 5 is currentPet.
  b.Library(8).Array(42, {1, 0, 0, 0, 0, 1}).Int(5);  // pets given inline
  b.Ref(40);
  // The owner member is a nested object whose single value 3 follows at once. The reader must
  // consume it although the member is unwanted, or the later values would shift.
  b.Class(50, "System.Version", {{"_Major", 0, 8}}, 0).Int(3);
  b.Byte(0x06).Int(51).Str("hello").Byte(0x0A);
  // These are currentHability 1, extraInt 99 and currency1 500.
  b.Int(1).Int(99).Int(500);
  // extraLong is eight bytes wide; skipping only four would make currentLevel read 0 instead of
  // 12.
  for (int i = 0; i < 8; ++i) b.Byte(0);
  b.Int(12);
  b.Array(41, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}).Library(9).End();

  ProgressReadResult r = ReadProgressStream(b.out);
  ASSERT_TRUE(r.ok()) << r.error;
  DTOGameProgress want{12, 500, {1, 1, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 1}, 5,
                       std::vector<int32_t>(12, 1), 11, 4};
  EXPECT_EQ(*r.progress, want);
}

TEST(ProgressStream, RejectsStreamsThatAreNotAProgressRecord) {
  // Gives the normal member list with one deviation: a member left out by name, another primitive
  // type for currentLevel, or another kind for skins. An empty name drops nothing.
  auto members = [](std::string_view drop, uint8_t levelType, uint8_t skinsKind) {
    std::vector<M> m = {{"currentLevel", 0, levelType}, {"currency1", 0, 8},   {"habilities", 7, 8},
                        {"currentHability", 0, 8},      {"pets", 7, 8},         {"currentPet", 0, 8},
                        {"skins", skinsKind, 8},        {"currentSkin", 0, 8},  {"currentBiome", 0, 8}};
    std::erase_if(m, [&](const M& x) { return x.name == drop; });
    return m;
  };
  // Values for the full member list with currentLevel as Int32 and skins by reference.
  auto values = [](StreamBuilder& b, int32_t skinsRef) {
    b.Int(1).Int(0).Ref(3).Int(0).Ref(4).Int(0);
    if (skinsRef) b.Ref(skinsRef); else b.Byte(0x0A);
    b.Int(0).Int(0);
  };
  auto arrays = [](StreamBuilder& b) {
    b.Array(3, {1, 0, 0, 0, 0, 0}).Array(4, {1, 0, 0, 0, 0, 0}).Array(5, std::vector<int32_t>(12));
  };

  // The error text is a fragment looked for inside the message, so a case passes only when the
  // stream fails for the intended reason.
  struct Case {
    const char* name;
    Bytes stream;
    const char* error;
  };
  std::vector<Case> cases;
  {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "PlayerSettings", members("", 8, 7));
    values(b, 5);
    arrays(b);
    cases.push_back({"other root class", b.End().out, "root object is a 'PlayerSettings'"});
  }
  {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "DTOGameProgress", members("currentBiome", 8, 7));
    // Written out by hand because the dropped member is the last one: the shared helper would add
    // a ninth value that the class does not declare.
    b.Int(1).Int(0).Ref(3).Int(0).Ref(4).Int(0).Ref(5).Int(0);
    arrays(b);
    cases.push_back({"missing member", b.End().out, "member 'currentBiome' is missing"});
  }
  {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "DTOGameProgress", members("", 8, 7));
    // The arrays that follow have ids 3, 4 and 5, so 9 can never be resolved.
    values(b, 9);
    arrays(b);
    cases.push_back({"dangling reference", b.End().out, "refers to object 9, which is not in"});
  }
  {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "DTOGameProgress", members("", 8, 7));
    values(b, 0);
    arrays(b);
    cases.push_back({"null array", b.End().out, "member 'skins' is null"});
  }
  {
    StreamBuilder b;
    // Type 11 is also four bytes wide, so the integers written below keep the stream aligned and
    // the type alone causes the failure.
    b.Header().Library(2).Class(1, "DTOGameProgress", members("", 11, 7));
    values(b, 5);
    arrays(b);
    cases.push_back({"float level", b.End().out, "member 'currentLevel' is not a 32-bit integer"});
  }
  {
    StreamBuilder b;
    b.Header().Library(2).Class(1, "DTOGameProgress", members("", 8, 7));
    values(b, 5);
    b.Array(3, {1, 0, 0, 0, 0, 0}).Array(4, {1, 0, 0, 0, 0, 0}).Array(3, {1});
    cases.push_back({"duplicate id", b.End().out, "object id 3 is defined twice"});
  }
  {
    StreamBuilder b;
    // Only library 2 is declared. The stream has no values after the class, so the unknown id must
    // be reported before any value is read.
    b.Header().Library(2).Class(1, "DTOGameProgress", members("", 8, 7), 6);
    cases.push_back({"unknown library", b.End().out, "unknown library 6"});
  }
  {
    StreamBuilder b;
    // One element follows a length of 2147483647. The length has to be checked against the bytes
    // left before memory is reserved for it.
    b.Header().Library(2).Byte(0x0F).Int(3).Int(0x7FFFFFFF).Byte(8).Int(1);
    cases.push_back({"huge array", b.End().out, "array 3 of 2147483647 elements runs past the end"});
  }
  {
    StreamBuilder b;
    b.Header().Library(2).Byte(0x05).Int(1).Str("DTOGameProgress").Int(0x40000000);
    cases.push_back({"huge member count", b.End().out, "bad member count 1073741824"});
  }
  {
    // The full stream is 397 bytes, at offsets 0 to 396, so the added byte sits at offset 397, the
    // position named in the message.
    Bytes s = kFirstRunStream;
    s.push_back(0);
    cases.push_back({"trailing bytes", s, "unexpected bytes after the end record at byte 397"});
  }
  {
    Bytes s = kFirstRunStream;
    s[17] = 0x07;  // where the library record starts
    cases.push_back({"unknown record", s, "unsupported record type 7 at byte 17"});
  }
  cases.push_back({"empty", {}, "stream is empty at byte 0"});

  for (const Case& c : cases) {
    ProgressReadResult r = ReadProgressStream(c.stream);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(ProgressStream, DamagedStreamsGiveAnErrorNotACrash) {
  // Covers each proper prefix, from no bytes up to all but the end record. The loop stops before
  // the full size because the whole stream is valid.
  for (size_t n = 0; n < kFirstRunStream.size(); ++n) {
    ProgressReadResult r = ReadProgressStream(std::span(kFirstRunStream.data(), n));
    EXPECT_FALSE(r.ok()) << "cut at " << n;
    EXPECT_NE(r.error.find(" at byte "), std::string::npos) << r.error;
  }
  // Every single byte set to every value read by the sanitizers; only the
  // outcome's consistency is checked.
  for (size_t i = 0; i < kFirstRunStream.size(); ++i) {
    // A changed byte may still leave a readable record, for example when it is part of a value, so
    // success is allowed. What must hold is that an error text is present exactly when the read
    // failed.
    for (int v : {0x00, 0x01, 0x05, 0x09, 0x0A, 0x0F, 0x7F, 0x80, 0xFF}) {
      Bytes s = kFirstRunStream;
      s[i] = static_cast<uint8_t>(v);
      ProgressReadResult r = ReadProgressStream(s);
      EXPECT_EQ(r.ok(), r.error.empty());
    }
  }
  // The fixed seed gives the same streams on each run. A stream has at most 119 bytes of the valid
  // start and 63 random ones, so 182 at most, far short of the full 397.
  std::mt19937 random(1234);
  for (int i = 0; i < 500; ++i) {
    Bytes s(kFirstRunStream.begin(), kFirstRunStream.begin() + random() % 120);
    for (int k = random() % 64; k > 0; --k) s.push_back(static_cast<uint8_t>(random()));
    EXPECT_FALSE(ReadProgressStream(s).ok());
  }
}

TEST(ProgressStream, DecodeRejectsInvalidBase64) {
  // The texts break different rules: a length that is not a multiple of four, a space, a foreign
  // character, misplaced or excess padding, and unused bits that are not zero.
  for (const char* text : {"AAEAAAD", "AAEA AAD", "AAE*", "A===", "AA=A", "====", "AB=="}) {
    ProgressReadResult r = DecodeProgress(text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.error, "progress text is not valid Base64") << text;
  }
}

TEST(ProgressStream, NormalizeRepairsOnlyWrongLengths) {
  struct Case {
    std::vector<int32_t> skins;
    int32_t currentSkin;
    std::vector<int32_t> wantSkins;
    int32_t wantSkin;
  };
  std::vector<int32_t> eight = {0, 1, 1, 0, 0, 0, 0, 1};
  std::vector<int32_t> eightTo12 = {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  std::vector<int32_t> twelve(12, 0);
  // A wrong length pads the list with zeros to twelve and sets element 0 to 1. The selected skin
  // is checked against the new length, so 9 and 11 stay and 12 becomes 0. An empty list is handled
  // the same way.
  const Case cases[] = {
      {eight, 9, eightTo12, 9},
      {eight, 11, eightTo12, 11},
      {eight, 12, eightTo12, 0},
      {{}, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
      {twelve, 40, twelve, 40},  // right length: kept as stored, element 0 included
  };
  for (const Case& c : cases) {
    DTOGameProgress p = DTOGameProgress::FirstRun();
    p.skins = c.skins;
    p.currentSkin = c.currentSkin;
    NormalizeProgress(p);
    EXPECT_EQ(p.skins, c.wantSkins);
    EXPECT_EQ(p.currentSkin, c.wantSkin);
  }

  DTOGameProgress p = DTOGameProgress::FirstRun();
  // Seven entries are cut to six, so the last 1 is lost and index 6 no longer exists and falls to
  // 0. Pets shrink from eight to six, where index 5 is still valid.
  p.habilities = {0, 1, 0, 0, 0, 1, 1};
  p.currentHability = 6;
  p.pets = {1, 1, 1, 1, 1, 1, 1, 1};
  p.currentPet = 5;
  NormalizeProgress(p);
  EXPECT_EQ(p.habilities, (std::vector<int32_t>{1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(p.currentHability, 0);
  EXPECT_EQ(p.pets, std::vector<int32_t>(6, 1));
  EXPECT_EQ(p.currentPet, 5);
}

TEST(ProgressStream, StoredRecordWithEightSkinsComesBackWithTwelve) {
  DTOGameProgress old = Sample();
  old.skins = {1, 0, 1, 0, 0, 0, 0, 1};
  old.currentSkin = 7;
  ProgressReadResult r = DecodeProgress(EncodeProgress(old));
  ASSERT_TRUE(r.ok()) << r.error;
  // Decoding returns the list as stored, with eight entries; only the call below brings it to
  // twelve.
  EXPECT_EQ(r.progress->skins.size(), 8u);
  NormalizeProgress(*r.progress);
  EXPECT_EQ(r.progress->skins, (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(r.progress->currentSkin, 7);
  EXPECT_EQ(r.progress->habilities, old.habilities);
}

}  // namespace
}  // namespace game
