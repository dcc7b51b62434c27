/*
 * Converts the progress record to and from Base64 text that wraps a tagged binary stream. Writing
 * emits one fixed layout: header, library, class with its values, then the three arrays. Reading
 * takes two passes: the whole stream is parsed into objects keyed by id, then the root's members
 * are looked up by name, so a reference may point to an object that comes later. A failure yields
 * an error text and no record. Fitting the arrays to the game's current counts is a separate step,
 * NormalizeProgress, which the caller runs after decoding.
 */
#include "game/progress/progress_stream.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/platform/base64.h"

namespace game {
namespace {

// Record type bytes of the stream layout.
constexpr uint8_t kHeader = 0x00;
// Carries values only and borrows the member list of an object read earlier.
constexpr uint8_t kClassWithId = 0x01;
constexpr uint8_t kSystemClassWithMembersAndTypes = 0x04;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kObjectString = 0x06;
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kObjectNull = 0x0A;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kLibrary = 0x0C;
constexpr uint8_t kArraySinglePrimitive = 0x0F;

// Member kinds.
constexpr uint8_t kKindPrimitive = 0;
constexpr uint8_t kKindSystemClass = 3;
constexpr uint8_t kKindClass = 4;
constexpr uint8_t kKindPrimitiveArray = 7;
// Upper bound for a kind byte; ReadClass refuses anything above it.
constexpr uint8_t kKindLast = 7;

// Primitive types.
constexpr uint8_t kPrimChar = 3;
constexpr uint8_t kPrimDecimal = 5;
constexpr uint8_t kPrimInt32 = 8;

// Ids the writer hands out. They must differ from one another, because the reader refuses an
// object id defined twice. The reader does not rely on these numbers and takes the root id from
// the header.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kHabilitiesId = 3;
constexpr int32_t kPetsId = 4;
constexpr int32_t kSkinsId = 5;
// Written with the class but not compared on reading; only the class name is checked.
constexpr char kLibraryName[] = "GameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr char kClassName[] = "DTOGameProgress";
// Inline member objects make ReadRecord call itself, so this bounds the call stack on a damaged
// stream. Depth 16 is still read, 17 fails.
constexpr int kMaxNesting = 16;

// Byte size of a fixed-size primitive, 0 for the variable-size or invalid ones.
size_t PrimitiveSize(uint8_t type) {
  switch (type) {
    case 1: case 2: case 10: return 1;            // Boolean, Byte, SByte
    case 7: case 14: return 2;                    // Int16, UInt16
    case 8: case 11: case 15: return 4;           // Int32, Single, UInt32
    case 6: case 9: case 12: case 13: case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Writing

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(b); }
  // Low byte first whatever the host's byte order: 258 is written as 02 01 00 00, and -1 as four
  // FF bytes.
  void Int(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  // The length goes first, seven bits per byte with the low bits leading and the top bit set while
  // more follow: 300 becomes AC 02. The loop runs at least once, so an empty string still writes
  // one zero byte.
  void String(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      out_.push_back(n ? static_cast<uint8_t>(b | 0x80) : b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // Reader::ReadArray expects this same order: id, length, element type, elements.
  void Array(int32_t id, const std::vector<int32_t>& values) {
    Byte(kArraySinglePrimitive);
    Int(id);
    Int(static_cast<int32_t>(values.size()));
    Byte(kPrimInt32);
    for (int32_t v : values) Int(v);
  }
  // Moves the buffer out, so this must be the last call on a writer.
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

// Stream order of the members. kMemberKinds and the values in WriteProgressStream must follow the
// same order, or values land under the wrong names.
constexpr std::array<const char*, 9> kMemberNames = {
    "currentLevel", "currency1", "habilities",  "currentHability", "pets",
    "currentPet",   "skins",     "currentSkin", "currentBiome"};
// Parallel to kMemberNames: 7 marks the three arrays, 0 the plain integers.
constexpr std::array<uint8_t, 9> kMemberKinds = {0, 0, 7, 0, 7, 0, 7, 0, 0};

// ---------------------------------------------------------------------------
// Reading

struct Member {
  std::string name;
  uint8_t kind = 0;
  uint8_t primitive = 0;  // element type for primitives and primitive arrays
};

// A member list shared by the objects with this layout; they refer to it by index in classes_.
struct ClassInfo {
  std::string name;
  std::vector<Member> members;
};

// One member's value. An object given inline is stored as a Reference to the id it defined, so
// later code handles both forms alike. Other marks a value that was skipped over, and offset is
// where it began, for error texts.
struct Value {
  enum class Type { Int, Reference, Null, Other } type = Type::Other;
  int32_t number = 0;  // the integer, or the referenced object id
  size_t offset = 0;
};

// values runs parallel to the class's members, so an index found by name works in both.
struct ClassObject {
  size_t classIndex = 0;
  size_t offset = 0;  // of its record
  std::vector<Value> values;
};

struct IntArray {
  std::vector<int32_t> elements;
};

// Stands for an object whose content is not needed. Storing it keeps its id taken and lets a
// reference to it be told apart from one to a missing object.
struct OtherObject {
  const char* what;
};

using Object = std::variant<ClassObject, IntArray, OtherObject>;

// Parses one stream, once. Each step returns false after Fail has recorded the reason, and callers
// pass that false straight up. The bytes are only viewed, so they must outlive the reader.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  ProgressReadResult Run() {
    ProgressReadResult result;
    // Resolve runs only after the stream has been read through to its end record.
    if (!ReadStream() || !Resolve(result)) {
      result.progress.reset();
      result.error = "progress stream: " + error_ + " at byte " + std::to_string(errorAt_);
    }
    return result;
  }

 private:
  bool Fail(size_t at, std::string what) {
    // Keeps the first failure, the one nearest the cause, should another follow.
    if (error_.empty()) {
      error_ = std::move(what);
      errorAt_ = at;
    }
    return false;
  }

  // Cannot wrap below zero, because pos_ moves only over bytes already known to be there.
  size_t Remaining() const { return bytes_.size() - pos_; }

  bool Need(size_t n, const char* what) {
    // Compares with what is left instead of adding n to pos_, so a huge n cannot overflow the sum.
    if (Remaining() >= n) return true;
    return Fail(pos_, std::string("stream ends inside ") + what);
  }

  bool U8(uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = bytes_[pos_++];
    return true;
  }

  bool I32(int32_t& v, const char* what) {
    if (!Need(4, what)) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
  }

  bool Skip(size_t n, const char* what) {
    if (!Need(n, what)) return false;
    pos_ += n;
    return true;
  }

  bool Str(std::string& s, const char* what) {
    size_t start = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!U8(b, what)) return false;
      // The fifth byte may supply only bits 28 to 30. A value above 7 would set bit 31 or ask for
      // a sixth byte, so this test also ends the loop.
      if (shift == 28 && b > 0x07) return Fail(start, std::string("bad length of ") + what);
      length |= uint32_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a false length cannot cause a large allocation.
    if (length > Remaining())
      return Fail(start, std::string(what) + " of " + std::to_string(length) +
                             " bytes runs past the end");
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool AddObject(int32_t id, size_t at, Object object) {
    // emplace leaves an existing entry alone, so a repeated id is reported and does not replace
    // the first object.
    if (!objects_.emplace(id, std::move(object)).second)
      return Fail(at, "object id " + std::to_string(id) + " is defined twice");
    return true;
  }

  bool ReadStream() {
    uint8_t type = 0;
    if (bytes_.empty()) return Fail(0, "stream is empty");
    if (!U8(type, "header") || type != kHeader) return Fail(0, "stream does not start with a header");
    int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(rootId_, "header") || !I32(headerId, "header") || !I32(major, "header") ||
        !I32(minor, "header"))
      return false;
    // Byte 9 is where the major version starts: one type byte, four for the root id and four for
    // the header id. The header id itself is not checked.
    if (major != 1 || minor != 0)
      return Fail(9, "unsupported version " + std::to_string(major) + "." + std::to_string(minor));

    while (true) {
      if (Remaining() == 0) return Fail(pos_, "stream ends before the end record");
      // The type byte is only peeked at here. Libraries are handled in this loop as well as in
      // ReadRecord because one may stand directly before the end record, which ReadRecord would
      // refuse.
      if (bytes_[pos_] == kMessageEnd) {
        ++pos_;
        if (Remaining() != 0) return Fail(pos_, "unexpected bytes after the end record");
        return true;
      }
      if (bytes_[pos_] == kLibrary) {
        if (!ReadLibrary()) return false;
        continue;
      }
      int32_t id = 0;
      // The id is not needed here; a top-level object is found later through objects_.
      if (!ReadRecord(0, id)) return false;
    }
  }

  bool ReadLibrary() {
    size_t at = pos_;
    int32_t id = 0;
    std::string name;
    // Steps over the type byte, which the callers have only peeked at.
    ++pos_;
    if (!I32(id, "library") || !Str(name, "library name")) return false;
    if (!libraries_.insert(id).second)
      return Fail(at, "library id " + std::to_string(id) + " is defined twice");
    return true;
  }

  // One object record (libraries before it are read along). `id` is the object
  // it defines, so member values given inline can be resolved like references.
  bool ReadRecord(int depth, int32_t& id) {
    if (depth > kMaxNesting) return Fail(pos_, "objects nested too deeply");
    while (Remaining() > 0 && bytes_[pos_] == kLibrary)
      if (!ReadLibrary()) return false;
    size_t at = pos_;
    uint8_t type = 0;
    if (!U8(type, "record")) return false;
    switch (type) {
      case kClassWithMembersAndTypes:
      case kSystemClassWithMembersAndTypes:
        // The two records differ only in the library id that follows the member types.
        return ReadClass(type == kClassWithMembersAndTypes, at, depth, id);
      case kClassWithId:
        return ReadClassWithId(at, depth, id);
      case kArraySinglePrimitive:
        return ReadArray(at, id);
      case kObjectString: {
        std::string text;
        if (!I32(id, "string object") || !Str(text, "string object")) return false;
        return AddObject(id, at, OtherObject{"string"});
      }
      case kHeader:
        return Fail(at, "second header");
      case kMessageEnd:
        return Fail(at, "unexpected end record");
      default:
        return Fail(at, "unsupported record type " + std::to_string(type));
    }
  }

  bool ReadClass(bool withLibrary, size_t at, int depth, int32_t& id) {
    ClassInfo info;
    int32_t count = 0;
    if (!I32(id, "class") || !Str(info.name, "class name") || !I32(count, "class")) return false;
    // Every member takes at least a name length byte and a kind byte.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / 2)
      return Fail(at, "bad member count " + std::to_string(count) + " of class '" + info.name + "'");
    info.members.resize(static_cast<size_t>(count));
    // Views into the names, which stay where they are: the list is not resized again.
    std::unordered_set<std::string_view> seen;
    seen.reserve(info.members.size());
    // The layout is stored by column: all names, then all kinds, then the extra type data. Hence
    // three loops over the same list.
    for (Member& m : info.members) {
      size_t nameAt = pos_;
      if (!Str(m.name, "member name")) return false;
      // Unique names keep the later lookup by name unambiguous.
      if (!seen.insert(m.name).second) return Fail(nameAt, "member '" + m.name + "' appears twice");
    }
    for (Member& m : info.members) {
      size_t kindAt = pos_;
      if (!U8(m.kind, "member kinds")) return false;
      if (m.kind > kKindLast)
        return Fail(kindAt, "bad kind " + std::to_string(m.kind) + " of member '" + m.name + "'");
    }
    // Kinds 1, 2, 5 and 6 have no extra type data, so nothing is read for them. Class names must
    // be consumed to reach the next field, though their text is not used.
    for (Member& m : info.members) {
      std::string ignored;
      int32_t library = 0;
      if (m.kind == kKindPrimitive || m.kind == kKindPrimitiveArray) {
        if (!U8(m.primitive, "member types")) return false;
      } else if (m.kind == kKindSystemClass) {
        if (!Str(ignored, "member class name")) return false;
      } else if (m.kind == kKindClass) {
        if (!Str(ignored, "member class name") || !I32(library, "member library")) return false;
      }
    }
    if (withLibrary) {
      size_t libAt = pos_;
      int32_t library = 0;
      if (!I32(library, "class library")) return false;
      // The library must have been declared earlier in the stream than the class that names it.
      if (!libraries_.contains(library))
        return Fail(libAt, "class '" + info.name + "' names unknown library " +
                               std::to_string(library));
    }
    classes_.push_back(std::move(info));
    return ReadValues(classes_.size() - 1, at, depth, id);
  }

  bool ReadClassWithId(size_t at, int depth, int32_t& id) {
    int32_t metadataId = 0;
    if (!I32(id, "class") || !I32(metadataId, "class")) return false;
    // The id names an object, not a class, and that object must already be complete, since
    // AddObject runs after its values are read.
    auto it = objects_.find(metadataId);
    const auto* earlier = it == objects_.end() ? nullptr : std::get_if<ClassObject>(&it->second);
    if (!earlier)
      return Fail(at, "class refers to unknown class object " + std::to_string(metadataId));
    return ReadValues(earlier->classIndex, at, depth, id);
  }

  bool ReadValues(size_t classIndex, size_t at, int depth, int32_t id) {
    ClassObject object;
    object.classIndex = classIndex;
    object.offset = at;
    // Reading nested objects may add classes; classes_ is a deque, so this
    // reference stays valid while they are added.
    const std::vector<Member>& members = classes_[classIndex].members;
    // Pushes exactly one value per member, even for skipped ones, which keeps the two lists
    // aligned.
    for (const Member& m : members) {
      Value v;
      v.offset = pos_;
      if (m.kind == kKindPrimitive) {
        if (!ReadPrimitive(m, v)) return false;
      } else if (!ReadReferenceValue(m, depth, v)) {
        return false;
      }
      object.values.push_back(v);
    }
    return AddObject(id, at, std::move(object));
  }

  // Only a 32-bit integer is kept. Other types are stepped over and stay Other, so an extra member
  // of such a type does no harm, while a needed one is refused later by Int.
  bool ReadPrimitive(const Member& m, Value& v) {
    if (m.primitive == kPrimInt32) {
      v.type = Value::Type::Int;
      return I32(v.number, "member value");
    }
    // Size 0 means no fixed size and falls through to the decimal, stored as a string, and the
    // character.
    if (size_t size = PrimitiveSize(m.primitive)) return Skip(size, "member value");
    if (m.primitive == kPrimDecimal) {
      std::string text;
      return Str(text, "member value");
    }
    if (m.primitive == kPrimChar) {
      uint8_t lead = 0;
      if (!U8(lead, "member value")) return false;
      // The lead byte tells how many UTF-8 bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
      // three.
      size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
      return Skip(extra, "member value");
    }
    return Fail(pos_, "member '" + m.name + "' has unsupported primitive type " +
                          std::to_string(m.primitive));
  }

  bool ReadReferenceValue(const Member& m, int depth, Value& v) {
    if (Remaining() == 0) return Fail(pos_, "stream ends inside member '" + m.name + "'");
    uint8_t type = bytes_[pos_];
    if (type == kMemberReference) {
      ++pos_;
      v.type = Value::Type::Reference;
      return I32(v.number, "member reference");
    }
    if (type == kObjectNull) {
      ++pos_;
      v.type = Value::Type::Null;
      return true;
    }
    // An inline object: pos_ still stands on its type byte, which ReadRecord reads itself, and the
    // id it defines becomes the reference.
    v.type = Value::Type::Reference;
    return ReadRecord(depth + 1, v.number);
  }

  bool ReadArray(size_t at, int32_t& id) {
    int32_t length = 0;
    uint8_t type = 0;
    if (!I32(id, "array") || !I32(length, "array") || !U8(type, "array")) return false;
    size_t size = PrimitiveSize(type);
    if (size == 0) return Fail(at, "array " + std::to_string(id) + " has unsupported element type " +
                                       std::to_string(type));
    // Divides instead of multiplying, so a huge length cannot overflow. With 20 bytes left and
    // 4-byte elements, 5 passes and 6 fails. It also runs before the resize, which bounds the
    // allocation.
    if (length < 0 || static_cast<size_t>(length) > Remaining() / size)
      return Fail(at, "array " + std::to_string(id) + " of " + std::to_string(length) +
                          " elements runs past the end");
    if (type != kPrimInt32) {
      pos_ += static_cast<size_t>(length) * size;
      return AddObject(id, at, OtherObject{"array of another type"});
    }
    IntArray array;
    array.elements.resize(static_cast<size_t>(length));
    // The results can be ignored because the length check above covers every element.
    for (int32_t& e : array.elements) I32(e, "array");
    return AddObject(id, at, std::move(array));
  }

  // ---- after the whole stream is read

  const Member* FindMember(const ClassInfo& info, std::string_view name, size_t& index) const {
    // Returns the position too, since the caller needs it to pick the matching entry in values.
    for (size_t i = 0; i < info.members.size(); ++i) {
      if (info.members[i].name == name) {
        index = i;
        return &info.members[i];
      }
    }
    return nullptr;
  }

  bool Resolve(ProgressReadResult& result) {
    auto root = objects_.find(rootId_);
    // Byte 1 is the root id's place in the header, so errors about the root point there.
    if (root == objects_.end())
      return Fail(1, "root object " + std::to_string(rootId_) + " is not in the stream");
    const auto* object = std::get_if<ClassObject>(&root->second);
    if (!object) return Fail(1, "root object is not a class");
    const ClassInfo& info = classes_[object->classIndex];
    if (info.name != kClassName) return Fail(1, "root object is a '" + info.name + "', not a " + kClassName);

    // Filled locally and handed over only when all nine members were found, so a failure midway
    // leaves no partial record. The chain stops at the first failure, and members with other names
    // are ignored.
    DTOGameProgress p;
    bool ok = Int(*object, info, "currentLevel", p.currentLevel) &&
              Int(*object, info, "currency1", p.currency1) &&
              Array(*object, info, "habilities", p.habilities) &&
              Int(*object, info, "currentHability", p.currentHability) &&
              Array(*object, info, "pets", p.pets) && Int(*object, info, "currentPet", p.currentPet) &&
              Array(*object, info, "skins", p.skins) &&
              Int(*object, info, "currentSkin", p.currentSkin) &&
              Int(*object, info, "currentBiome", p.currentBiome);
    if (ok) result.progress = std::move(p);
    return ok;
  }

  bool Int(const ClassObject& object, const ClassInfo& info, const char* name, int32_t& out) {
    size_t i = 0;
    const Member* m = FindMember(info, name, i);
    if (!m) return Fail(object.offset, std::string("member '") + name + "' is missing");
    // A reference or null in this place fails here too, not just a primitive of another type.
    if (object.values[i].type != Value::Type::Int)
      return Fail(object.values[i].offset, std::string("member '") + name + "' is not a 32-bit integer");
    out = object.values[i].number;
    return true;
  }

  bool Array(const ClassObject& object, const ClassInfo& info, const char* name,
             std::vector<int32_t>& out) {
    size_t i = 0;
    const Member* m = FindMember(info, name, i);
    if (!m) return Fail(object.offset, std::string("member '") + name + "' is missing");
    const Value& v = object.values[i];
    // Tests the declared type; the object behind the reference is tested separately below, because
    // its id could belong to anything in the stream.
    if (m->kind != kKindPrimitiveArray || m->primitive != kPrimInt32)
      return Fail(v.offset, std::string("member '") + name + "' is not an array of 32-bit integers");
    if (v.type == Value::Type::Null) return Fail(v.offset, std::string("member '") + name + "' is null");
    auto it = objects_.find(v.number);
    if (it == objects_.end())
      return Fail(v.offset, std::string("member '") + name + "' refers to object " +
                                std::to_string(v.number) + ", which is not in the stream");
    const auto* array = std::get_if<IntArray>(&it->second);
    if (!array)
      return Fail(v.offset, std::string("member '") + name + "' refers to object " +
                                std::to_string(v.number) + ", which is not an integer array");
    // Copied, not moved, because several members may refer to the same array.
    out = array->elements;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  std::deque<ClassInfo> classes_;
  std::map<int32_t, Object> objects_;
  std::set<int32_t> libraries_;
  std::string error_;
  size_t errorAt_ = 0;
};

// A list that already has the right length is left untouched, its selection included. Otherwise it
// is cut or padded with zeros and entry 0 is marked owned, so length must be at least 1. With
// length 5, {1,0,1} becomes {1,0,1,0,0}; seven entries with 6 selected are cut to five and the
// selection becomes 0.
void NormalizeArray(std::vector<int32_t>& owned, int32_t& selected, int length) {
  if (owned.size() == static_cast<size_t>(length)) return;
  owned.resize(static_cast<size_t>(length), 0);
  owned[0] = 1;
  if (selected > length - 1) selected = 0;
}

}  // namespace

std::vector<uint8_t> WriteProgressStream(const DTOGameProgress& p) {
  Writer w;
  w.Byte(kHeader);
  w.Int(kRootId);
  // The header id, then version 1.0, the only version ReadStream accepts.
  w.Int(-1);
  w.Int(1);
  w.Int(0);

  w.Byte(kLibrary);
  w.Int(kLibraryId);
  w.String(kLibraryName);

  w.Byte(kClassWithMembersAndTypes);
  w.Int(kRootId);
  w.String(kClassName);
  w.Int(static_cast<int32_t>(kMemberNames.size()));
  for (const char* name : kMemberNames) w.String(name);
  for (uint8_t kind : kMemberKinds) w.Byte(kind);
  // One element type per member. The same byte suits both kinds, as plain members and array
  // elements are all 32-bit integers.
  for (size_t i = 0; i < kMemberNames.size(); ++i) w.Byte(kPrimInt32);
  w.Int(kLibraryId);

  // Values in kMemberNames order. An array member holds only a reference here; its elements follow
  // after the class record.
  w.Int(p.currentLevel);
  w.Int(p.currency1);
  w.Byte(kMemberReference);
  w.Int(kHabilitiesId);
  w.Int(p.currentHability);
  w.Byte(kMemberReference);
  w.Int(kPetsId);
  w.Int(p.currentPet);
  w.Byte(kMemberReference);
  w.Int(kSkinsId);
  w.Int(p.currentSkin);
  w.Int(p.currentBiome);

  // These ids must match the references written above, or Resolve reports a missing object.
  w.Array(kHabilitiesId, p.habilities);
  w.Array(kPetsId, p.pets);
  w.Array(kSkinsId, p.skins);
  w.Byte(kMessageEnd);
  return w.Take();
}

// The bytes need to live only for this call, since the result owns its record and error text.
ProgressReadResult ReadProgressStream(std::span<const uint8_t> bytes) {
  return Reader(bytes).Run();
}

std::string EncodeProgress(const DTOGameProgress& progress) {
  return eng::Base64Encode(WriteProgressStream(progress));
}

ProgressReadResult DecodeProgress(std::string_view base64) {
  std::optional<std::vector<uint8_t>> bytes = eng::Base64Decode(base64);
  // Refused text gets its own message without a byte position; later errors count bytes in the
  // decoded stream, not characters of the text.
  if (!bytes) return {std::nullopt, "progress text is not valid Base64"};
  return ReadProgressStream(*bytes);
}

// Lets a record saved with other ability, skin or pet counts load under the present ones.
void NormalizeProgress(DTOGameProgress& p) {
  NormalizeArray(p.habilities, p.currentHability, habilitesNum);
  NormalizeArray(p.skins, p.currentSkin, skinsNum);
  NormalizeArray(p.pets, p.currentPet, petsNum);
}

}  // namespace game
