#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dgb/dgb_matfile.h"

namespace {

// A stream over text, or a stream to collect what is written. The text is kept here: the
// stream reads it in place for as long as it is open.
struct Mem {
  FILE *fp = nullptr;
  char *buf = nullptr;
  size_t len = 0;
  std::string source;
  Mem()
  {
    fp = open_memstream(&buf, &len);
  }
  explicit Mem(const std::string &text) : source(text)
  {
    fp = fmemopen(source.data(), source.size(), "r");
  }
  ~Mem()
  {
    if (fp)
      fclose(fp);
    free(buf);
  }
  std::string text()
  {
    fflush(fp);
    return std::string(buf, len);
  }
};

std::string
write_block(int kind, int id, const char *name, int cs, const void *rows, int count, int *renamed)
{
  Mem m;
  EXPECT_EQ(dgb_matfile_write(m.fp, kind, id, name, cs, rows, count, renamed), 1);
  return m.text();
}

template <class Row>
std::vector<Row>
rows_of()
{
  std::vector<Row> rows(DGB_MP_MAX_TEMP);
  memset(rows.data(), 0, sizeof(Row) * rows.size());
  return rows;
}

TEST(DgbMatFile, GoldenBlocksOfTheFourKinds)
{
  auto le = rows_of<dgbLEIsoMat>();
  le[0] = {2e5f, 0.3f, 60.0f, 7.8e-9f, 1.2e-5f, 45.0f, 460.0f, 20.0f};
  le[1] = {1.8e5f, 0.31f, 55.5f, 7.8e-9f, 1.3e-5f, 40.0f, 500.0f, 300.0f};
  EXPECT_EQ(write_block(DGB_LE_ISO, 7, "steel", 0, le.data(), 2, nullptr),
            "Material:  7  steel  ISOLE\n"
            "TEMP 2\n20 300 \n"
            "EX 2\n200000 180000 \n"
            "NUXY 2\n0.3 0.31 \n"
            "K1C 2\n60 55.5 \n"
            "DENS 2\n7.8e-09 7.8e-09 \n"
            "ALPX 2\n1.2e-05 1.3e-05 \n"
            "KXX 2\n45 40 \n"
            "C 2\n460 500 \n");

  auto ep = rows_of<dgbEPIsoMat>();
  char curve[] = "curve";
  ep[0] = {70000, 0.33f, 350, curve, 30, 5.5f, 6, 2.7e-9f, 2.3e-5f, 160, 900, 25};
  EXPECT_EQ(write_block(DGB_EP_ISO, 2, "al", 0, ep.data(), 1, nullptr),
            "Material:  2  al  ISOEP\nTEMP 1\n25 \nEX 1\n70000 \nNUXY 1\n0.33 \nYIELD 1\n350 \n"
            "K1C 1\n30 \nCTOA 1\n5.5 \nCTOA_INIT 1\n6 \nDENS 1\n2.7e-09 \nALPX 1\n2.3e-05 \n"
            "KXX 1\n160 \nC 1\n900 \n");

  // Orthotropic rows: every field its own value, so a wrong column shows; the fields no file
  // carries (alpha22, alpha33, therm_cond22, therm_cond33, enthalpy) hold 99.
  auto lo = rows_of<dgbLEOrthoMat>();
  lo[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 99, 99, 14, 99, 99, 15, 99, 16};
  EXPECT_EQ(write_block(DGB_LE_ORTHO, 3, "ply", 5, lo.data(), 1, nullptr),
            "Material:  3  ply  ORTHOLE\nCS_NUM 5\nTEMP 1\n16 \nEX 1\n1 \nEY 1\n2 \nEZ 1\n3 \n"
            "GXY 1\n4 \nGYZ 1\n5 \nGXZ 1\n6 \nNUXY 1\n7 \nNUYZ 1\n8 \nNUXZ 1\n9 \n"
            "K1C1 1\n10 \nK1C2 1\n11 \nDENS 1\n12 \nALPX 1\n13 \nKXX 1\n14 \nC 1\n15 \n");

  auto eo = rows_of<dgbEPOrthoMat>();
  eo[0] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, curve, 11, 12,
           13, 14, 15, 16, 99, 99, 17, 99, 99, 18, 99,    19};
  EXPECT_EQ(write_block(DGB_EP_ORTHO, 4, "cfrp", 0, eo.data(), 1, nullptr),
            "Material:  4  cfrp  ORTHOEP\nCS_NUM 0\nTEMP 1\n19 \nEX 1\n1 \nEY 1\n2 \nEZ 1\n3 \n"
            "GXY 1\n4 \nGYZ 1\n5 \nGXZ 1\n6 \nNUXY 1\n7 \nNUYZ 1\n8 \nNUXZ 1\n9 \n"
            "YIELD 1\n10 \nK1C1 1\n11 \nK1C2 1\n12 \nCTOA1 1\n13 \nCTOA2 1\n14 \nDENS 1\n15 \n"
            "ALPX 1\n16 \nKXX 1\n17 \nC 1\n18 \n");
}

