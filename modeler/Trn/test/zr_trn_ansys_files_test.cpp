// The material and load files of the ANSYS translation: common temperature lists, kinds and
// numbering of materials, temperatures, displacements, forces and face pressures, every file
// read back by the fracture program's readers.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"
#include "Trn/zr_trn_ansys.h"

#include "Dgb/dgb_matfile.h"
#include "Elc/mrp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// A deck with one eight-node brick, element 1, on the unit cube. The ninth number of the element
// record is the node count and the eleventh the element number. The text ends in a line break, so
// further records can be appended directly.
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
  int result = -1;
  std::string out;
};

// Runs the translation on the brick followed by the extra records. The deck itself comes from a
// temporary stream; path serves to name the files beside it, so "part.cdb" leads to part_mat_1 or
// part_temp.mrp. These land in the working directory, which is why the tests set up InTempDir
// first. The connectivity output is thrown away.
MatRun
translate(const std::string &extra, const char *path = "part.cdb")
{
  const std::string text = std::string(kBrick) + extra;
  MatRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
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
  // One buffer serves both kinds of material: it is sized for the orthotropic rows, and the tests
  // on isotropic files view the same memory as dgbLEIsoMat.
  std::vector<dgbLEOrthoMat> rows = std::vector<dgbLEOrthoMat>(DGB_MP_MAX_TEMP);
};
// A file that cannot be opened gives ok = 0 and count = 0, so callers assert on ok before they
// look at rows. The extra integer is passed only for the orthotropic kind.
Back
read_back(const std::string &path, int kind)
{
  Back b;
  FILE *f = std::fopen(path.c_str(), "r");
  if (!f)
    return b;
  char name[40] = "";
  int cs = -1;
  b.ok = dgb_matfile_read(f, kind, &b.id, name, kind == DGB_LE_ORTHO ? &cs : nullptr, b.rows.data(),
                          &b.count);
  std::fclose(f);
  return b;
}

// Three properties of one material come with different temperature lists: EX at 0 and 100, NUXY at
// 50, ALPX at 0, 50 and 100. The file must hold their union 0, 50, 100, with the gaps of each
// property filled.
TEST(TrnAnsysMaterials, CommonTemperaturesAndFills)
{
  InTempDir dir;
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
  // The MP record is answered with this message and must not replace the table: EX at temperature
  // 0 is still 1e11 below, not 5.
  EXPECT_NE(r.out.find("polynomial data?"), std::string::npos);
  const std::string text = slurp("part_mat_1");
  // rfind with position 0 tests only the start of the text, so this checks the heading and the
  // count of merged temperatures.
  EXPECT_EQ(text.rfind("Material:  1  mat_1  ISOLE\nTEMP 3 \n", 0), 0u) << text;
  EXPECT_EQ(text.find("PRXY"), std::string::npos);
  const Back b = read_back("part_mat_1", DGB_LE_ISO);
  ASSERT_EQ(b.ok, 1);
  EXPECT_EQ(b.id, 1);
  ASSERT_EQ(b.count, 3);
  const auto *rows = reinterpret_cast<const dgbLEIsoMat *>(b.rows.data());
  // EX at 50 lies halfway between its neighbours, (1e11 + 2e11) / 2 = 1.5e11. NUXY has a single
  // value, which holds at all three temperatures. The middle ALPX entry of 999999.0 must come back
  // as 2, halfway between 1 and 3.
  const float temps[] = {0, 50, 100}, ex[] = {1e11f, 1.5e11f, 2e11f}, alpha[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].ref_temp, temps[i]) << i;
    EXPECT_FLOAT_EQ(rows[i].young_modulus, ex[i]) << i;
    EXPECT_FLOAT_EQ(rows[i].poisson_ratio, 0.3f) << i;
    EXPECT_FLOAT_EQ(rows[i].alpha11, alpha[i]) << i;
  }
  EXPECT_FALSE(std::filesystem::exists("part_mat_2"));
}

