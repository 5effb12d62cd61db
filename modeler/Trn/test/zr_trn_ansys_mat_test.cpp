// The material files of the ANSYS translation: common temperature lists, kinds, numbering, and
// every file read back by the fracture program's material-file reader.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"
#include "Trn/zr_trn_ansys.h"

#include "Dgb/dgb_matfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// A cube with nodes 1 to 8 and one element, put ahead of the material records in translate(). The
// string ends with the element block's closing -1 line, so appended records start on a line of
// their own.
const char *kBrick = "/COM,ANSYS RELEASE  5.4\nET,1,45\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n"
                     "       1       0       0 0.0 0.0 0.0\n"
                     "       2       0       0 1.0 0.0 0.0\n"
                     "       3       0       0 1.0 1.0 0.0\n"
                     "       4       0       0 0.0 1.0 0.0\n"
                     "       5       0       0 0.0 0.0 1.0\n"
                     "       6       0       0 1.0 0.0 1.0\n"
                     "       7       0       0 1.0 1.0 1.0\n"
                     "       8       0       0 0.0 1.0 1.0\n"
                     "N,R5.3,LOC,       -1,\n"
                     "EBLOCK,19,SOLID\n(19i8)\n"
                     "1 1 1 1 0 0 0 0 8 0 1 1 2 3 4 5 6 7 8\n      -1\n";

struct MatRun {
  // Starts at -1, which is neither the 1 nor the 0 that the translation tests expect.
  int result = -1;
  std::string out;
};

// Runs the cube plus `extra` through the translator and keeps its return value and printed text.
// The connectivity output is dropped with its temporary stream, since these tests look at the
// material files.
MatRun
translate(const std::string &extra, const char *path = "part.cdb")
{
  const std::string text = std::string(kBrick) + extra;
  MatRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  // The stream was just written: a repositioning call has to come before the first read, and the
  // reader must start at the first line.
  std::rewind(in);
  // Empties stdout's buffer first, so that text printed before this run does not end up in the
  // captured output.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  // The deck comes from `in`; `path` gives the material files their base name, part.cdb leading to
  // part_mat_1. The name is relative, so the files land in the current directory.
  r.result = Trn_AnsysToConn(in, out, path);
  std::fflush(stdout);
  r.out = testing::internal::GetCapturedStdout();
  std::fclose(in);
  std::fclose(out);
  return r;
}

// A material file read back as an isotropic (or orthotropic) table.
struct Back {
  int ok = 0, id = 0, count = 0;
  // Storage for DGB_MP_MAX_TEMP orthotropic rows, allocated up front because the reader gets a
  // bare pointer without a length. An isotropic read fills the same storage, and the caller views
  // it as dgbLEIsoMat.
  std::vector<dgbLEOrthoMat> rows = std::vector<dgbLEOrthoMat>(DGB_MP_MAX_TEMP);
};
Back
read_back(const std::string &path, int kind)
{
  Back b;
  FILE *f = std::fopen(path.c_str(), "r");
  // A file that cannot be opened leaves ok at 0, so the caller's ASSERT on ok stops the test
  // before it looks at rows.
  if (!f)
    return b;
  char name[40] = "";
  int cs = -1;
  // The coordinate-system argument is passed for orthotropic files and is null for isotropic ones.
  // The value read into `cs` is not kept.
  b.ok = dgb_matfile_read(f, kind, &b.id, name, kind == DGB_LE_ORTHO ? &cs : nullptr,
                          b.rows.data(), &b.count);
  std::fclose(f);
  return b;
}