TEST(DgbMatFile, WriteReadWriteIsByteIdenticalForEveryKindAndSize)
{
  for (int kind = 0; kind < 4; kind++)
    for (int n : {0, 1, 7, DGB_MP_MAX_TEMP}) {
      // Distinct values in every float field; rows in ascending temperature (the order an
      // import shows them in).
      std::vector<dgbEPOrthoMat> rows(DGB_MP_MAX_TEMP), back(DGB_MP_MAX_TEMP);
      memset(rows.data(), 0, sizeof(dgbEPOrthoMat) * rows.size());
      memset(back.data(), 0, sizeof(dgbEPOrthoMat) * back.size());
      const size_t size[] = {sizeof(dgbLEIsoMat), sizeof(dgbEPIsoMat), sizeof(dgbLEOrthoMat),
                             sizeof(dgbEPOrthoMat)};
      char *base = reinterpret_cast<char *>(rows.data());
      for (int r = 0; r < n; r++)
        for (size_t off = 0; off + sizeof(float) <= size[kind]; off += sizeof(float)) {
          float v = 100.0f * r + float(off) / 4.0f + 0.25f;
          memcpy(base + size[kind] * r + off, &v, sizeof v);
        }
      // The pointers of the hardening-curve names stay null.
      if (kind == DGB_EP_ISO)
        for (int r = 0; r < n; r++)
          reinterpret_cast<dgbEPIsoMat *>(base)[r].harden_name = nullptr;
      if (kind == DGB_EP_ORTHO)
        for (int r = 0; r < n; r++)
          rows[r].harden_name = nullptr;
      if (kind == DGB_EP_ISO)
        for (int r = 0; r < n; r++)
          reinterpret_cast<dgbEPIsoMat *>(base)[r].ref_temp = 10.0f * r;
      std::string first = write_block(kind, 12, "mat", 35, rows.data(), n, nullptr);
      Mem in(first);
      int id = 0, cs = -1, count = 99;
      char name[32] = "";
      ASSERT_EQ(dgb_matfile_read(in.fp, kind, &id, name, &cs, back.data(), &count), 1);
      EXPECT_EQ(id, 12);
      EXPECT_STREQ(name, "mat");
      EXPECT_EQ(count, n) << "kind " << kind;
      EXPECT_EQ(cs, kind >= DGB_LE_ORTHO ? 35 : -1);
      EXPECT_EQ(write_block(kind, 12, "mat", 35, back.data(), count, nullptr), first)
          << "kind " << kind << " rows " << n;
    }
}

TEST(DgbMatFile, ReadingRules)
{
  struct Case {
    const char *what;
    const char *file;
    int rows_before; // rows 1..5 hold temperatures 1000..5000 and young_modulus 7
    int rows_after;
    std::vector<float> temps;
    std::vector<float> moduli;
  };
  const Case cases[] = {
      {"counts 0 everywhere", "Material:  1  a  ISOLE\nTEMP 0\n\nEX 0\n\nC 0\n\n", 0, 0, {}, {}},
      {"three rows into a table of five",
       "Material: 1 a ISOLE TEMP 3 30 10 20 EX 3 3 1 2",
       5,
       3,
       {10, 20, 30},
       {1, 2, 3}},
      {"lower-case keywords are skipped",
       "Material: 1 a ISOLE temp 2 5 6 TEMP 1 40 ex 1 9",
       0,
       1,
       {40},
       {7}},
      {"an unknown long token is no keyword",
       "Material: 1 a ISOLE TEMPERATURE_LIST 1 9 EX 1 3",
       0,
       1,
       {1000},
       {3}},
      {"a count above 20 is cut",
       "Material: 1 a ISOLE EX 25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 "
       "16 17 18 19 20 TEMP 1 1",
       0,
       20,
       {},
       {}},
      {"the reading stops at a pair that is no pair",
       "Material: 1 a ISOLE TEMP 1 5 EX x 3",
       0,
       1,
       {5},
       {7}},
      {"a name with a blank ends the reading",
       "Material:  1  steel 4340  ISOLE\nTEMP 1\n5\n",
       0,
       0,
       {},
       {}},
  };
  for (const Case &c : cases) {
    dgbLEIsoMat rows[DGB_MP_MAX_TEMP] = {};
    for (int r = 0; r < DGB_MP_MAX_TEMP; r++) {
      rows[r].ref_temp = 1000.0f * (r + 1);
      rows[r].young_modulus = 7;
    }
    int count = c.rows_before, id = 0;
    char name[32];
    Mem in(c.file);
    ASSERT_EQ(dgb_matfile_read(in.fp, DGB_LE_ISO, &id, name, nullptr, rows, &count), 1) << c.what;
    EXPECT_EQ(count, c.rows_after) << c.what;
    for (size_t r = 0; r < c.temps.size(); r++)
      EXPECT_EQ(rows[r].ref_temp, c.temps[r]) << c.what << " row " << r;
    for (size_t r = 0; r < c.moduli.size(); r++)
      EXPECT_EQ(rows[r].young_modulus, c.moduli[r]) << c.what << " row " << r;
  }
}

