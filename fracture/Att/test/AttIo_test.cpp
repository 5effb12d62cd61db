/*
 * Checks the conversion of records through their item descriptors, in both forms, against literal
 * text and literal bytes. For ASCII, a record goes through a temporary stream that ascii_out or
 * ascii_in installs before the conversion; for binary, the tests call the encode and decode
 * routines on plain buffers. The Mixed record feeds both paths, so one sample shows how item
 * order, field widths and skipped fields differ between them. Failures are judged by the return
 * value together with the messages captured from standard output. Those messages depend on the
 * global print_echo, so a test that changes it has to restore it.
 */
#include "Att/AttIo.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text a stream received, read back from its start.
std::string
contents(FILE *fp)
{
  // C allows a switch from writing to reading on one stream only after a flush or a reposition.
  fflush(fp);
  std::string s;
  rewind(fp);
  // An int, so that EOF stays distinct from a byte 0xff.
  int c;
  while ((c = getc(fp)) != EOF)
    s += static_cast<char>(c);
  return s;
}

// A stream holding the given text, positioned at its start.
FILE *
stream_of(const std::string &text)
{
  // tmpfile deletes its file on close, so the text lives as long as the stream, which the caller
  // must close.
  FILE *fp = tmpfile();
  fputs(text.c_str(), fp);
  rewind(fp);
  return fp;
}

// Returns whatever reached the stream even when the conversion failed, so a test can see what the
// other items wrote; the status goes to *ok when the caller passes one.
std::string
ascii_out(const void *data, const AttItemDesc *desc, int *ok = nullptr)
{
  FILE *fp = tmpfile();
  AttSetOutfile(fp);
  const int r = AttASCIIOut(static_cast<const char *>(data), desc);
  if (ok)
    *ok = r;
  // The text must be taken before fclose, which removes the temporary file.
  std::string s = contents(fp);
  fclose(fp);
  return s;
}

// The stream set here is closed on return, so any later ASCII read must set its own first.
int
ascii_in(void *data, const AttItemDesc *desc, const std::string &text)
{
  FILE *fp = stream_of(text);
  AttSetInfile(fp);
  const int r = AttASCIIIn(static_cast<char *>(data), desc);
  fclose(fp);
  return r;
}

// One value of each item code, the text it writes and the bytes of its binary image.
struct ValueCase {
  const char *name;
  // One item and the zeroed entry that ends the list. The numbers after the code are offset, count
  // and stride; for a string the last one is the room of the field, NUL included.
  AttItemDesc desc[2];
  std::vector<unsigned char> value; // in-memory bytes
  const char *text;
  std::vector<unsigned char> image;
};

// The type of the argument fixes the width: 'A' gives one byte, and a short needs bytes_of<short>,
// since a plain -2 is an int and would give four.
template <typename T>
std::vector<unsigned char>
bytes_of(const T &v)
{
  std::vector<unsigned char> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}

