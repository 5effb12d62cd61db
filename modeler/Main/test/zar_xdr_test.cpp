/*
 * Checks the binary model format in both directions: models are written to bytes, compared with
 * bytes put together by hand or with a second writing, and read back into fresh models. Translator
 * descriptions take another way in, as C records that zar_trn_xdr_output writes and the same
 * reader turns into a model. Damaged input is made by cutting a good file or joining wrong fields.
 * Refusals and omissions are reported as text besides the return value, so such calls run inside
 * echo_of, which captures it. The tests free the models and descriptions they make.
 */
#include "Main/zar_xdr.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// XDR stores an integer as four bytes, highest first, so 300 becomes 00 00 01 2c. Shifting gives
// that order on any host, and the braced list keeps zero bytes that a C string would end at.
std::string
be32(unsigned v)
{
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The bits of the float are copied, not its value converted: 1.0f becomes 3f 80 00 00. memcpy
// avoids reading a float through an integer pointer, which the language does not allow.
std::string
bef(float f)
{
  unsigned u;
  std::memcpy(&u, &f, 4);
  return be32(u);
}

// The order in the file differs from that of the parameters: version, groups, points, curves,
// patches. Five words make the 20 bytes that the size checks below add or subtract. A negative
// count goes in as its two's complement, so -1 is ff ff ff ff.
std::string
header(int np, int nc = 0, int ns = 0, int ng = 0, int version = 300)
{
  return be32(unsigned(version)) + be32(unsigned(ng)) + be32(unsigned(np)) + be32(unsigned(nc)) +
         be32(unsigned(ns));
}

OdcObject
model_with_point(const char *name, GeoCoord p)
{
  const OdcObject m = new_model();
  msg(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&p), P(name), 0, 0, 0));
  return m;
}

TEST(ZarXdr, GoldenBytesOfSmallModels)
{
  const OdcObject empty = new_model();
  const std::string e = xdr_of(empty);
  EXPECT_EQ(e, header(0));
  EXPECT_EQ(e.size(), 20u);
  const OdcObject back = new_model();
  EXPECT_EQ(read_xdr(back, e), 1);
  EXPECT_TRUE(items_of(back).empty());
  msg(empty, "free");
  msg(back, "free");

  // Length, length again, the characters padded to 4 bytes, x y z, and -1 for the model.
  const OdcObject one = model_with_point("ab", {1.0f, -2.5f, 3.0f});
  const std::string b = xdr_of(one);
  // The explicit length 4 keeps the two padding zeros in the string. The record is 4 + 4 + 4 + 12
  // + 4 = 28 bytes.
  EXPECT_EQ(b, header(1) + be32(2) + be32(2) + std::string("ab\0\0", 4) + bef(1.0f) + bef(-2.5f) +
                   bef(3.0f) + be32(0xffffffffu));
  EXPECT_EQ(b.size() - 20, 28u);
  msg(one, "free");

  // name_bytes is the two length words plus the characters rounded up to a multiple of 4: "abcde"
  // takes 8 + 8 = 16, and the empty name only the 8. The 16 added below are the coordinates and
  // the group number.
  struct Case {
    const char *name;
    size_t name_bytes;
  } cases[] = {{"abcd", 12}, {"abcde", 16}, {"", 8}, {"abcdefgh", 16}};
  for (const Case &c : cases) {
    const OdcObject m = model_with_point(c.name, {0, 0, 0});
    EXPECT_EQ(xdr_of(m).size(), 20 + c.name_bytes + 16) << c.name;
    msg(m, "free");
  }
}

// A translator's description of one spline patch with three extra points, as the translators
// build it: version 200 carries no extra-point fields and reads back without extra points.
Zar_ClassDesc *
patch_desc(int version)
{
  // The description and its arrays come from utl_calloc because zar_free_desc releases them later.
  // Fields not set here, such as the counts of the other kinds, must be zero for the writer.
  auto *d = static_cast<Zar_ClassDesc *>(utl_calloc(1, sizeof(Zar_ClassDesc)));
  d->version = version;
  d->num_patches = 1;
  d->patches = static_cast<ZarPatchClass *>(utl_calloc(1, sizeof(ZarPatchClass)));
  ZarPatchClass &p = d->patches[0];
  std::strcpy(p.name, "skin");
  p.patch_type = 2;
  p.num_u = p.num_v = 2;
  p.num_coord = 4;
  p.coords = static_cast<GeoCoord *>(utl_calloc(4, sizeof(GeoCoord)));
  p.coords[0] = {0, 0, 0};
  p.coords[1] = {1, 0, 0};
  p.coords[2] = {0, 1, 0};
  // The one raised corner bends the patch; in the middle of the grid it contributes a quarter of
  // its height, 0.5 / 4 = 0.125, which the read-back test looks for.
  p.coords[3] = {1, 1, 0.5f};
  // Counts integers, not points: six of them form three pairs, and the model read back reports 3.
  p.num_extra = 6;
  p.extra_pts = static_cast<int *>(utl_calloc(6, sizeof(int)));
  const int pairs[6] = {0, 1, 1, 0, 1, 1};
  std::memcpy(p.extra_pts, pairs, sizeof pairs);
  // -1 puts the patch directly in the model instead of in a group.
  p.group = -1;
  p.interior = 1;
  return d;
}