// Checks that files are numbered by first appearance while the material keeps its own number
// inside the file, and that tables with inconsistent counts are refused one by one.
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
  // The file number and the material number differ on purpose: part_mat_1 holds material 7 because
  // it appears first, and part_mat_2 holds material 3.
  const Back seven = read_back("part_mat_1", DGB_LE_ISO);
  ASSERT_EQ(seven.ok, 1);
  EXPECT_EQ(seven.id, 7);
  ASSERT_EQ(seven.count, 1);
  const auto *iso = reinterpret_cast<const dgbLEIsoMat *>(seven.rows.data());
  EXPECT_FLOAT_EQ(iso[0].young_modulus, 70);
  EXPECT_FLOAT_EQ(iso[0].density, 2.7f);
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
  for (const auto &c : bad) {
    SCOPED_TRACE(c.what);
    const MatRun rr = translate(c.mp, "bad.cdb");
    // The refusal concerns the material file alone, so the translation still answers 1.
    EXPECT_EQ(rr.result, 1) << rr.out;
    EXPECT_NE(rr.out.find(c.message), std::string::npos) << rr.out;
    EXPECT_FALSE(std::filesystem::exists("bad_mat_1"));
  }
  // More than twenty temperatures do not fit a material file.
  std::string m21 = "MPTEMP,R5.0, 21, 1";
  // Temperatures 0, 1 and 2 fill places 1 to 3 in the first record, which is written apart from
  // the loop below.
  for (int k = 0; k < 3; ++k)
    m21 += ", " + std::to_string(k);
  m21 += "\n";
  // Continues at places 4, 7, and so on up to 19, three values a record; place k holds temperature
  // k - 1, so the table ends with 20 at place 21.
  for (int s = 4; s <= 21; s += 3) {
    m21 += "MPTEMP,R5.0, 21, " + std::to_string(s);
    for (int k = s; k < s + 3 && k <= 21; ++k)
      m21 += ", " + std::to_string(k - 1);
    m21 += "\n";
  }
  // Gives EX a value at each of the 21 places, so that the number of temperatures is the only
  // thing wrong with the table.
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

