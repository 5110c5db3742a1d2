/*
 * Checks how a field's bytes become a line of text and how an edited line becomes bytes again. The
 * tests build fields by hand against one small dictionary, then follow the round trip: FieldLine
 * shows name and value, LineHead and LineValueText split the line, and StoreLineValue writes the
 * value back by the field's type. The last tests compare that path with WriteValueAgain and
 * ValueAgainOf, which have to give the same result without making the text. The split needs the
 * field's own head, since a name may itself hold a colon and a blank.
 */
#include "catalogue/value_forms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/coding.h"

namespace dbe {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kFullName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes, no NUL
// The array is one byte longer than the name because the literal adds a NUL, which Dictionary
// leaves out of the 32 bytes it copies.
static_assert(sizeof(kFullName) == kNameSize + 1);

// Field Ids of the dictionary below.
enum : std::uint32_t { kTitle, kDamage, kSpeed, kOdd, kFull, kColon, kCyrillic, kDictionarySize };

// The entries stand in the order of the field Ids above, because a field finds its name and type
// by its Id as the position in Items. Type 3 of "Odd" is none of the three named types, so such a
// field has no form but its bytes. The Id kDictionarySize is one past the last entry and stands
// for a field that the dictionary does not know.
TGXFieldList Dictionary() {
  const struct {
    std::string name;
    std::uint32_t value_type;
  } entries[kDictionarySize] = {
      {"Title", kTextValue},
      {"Damage", kIntValue},
      {"Speed", kFloatValue},
      {"Odd", 3},
      {kFullName, kIntValue},
      {"Key: word", kTextValue},
      {"\xD1\xEA\xEE\xF0\xEE\xF1\xF2\xFC", kFloatValue},  // "Скорость" in Windows-1251
  };
  TGXFieldList list;
  for (const auto& entry : entries) {
    TFieldDesc desc;
    // Bytes other than 0 here would show up in a line if they were taken for part of a name or
    // type.
    desc.Reserved.fill(0xA5);
    // The bound kNameSize lets the 32-byte name fill the array without a NUL, so that reading it
    // has to stop at the array's end.
    for (std::size_t i = 0; i < entry.name.size() && i < kNameSize; ++i) {
      desc.Name[i] = static_cast<std::uint8_t>(entry.name[i]);
    }
    desc.ValueType = entry.value_type;
    list.Items.push_back(desc);
  }
  return list;
}

// Size is set from the bytes, so the two agree at the start of a test; a case that needs them to
// differ changes Size afterwards.
TData Field(std::uint32_t id, Bytes bytes) {
  TData field;
  field.Id = id;
  field.Size = static_cast<std::uint32_t>(bytes.size());
  field.Bytes = std::move(bytes);
  return field;
}

// The low byte comes first: 42 gives 2A 00 00 00, the same order as the byte lists written out in
// the cases.
Bytes U32(std::uint32_t value) {
  Bytes bytes(4);
  EncodeFixed32(bytes.data(), value);
  return bytes;
}

// Takes the float's bit pattern as it is, so -0, infinities and NaN reach the field unchanged.
Bytes F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

// Adds no NUL. A case that wants one passes a std::string with an explicit length, as a plain
// literal would end at its first NUL.
Bytes Str(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct LineCase {
  TData field;
  std::string line;
};

TEST(FieldLineTest, ShowsNameAndValueByType) {
  const TGXFieldList dictionary = Dictionary();
  const LineCase cases[] = {
      {Field(kTitle, Str(std::string("Laser\0", 6))), "Title: Laser"},
      {Field(kTitle, Str("Abc")), "Title: Abc"},  // no NUL: all bytes
      {Field(kTitle, Str(std::string("Ab\0junk", 7))), "Title: Ab"},
      {Field(kTitle, {}), "Title: "},
      {Field(kColon, Str(std::string("x\0", 2))), "Key: word: x"},
      {Field(kDamage, U32(42)), "Damage: 42"},
      {Field(kDamage, U32(0xFFFFFFFFu)), "Damage: 4294967295"},
      {Field(kSpeed, F32(1.5f)), "Speed: 1.50000000"},
      {Field(kSpeed, F32(-std::numeric_limits<float>::infinity())), "Speed:       -Inf"},
      {Field(kCyrillic, F32(2.0f)), "\xD1\xEA\xEE\xF0\xEE\xF1\xF2\xFC: 2.00000000"},
      {Field(kFull, U32(7)), std::string(kFullName) + ": 7"},
      // Longer numbers show their first 4 bytes.
      {Field(kDamage, {0x2A, 0, 0, 0, 0xEE, 0xEE}), "Damage: 42"},
      // What has no form here shows its bytes.
      {Field(kDamage, {0x01, 0x02}), "Damage: <hex> 01 02"},
      {Field(kSpeed, {}), "Speed: <hex>"},
      {Field(kOdd, {0x0A, 0xFF, 0x00}), "Odd: <hex> 0A FF 00"},
      {Field(kDictionarySize, {0x0A, 0x0B}), "#7: <hex> 0A 0B"},
      {Field(0xFFFFFFFFu, {}), "#4294967295: <hex>"},
  };
  // A line made into a string that held another keeps nothing of it.
  std::string reused = "Title: a value longer than any line of these cases, so that it has room";
  for (const LineCase& c : cases) {
    EXPECT_EQ(c.line, FieldLine(c.field, dictionary));
    // The same string serves all cases one after another, so a shorter line that left the tail of
    // a longer one behind would fail here.
    AssignFieldLine(c.field, dictionary, &reused);
    EXPECT_EQ(c.line, reused);
    EXPECT_TRUE(IsFieldLine(c.line, c.field, dictionary)) << c.line;
    // IsFieldLine has to match the whole line: one character too many at the end, or one missing
    // at the front, is a different line.
    EXPECT_FALSE(IsFieldLine(c.line + "0", c.field, dictionary)) << c.line;
    EXPECT_FALSE(IsFieldLine(c.line.substr(1), c.field, dictionary)) << c.line;
  }
}

// Only the first kMaxHexBytes bytes are spelled out, but the count in brackets is that of the
// whole value, here 100.
TEST(FieldLineTest, ShortensLongByteValues) {
  const TData field = Field(kOdd, Bytes(100, 0xAB));
  std::string expected = "Odd: <hex>";
  for (std::size_t i = 0; i < kMaxHexBytes; ++i) expected += " AB";
  expected += " ... (100 bytes)";
  EXPECT_EQ(expected, FieldLine(field, Dictionary()));
}

TEST(LineSplitTest, SplitsAtTheFirstSeparator) {
  const struct {
    std::string line, head, value;
  } cases[] = {
      {"Damage: 42", "Damage: ", "42"},
      {"Title: ", "Title: ", ""},
      {"Title: a: b", "Title: ", "a: b"},
      {"Key: word: x", "Key: ", "word: x"},  // a name holding ": " is cut inside
      {"A:B: c", "A:B: ", "c"},
      {"Title:  two spaces", "Title: ", " two spaces"},
      {"no separator", "", "no separator"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.head, LineHead(c.line)) << c.line;
    EXPECT_EQ(c.value, LineValueText(c.line)) << c.line;
    // Head and value join to the very line, even without a separator, where the head is empty and
    // the value is everything.
    EXPECT_EQ(c.line, LineHead(c.line) + LineValueText(c.line));
  }
  // An edited line keeps the head of the old one.
  const std::string edited = LineHead("Damage: 42") + "-1";
  EXPECT_EQ("-1", LineValueText(edited));
}

// The line of a known field is split after the field's own head, so that a
// name holding ": " stays whole; another line at its first ": ".
TEST(LineSplitTest, SplitsAKnownFieldsLineAfterItsName) {
  const TGXFieldList dictionary = Dictionary();
  const struct {
    TData field;
    std::string line, head, value;
  } cases[] = {
      {Field(kColon, {}), "Key: word: x", "Key: word: ", "x"},
      {Field(kColon, {}), "Key: word: ", "Key: word: ", ""},
      {Field(kTitle, {}), "Title: Key: word: x", "Title: ", "Key: word: x"},
      {Field(kDictionarySize, {}), "#7: <hex> 01", "#7: ", "<hex> 01"},
      // A line that does not start with the field's head: the first ": ".
      {Field(kColon, {}), "Key: other", "Key: ", "other"},
      {Field(kColon, {}), "none", "", "none"},
  };
  for (const auto& c : cases) {
    // For kColon the head is "Key: word: ". The line "Key: word: x" starts with it and gives "x",
    // while "Key: other" does not and falls back to the split after "Key: ".
    const std::string head = FieldLineHead(c.field, dictionary);
    EXPECT_EQ(c.head, LineHead(c.line, head)) << c.line;
    EXPECT_EQ(c.value, LineValueText(c.line, head)) << c.line;
    EXPECT_EQ(c.line, LineHead(c.line, head) + LineValueText(c.line, head));
    // FieldLineValue takes the field in place of a head made beforehand and has to agree with the
    // two-step way.
    EXPECT_EQ(c.value, FieldLineValue(c.line, c.field, dictionary)) << c.line;
  }
}

// A field, the text stored into it and the bytes expected afterwards. WritingBackUneditedLines
// leaves the text empty and does not use it, because there the text comes from the field's own
// line.
struct StoreCase {
  TData before;
  std::string text;
  Bytes after;
};

// Text gains one NUL and loses what stood behind the old one. Number texts are read leniently:
// "abc" and "1,5" store 0, "-1" stores FFFFFFFF, and "1e39" stores the largest float. The float -2
// is C0000000, so its bytes are 0, 0, 0, C0, and a fifth byte behind them stays.
TEST(StoreLineValueTest, WritesTheTextByType) {
  const TGXFieldList dictionary = Dictionary();
  const StoreCase cases[] = {
      {Field(kTitle, Str("Old")), "New", Str(std::string("New\0", 4))},
      {Field(kTitle, {}), "", {0}},
      {Field(kTitle, Str(std::string("Ab\0junk", 7))), "Ab", Str(std::string("Ab\0", 3))},
      {Field(kDamage, U32(5)), "-1", U32(0xFFFFFFFFu)},
      {Field(kDamage, U32(5)), "0x1F", U32(31)},
      {Field(kDamage, U32(5)), "4294967296", U32(0)},
      {Field(kDamage, U32(5)), "abc", U32(0)},
      {Field(kSpeed, F32(1.0f)), "  2.5", F32(2.5f)},
      {Field(kSpeed, F32(1.0f)), ".5", F32(0.5f)},
      {Field(kSpeed, F32(1.0f)), "1E3", F32(1000.0f)},
      {Field(kSpeed, F32(1.0f)), "", F32(0.0f)},
      {Field(kSpeed, F32(1.0f)), "1,5", F32(0.0f)},
      {Field(kSpeed, F32(1.0f)), "1e39", F32(std::numeric_limits<float>::max())},
      // Longer numbers take the value in their first 4 bytes and keep the rest.
      {Field(kDamage, {1, 2, 3, 4, 0xEE, 0xEE}), "7", {7, 0, 0, 0, 0xEE, 0xEE}},
      {Field(kSpeed, {1, 2, 3, 4, 0xEE}), "-2", {0, 0, 0, 0xC0, 0xEE}},
      // Fields shown as bytes are never changed.
      {Field(kDamage, {1, 2}), "7", {1, 2}},
      {Field(kSpeed, {}), "1.5", {}},
      {Field(kOdd, {9, 9, 9}), "1", {9, 9, 9}},
      {Field(kDictionarySize, {9}), "1", {9}},
  };
  for (const StoreCase& c : cases) {
    TData field = c.before;
    StoreLineValue(field, c.text, dictionary);
    EXPECT_EQ(c.after, field.Bytes) << FieldLine(c.before, dictionary) << " <- " << c.text;
    // Storing a text can change the length, as "New" over "Old" goes from 3 bytes to 4, so Size
    // has to follow the bytes.
    EXPECT_EQ(field.Bytes.size(), field.Size) << FieldLine(c.before, dictionary);
    EXPECT_EQ(c.before.Id, field.Id);
  }
}

TEST(StoreLineValueTest, NeverWritesPastTheBytesHeld) {
  // A Size that claims more than the bytes held is treated by the bytes.
  TData field = Field(kDamage, {1, 2});
  // Going by this Size, the number would seem to have its 4 bytes, and a write would run 2 bytes
  // past the end of the vector.
  field.Size = 4;
  StoreLineValue(field, "7", Dictionary());
  EXPECT_EQ(Bytes({1, 2}), field.Bytes);
  EXPECT_EQ("Damage: <hex> 01 02", FieldLine(field, Dictionary()));
}

// What storing a value again did to its bytes.
ValueAgain ChangeOf(const Bytes& before, const Bytes& after) {
  // The length is asked first: "Abc" that becomes "Abc" with a NUL is resized although its first 3
  // bytes are the same.
  if (before.size() != after.size()) return ValueAgain::kResized;
  return before == after ? ValueAgain::kSame : ValueAgain::kSameSize;
}

// What an object comes back as when every line is stored without an edit.
TEST(StoreLineValueTest, WritingBackUneditedLines) {
  // An unedited value may still change, because only what the text shows comes back. Text without
  // a NUL gains one, 1e-9f comes back as 0, and NaN and both infinities become 0 as well. Values
  // shown as hex keep their bytes, even where the line is shortened, since storing leaves such
  // fields alone.
  const TGXFieldList dictionary = Dictionary();
  const StoreCase cases[] = {
      {Field(kTitle, Str(std::string("Laser\0", 6))), "", Str(std::string("Laser\0", 6))},
      {Field(kTitle, Str("Abc")), "", Str(std::string("Abc\0", 4))},
      {Field(kTitle, Str(std::string("Ab\0junk", 7))), "", Str(std::string("Ab\0", 3))},
      {Field(kTitle, {}), "", {0}},
      {Field(kCyrillic, F32(0.75f)), "", F32(0.75f)},
      {Field(kDamage, U32(0xFFFFFFFFu)), "", U32(0xFFFFFFFFu)},
      {Field(kDamage, U32(0x80000000u)), "", U32(0x80000000u)},
      {Field(kDamage, U32(0)), "", U32(0)},
      {Field(kSpeed, F32(1.5f)), "", F32(1.5f)},
      {Field(kSpeed, F32(-0.0f)), "", F32(-0.0f)},
      {Field(kSpeed, F32(0.000000004f)), "", F32(0.0f)},
      {Field(kSpeed, F32(1e-9f)), "", F32(0.0f)},
      {Field(kSpeed, F32(0.1f)), "", F32(0.1f)},
      {Field(kSpeed, F32(std::numeric_limits<float>::max())), "", F32(3.4e38f)},
      {Field(kSpeed, F32(std::numeric_limits<float>::quiet_NaN())), "", F32(0.0f)},
      {Field(kSpeed, F32(std::numeric_limits<float>::infinity())), "", F32(0.0f)},
      {Field(kDamage, {1, 2}), "", {1, 2}},
      {Field(kOdd, Bytes(100, 0xAB)), "", Bytes(100, 0xAB)},
      {Field(kDictionarySize, {0x0A, 0x0B}), "", {0x0A, 0x0B}},
      // The name holds ": ": its value is not what follows the first one.
      {Field(kColon, Str(std::string("x\0", 2))), "", Str(std::string("x\0", 2))},
      {Field(kColon, Str(std::string("a: b\0", 5))), "", Str(std::string("a: b\0", 5))},
      // Bytes past the 4 a number shows stay; a subnormal's text is 0.
      {Field(kDamage, {1, 2, 3, 4, 5}), "", {1, 2, 3, 4, 5}},
      {Field(kSpeed, Concat({F32(2.5f), {9, 9}})), "", Concat({F32(2.5f), {9, 9}})},
      {Field(kSpeed, U32(0x00000001u)), "", F32(0.0f)},
      {Field(kSpeed, U32(0x807FFFFFu)), "", F32(-0.0f)},
      {Field(kSpeed, U32(0x7F800001u)), "", F32(0.0f)},  // a signalling NaN
      {Field(kSpeed, U32(0xFFC00000u)), "", F32(0.0f)},
      {Field(kSpeed, F32(-std::numeric_limits<float>::infinity())), "", F32(0.0f)},
      {Field(kSpeed, F32(0.001f)), "", F32(0.001f)},
      {Field(kSpeed, F32(1e-6f)), "", F32(0.000001f)},
      {Field(kSpeed, F32(0.123456789f)), "", F32(0.12345679f)},
      {Field(kSpeed, F32(-123.456f)), "", F32(-123.456f)},
      {Field(kSpeed, F32(536870912.0f)), "", F32(536870912.0f)},  // 2^29
      {Field(kTitle, {0}), "", {0}},
      {Field(kTitle, {0, 0, 0}), "", {0}},
      {Field(kTitle, {0xFF, 0, 0xFF}), "", {0xFF, 0}},
  };
  for (const StoreCase& c : cases) {
    TData field = c.before;
    // Splitting after the field's own head matters for kColon: a cut at the first separator would
    // store "word: x" instead of "x".
    StoreLineValue(field,
                   LineValueText(FieldLine(field, dictionary), FieldLineHead(field, dictionary)),
                   dictionary);
    EXPECT_EQ(c.after, field.Bytes) << FieldLine(c.before, dictionary);
    EXPECT_EQ(field.Bytes.size(), field.Size) << FieldLine(c.before, dictionary);
    // Stored again without the text, the same bytes.
    const FieldView view{c.before.Id, c.before.Bytes};
    // WriteValueAgain gets a bare pointer, so the room has to be there before the call. The fill
    // EE makes a byte that is counted but not written visible in the comparison.
    Bytes again(ValueAgainRoom(view), 0xEE);
    // The call returns how many bytes it wrote, and the buffer is cut to that length, as the room
    // may be larger than the value.
    again.resize(WriteValueAgain(view, dictionary, again.data()));
    EXPECT_EQ(c.after, again) << FieldLine(c.before, dictionary);
    // ValueAgainOf tells from the old value alone whether storing would keep the bytes, change
    // them in place or change the length.
    EXPECT_EQ(ValueAgainOf(view, dictionary), ChangeOf(c.before.Bytes, c.after))
        << FieldLine(c.before, dictionary);
  }
}

// Storing again without the text agrees with storing the text, for values
// of every form spread over all 32-bit patterns and lengths around 4.
TEST(StoreLineValueTest, StoringAgainIsStoringTheText) {
  const TGXFieldList dictionary = Dictionary();
  std::size_t cases = 0;
  // The counter has 64 bits because a 32-bit one would wrap around and never pass the limit. The
  // step is 458762, which gives 9363 patterns and changes the low and the high half of the number
  // together.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10001 * 7 + 3) {
    for (const std::uint32_t id : {kTitle, kDamage, kSpeed, kOdd, kDictionarySize}) {
      for (const std::size_t size : {3u, 4u, 6u}) {
        Bytes bytes = U32(static_cast<std::uint32_t>(bits));
        // A size of 3 cuts the number's last byte off, so no number can be read; a size of 6 adds
        // two bytes taken from the pattern, which a number has to keep.
        bytes.resize(size, static_cast<std::uint8_t>(bits >> 5));
        // The field gets its own copy, so that bytes still holds the old value for the view and
        // for ChangeOf.
        TData field = Field(id, bytes);
        StoreLineValue(field, FieldValueText(field, dictionary), dictionary);
        const FieldView view{id, bytes};
        Bytes again(ValueAgainRoom(view));
        again.resize(WriteValueAgain(view, dictionary, again.data()));
        ASSERT_EQ(field.Bytes, again) << FieldLine(Field(id, bytes), dictionary);
        ASSERT_EQ(ValueAgainOf(view, dictionary), ChangeOf(bytes, again))
            << FieldLine(Field(id, bytes), dictionary);
        ++cases;
      }
    }
  }
  // 9363 patterns times 5 fields times 3 sizes are 140445 cases; the bound fails the test if a
  // change to the step or the lists leaves too few of them.
  EXPECT_GT(cases, 100000u);
}

}  // namespace
}  // namespace dbe