TEST(TrnAnsysMaterials, CommonTemperaturesAndFills)
{
  InTempDir dir;
  // Three properties with different temperature lists: EX at 0 and 100, NUXY at 50, ALPX at 0, 50
  // and 100. The file must hold their union 0, 50, 100. EX at 50 becomes 1.5e11, halfway between
  // its neighbours; the single NUXY value fills all three rows; ALPX reads 2 at 50, midway between
  // 1 and 3, and not the 999999.0 of the record.
  const std::string mp = "MPTEMP,R5.0, 2, 1,  0.00000000    , 100.000000    ,\n"
                         "MPDATA,R5.0, 2,EX  ,       1, 1,  1.00000000E+11, 2.00000000E+11,\n"
                         "MPTEMP,R5.0, 1, 1,  50.0000000    ,\n"
                         "MPDATA,R5.0, 1,NUXY,       1, 1, 0.300000000    ,\n"
                         "MPTEMP,R5.0, 3, 1,  0.0, 50.0, 100.0\n"
                         "MPDATA,R5.0, 3,ALPX,       1, 1,  1.0, 999999.0, 3.0\n"
                         "MPTEMP,R5.0, 1, 1,  0.0\n"
                         "MPDATA,R5.0, 1,PRXY,       1, 1, 0.25\n"
                         "MP,EX,1,5.0,2.0\n";
  const MatRun r = translate(mp);
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_NE(r.out.find("Saving material 1 to file: part_mat_1\n"), std::string::npos) << r.out;
  // The MP record at the end draws this message, and its EX values do not replace those from
  // MPDATA, as the rows below show.
  EXPECT_NE(r.out.find("polynomial data?"), std::string::npos);
  const std::string text = slurp("part_mat_1");
  // rfind with position 0 matches at the start of the text alone, which makes this a prefix test.
  EXPECT_EQ(text.rfind("Material:  1  mat_1  ISOLE\nTEMP 3 \n", 0), 0u) << text;
  // PRXY is given beside NUXY and must leave no trace: the ratio stays 0.3, not 0.25.
  EXPECT_EQ(text.find("PRXY"), std::string::npos);
  const Back b = read_back("part_mat_1", DGB_LE_ISO);
  ASSERT_EQ(b.ok, 1);
  EXPECT_EQ(b.id, 1);
  ASSERT_EQ(b.count, 3);
  // Isotropic rows are packed at their own size, so they are indexed through this pointer. rows[i]
  // of the orthotropic vector would step too far.
  const auto *rows = reinterpret_cast<const dgbLEIsoMat *>(b.rows.data());
  const float temps[] = {0, 50, 100}, ex[] = {1e11f, 1.5e11f, 2e11f}, alpha[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].ref_temp, temps[i]) << i;
    EXPECT_FLOAT_EQ(rows[i].young_modulus, ex[i]) << i;
    EXPECT_FLOAT_EQ(rows[i].poisson_ratio, 0.3f) << i;
    EXPECT_FLOAT_EQ(rows[i].alpha11, alpha[i]) << i;
  }
  EXPECT_FALSE(std::filesystem::exists("part_mat_2"));
}