// Reads materials from decks kept outside the sources, and is skipped when their directory is
// absent.
TEST(TrnAnsysMaterials, DecksOfOtherPrograms)
{
  if (!std::filesystem::exists(std::string(ZR_TRN_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const struct {
    const char *file;
    // True when the deck goes through the complete translation, false when only write_materials is
    // run on it.
    bool whole;
    float ex, nuxy, dens;
  } cases[] = {
      {"HexBeam.cdb", true, 7e10f, 0.35f, 2700},
      {"hypermesh.cdb", false, 72000, 0.33f, 2.57e-9f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    // Made anew for each deck, so that deck_mat_1 of the first cannot pass for the output of the
    // second. The deck is read after the change of directory, so the data path has to be absolute.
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
    const int result =
        c.whole ? Trn_AnsysToConn(in, out, "deck.cdb") : zr_trn::ansys::write_materials(in, "deck");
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

namespace {

// A result-mesh file read back by the fracture program's reader (null when it refuses).
struct Mrp {
  // Owned by this object and released in the destructor. It stays null when the file is missing or
  // refused, so a test must assert on it before calling node, which reads through it.
  elcHandle *h = nullptr;
  explicit Mrp(const std::string &path)
  {
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
      return;
    elcHandle *m = nullptr;
    const int ok = mrpRead(f, 1, &m);
    std::fclose(f);
    if (ok)
      h = m;
    else
      mrpFreeRep(m);
  }
  // Because the destructor releases the handle, copying is forbidden below; two copies would
  // release it twice.
  ~Mrp()
  {
    mrpFreeRep(h);
  }
  Mrp(const Mrp &) = delete;
  Mrp &operator=(const Mrp &) = delete;
  // Searches by node number, not by position, and answers null for a node the file does not hold.
  const elcNodeResp *node(int num) const
  {
    for (int i = 0; i < h->num_nodes; ++i)
      if (h->node_resp[i].node_num == num)
        return &h->node_resp[i];
    return nullptr;
  }
};

// Adds element 2, of a second element type, on nodes 5 6 7 7. The repeated last node makes it a
// triangle, which the pressure file must show as a T3 with three nodes.
const char *kSurface = "ET,2,63\nEBLOCK,19,SOLID\n(19i8)\n"
                       "1 2 1 1 0 0 0 0 4 0 2 5 6 7 7\n      -1\n";

// Puts every kind of load on the brick and the triangle in one deck, then checks that each kind
// ends in its own file with its own response codes.
TEST(TrnAnsysLoads, TemperaturesForcesPressures)
{
  InTempDir dir;
  const std::string loads = std::string(kSurface) +
                            "BFUNIF,TEMP,20.0\nBFUNIF,TEMP,70.0\n"
                            "BF,       3,TEMP, 150.0\n"
                            "BFE,      1,TEMP,1, 999.0\n"
                            "D,       1,UX  ,  0.0\nD,       2,UZ  ,  0.0\n"
                            "F,       2,FX  ,  5.0\nF,       4,FZ  , -2.5\n"
                            "SFE,       1,     1,PRES, 1,R5.0\n  5.00000000    ,\n"
                            "SFE,       1,     6,PRES, 2,R5.0\n  9.00000000    ,\n"
                            "SFE,       2,     1,PRES, 1,R5.0\n  5.00000000    ,\n";
  const MatRun r = translate(loads);
  ASSERT_EQ(r.result, 1) << r.out;
  // Zero displacements alone are not worth a file; a single nonzero one is, as the next test
  // shows.
  EXPECT_FALSE(std::filesystem::exists("part_disp.mrp")) << "only zero displacements";

  const Mrp temp("part_temp.mrp");
  ASSERT_NE(temp.h, nullptr) << slurp("part_temp.mrp");
  // The temperature file holds the brick alone, without the triangle added on its top face.
  EXPECT_EQ(temp.h->num_elems, 1);
  EXPECT_EQ(temp.h->num_nodes, 8);
  ASSERT_EQ(temp.h->num_fvs_per_node, 1);
  EXPECT_EQ(temp.h->node_resp_code[0], 200);
  EXPECT_EQ(temp.h->elem_info[0].elem_type, B8);
  EXPECT_EQ(temp.node(3)->resp_value[0], 150.0f);
  EXPECT_EQ(temp.node(5)->resp_value[0], 70.0f);

  const Mrp force("part_force.mrp");
  ASSERT_NE(force.h, nullptr) << slurp("part_force.mrp");
  ASSERT_EQ(force.h->num_fvs_per_node, 3);
  EXPECT_EQ(force.h->node_resp_code[2], 12);
  EXPECT_EQ(force.node(2)->resp_value[0], 5.0f);
  EXPECT_EQ(force.node(4)->resp_value[2], -2.5f);
  // A node without a force is still listed, with zeros.
  EXPECT_EQ(force.node(1)->resp_value[0], 0.0f);

  // Face 1 of the brick (J I L K) keeps its sign; the triangle's pressure changes sign; the
  // record of key 2 is left out.
  const Mrp sfe("part_sfe.mrp");
  ASSERT_NE(sfe.h, nullptr) << slurp("part_sfe.mrp");
  // Two records remain of the three, one for each loaded element.
  ASSERT_EQ(sfe.h->num_elems, 2);
  // The loaded face of the brick uses nodes 1 to 4 and the triangle 5 to 7; node 8 lies on neither
  // and is not written.
  EXPECT_EQ(sfe.h->num_nodes, 7);
  ASSERT_EQ(sfe.h->num_fvs_per_elem, 1);
  EXPECT_EQ(sfe.h->elem_resp_code[0], 7);
  const elcElemInfo &quad = sfe.h->elem_info[0];
  ASSERT_EQ(quad.num_nodes, 4);
  EXPECT_EQ(quad.elem_type, Q4);
  EXPECT_EQ(std::vector<int>(quad.connectivity, quad.connectivity + 4),
            (std::vector<int>{2, 1, 4, 3}));
  // The first index is the node within the face and the second the value. Reading the last node
  // shows that the pressure reaches every corner.
  EXPECT_EQ(sfe.h->elem_resp[0].resp_value[3][0], 5.0f);
  const elcElemInfo &tri = sfe.h->elem_info[1];
  ASSERT_EQ(tri.num_nodes, 3);
  EXPECT_EQ(tri.elem_type, T3);
  EXPECT_EQ(sfe.h->elem_resp[1].resp_value[2][0], -5.0f);
}

// One given component is enough for a node to carry all three, the others being zero, and the
// nodes without a displacement are listed as well. The rotation given for node 2 must not appear
// as a displacement.
TEST(TrnAnsysLoads, DisplacementsCarryAllThreeComponents)
{
  InTempDir dir;
  const MatRun r = translate("D,       1,UY  ,  0.5\nD,       7,UZ  , -1.0\nD,  2,ROTX, 3.0\n");
  ASSERT_EQ(r.result, 1) << r.out;
  const Mrp d("part_disp.mrp");
  ASSERT_NE(d.h, nullptr) << slurp("part_disp.mrp");
  ASSERT_EQ(d.h->num_fvs_per_node, 3);
  EXPECT_EQ(std::vector<int>(d.h->node_resp_code, d.h->node_resp_code + 3),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.h->num_nodes, 8);
  EXPECT_EQ(d.node(1)->resp_value[1], 0.5f);
  EXPECT_EQ(d.node(1)->resp_value[0], 0.0f);
  EXPECT_EQ(d.node(7)->resp_value[2], -1.0f);
  EXPECT_EQ(d.node(2)->resp_value[0], 0.0f);
  // Kinds of load that the deck does not contain leave no file behind.
  EXPECT_FALSE(std::filesystem::exists("part_temp.mrp"));
  EXPECT_FALSE(std::filesystem::exists("part_force.mrp"));
  EXPECT_FALSE(std::filesystem::exists("part_sfe.mrp"));

  // A load file that cannot be written ends the translation with 0 and a message.
  const MatRun lost = translate("F,2,FX,1.0\n", "no_such_dir/part.cdb");
  EXPECT_EQ(lost.result, 0);
  EXPECT_NE(lost.out.find("cannot write no_such_dir/part_force.mrp"), std::string::npos)
      << lost.out;
}

TEST(TrnAnsysLoads, WedgeFacePressuresLieOnTheLoadedFaces)
{
  InTempDir dir;
  // The wedge I J K K M N O O over nodes 1 2 4 / 5 6 8 of the unit cube, a pressure on each of
  // its faces 1, 2, 3, 5 and 6 (face 4 is the collapsed one).
  std::string text = kBrick;
  const std::string rec = "1 1 1 1 0 0 0 0 8 0 1 1 2 3 4 5 6 7 8\n";
  // Swaps the brick's element record for one with repeated nodes and keeps the rest of the deck,
  // so nodes 3 and 7 stay defined but unused.
  text.replace(text.find(rec), rec.size(), "1 1 1 1 0 0 0 0 8 0 1 1 2 4 4 5 6 8 8\n");
  // Each face carries its own number as pressure, so the value read back tells which face a record
  // came from.
  for (int face : {1, 2, 3, 4, 5, 6})
    text += "SFE,1," + std::to_string(face) + ",PRES,1,R5.0\n" + std::to_string(face) + ".0\n";
  // The steps of translate are repeated here because that helper always puts the unchanged brick
  // in front.
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const int result = Trn_AnsysToConn(in, out, "wedge.cdb");
  std::fflush(stdout);
  const std::string said = testing::internal::GetCapturedStdout();
  std::fclose(in);
  std::fclose(out);
  ASSERT_EQ(result, 1) << said;
  // The pressure on the collapsed face is reported and dropped; the other five are still written.
  EXPECT_NE(said.find("element 1 has no face 4"), std::string::npos) << said;
  const Mrp sfe("wedge_sfe.mrp");
  ASSERT_NE(sfe.h, nullptr) << slurp("wedge_sfe.mrp");
  ASSERT_EQ(sfe.h->num_elems, 5);
  // Only nodes 1, 2, 4, 5, 6 and 8 belong to the wedge.
  EXPECT_EQ(sfe.h->num_nodes, 6);
  // The faces of the wedge drawn by hand: bottom, y = 0, the slanted side, x = 0, top.
  const std::vector<std::vector<int>> faces = {
      {1, 2, 4}, {1, 2, 5, 6}, {2, 4, 6, 8}, {1, 4, 5, 8}, {5, 6, 8}};
  for (int i = 0; i < 5; ++i) {
    const elcElemInfo &e = sfe.h->elem_info[i];
    std::vector<int> got(e.connectivity, e.connectivity + e.num_nodes);
    // Sorting compares the faces as sets of nodes, so this test does not fix the order in which
    // the corners are written.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, faces[static_cast<size_t>(i)]) << "record " << i;
    // With face 4 gone the records carry pressures 1, 2, 3, 5, 6: record 2 has 2 + 1 = 3 and
    // record 3 has 3 + 2 = 5.
    EXPECT_EQ(sfe.h->elem_resp[i].resp_value[0][0], static_cast<float>(i < 3 ? i + 1 : i + 2));
  }
}

} // namespace

namespace {

// Writes a listing for the translation to find. A failed ASSERT leaves only this helper, not the
// test that called it.
void
put(const std::string &path, const std::string &text)
{
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Formats one listing line in the column order of the heading, SX SY SZ SXY SYZ SXZ. A line of
// ordinary values takes 87 characters with its line break, well within the buffer.
std::string
stress_line(int node, const std::array<double, 6> &v)
{
  char b[200];
  std::snprintf(b, sizeof b, "%8d %12.4E %12.4E %12.4E %12.4E %12.4E %12.4E\n", node, v[0], v[1],
                v[2], v[3], v[4], v[5]);
  return b;
}

// Checks how a stress listing is found by name beside the deck, where a block begins and ends, and
// how its columns are put in the order of the result file.
TEST(TrnAnsysListings, StressBlocks)
{
  InTempDir dir;
  const std::string head =
      "\n  NODE     SX          SY          SZ          SXY         SYZ         SXZ\n";
  // Nodes 1..7 and a blank line; node 8 has no line.
  std::string plain = "PRINT S NODAL SOLUTION PER NODE\n" + head;
  // SX equals the node number, and the other five columns hold 2 to 6, so a mixed-up node or
  // column shows in the value.
  for (int n = 1; n <= 7; ++n)
    plain += stress_line(n, {1.0 * n, 2, 3, 4, 5, 6});
  plain += "\n";
  put("plain.str", plain);
  const MatRun r = translate("", "plain.cdb");
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_NE(r.out.find("Opening plain.str for stress results\n"), std::string::npos);
  EXPECT_NE(r.out.find("Possibly (2) missing stress values\n"), std::string::npos) << r.out;
  {
    const Mrp s("plain_res_str.mrp");
    ASSERT_NE(s.h, nullptr) << slurp("plain_res_str.mrp");
    EXPECT_EQ(s.h->num_nodes, 8);
    ASSERT_EQ(s.h->num_fvs_per_node, 6);
    // The file puts XZ before YZ while the listing has YZ first. The fifth column, 5, therefore
    // goes to index 5 and the sixth, 6, to index 4.
    EXPECT_EQ(std::vector<int>(s.h->node_resp_code, s.h->node_resp_code + 6),
              (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(s.node(3)->resp_value[0], 3.0f);
    EXPECT_EQ(s.node(3)->resp_value[4], 6.0f) << "XZ before YZ";
    EXPECT_EQ(s.node(3)->resp_value[5], 5.0f);
    // A node missing from the listing is still written, with zeros, and real_resp = 0 tells it
    // from a node whose stress is truly zero.
    EXPECT_EQ(s.node(8)->real_resp, 0);
    EXPECT_EQ(s.node(8)->resp_value[0], 0.0f);
  }
  EXPECT_FALSE(std::filesystem::exists("plain_res_dsp.mrp"));

  // A block-ending line whose numbers run together is split before a minus after a digit,
  // never inside an exponent; the line after it is no longer read as data. "NODES" heads a
  // stress block too.
  std::string joined =
      "  NODES    SX          SY          SZ          SXY         SYZ         SXZ\n";
  for (int n = 1; n <= 6; ++n)
    joined += stress_line(n, {1, 1, 1, 1, 1, 1});
  // Splits into 1.5, -2.5, 0.3, -0.04, 1.0 and 2.0, which makes the six values. The minus signs
  // after E stay part of their numbers.
  joined += "       7  1.5-2.5  3.0E-01-4.0E-02 1.0 2.0\n";
  // The block is already over here, so these nines must not be taken for node 8.
  joined += stress_line(8, {9, 9, 9, 9, 9, 9});
  put("joined.str", joined);
  ASSERT_EQ(translate("", "joined.cdb").result, 1);
  const Mrp j("joined_res_str.mrp");
  ASSERT_NE(j.h, nullptr);
  // The last two values stand in swapped order, 2 before 1, because of the exchange of XZ and YZ.
  const float want[] = {1.5f, -2.5f, 0.3f, -0.04f, 2.0f, 1.0f};
  for (int k = 0; k < 6; ++k)
    EXPECT_FLOAT_EQ(j.node(7)->resp_value[k], want[k]) << k;
  EXPECT_EQ(j.node(8)->real_resp, 0);
}

// The listing gives stresses at the eight corners only; the translation has to fill the twelve
// mid-side nodes from the two corners of their edge.
TEST(TrnAnsysListings, MidSideNodesTakeTheMeanOfTheirCorners)
{
  InTempDir dir;
  // A 20-node brick: corners 1..8 of the unit cube, mid-side nodes 9..20 in ANSYS order.
  const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Row k names the two corners, counted from 0, between which node k + 9 lies. The deck and the
  // expected means are both made from this table.
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::string deck = "/COM,ANSYS RELEASE  5.4\nET,1,95\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  char b[160];
  for (int k = 0; k < 8; ++k) {
    std::snprintf(b, sizeof b, "%8d%8d%8d %g %g %g\n", k + 1, 0, 0, c[k][0], c[k][1], c[k][2]);
    deck += b;
  }
  // Places each mid-side node exactly halfway along its edge.
  for (int k = 0; k < 12; ++k) {
    const double *p = c[edges[k][0]], *q = c[edges[k][1]];
    std::snprintf(b, sizeof b, "%8d%8d%8d %g %g %g\n", k + 9, 0, 0, (p[0] + q[0]) / 2,
                  (p[1] + q[1]) / 2, (p[2] + q[2]) / 2);
    deck += b;
  }
  // The element declares 20 nodes: the first eight stand on its own line, the other twelve on a
  // continuation line.
  deck += "N,R5.3,LOC,       -1,\nEBLOCK,19,SOLID\n(19i8)\n"
          "1 1 1 1 0 0 0 0 20 0 1 1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 18 19 20\n"
          "      -1\n";
  std::string listing =
      "  NODE     SX          SY          SZ          SXY         SYZ         SXZ\n";
  // SX is 10 times the node number and SXZ its negative, so each edge has its own sum of corner
  // values and the two columns cannot be confused. The other columns are constant.
  for (int n = 1; n <= 8; ++n)
    listing += stress_line(n, {10.0 * n, 1, 1, 1, 1, -1.0 * n});
  put("quad.str", listing);
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(deck.data(), 1, deck.size(), in);
  std::rewind(in);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const int result = Trn_AnsysToConn(in, out, "quad.cdb");
  std::fflush(stdout);
  const std::string said = testing::internal::GetCapturedStdout();
  std::fclose(in);
  std::fclose(out);
  ASSERT_EQ(result, 1) << said;
  const Mrp s("quad_res_str.mrp");
  ASSERT_NE(s.h, nullptr) << slurp("quad_res_str.mrp");
  EXPECT_EQ(s.h->num_nodes, 20);
  EXPECT_EQ(s.h->elem_info[0].elem_type, B20);
  for (int k = 0; k < 12; ++k) {
    // Turns the table's positions into node numbers, which start at 1.
    const int a = edges[k][0] + 1, bb = edges[k][1] + 1;
    const elcNodeResp *r = s.node(k + 9);
    ASSERT_NE(r, nullptr);
    // A mean taken from two listed corners counts as a real response, unlike the zeros of an
    // unlisted node.
    EXPECT_EQ(r->real_resp, 1);
    // The mean of 10a and 10b is 5(a + b): node 9 lies between nodes 1 and 2 and must read 15, and
    // -1.5 for SXZ, which stands at index 4.
    EXPECT_FLOAT_EQ(r->resp_value[0], 5.0f * (a + bb)) << "node " << k + 9;
    EXPECT_FLOAT_EQ(r->resp_value[4], -0.5f * (a + bb)) << "node " << k + 9;
  }
}

// Shows that a displacement block opens only at a NODE heading, whereas a stress block also opens
// at NODES.
TEST(TrnAnsysListings, DisplacementHeaders)
{
  InTempDir dir;
  const std::string lines = "       1  0.1  0.2  -0.3\n       2  1.0  2.0  3.0\n";
  // The first block has the heading that does not count, so nodes 1 and 2 are passed over; the
  // second supplies node 3.
  put("d.dsp", "  NODES     UX     UY     UZ\n" + lines + "  NODE      UX     UY     UZ\n" +
                   "       3  0.5  0.5  0.5\n");
  ASSERT_EQ(translate("", "d.cdb").result, 1);
  const Mrp d("d_res_dsp.mrp");
  ASSERT_NE(d.h, nullptr) << slurp("d_res_dsp.mrp");
  // All eight nodes of the brick are written although only one was read from the listing.
  EXPECT_EQ(d.h->num_nodes, 8);
  ASSERT_EQ(d.h->num_fvs_per_node, 3);
  EXPECT_EQ(d.h->node_resp_code[0], 1);
  EXPECT_EQ(d.node(1)->resp_value[0], 0.0f) << "a NODES header heads no displacement block";
  EXPECT_EQ(d.node(3)->resp_value[2], 0.5f);
  EXPECT_EQ(d.node(3)->real_resp, 1);

  // Without a listing no file is written, and one left by an earlier translation stays.
  put("e_res_dsp.mrp", "stale");
  const MatRun r = translate("", "e.cdb");
  ASSERT_EQ(r.result, 1);
  // The message names the listing that is looked for and appears even though no such file exists.
  EXPECT_NE(r.out.find("Opening e.dsp for displacement results\n"), std::string::npos);
  EXPECT_EQ(slurp("e_res_dsp.mrp"), "stale");
}

} // namespace