// Serves for the in-memory value and the expected image alike, since a float has the same four
// bytes in both.
std::vector<unsigned char>
floats(std::initializer_list<float> v)
{
  std::vector<unsigned char> b;
  for (float f : v) {
    auto e = bytes_of(f);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

std::vector<unsigned char>
doubles(std::initializer_list<double> v)
{
  std::vector<unsigned char> b;
  for (double d : v) {
    auto e = bytes_of(d);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

const std::vector<ValueCase> &
value_cases()
{
  // Integer images are spelled out in little-endian order: 123456 is 0x1e240, hence 40 e2 01 00,
  // and its eight bytes in memory shrink to four. Floating values are taken from the host's own
  // bytes, so the table holds only on a little-endian host. The skipped item writes no text, yet
  // takes four zero bytes in the image.
  static const std::vector<ValueCase> cases = {
      {"int", {{ATT_ITEM_INT, 0, 1, 4}, {}}, bytes_of(-7), "-7\n", {0xf9, 0xff, 0xff, 0xff}},
      {"long",
       {{ATT_ITEM_LONG, 0, 1, 8}, {}},
       bytes_of(123456L),
       "123456\n",
       {0x40, 0xe2, 0x01, 0x00}},
      {"short", {{ATT_ITEM_SHORT, 0, 1, 2}, {}}, bytes_of<short>(-2), "-2\n", {0xfe, 0xff}},
      {"char", {{ATT_ITEM_CHAR, 0, 1, 1}, {}}, bytes_of('A'), "65\n", {0x41}},
      {"negative char", {{ATT_ITEM_CHAR, 0, 1, 1}, {}}, {0xff}, "-1\n", {0xff}},
      {"float",
       {{ATT_ITEM_FLOAT, 0, 1, 4}, {}},
       bytes_of(1.0f),
       "1.00000000e+00\n",
       {0x00, 0x00, 0x80, 0x3f}},
      {"double",
       {{ATT_ITEM_DOUBLE, 0, 1, 8}, {}},
       bytes_of(-0.1),
       "-1.000000000000000056e-01\n",
       bytes_of(-0.1)},
      {"string",
       {{ATT_ITEM_STRING, 0, 1, 6}, {}},
       {'a', 'b', 'c', 0, 'z', 'z'},
       "3\n97\n98\n99\n",
       {'a', 'b', 'c', 0, 'z', 'z'}},
      {"empty string", {{ATT_ITEM_STRING, 0, 1, 2}, {}}, {0, 0}, "0\n", {0, 0}},
      {"mark", {{ATT_ITEM_PTRINT, 0, 1, 8}, {}}, bytes_of<intptr_t>(42), "42\n", {42, 0, 0, 0}},
      {"skipped", {{ATT_ITEM_SKIP, 0, 1, 8}, {}}, bytes_of<intptr_t>(0), "", {0, 0, 0, 0}},
      {"float[3]",
       {{ATT_ITEM_FLOATV3, 0, 1, 12}, {}},
       floats({1.5f, -2.0f, 0.0f}),
       "1.50000000e+00\n-2.00000000e+00\n0.00000000e+00\n",
       floats({1.5f, -2.0f, 0.0f})},
      {"float[2]",
       {{ATT_ITEM_FLOATV2, 0, 1, 8}, {}},
       floats({3.0f, 1e-30f}),
       "3.00000000e+00\n1.00000000e-30\n",
       floats({3.0f, 1e-30f})},
      {"double[3]",
       {{ATT_ITEM_DOUBLEV3, 0, 1, 24}, {}},
       doubles({1.0, 2.0, 0.25}),
       "1.000000000000000000e+00\n2.000000000000000000e+00\n2.500000000000000000e-01\n",
       doubles({1.0, 2.0, 0.25})},
      {"double[2]",
       {{ATT_ITEM_DOUBLEV2, 0, 1, 16}, {}},
       doubles({-1.0, 1e300}),
       "-1.000000000000000000e+00\n1.000000000000000053e+300\n",
       doubles({-1.0, 1e300})},
  };
  return cases;
}

TEST(AttIo, EveryItemCodeWritesReadsAndEncodesItsValue)
{
  for (const ValueCase &c : value_cases()) {
    SCOPED_TRACE(c.name);
    int ok = 0;
    EXPECT_EQ(ascii_out(c.value.data(), c.desc, &ok), c.text);
    EXPECT_EQ(ok, 1);

    std::vector<unsigned char> back(c.value.size(), 0);
    // Nothing is read for a skipped item, so back must start out equal to the value for the
    // comparison below to hold.
    if (c.desc[0].type == ATT_ITEM_SKIP)
      back = c.value; // the field keeps its value
    if (c.desc[0].type == ATT_ITEM_STRING)
      back.assign(back.size(), 'q'); // the bytes behind the NUL keep theirs
    ASSERT_EQ(ascii_in(back.data(), c.desc, c.text), 1);
    // Text carries only the characters before the NUL: back ends as abc, NUL, q, q while the value
    // ends in z, z, so whole vectors would differ. The binary form below carries the full field
    // and is compared byte for byte.
    if (c.desc[0].type == ATT_ITEM_STRING)
      EXPECT_STREQ(reinterpret_cast<char *>(back.data()),
                   reinterpret_cast<const char *>(c.value.data()));
    else
      EXPECT_EQ(back, c.value);

    EXPECT_EQ(AttDescFileSize(c.desc), static_cast<int>(c.image.size()));
    // Filled with 0xee so that a byte the encoder leaves unwritten shows up, the zeros of a
    // placeholder included.
    std::vector<unsigned char> image(c.image.size(), 0xee);
    ASSERT_EQ(AttEncodeRecord(reinterpret_cast<const char *>(c.value.data()), c.desc, image.data(),
                              static_cast<int>(image.size())),
              1);
    EXPECT_EQ(image, c.image);
    std::vector<unsigned char> decoded(c.value.size(), 0);
    ASSERT_EQ(AttDecodeRecord(image.data(), static_cast<int>(image.size()),
                              reinterpret_cast<char *>(decoded.data()), c.desc),
              1);
    if (c.desc[0].type != ATT_ITEM_SKIP) {
      EXPECT_EQ(decoded, c.value);
    }
  }
}

TEST(AttIo, FloatsKeepTheirWidthAndEveryBit)
{
  const float v = 3.14159274f;
  EXPECT_EQ(ascii_out(&v, AttFloat_desc), "3.14159274e+00\n");
  // The smallest normal float, the smallest subnormal, the largest, negative zero and a value with
  // no exact binary form.
  for (float f : {1.17549435e-38f, 1.40129846e-45f, 3.40282347e+38f, -0.0f, 0.1f}) {
    const std::string text = ascii_out(&f, AttFloat_desc);
    // Starts at 7, which is none of the cases, so a read that stores nothing cannot pass.
    float back = 7;
    ASSERT_EQ(ascii_in(&back, AttFloat_desc, text), 1) << text;
    // Compared as bytes because == takes -0.0 and 0.0 for equal and would miss a lost sign.
    EXPECT_EQ(memcmp(&back, &f, sizeof f), 0) << text;
  }
  for (double d : {1.0 / 3, 4.9406564584124654e-324, -1.7976931348623157e308}) {
    const std::string text = ascii_out(&d, AttDouble_desc);
    double back = 7;
    ASSERT_EQ(ascii_in(&back, AttDouble_desc, text), 1) << text;
    EXPECT_EQ(memcmp(&back, &d, sizeof d), 0) << text;
  }
}

// A record whose fields differ in width between memory and the 32-bit files.
struct Mixed {
  // In memory on a 64-bit build: d at 0, i at 8, l at 16, c at 24, s at 26, p at 32, f at 40, v at
  // 48, name at 60. The gaps before l and p come from 8-byte alignment and vanish in the image,
  // where both are four bytes wide.
  double d;
  int i;
  long l;
  char c;
  short s;
  void *p;
  void (*f)();
  float v[3];
  char name[8];
};

// Listed out of field order: the binary image still follows the fields.
const AttItemDesc kMixedDesc[] = {
    {ATT_ITEM_STRING, offsetof(Mixed, name), 1, 8}, {ATT_ITEM_INT, offsetof(Mixed, i), 1, 4},
    {ATT_ITEM_DOUBLE, offsetof(Mixed, d), 1, 8},    {ATT_ITEM_LONG, offsetof(Mixed, l), 1, 8},
    {ATT_ITEM_CHAR, offsetof(Mixed, c), 1, 1},      {ATT_ITEM_SHORT, offsetof(Mixed, s), 1, 2},
    {ATT_ITEM_PTRINT, offsetof(Mixed, p), 1, 8},    {ATT_ITEM_SKIP, offsetof(Mixed, f), 1, 8},
    {ATT_ITEM_FLOAT, offsetof(Mixed, v), 3, 4},     {},
};

// Only the address matters: a non-null value for the skipped field, which would change if a
// conversion wrote to it.
void
dummy_op()
{}

Mixed
mixed_sample()
{
  // The zeroing matters for name too: strcpy below sets three of its bytes, and the expected image
  // counts on the other five being 0.
  Mixed m{};
  m.d = 2.0;
  // 258 is 0x0102 and 513 is 0x0201, so a swapped byte order in the image would be seen.
  m.i = 258;
  m.l = -3;
  m.c = 'x';
  m.s = 513;
  // A small number in a pointer field, the form a pointer has once it is replaced by a block's
  // mark.
  m.p = reinterpret_cast<void *>(static_cast<intptr_t>(9));
  m.f = dummy_op;
  m.v[0] = 1.0f;
  m.v[1] = 2.0f;
  m.v[2] = 4.0f;
  strcpy(m.name, "ab");
  return m;
}

TEST(AttIo, BinaryImageIsTheThirtyTwoBitLayout)
{
  static_assert(sizeof(Mixed) == 72);
  // The end of the last item, 60 + 8; the four bytes of tail padding in sizeof are not counted.
  EXPECT_EQ(AttDescMemSize(kMixedDesc), 68);
  ASSERT_EQ(AttDescFileSize(kMixedDesc), 48);
  const Mixed m = mixed_sample();
  unsigned char image[48];
  ASSERT_EQ(AttEncodeRecord(reinterpret_cast<const char *>(&m), kMixedDesc, image, 48), 1);
  const unsigned char expected[48] = {
      0,    0,    0,    0,    0, 0, 0, 0x40,                   // d at 0
      2,    1,    0,    0,                                     // i at 8
      0xfd, 0xff, 0xff, 0xff,                                  // l at 12, four bytes
      'x',  0,    1,    2,                                     // c at 16, s at 18
      9,    0,    0,    0,                                     // p at 20, four bytes
      0,    0,    0,    0,                                     // f at 24: a placeholder
      0,    0,    0x80, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x80, 0x40, // v at 28
      'a',  'b',  0,    0,    0, 0, 0, 0,                      // name at 40
  };
  EXPECT_EQ(std::vector<unsigned char>(image, image + 48),
            std::vector<unsigned char>(expected, expected + 48));

  Mixed back{};
  // Set before decoding, so that storing the placeholder's zeros here would be noticed.
  back.f = dummy_op;
  ASSERT_EQ(AttDecodeRecord(image, 48, reinterpret_cast<char *>(&back), kMixedDesc), 1);
  EXPECT_EQ(back.d, 2.0);
  EXPECT_EQ(back.i, 258);
  EXPECT_EQ(back.l, -3);
  EXPECT_EQ(back.c, 'x');
  EXPECT_EQ(back.s, 513);
  EXPECT_EQ(back.p, m.p);
  EXPECT_EQ(back.f, dummy_op); // a skipped field keeps its value
  EXPECT_EQ(back.v[2], 4.0f);
  EXPECT_STREQ(back.name, "ab");
}

TEST(AttIo, AnOlderShorterImageLeavesTheNewFieldsAlone)
{
  const Mixed m = mixed_sample();
  unsigned char image[48];
  ASSERT_EQ(AttEncodeRecord(reinterpret_cast<const char *>(&m), kMixedDesc, image, 48), 1);
  struct Row {
    int stored;
    int ok;
    int floats_read; // of v
  };
  // In the image v takes bytes 28 to 39 and name 40 to 47. Sizes 28, 32 and 40 end between values
  // and succeed with zero, one or three floats; 30 cuts v[0] and 42 cuts name, and both fail.
  for (Row r : {Row{28, 1, 0}, Row{32, 1, 1}, Row{40, 1, 3}, Row{30, 0, 0}, Row{42, 0, 3}}) {
    Mixed back{};
    // The capture must be collected in the same pass, failed or not, since only one can be open at
    // a time.
    testing::internal::CaptureStdout();
    EXPECT_EQ(AttDecodeRecord(image, r.stored, reinterpret_cast<char *>(&back), kMixedDesc), r.ok)
        << r.stored;
    const std::string out = testing::internal::GetCapturedStdout();
    if (!r.ok) {
      EXPECT_NE(out.find("Could not convert type"), std::string::npos);
      continue;
    }
    EXPECT_EQ(back.i, 258);
    // p ends at byte 24, inside every stored size listed, whereas name starts at 40 and is never
    // reached in the rows that succeed.
    EXPECT_EQ(back.p, m.p);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(back.v[k], k < r.floats_read ? m.v[k] : 0.0f) << r.stored << " " << k;
    EXPECT_EQ(back.name[0], 0);
  }
}

TEST(AttIo, ValuesThatAFourByteFieldCannotHold)
{
  struct Rec {
    long l;
    void *p;
  };
  const AttItemDesc desc[] = {
      {ATT_ITEM_LONG, offsetof(Rec, l), 1, 8}, {ATT_ITEM_PTRINT, offsetof(Rec, p), 1, 8}, {}};
  // A live address is written as 0 in both forms.
  Rec live{5, reinterpret_cast<void *>(static_cast<intptr_t>(0x7f0012345678))};
  // The address needs more than 32 bits; it becomes 0 and not its low half 0x12345678, which a
  // reader would take for a mark.
  EXPECT_EQ(ascii_out(&live, desc), "5\n0\n");
  unsigned char image[8];
  ASSERT_EQ(AttEncodeRecord(reinterpret_cast<const char *>(&live), desc, image, 8), 1);
  EXPECT_EQ(std::vector<unsigned char>(image, image + 8),
            (std::vector<unsigned char>{5, 0, 0, 0, 0, 0, 0, 0}));

  // A long beyond 32 bits fails the record.
  Rec big{1L << 40, nullptr};
  // The low 32 bits of 1L << 40 are all 0, so a cut value would pass for a valid 0; both forms
  // must refuse it instead. One capture collects the messages of both calls.
  testing::internal::CaptureStdout();
  int ok = 1;
  ascii_out(&big, desc, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(AttEncodeRecord(reinterpret_cast<const char *>(&big), desc, image, 8), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" AttCvtLongToASCII  : printf error "), std::string::npos);
  EXPECT_NE(out.find("Could not convert type 2 to ASCII"), std::string::npos);
  EXPECT_NE(out.find("Could not convert type 2 to binary"), std::string::npos);
}

TEST(AttIo, RefusedInputs)
{
  struct Row {
    const char *name;
    const AttItemDesc *desc;
    const char *text;
    const char *message;
  };
  // Room for three characters and the NUL, so a stored length of 4 is already refused.
  static const AttItemDesc name4[] = {{ATT_ITEM_STRING, 0, 1, 4}, {}};
  // A number must be followed by white space, so "12" at the end of the file is refused: it may be
  // the start of a longer one. The integer limits are those of the file and not of memory:
  // -2147483649 would fit a 64-bit long but is one below the 32-bit range.
  const Row rows[] = {
      {"value cut by the end of the file", AttInt_desc, "12", "AttCvtIntToASCII %d : fscanf"},
      {"empty file", AttInt_desc, "", "AttCvtIntToASCII %d : fscanf"},
      {"trailing letters", AttInt_desc, "12abc\n", "AttCvtIntToASCII %d : fscanf"},
      {"int too large", AttInt_desc, "2147483648\n", "AttCvtIntToASCII %d : fscanf"},
      {"long too large", AttLong_desc, "-2147483649\n", "AttCvtLongToASCII %ld : fscanf"},
      {"char too large", AttChar_desc, "256\n", "AttCvtCharToAscii %d : fscanf"},
      {"short too large", AttShort_desc, "65536\n", "AttCvtShortToASCII %d : fscanf"},
      {"not a float", AttFloat_desc, "x1.0\n", "AttCvtFloatToASCII %f : fscanf"},
      {"string without room for its NUL", name4, "4\n97\n97\n97\n97\n",
       "AttCvtStringToASCII %d : fscanf"},
      {"negative string length", name4, "-1\n", "AttCvtStringToASCII %d : fscanf"},
      {"string of unknown room", AttString_desc, "1\n97\n", "AttCvtStringToASCII %d : fscanf"},
      {"string cut short", name4, "3\n97\n", "AttCvtCharToAscii %d : fscanf"},
  };
  for (const Row &r : rows) {
    // Twice the size of the string field; bytes 4 to 7 are the guard that the check at the end
    // looks at.
    char buf[8];
    memset(buf, 'q', sizeof buf);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ascii_in(buf, r.desc, r.text), 0) << r.name;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(r.message), std::string::npos) << r.name << ": " << out;
    EXPECT_NE(out.find("Could not convert type"), std::string::npos) << r.name;
    if (r.desc == name4) {
      EXPECT_EQ(std::string(buf + 4, 4), "qqqq") << r.name; // nothing beyond the field
    }
  }
}

TEST(AttIo, AStringFillingItsFieldIsNotWritten)
{
  // No NUL within the four bytes. The expected text is empty, so not even the length may be
  // written before the failure is found.
  const char full[4] = {'a', 'b', 'c', 'd'};
  static const AttItemDesc name4[] = {{ATT_ITEM_STRING, 0, 1, 4}, {}};
  testing::internal::CaptureStdout();
  int ok = 1;
  EXPECT_EQ(ascii_out(full, name4, &ok), "");
  EXPECT_EQ(ok, 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("AttCvtStringToASCII  : printf error"),
            std::string::npos);
  // The lone string descriptor has no room: it writes up to the NUL.
  EXPECT_EQ(ascii_out("hi", AttString_desc), "2\n104\n105\n");
}

TEST(AttIo, ValuesMayStandAnywhereInTheWhiteSpace)
{
  int v[3] = {};
  // A single item with a count of 3: its values are read one after another, four bytes apart.
  const AttItemDesc three[] = {{ATT_ITEM_INT, 0, 3, 4}, {}};
  FILE *fp = stream_of("  1 2\n\n\t3   \nnext");
  AttSetInfile(fp);
  ASSERT_EQ(AttASCIIIn(reinterpret_cast<char *>(v), three), 1);
  EXPECT_EQ(v[2], 3);
  // The white space after the last value is gone: a line reader starts on the next text.
  char line[8];
  ASSERT_NE(fgets(line, sizeof line, fp), nullptr);
  EXPECT_STREQ(line, "next");
  fclose(fp);
}

TEST(AttIo, StridedItemsConvertInAsciiOnly)
{
  struct Pt {
    float x, y, z;
  };
  Pt pts[2] = {{1, 2, 3}, {4, 5, 6}};
  // The y of both points, then their x.
  const AttItemDesc desc[] = {{ATT_ITEM_FLOAT, offsetof(Pt, y), 2, sizeof(Pt)},
                              {ATT_ITEM_FLOAT, offsetof(Pt, x), 2, sizeof(Pt)},
                              {}};
  // Each item is written out completely before the next: y of both points (2, 5), then x (1, 4).
  // Reading takes the same order, so 7 and 8 go to y, 9 and 10 to x, and z is left alone.
  EXPECT_EQ(ascii_out(pts, desc),
            "2.00000000e+00\n5.00000000e+00\n1.00000000e+00\n4.00000000e+00\n");
  Pt back[2] = {};
  ASSERT_EQ(ascii_in(back, desc, "7\n8\n9\n10\n"), 1);
  EXPECT_EQ(back[1].y, 8.0f);
  EXPECT_EQ(back[1].x, 10.0f);
  EXPECT_EQ(back[1].z, 0.0f);
  testing::internal::CaptureStdout();
  // The values lie 12 bytes apart but are four wide, and the two items interleave; such a
  // descriptor has no image size and answers -1.
  EXPECT_EQ(AttDescFileSize(desc), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not convert type 5 to binary"),
            std::string::npos);
}

TEST(AttIo, DescriptorsWithoutABinaryImage)
{
  // The int at 4 lies within the double at 0 to 7. That rules out an image, but the memory size is
  // still the furthest end, 8; an unknown code makes both sizes -1.
  const AttItemDesc overlapping[] = {{ATT_ITEM_DOUBLE, 0, 1, 8}, {ATT_ITEM_INT, 4, 1, 4}, {}};
  const AttItemDesc unknown[] = {{ATT_ITEM_INT, 0, 1, 4}, {14, 4, 1, 4}, {}};
  const AttItemDesc no_room[] = {{ATT_ITEM_STRING, 0, 1, 0}, {}};
  testing::internal::CaptureStdout();
  for (const AttItemDesc *d : {overlapping, unknown, no_room}) {
    EXPECT_EQ(AttDescFileSize(d), -1);
    unsigned char image[16];
    char data[16] = {};
    EXPECT_EQ(AttEncodeRecord(data, d, image, 16), 0);
    EXPECT_EQ(AttDecodeRecord(image, 16, data, d), 0);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(AttDescMemSize(unknown), -1);
  EXPECT_EQ(AttDescMemSize(overlapping), 8);
}

TEST(AttIo, UnknownCodesAndNullDescriptorsAreReported)
{
  int v[2] = {5, 6};
  // Code 14 is not a known item; the int behind it shows that the conversion goes on after the
  // error.
  const AttItemDesc desc[] = {{14, 0, 1, 4}, {ATT_ITEM_INT, 4, 1, 4}, {}};
  testing::internal::CaptureStdout();
  int ok = 1;
  const std::string text = ascii_out(v, desc, &ok);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text, "6\n"); // the other items still convert
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(out, " Type id 14 in ASCIIout \n");

  testing::internal::CaptureStdout();
  EXPECT_EQ(ascii_out(v, nullptr, &ok), "");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Skipping null descriptor !!\n");

  // These lines follow the echo rule; a converter's own line goes to standard output always.
  print_echo = 0;
  // With the echo off, the unknown code of the first call prints nothing, and of the second call's
  // two messages only the converter's own line is left.
  testing::internal::CaptureStdout();
  ascii_out(v, desc);
  ascii_in(v, AttInt_desc, "x\n");
  out = testing::internal::GetCapturedStdout();
  // The variable is global and other tests look for the echoed lines, so it goes back to 1 before
  // this one ends.
  print_echo = 1;
  EXPECT_EQ(out, " AttCvtIntToASCII %d : fscanf error \n");
}

TEST(AttIo, MixedRecordRoundTripsInAscii)
{
  const Mixed m = mixed_sample();
  const std::string text = ascii_out(&m, kMixedDesc);
  // Text follows the descriptor's order, unlike the binary image: name comes first, as its length
  // 2 and the codes 97 and 98, then i and d. The skipped f leaves no line between the mark 9 and
  // the floats.
  EXPECT_EQ(text, "2\n97\n98\n258\n2.000000000000000000e+00\n-3\n120\n513\n9\n"
                  "1.00000000e+00\n2.00000000e+00\n4.00000000e+00\n");
  Mixed back{};
  ASSERT_EQ(ascii_in(&back, kMixedDesc, text), 1);
  // Compared through a second writing, since the skipped f differs between the two records and a
  // comparison of their bytes would fail.
  EXPECT_EQ(ascii_out(&back, kMixedDesc), text);
  EXPECT_EQ(back.f, nullptr); // skipped: neither written nor read
}

} // namespace