TEST(TrnAnsysMaterials, NumberingKindsAndRefusals)
{
  InTempDir dir;
  // Materials 7 and 3 in the order of their first MPDATA record; EY makes 3 orthotropic. One
  // MPTEMP record serves the properties that follow it.
  const std::string mp = "MPTEMP,R5.0, 1, 1, 20.0\n"
                         "MPDATA,R5.0, 1,EX  ,       7, 1, 70.0\n"
                         "MPDATA,R5.0, 1,EX  ,       3, 1, 30.0\n"
                         "MPDATA,R5.0, 1,EY  ,       3, 1, 31.0\n"
                         "MPDATA,R5.0, 1,DENS,       7, 1, 2.7\n";
  const MatRun r = translate(mp);
  ASSERT_EQ(r.result, 1) << r.out;
  // The file suffix counts materials in order of appearance, while the id inside keeps the deck's
  // number: part_mat_1 holds material 7.
  const Back seven = read_back("part_mat_1", DGB_LE_ISO);
  ASSERT_EQ(seven.ok, 1);
  EXPECT_EQ(seven.id, 7);
  ASSERT_EQ(seven.count, 1);
  const auto *iso = reinterpret_cast<const dgbLEIsoMat *>(seven.rows.data());
  EXPECT_FLOAT_EQ(iso[0].young_modulus, 70);
  EXPECT_FLOAT_EQ(iso[0].density, 2.7f);
  // The single EY record turns material 3 into ORTHOLE, so it is read back below as DGB_LE_ORTHO,
  // with EX in E11 and EY in E22.
  EXPECT_EQ(slurp("part_mat_2").rfind("Material:  3  mat_3  ORTHOLE\n", 0), 0u);
  const Back three = read_back("part_mat_2", DGB_LE_ORTHO);
  ASSERT_EQ(three.ok, 1);
  EXPECT_EQ(three.id, 3);
  EXPECT_FLOAT_EQ(three.rows[0].E11, 30);
  EXPECT_FLOAT_EQ(three.rows[0].E22, 31);

  // Tables that do not fit their counts write no material file; the mesh still translates.
  const struct {
    const char *what;
    std::string mp;
    const char *message;
  } bad[] = {
      {"values past the count", "MPTEMP,R5.0, 1, 1, 0.0\nMPDATA,R5.0, 1,EX,1, 1, 1.0, 2.0\n",
       "MPDATA record outside its table"},
      {"no temperature", "MPDATA,R5.0, 2,EX,1, 1, 1.0, 2.0\n",
       "has no temperature for each of its 2 values"},
      {"start past the count", "MPTEMP,R5.0, 2, 3, 0.0\n", "MPTEMP record outside its table"},
  };
  // The cases share the name bad.cdb; as none of them may write bad_mat_1, no file can carry over
  // from one case to the next.
  for (const auto &c : bad) {
    SCOPED_TRACE(c.what);
    const MatRun rr = translate(c.mp, "bad.cdb");
    EXPECT_EQ(rr.result, 1) << rr.out;
    EXPECT_NE(rr.out.find(c.message), std::string::npos) << rr.out;
    EXPECT_FALSE(std::filesystem::exists("bad_mat_1"));
  }
  // More than twenty temperatures do not fit a material file.
  std::string m21 = "MPTEMP,R5.0, 21, 1";
  // The first record holds temperatures 0, 1, 2 at places 1 to 3. The next loop starts at place 4
  // and writes k - 1, so its records continue with 3, 4, 5 and end with 18, 19, 20 at places 19 to
  // 21.
  for (int k = 0; k < 3; ++k)
    m21 += ", " + std::to_string(k);
  m21 += "\n";
  for (int s = 4; s <= 21; s += 3) {
    m21 += "MPTEMP,R5.0, 21, " + std::to_string(s);
    for (int k = s; k < s + 3 && k <= 21; ++k)
      m21 += ", " + std::to_string(k - 1);
    m21 += "\n";
  }
  // EX gets a value at each of the 21 places, so the table is complete and the number of
  // temperatures is what keeps the file from being written.
  for (int s = 1; s <= 21; s += 3) {
    m21 += "MPDATA,R5.0, 21,EX,1, " + std::to_string(s);
    for (int k = s; k < s + 3 && k <= 21; ++k)
      m21 += ", 1.0";
    m21 += "\n";
  }
  const MatRun rm = translate(m21, "many.cdb");
  EXPECT_NE(rm.out.find("material 1 has 21 temperatures"), std::string::npos) << rm.out;
  EXPECT_FALSE(std::filesystem::exists("many_mat_1"));
}

TEST(TrnAnsysMaterials, DecksOfOtherPrograms)
{
  const struct {
    const char *file;
    // True sends the deck through the full translation, false through write_materials() alone.
    bool whole;
    float ex, nuxy, dens;
  } cases[] = {
      {"HexBeam.cdb", true, 7e10f, 0.35f, 2700},
      {"hypermesh.cdb", false, 72000, 0.33f, 2.57e-9f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    // Made anew in each pass, because both decks write the same name deck_mat_1.
    InTempDir dir;
    const std::string text = slurp(std::string(ZR_TRN_SHARED_DATA) + "/ansys-cdb/" + c.file);
    ASSERT_FALSE(text.empty());
    FILE *in = std::tmpfile();
    FILE *out = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    // The shell mesh of one deck is not translated: its materials are read on their own.
    const int result = c.whole ? Trn_AnsysToConn(in, out, "deck.cdb")
                               : zr_trn::ansys::write_materials(in, "deck");
    std::fflush(stdout);
    const std::string said = testing::internal::GetCapturedStdout();
    std::fclose(in);
    std::fclose(out);
    ASSERT_EQ(result, 1) << said;
    const Back b = read_back("deck_mat_1", DGB_LE_ISO);
    ASSERT_EQ(b.ok, 1) << said;
    ASSERT_EQ(b.count, 1);
    const auto *iso = reinterpret_cast<const dgbLEIsoMat *>(b.rows.data());
    EXPECT_FLOAT_EQ(iso[0].young_modulus, c.ex);
    EXPECT_FLOAT_EQ(iso[0].poisson_ratio, c.nuxy);
    EXPECT_FLOAT_EQ(iso[0].density, c.dens);
    EXPECT_FALSE(std::filesystem::exists("deck_mat_2"));
  }
}

} // namespace