TEST(ZarXdr, TranslatorDescriptionsReadBackByVersion)
{
  // One version on each side of 203, from which the extra-point fields are in the file.
  for (int version : {200, 300}) {
    Zar_ClassDesc *d = patch_desc(version);
    FILE *f = std::tmpfile();
    ASSERT_EQ(zar_trn_xdr_output(d, f), 1);
    const long size = std::ftell(f);
    // name "skin" 12, type, count, 4 x 12 coordinates, six ints, centroid 12.
    const long patch = 12 + 8 + 48 + 24 + 12;
    // The extra fields are a count of 4 bytes and six integers of 4. Version 200 thus gives 20 +
    // 104 = 124 bytes and version 300 gives 152.
    EXPECT_EQ(size, 20 + patch + (version >= 203 ? 4 + 24 : 0)) << version;
    std::rewind(f);
    const OdcObject m = new_model();
    // A global switch, set only around the read and put back so that it does not reach later
    // tests.
    model_from_file = 1;
    EXPECT_EQ(zar_xdr_input(m, f), 1);
    model_from_file = 0;
    std::fclose(f);
    const std::vector<ItemView> items = items_of(m);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, "skin");
    EXPECT_EQ(items[0].kind, 3);
    EXPECT_EQ(items[0].interior, 1);
    EXPECT_EQ(items[0].extra, version >= 203 ? 3 : 0);
    EXPECT_NEAR(items[0].samples.back().z, 0.125f, 1e-5f); // (0.5, 0.5) of the bilinear grid
    EXPECT_EQ(zar_free_desc(d), 1);
    msg(m, "free");
  }
}

// Written, read and written again, the file is the same; the model read from it is the model
// read from the script, but for the polynomial curve, which has no record kind.
TEST(ZarXdr, EveryKindRoundTripsByteForByte)
{
  const OdcObject m = every_kind_model();
  std::string first;
  // The writer names the curve it leaves out, so the loss is reported and not silent.
  const std::string said = echo_of([&] { first = xdr_of(m); });
  EXPECT_NE(said.find("polynomial curve Q1"), std::string::npos) << said;
  const OdcObject back = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ASSERT_EQ(read_xdr(back, first), 1);
  std::string second;
  echo_of([&] { second = xdr_of(back); });
  // Q1 is already missing from the first file, so the second writing has nothing more to lose and
  // the bytes can be equal.
  EXPECT_EQ(second, first);

  const OdcObject from_script = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ASSERT_EQ(read_script(from_script, script_of(m)), 1);
  std::vector<ItemView> expected;
  for (const ItemView &v : items_of(from_script))
    if (v.path != "Q1")
      expected.push_back(v);
  // Matched by name because the file groups its records by kind, so the order of the items may
  // differ from the script's.
  expect_same_items_by_name(items_of(back), expected, 1e-4f);
  msg(m, "free");
  msg(back, "free");
  msg(from_script, "free");
}

TEST(ZarXdr, NestedGroupsComeBackNested)
{
  const OdcObject m = new_model();
  const OdcObject a = named_group(m, "A");
  const OdcObject b = named_group(a, "B");
  GeoCoord p{1, 2, 3};
  msg(b, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&p), P("p"), 0, 0, 0));
  const OdcObject unnamed = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
  msg(a, "addGroup", static_cast<OdcArg>(unnamed));
  const OdcObject back = new_model();
  ASSERT_EQ(read_xdr(back, xdr_of(m)), 1);
  std::vector<std::string> paths;
  for (const ItemView &v : items_of(back))
    paths.push_back(v.path);
  // The unnamed group was written under a name made from its number in the source model. The
  // expected path therefore uses that object, not the one created by the read.
  const std::string anon = "A/Group_" + std::to_string(unnamed);
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "A/B", "A/B/p", anon}));
  msg(m, "free");
  msg(back, "free");
}