TEST(DgbMatFile, OrthotropicBlockReadByTheIsotropicReaderFillsTheSharedFields)
{
  dgbLEOrthoMat o[1] = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 99, 99, 14, 99, 99, 15, 99, 16}};
  std::string file = write_block(DGB_LE_ORTHO, 3, "ply", 35, o, 1, nullptr);
  dgbLEIsoMat iso[DGB_MP_MAX_TEMP] = {};
  iso[0].fracture_toughness = -1;
  int count = 0, id = 0;
  char name[32];
  Mem in(file);
  ASSERT_EQ(dgb_matfile_read(in.fp, DGB_LE_ISO, &id, name, nullptr, iso, &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(iso[0].ref_temp, 16);
  EXPECT_EQ(iso[0].young_modulus, 1);
  EXPECT_EQ(iso[0].poisson_ratio, 7);
  EXPECT_EQ(iso[0].fracture_toughness, -1) << "K1C1 and K1C2 are not K1C";
  EXPECT_EQ(iso[0].density, 12);
  EXPECT_EQ(iso[0].alpha11, 13);
  EXPECT_EQ(iso[0].therm_cond11, 14);
  EXPECT_EQ(iso[0].spec_heat, 15);

  // "CS_NUM 35" sets the key of an orthotropic reader and makes no rows.
  dgbEPOrthoMat ep[DGB_MP_MAX_TEMP] = {};
  int cs = 0;
  count = 4;
  Mem key_only("Material: 3 ply ORTHOLE CS_NUM 35");
  ASSERT_EQ(dgb_matfile_read(key_only.fp, DGB_EP_ORTHO, &id, name, &cs, ep, &count), 1);
  EXPECT_EQ(cs, 35);
  EXPECT_EQ(count, 0);
}

TEST(DgbMatFile, NameWithBlanksRoundTripsUnderscoredAndBadInputIsRefused)
{
  dgbLEIsoMat row[1] = {{1, 2, 3, 4, 5, 6, 7, 8}};
  int renamed = 0;
  std::string file = write_block(DGB_LE_ISO, 9, "steel 4340\tx", 0, row, 1, &renamed);
  EXPECT_EQ(renamed, 1);
  EXPECT_EQ(file.substr(0, file.find('\n')), "Material:  9  steel_4340_x  ISOLE");
  dgbLEIsoMat back[DGB_MP_MAX_TEMP] = {};
  int count = 0, id = 0;
  char name[32];
  Mem in(file);
  ASSERT_EQ(dgb_matfile_read(in.fp, DGB_LE_ISO, &id, name, nullptr, back, &count), 1);
  EXPECT_STREQ(name, "steel_4340_x");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(back[0].spec_heat, 7);
  write_block(DGB_LE_ISO, 9, "steel", 0, row, 1, &renamed);
  EXPECT_EQ(renamed, 0);
  EXPECT_EQ(write_block(DGB_LE_ISO, 1, "", 0, row, 0, nullptr).substr(0, 28),
            "Material:  1  unknown  ISOLE");

  // A long name is cut to 31 characters when read.
  Mem long_name("Material: 1 abcdefghijklmnopqrstuvwxyz0123456789 ISOLE");
  ASSERT_EQ(dgb_matfile_read(long_name.fp, DGB_LE_ISO, &id, name, nullptr, back, &count), 1);
  EXPECT_STREQ(name, "abcdefghijklmnopqrstuvwxyz01234");

  Mem m;
  EXPECT_EQ(dgb_matfile_write(m.fp, 4, 1, "a", 0, row, 1, nullptr), 0);
  EXPECT_EQ(dgb_matfile_write(m.fp, 0, 1, "a", 0, row, 21, nullptr), 0);
  Mem empty("");
  EXPECT_EQ(dgb_matfile_read(empty.fp, 0, &id, name, nullptr, back, &count), 0);
  Mem no_number("Material: one a ISOLE");
  EXPECT_EQ(dgb_matfile_read(no_number.fp, 0, &id, name, nullptr, back, &count), 0);
}

TEST(DgbMatFile, SortIsAscendingAndKeepsTiesInOrder)
{
  dgbEPIsoMat rows[5] = {};
  const float temps[] = {300, 100, 200, 100, 50};
  for (int r = 0; r < 5; r++) {
    rows[r].ref_temp = temps[r];
    rows[r].young_modulus = float(r); // marks the original position
  }
  char a[] = "a";
  rows[1].harden_name = a;
  EpIsoSortTemp(5, rows);
  const float want_temp[] = {50, 100, 100, 200, 300};
  const float want_pos[] = {4, 1, 3, 2, 0};
  for (int r = 0; r < 5; r++) {
    EXPECT_EQ(rows[r].ref_temp, want_temp[r]);
    EXPECT_EQ(rows[r].young_modulus, want_pos[r]);
  }
  EXPECT_EQ(rows[1].harden_name, a) << "the whole row moves";
}

} // namespace