// A group record nests only in a group whose record comes before it; one naming itself or a
// later record, and items naming no record, land in the model.
TEST(ZarXdr, GroupLinksOnlyPointBackwards)
{
  auto *d = static_cast<Zar_ClassDesc *>(utl_calloc(1, sizeof(Zar_ClassDesc)));
  d->version = 300;
  d->num_groups = 3;
  d->groups = static_cast<ZarGroupClass *>(utl_calloc(3, sizeof(ZarGroupClass)));
  // A and B refer to each other. The link from A points forward to B and is dropped, so A lands in
  // the model; the link from B points back to A and holds. C refers to itself and also lands in
  // the model.
  d->groups[0] = ZarGroupClass{"A", 2, 1};
  d->groups[1] = ZarGroupClass{"B", 1, 2};
  d->groups[2] = ZarGroupClass{"C", 3, 3};
  d->num_points = 2;
  d->points = static_cast<ZarPointClass *>(utl_calloc(2, sizeof(ZarPointClass)));
  // Number 3 is C, which has a record; number 9 has none.
  d->points[0] = ZarPointClass{"in_c", {0, 0, 0}, 3};
  d->points[1] = ZarPointClass{"lost", {1, 0, 0}, 9};
  FILE *f = std::tmpfile();
  ASSERT_EQ(zar_trn_xdr_output(d, f), 1);
  const OdcObject m = new_model();
  EXPECT_EQ(read_xdr(m, drained(f)), 1);
  std::vector<std::string> paths;
  for (const ItemView &v : items_of(m))
    paths.push_back(v.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "A/B", "C", "C/in_c", "lost"}));
  zar_free_desc(d);
  msg(m, "free");
}

// Each damaged file is refused with a message, and the model keeps exactly what it held.
TEST(ZarXdr, DamagedFilesAreRefusedAndTheModelStays)
{
  const OdcObject src = every_kind_model();
  std::string good;
  echo_of([&] { good = xdr_of(src); });
  msg(src, "free");
  // A complete, valid record, so in the case that uses it only the count in the header is wrong.
  const std::string point_rec =
      be32(2) + be32(2) + std::string("ab\0\0", 4) + bef(1) + bef(2) + bef(3) + be32(0xffffffffu);
  // Each case breaks one rule and keeps the rest plausible. The name of 1000 has all its
  // characters, so its length alone is at fault. The 50000000 coordinates would take 600,000,000
  // bytes, claimed by a file of 40. The first cut, at 14 bytes, falls inside the fourth word of
  // the header.
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"cut in the header", good.substr(0, 14)},
      {"cut in a name", good.substr(0, 26)},
      {"cut in the patches", good.substr(0, good.size() - 30)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"bytes after the end", good + be32(0)},
      {"name length 1000", header(1) + be32(1000) + be32(1000) + std::string(1000, 'x') + bef(0) +
                               bef(0) + bef(0) + be32(0xffffffffu)},
      {"string longer than its length", header(1) + be32(1) + be32(2) + std::string("ab\0\0", 4) +
                                            bef(0) + bef(0) + bef(0) + be32(0xffffffffu)},
      {"count -1", header(-1)},
      {"count beyond the file", header(100000) + point_rec},
      {"coordinates beyond the file",
       header(0, 1) + be32(1) + be32(1) + std::string("c\0\0\0", 4) + be32(1) + be32(50000000)},
      {"line of one coordinate", header(0, 1) + be32(1) + be32(1) + std::string("c\0\0\0", 4) +
                                     be32(0) + be32(1) + bef(0) + bef(0) + bef(0) +
                                     be32(0xffffffffu) + bef(0) + bef(0) + bef(0)},
  };
  for (const Case &c : cases) {
    // A new model for each case, holding one point, so that a partial read would show as an extra
    // item or a lost one.
    const OdcObject m = model_with_point("keep", {5, 5, 5});
    // Starts at -1, a value the reader is not expected to return, so a 0 below comes from the call
    // itself.
    int ok = -1;
    const std::string said = echo_of([&] { ok = read_xdr(m, c.bytes); });
    EXPECT_EQ(ok, 0) << c.what;
    EXPECT_NE(said.find("refused"), std::string::npos) << c.what << ": " << said;
    const std::vector<ItemView> items = items_of(m);
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_EQ(items[0].path, "keep") << c.what;
    msg(m, "free");
  }
  // Every cut of the good file is refused.
  for (size_t n = 0; n < good.size(); n += 13) {
    // 13 is one more than a multiple of 4, so successive cuts fall at each of the four places
    // within a word: 0, 13, 26, 39. The first is the empty file.
    const OdcObject m = new_model();
    int ok = -1;
    echo_of([&] { ok = read_xdr(m, good.substr(0, n)); });
    EXPECT_EQ(ok, 0) << n;
    EXPECT_TRUE(items_of(m).empty()) << n;
    msg(m, "free");
  }
}

TEST(ZarXdr, AFailedWriteIsReported)
{
  // On Linux this device opens normally and fails each write as if the disk were full. The model's
  // 48 bytes fit in the stream's buffer, so the error appears only on a flush, and the writer must
  // provoke it before it returns.
  FILE *full = std::fopen("/dev/full", "w");
  if (!full)
    GTEST_SKIP() << "no /dev/full";
  const OdcObject m = model_with_point("p", {1, 2, 3});
  int ok = -1;
  const std::string said = echo_of([&] { ok = zar_xdr_output(m, full); });
  EXPECT_EQ(ok, 0);
  EXPECT_NE(said.find("not written whole"), std::string::npos) << said;
  std::fclose(full);
  msg(m, "free");
}

} // namespace
