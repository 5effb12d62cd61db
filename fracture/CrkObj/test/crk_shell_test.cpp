// The through-crack of a shell model on the plate of unit quads: the object and its ends, its
// model-file record, the walks along its sides and around its tips, the propagation angle, and
// the edits that grow, merge and remove it.

#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_point.h"
#include "CrkObj/test/crk_shell_fixture.h"

#include "Ait/ait.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_penny_model.h"
#include "CrkObj/test/crk_send.h"
#include "CrkObj/test/crk_shell_fixture.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_fys_fixture.h"
#include "Geo/geo_object.h"
#include "Host/host_crk_dialogs.h"
#include "Host/host_display.h"
#include "Host/host_pending.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_shell_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/test/byte_image.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;
using crk_test::ptr;
using crk_test::send;
using testbytes::Bin;
using testbytes::bytes_of;
using testbytes::file_of;

constexpr double kPi = 3.141592653589793;

using crk_shell_test::CrkShell;

// ---- The object and its ends

TEST_F(CrkShell, NewCrackHasNoEndsAndTheParametersOfEachEndAreItsOwn)
{
  // The plate fixture with size n gives an n by n grid of unit quads, so this one has corners
  // (0,0) to (1,1). The new crack is tied to none of its vertices, and that is why the loop over
  // all GEO vertices further down expects -1 from each.
  plate(1);
  const OdcObject c = new_crack();
  EXPECT_EQ(send(c, "typeOf"), 0);
  EXPECT_STREQ(reinterpret_cast<const char *>(OdcSendMsg(c, "nameOf", 0, 0, 0, 0, 0, 0)),
               "ShellCrack_0");
  EXPECT_EQ(send(c, "numTips"), 0);
  Vertex *v = vertex(0, 0), *w = vertex(1, 1);
  for (Vertex *g : verts_of(GEO))
    EXPECT_EQ(send(c, "endNumOfVt", ptr(g)), -1);
  EXPECT_EQ(send(c, "endNumOfVt", ptr(nullptr)), -1);
  // The buffer is filled with 9 beforehand, so the check after the two refused calls also shows
  // that getSif leaves the caller's memory alone when an end has no stored factors.
  float k[4] = {9, 9, 9, 9};
  EXPECT_EQ(send(c, "getSif", 0, ptr(k)), 0);
  EXPECT_EQ(send(c, "getSif", 1, ptr(k)), 0);
  EXPECT_EQ(k[0], 9.0f);

  // Values are stored at end 1 only. End 0 must still answer 0 afterwards, which shows that the
  // "has factors" state is kept per end. T is not one of the four values passed, so it stays at
  // zero.
  const float in[4] = {1.5f, -2.0f, 0.25f, 1e-3f};
  EXPECT_EQ(send(c, "setSif", 1, ptr(in)), 1);
  EXPECT_EQ(send(c, "getSif", 1, ptr(k)), 1);
  EXPECT_EQ(std::memcmp(k, in, sizeof k), 0);
  EXPECT_EQ(send(c, "getSif", 0, ptr(k)), 0);
  EXPECT_EQ(ShellCrkData(c)->frac_par[1].T, 0.0f);

  // Both ends one vertex: end 0 answers first.
  SetEndInfo(c, 0, w, 1);
  SetEndInfo(c, 1, w, 0);
  EXPECT_EQ(send(c, "endNumOfVt", ptr(w)), 0);
  // One vertex sits at both ends, but only end 0 was given the tip flag, so the count is 1:
  // numTips goes by the flags, not by how many ends are filled.
  EXPECT_EQ(send(c, "numTips"), 1);
  // An end number outside 0 and 1 must be ignored. Comparing the whole record byte by byte catches
  // a stray write into a neighbouring field, which a check of the two vertices alone would not.
  const ShellCrkPart before = *ShellCrkData(c);
  SetEndInfo(c, 2, v, 1);
  SetEndInfo(c, -1, v, 1);
  EXPECT_EQ(std::memcmp(&before, ShellCrkData(c), sizeof before), 0);
  Vertex *out = nullptr;
  EXPECT_FALSE(GetEndInfo(c, 2, &out, nullptr));
  EXPECT_EQ(out, nullptr);
  // ShellCrkData answers null for an object of another crack class, so callers can use it to test
  // the kind of a handle as well as to reach the data.
  EXPECT_EQ(ShellCrkData(OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0)), nullptr);
}

TEST_F(CrkShell, MaterialAndThicknessComeFromLayerZeroOfEndZerosFace)
{
  // One row per plate build-up: the number of layers, and whether the warning about extra layers
  // is due.
  struct Case {
    int layers;
    bool message;
  };
  for (const Case cs : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    SCOPED_TRACE(cs.layers);
    plate(1);
    int gp = 0;
    gas_NewGPs("plate_gp", cs.layers, &gp);
    for (int l = 0; l < cs.layers; l++) {
      gasLP lp{};
      ASSERT_TRUE(gas_GetGPs(gp, l, &lp));
      // Each layer gets its own thickness, 0.1, 0.2 and 0.3 from layer 0 up, so the 0.1 expected
      // below can only have come from layer 0.
      lp.thickness = 0.1f * (l + 1);
      ASSERT_TRUE(gas_SetGPs(gp, l, &lp));
    }
    gasMatProps mat{};
    // The test gives the layers no material of its own, so the expected modulus and Poisson ratio
    // are read from the material that gas_ValidMPNum names.
    ASSERT_TRUE(gas_GetMPs(gas_ValidMPNum(), &mat));
    // All faces share the layer table, so the result does not depend on which face at the end
    // vertex the crack picks.
    for (Face *f : faces_of(GEO))
      sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
    const OdcObject c = new_crack();
    // Only end 0 is filled. The properties must be found without a second end.
    SetEndInfo(c, 0, vertex(1, 1), 1);
    float E = 0, nu = 0, t = 0;
    testing::internal::CaptureStdout();
    // More than one layer is only a warning: the call still answers 1 and fills all three values,
    // and the printed text is checked separately.
    EXPECT_EQ(send(c, "matAndGeomProps", ptr(&E), ptr(&nu), ptr(&t)), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("ShellCrk.MatAndGeomProps(): More than 1 layer at end0 of crack.") !=
                  std::string::npos,
              cs.message)
        << out;
    EXPECT_FLOAT_EQ(t, 0.1f);
    EXPECT_EQ(E, mat.mp_handle->E11);
    EXPECT_EQ(nu, mat.mp_handle->v12);
  }
}

TEST_F(CrkShell, InitiateTearsTheChainAndSetsBothEnds)
{
  plate(4);
  const OdcObject a = two_tip();
  const ShellCrkPart *p = ShellCrkData(a);
  EXPECT_EQ(p->end_vt[0], vertex(1, 2));
  EXPECT_EQ(p->end_vt[1], vertex(3, 2));
  EXPECT_EQ(send(a, "numTips"), 2);
  float len = 0;
  EXPECT_EQ(send(a, "crackLength", ptr(&len)), 1);
  // Two unit edges from (1,2) to (3,2) give the length 2.
  EXPECT_FLOAT_EQ(len, 2.0f);
  float metric = 0;
  EXPECT_EQ(send(a, "tipMetric", ptr(p->end_vt[1]), ptr(&metric)), 1);
  EXPECT_FLOAT_EQ(metric, 1.0f);
  float k[4];
  EXPECT_EQ(send(a, "getSif", 0, ptr(k)), 0);
  EXPECT_EQ(send(a, "getSif", 1, ptr(k)), 0);

  const OdcObject b = from_edge();
  const ShellCrkPart *q = ShellCrkData(b);
  // This crack starts on the free edge at (0,1) and stops inside the plate at (2,1), so only its
  // second end is a tip.
  EXPECT_EQ(q->is_tip[0], 0u);
  EXPECT_EQ(q->is_tip[1], 1u);
  // The boundary end holds the main-side vertex of its pair.
  ASSERT_NE(q->end_vt[0], nullptr);
  EXPECT_EQ(sas_GetDSvt(q->end_vt[0]), sMain);
  EXPECT_TRUE(at_point(at(q->end_vt[0]), 0, 1, 0));
  EXPECT_EQ(q->end_vt[1], vertex(2, 1));
  // The main-side GEO edges know their crack.
  for (const BdryEntry &s : walk(q->end_vt[0]))
    if (s.e) {
      // The walk may run along either side of the crack, but the link to the crack object is
      // looked up on the main-side edge, so an edge of the other side is swapped for its mate
      // first. The last entry of a walk has no edge and is skipped.
      Edge *m = sas_GetDSedge(s.e) == sMain ? s.e : sas_GetMateEdge(s.e);
      OdcObject owner = 0;
      EXPECT_TRUE(sas_GetCrkGeoEdge(m, &owner));
      EXPECT_EQ(owner, b);
    }
  EXPECT_EQ(crack_count(), 2);
}

// ---- The model-file record

std::string
record_of(OdcObject crk, int ascii)
{
  // The record goes through a temporary file and comes back as a string, so that two cracks can be
  // compared byte for byte in the binary form as well as in the ascii one.
  FILE *fp = tmpfile();
  EXPECT_EQ(send(crk, "write", ptr(fp), ascii), 1);
  std::string s = bytes_of(fp);
  fclose(fp);
  return s;
}

// Feeds the given bytes to the class's read through a temporary file. ok receives the reader's own
// verdict and out whatever it printed, so a caller can check the result, the flag and the message
// of one attempt together. A crack that comes back is left for the caller to free.
OdcObject
read_record(const std::string &bytes, int ascii, OdcBool *ok, std::string *out)
{
  FILE *fp = file_of(bytes);
  testing::internal::CaptureStdout();
  const OdcObject c =
      OdcSendFactoryMsg(ShellCrkClass, "read", OdcPtrToArg(fp), ascii, OdcPtrToArg(ok), 0, 0);
  *out = testing::internal::GetCapturedStdout();
  fclose(fp);
  return c;
}

// The file with the handles of the crack table's entries (all of type 0) set to 0.
std::string
without_handles(std::string file, int ascii)
{
  // Builds the run of table entries as the file holds it, a handle and then the type 0 for each
  // crack in table order. With handles 12 and 15 the ascii run "12, 0, 15, 0" becomes "0, 0, 0,
  // 0", one number to a line. The handles come from the live crack table, so this has to be called
  // before reset(), while the session that wrote the file still exists.
  std::string from, to;
  for (gasTag t = gas_GetFirst(); t >= 0;) {
    OdcObject c = 0;
    gas_GetCRK(t, &c);
    const int h = static_cast<int>(c);
    from += ascii ? std::to_string(h) + "\n0\n" : Bin().i(h).i(0).s;
    to += ascii ? "0\n0\n" : Bin().i(0).i(0).s;
    if (!gas_GetNext(&t))
      break;
  }
  // The table stands ahead of the crack records, so the search runs backwards from the first
  // record's name. A plain search from the start could hit an equal run of small numbers elsewhere
  // in the file.
  const size_t records = file.find("ShellCrack_0");
  const size_t at = file.rfind(from, records);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    file.replace(at, from.size(), to);
  // In ascii the replaced run can be shorter than the one it stands for, so offsets taken in the
  // original file do not hold in the result.
  return file;
}

TEST_F(CrkShell, BothCracksSurviveTheModelFileInEitherForm)
{
  char tmpl[] = "/tmp/crk_shell_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    plate(4);
    const OdcObject a = two_tip(), b = from_edge();
    // Both cracks get stress intensity factors before writing, so that getSif answering 0 after
    // the load proves that the file does not carry them.
    const float k[4] = {1, 2, 3, 4};
    send(a, "setSif", 0, ptr(k));
    send(b, "setSif", 1, ptr(k));
    // What must survive is kept by value, with the vertices as their cnt marks, because reset()
    // below ends the session that the Vertex pointers belong to.
    struct Ends {
      int v[2];
      OdcBool tip[2];
      std::string record;
    } want[2];
    const OdcObject cracks[2] = {a, b};
    for (int i = 0; i < 2; i++) {
      const ShellCrkPart *p = ShellCrkData(cracks[i]);
      want[i] = {{p->end_vt[0]->cnt, p->end_vt[1]->cnt},
                 {p->is_tip[0], p->is_tip[1]},
                 record_of(cracks[i], ascii)};
    }
    const std::string path = dir + "/m", again = dir + "/n";
    // A fixed date makes two writes of the same model comparable byte for byte; otherwise the time
    // of writing would make them differ.
    gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
    ASSERT_EQ(gbl_write_fys(path.c_str(), "shell", ascii), 1);
    // Each load in this test starts from reset() followed by crk_SetClasses(), so nothing read
    // back can be left over from the session that wrote the file.
    reset();
    crk_SetClasses();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
    check_all("read");
    EXPECT_EQ(crack_count(), 2);
    for (int i = 0; i < 2; i++) {
      OdcObject r = 0;
      ASSERT_EQ(gas_GetCRKFromName(i == 0 ? "ShellCrack_0" : "ShellCrack_1", &r), gasTrue);
      const ShellCrkPart *p = ShellCrkData(r);
      ASSERT_NE(p, nullptr);
      for (int e = 0; e < 2; e++) {
        ASSERT_NE(p->end_vt[e], nullptr);
        EXPECT_EQ(p->end_vt[e]->cnt, want[i].v[e]);
        EXPECT_EQ(p->is_tip[e], want[i].tip[e]);
        float got[4];
        EXPECT_EQ(send(r, "getSif", e, ptr(got)), 0);
      }
      // Comparing the record written by the loaded crack with the one taken before the write
      // covers the name, both marks and both flags at once.
      EXPECT_TRUE(record_of(r, ascii) == want[i].record);
    }
    // Written again, the model reads back to the same file (but for the object handles of
    // the crack table, which each session hands out afresh).
    ASSERT_EQ(gbl_write_fys(again.c_str(), "shell", ascii), 1);
    const std::string second = without_handles(slurp(again), ascii);
    reset();
    crk_SetClasses();
    ASSERT_EQ(gbl_read_fys(again.c_str(), vers, ascii), 1);
    const std::string third = dir + "/o";
    ASSERT_EQ(gbl_write_fys(third.c_str(), "shell", ascii), 1);
    EXPECT_TRUE(without_handles(slurp(third), ascii) == second);
    // The file cut inside the second shell crack's ends does not load.
    const std::string whole = slurp(third);
    // Three bytes past the name is inside the list of ends in either form. In ascii they are a
    // line end, the one-digit tip flag and another line end, so the vertex mark is missing; in
    // binary they stop within the first integer.
    const size_t cut = whole.find("ShellCrack_1") + std::string("ShellCrack_1").size() + 3;
    gbl_fys_spit(third, whole.substr(0, cut));
    reset();
    crk_SetClasses();
    testing::internal::CaptureStdout();
    EXPECT_NE(gbl_read_fys(third.c_str(), vers, ascii), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ShellCrk.Read"), std::string::npos);
    gbl_fys_set_date(nullptr);
    // The backup that a write may leave beside each file is removed too, since rmdir at the end of
    // the test works only on an empty directory.
    for (const std::string &f : {path, again, third})
      for (const std::string &g : {f, f + ".bck"})
        unlink(g.c_str());
  }
  rmdir(dir.c_str());
}

TEST_F(CrkShell, TipFlagOtherThanOneReadsAsNoTipAndDamagedRecordsLeaveNothing)
{
  plate(1);
  const int v0 = vertex(0, 0)->cnt, v1 = vertex(1, 1)->cnt;
  const std::string name = "ShellCrack_7";
  // Binary layout of a record: the type 0, the length of the name, the name without a terminator,
  // then tip flag and vertex mark for end 0 and again for end 1. The tail can be cut short to make
  // a damaged record.
  const auto bin = [&](std::vector<int> tail) {
    Bin b;
    b.i(0).i(static_cast<int>(name.size()));
    b.s += name;
    for (int x : tail)
      b.i(x);
    return b.s;
  };
  // The ascii form holds the same fields one to a line, but without the length of the name.
  const auto text = [&](const std::string &tail) { return "0\n" + name + "\n" + tail; };
  const std::string ends = std::to_string(v0) + "\n1\n" + std::to_string(v1) + "\n";
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    OdcBool ok = 0;
    std::string out;
    const OdcObject c =
        read_record(ascii ? text("7\n" + ends) : bin({7, v0, 1, v1}), ascii, &ok, &out);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(ok, 1u);
    const ShellCrkPart *p = ShellCrkData(c);
    EXPECT_EQ(p->is_tip[0], 0u);
    EXPECT_EQ(p->is_tip[1], 1u);
    EXPECT_EQ(p->end_vt[0], vertex(0, 0));
    EXPECT_EQ(p->end_vt[1], vertex(1, 1));
    OdcFreeObject(c);
  }
  // One damaged record per row, with its form and a part of the message the reader must print. The
  // first four end early or hold no number; the last two are complete but carry a mark that no
  // vertex of the one-quad plate has.
  struct Bad {
    const char *what;
    int ascii;
    std::string bytes;
    const char *message;
  };
  const Bad bad[] = {
      {"binary cut in the second end", 0, bin({1, v0, 1}), "ioREAD macro failed in ShellCrk.Read"},
      {"binary cut inside a value", 0, bin({1, v0}) + "\x01\x00", "ioREAD macro failed"},
      {"ascii cut", 1, text("1\n" + std::to_string(v0) + "\n"), "ioFSCANF1 macro failed"},
      {"ascii value unreadable", 1, text("1\nx\n1\n2\n"), "ioFSCANF1 macro failed"},
      {"mark of no vertex", 0, bin({1, 99999, 1, v1}), "names no vertex"},
      {"negative mark", 1, text("1\n-3\n1\n" + std::to_string(v1) + "\n"), "names no vertex"},
  };
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.what);
    // The number of cracks is taken before each attempt, because a failed read must also leave no
    // half-built crack in the table.
    const int before = crack_count();
    // ok starts as 1, so the reader has to clear it itself on failure.
    OdcBool ok = 1;
    std::string out;
    EXPECT_EQ(read_record(b.bytes, b.ascii, &ok, &out), 0u);
    EXPECT_EQ(ok, 0u);
    EXPECT_NE(out.find(b.message), std::string::npos) << out;
    EXPECT_EQ(crack_count(), before);
  }
  // A write that cannot be stored answers 0 in either form.
  const OdcObject c = new_crack();
  SetEndInfo(c, 0, vertex(0, 0), 1);
  for (int ascii : {0, 1}) {
    // A stream opened for reading refuses every write, which makes the failure repeatable without
    // a full disk.
    FILE *ro = fopen("/dev/null", "r");
    ASSERT_NE(ro, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(c, "write", ptr(ro), ascii), 0);
    testing::internal::GetCapturedStdout();
    fclose(ro);
  }
}

// ---- Walks

TEST_F(CrkShell, SideWalksEndAtTheOtherEndOrTheBoundary)
{
  plate(4);
  const OdcObject a = two_tip(), b = from_edge();
  const ShellCrkPart *p = ShellCrkData(a), *q = ShellCrkData(b);
  std::vector<BdryEntry> w = walk(p->end_vt[0]);
  // Each entry pairs a vertex with the edge leaving it, and the closing entry has a vertex but no
  // edge. A crack of two edges therefore gives three entries.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w.back().v, p->end_vt[1]);
  EXPECT_EQ(w.back().e, nullptr);
  // Which side the walk takes is not fixed here. The test only asks that it stays on the side of
  // its first edge and that every mate lies on the opposite one.
  const DSentity side = sas_GetDSedge(w[0].e);
  for (size_t i = 0; i + 1 < w.size(); i++) {
    EXPECT_EQ(sas_GetDSedge(w[i].e), side);
    EXPECT_EQ(sas_GetDSedge(sas_GetMateEdge(w[i].e)), side == sMain ? sOther : sMain);
  }
  // From the boundary end to the tip, and from the tip to one of the boundary pair.
  w = walk(q->end_vt[0]);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w.back().v, q->end_vt[1]);
  w = walk(q->end_vt[1]);
  ASSERT_EQ(w.size(), 3u);
  // The boundary end is a pair of vertices at one point, and a walk from the tip may arrive at
  // either, so the place is compared and not the pointer.
  EXPECT_TRUE(at_point(at(w.back().v), 0, 1, 0));
  Vertex *vs[2];
  Edge *es[2];
  EXPECT_EQ(AdjCrkEntities(w.back().v, vs, es), 1);

  // The sides are consistent on every level below as well.
  for (int lv = SDM; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    Vertex *v = ChildVt(lv, p->end_vt[0]);
    ASSERT_NE(v, nullptr);
    std::vector<BdryEntry> lw;
    FillBdryLST(v, &lw);
    // Lower levels may divide a GEO edge further, so three entries are the least and not the exact
    // number.
    ASSERT_GE(lw.size(), 3u);
    const DSentity s = sas_GetDSedge(lw[0].e);
    for (const BdryEntry &e : lw)
      if (e.e) {
        EXPECT_EQ(sas_GetDSedge(e.e), s);
        EXPECT_EQ(sas_GetDSedge(sas_GetMateEdge(e.e)), s == sMain ? sOther : sMain);
      }
  }
  red_setmodel(GEO_MODEL);
}

TEST_F(CrkShell, TipFramesPointOutOfTheCrackAndMainSideElementsLieOnOneSide)
{
  plate(4);
  const OdcObject a = two_tip();
  const ShellCrkPart *p = ShellCrkData(a);
  sgCoordSys s0{}, s1{};
  ASSERT_EQ(send(a, "tipCoordSys", ptr(p->end_vt[0]), ptr(&s0)), 1);
  ASSERT_EQ(send(a, "tipCoordSys", ptr(p->end_vt[1]), ptr(&s1)), 1);
  // n1 points away from the crack: towards -x at (1,2) and towards +x at (3,2).
  EXPECT_NEAR(s0.n1.x, -1.0f, 1e-5f);
  EXPECT_NEAR(s1.n1.x, 1.0f, 1e-5f);
  // The plate normal may come out as +z or -z, so the test asks only that both tips agree. With n3
  // shared and n1 reversed, n2 must change sign between the two ends.
  EXPECT_NEAR(s0.n3.z * s1.n3.z, 1.0f, 1e-5f);
  EXPECT_NEAR(s0.n3.x, s1.n3.x, 1e-5f);
  EXPECT_NEAR(s0.n2.y, -s1.n2.y, 1e-5f);
  double theta = -1;
  EXPECT_EQ(send(a, "findInclinedAngle", ptr(p->end_vt[1]), ptr(&theta)), 1);
  // The expected angles are those of n1 against the +x axis: 0 at the right tip, and pi at the
  // left one, where n1 is -x.
  EXPECT_NEAR(theta, 0.0, 1e-5);
  EXPECT_EQ(send(a, "findInclinedAngle", ptr(p->end_vt[0]), ptr(&theta)), 1);
  EXPECT_NEAR(theta, kPi, 1e-5);

  // Elements numbered by mesh face; the sector at the MSH tip holds two quads of one side.
  red_setmodel(MSH_MODEL);
  const std::vector<Face *> mfaces = faces_of(MSH);
  // Holds the mean y of each element's corners. Elements are numbered from 1, so slot 0 stays
  // unused and the vector has one entry more than there are faces.
  std::vector<float> cy(mfaces.size() + 1, 0.0f);
  for (size_t i = 0; i < mfaces.size(); i++) {
    // ElemsOnMainSide reports element numbers, so each mesh face is given one first. Using i + 1
    // lets a reported number serve directly as an index into cy.
    sas_msh_face(SET_BEMELEM_NUM, reinterpret_cast<Sas_arg>(mfaces[i]->a_ptr),
                 static_cast<Sas_arg>(i + 1), 0, 0);
    int n = 0;
    red_g_nvf(mfaces[i], &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n));
    red_g_vflist(mfaces[i], vs.data(), n);
    for (Vertex *v : vs)
      cy[i + 1] += xyz(v).y / static_cast<float>(n);
  }
  Vertex *mtip = ChildVt(MSH, p->end_vt[1]);
  ASSERT_NE(mtip, nullptr);
  std::vector<int> elems;
  ElemsOnMainSide(mtip, &elems);
  // Four quads meet at the tip (3,2), with centres at y = 1.5 or 2.5. The main side holds two of
  // them, and both must lie on the same side of the crack line y = 2, whichever side that is.
  ASSERT_EQ(elems.size(), 2u);
  const bool below = cy[static_cast<size_t>(elems[0])] < 2.0f;
  for (int e : elems) {
    ASSERT_GT(e, 0);
    EXPECT_EQ(cy[static_cast<size_t>(e)] < 2.0f, below);
  }
  red_setmodel(GEO_MODEL);
}

TEST_F(CrkShell, PointListRunsFromTheTipThroughTheNodePairs)
{
  plate(4);
  const OdcObject a = two_tip();
  ShellCrkPart *p = ShellCrkData(a);
  // The point list stores node numbers, so the shell topology and the analysis tables are set up
  // before it is filled.
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  Vertex *tip = ChildVt(MSH, p->end_vt[1]);
  ASSERT_NE(tip, nullptr);
  FillPtLST(a, tip);
  EXPECT_EQ(lstSIZE(p->ptLST), 3);
  const CrkPt *c1 = CSdataPtr(p, 1, 1), *c2 = CSdataPtr(p, 1, 2), *c3 = CSdataPtr(p, 1, 3);
  ASSERT_TRUE(c1 && c2 && c3);
  // The tip has one node; the vertex behind it a pair; the far tip one node again.
  EXPECT_EQ(c1->main_nd, c1->mate_nd);
  EXPECT_NE(c2->main_nd, c2->mate_nd);
  EXPECT_EQ(c3->main_nd, c3->mate_nd);
  EXPECT_GT(c2->main_nd, 0);
  EXPECT_GT(c2->mate_nd, 0);
  // The length is summed from the tip over the given number of segments: (3,2) to (2,2) is 1, and
  // on to the far tip (1,2) makes 2.
  EXPECT_FLOAT_EQ(ZipShutLength(p, 1, 1), 1.0f);
  EXPECT_FLOAT_EQ(ZipShutLength(p, 1, 2), 2.0f);
  // Filled again, the old point objects go with the old list.
  FillPtLST(a, tip);
  // Still 3 and not 6: a second fill replaces the list and does not append to it.
  EXPECT_EQ(lstSIZE(p->ptLST), 3);
  red_setmodel(GEO_MODEL);
}

TEST_F(CrkShell, MainSideLiesOnOneSideOfTheTipFrame)
{
  plate(4);
  const OdcObject a = two_tip();
  const ShellCrkPart *p = ShellCrkData(a);
  Edge *main = TipEdgeOnMain(p->end_vt[0]), *other = TipEdgeOnOther(p->end_vt[0]);
  ASSERT_TRUE(main && other && main != other);
  EXPECT_EQ(sas_GetMateEdge(main), other);
  // Follows the first argument's child edge from level to level down to the mesh, and gives null
  // as soon as a level has no child.
  auto msh = [](Edge *e) {
    for (int lv = GEO; lv < MSH && e; lv++)
      e = rh_child(lv, EDGE, e);
    return e;
  };
  Edge *mm = msh(main), *mo = msh(other);
  ASSERT_TRUE(mm && mo);
  // The two sides' edges run through opposite uses of the plate's faces.
  EXPECT_NE(MainOnN2(a, mm), MainOnN2(a, mo));
  // Not an edge below a GEO edge: no answer.
  red_setmodel(MSH_MODEL);
  EXPECT_FALSE(MainOnN2(a, nullptr));
  red_setmodel(GEO_MODEL);
}

TEST_F(CrkShell, SlotsOfThePointListAreClamped)
{
  ShellCrkPart p{};
  // With no list at all the slot is 1, but there is no data behind it, so a caller has to test the
  // pointer and not the slot.
  EXPECT_EQ(CS(&p, 0, 5), 1);
  EXPECT_EQ(CSdataPtr(&p, 0, 1), nullptr);
  lstINIT(&p.ptLST, static_cast<int>(sizeof(CrkPt)));
  // The points lie at the squares 0, 1 and 4, so the segments have the different lengths 1 and 3
  // and a sum over the wrong ones would show.
  for (int i = 0; i < 3; i++) {
    GeoPoint g{static_cast<float>(i * i), 0, 0};
    CrkPt c{10 + i, 20 + i, 0, 0, nullptr};
    c.pt_obj = OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&g), OdcPtrToArg("X"), 0, 0, 0);
    lstINSERT(p.ptLST, reinterpret_cast<lstPtr>(&c), lstEND(p.ptLST));
  }
  EXPECT_EQ(CS(&p, 0, 1), 1);
  EXPECT_EQ(CS(&p, 1, 2), 2);
  // Slots run from 1 to the size of the list: 7 comes down to 3, while 0 and -4 go up to 1. Asking
  // for slot 9 therefore gives the third point, whose main node is 12.
  EXPECT_EQ(CS(&p, 0, 7), 3);
  EXPECT_EQ(CS(&p, 0, 0), 1);
  EXPECT_EQ(CS(&p, 0, -4), 1);
  EXPECT_EQ(CSdataPtr(&p, 0, 9)->main_nd, 12);
  // Points at x = 0, 1, 4: one segment, then two.
  EXPECT_FLOAT_EQ(ZipShutLength(&p, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(ZipShutLength(&p, 0, 2), 4.0f);
  // Freeing also clears the pointer in the record, so a later use sees an empty list and not a
  // dangling one.
  FreePtLST(&p);
  EXPECT_EQ(p.ptLST, nullptr);
}

// ---- Propagation angle

struct AngleCase {
  const char *what;
  float K1, K2, T, rc, KIc1, KIc2, nexp;
};

TEST_F(CrkShell, KinkAngleSolvesTheCriterion)
{
  plate(4);
  const OdcObject a = two_tip();
  Vertex *tip = ShellCrkData(a)->end_vt[1];
  // Each row moves one influence away from the plain case. In the orthotropic row the toughness
  // ratio is 1.5 with exponent 2, so rn is 2.25 and beta is 1.25 / 3.25, about 0.385. In the
  // others rn is 1 and beta is exactly 0.
  const AngleCase cases[] = {
      {"K1 = K2", 1, 1, 0, 0.01f, 1, 1, 2},
      {"negative K2", 2, -1, 0, 0.01f, 1, 1, 2},
      {"small K2", 3, 0.2f, 0, 0.01f, 1, 1, 2},
      {"with T-stress", 1, 0.5f, 0.3f, 0.05f, 1, 1, 2},
      {"orthotropic", 1, 0.5f, 0, 0.01f, 1, 1.5f, 2},
  };
  for (const AngleCase &c : cases) {
    SCOPED_TRACE(c.what);
    DgbShellCrkProp r{};
    r.obj = a;
    r.v_tip = reinterpret_cast<char *>(tip);
    r.sif_KI = c.K1;
    r.sif_KII = c.K2;
    r.T = c.T;
    r.rc = c.rc;
    r.KIc1 = c.KIc1;
    r.KIc2 = c.KIc2;
    r.nexp = c.nexp;
    float angle = 999;
    testing::internal::CaptureStdout();
    ASSERT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Material Angle: 0  degrees"), std::string::npos) << out;
    const double phi = angle * kPi / 180.0;
    const double rn = std::pow(static_cast<double>(c.KIc2) / c.KIc1, c.nexp);
    const double beta = (rn - 1) / (rn + 1);
    // T made dimensionless with K1 and the distance rc. In the T-stress row it is (8/3) * 0.3 *
    // sqrt(2 pi * 0.05), about 0.448; where T is 0 it vanishes.
    const double Tbar = (8.0 / 3.0) * (c.T / c.K1) * std::sqrt(2 * kPi * c.rc);
    // No table of expected angles is needed: the answer is put back into the criterion, which must
    // return the normalised T that the angle was computed for.
    EXPECT_NEAR(Eval_TB(static_cast<double>(c.K2) / c.K1, 0.0, phi, beta, c.nexp), Tbar, 2e-4);
    // The crack turns against the sign of K2, so the angle and K2 have opposite signs. None of the
    // rows has K2 = 0, where the product would be zero.
    EXPECT_LT(angle * c.K2, 0.0f);
    // Without T-stress and orthotropy the criterion reduces to the classical maximum hoop stress
    // equation, which gives an independent check.
    if (c.T == 0 && beta == 0) {
      EXPECT_NEAR(c.K1 * std::sin(phi) + c.K2 * (3 * std::cos(phi) - 1), 0.0, 1e-3);
    }
  }
  DgbShellCrkProp r{};
  r.obj = a;
  r.v_tip = reinterpret_cast<char *>(tip);
  r.sif_KI = r.sif_KII = 1;
  r.KIc1 = r.KIc2 = 1;
  r.nexp = 2;
  float angle = 0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 1);
  testing::internal::GetCapturedStdout();
  // For K1 = K2 the hoop stress equation reads sin(phi) + 3 cos(phi) - 1 = 0. At -53.13 degrees
  // that is -0.8 + 1.8 - 1 = 0.
  EXPECT_NEAR(angle, -53.13f, 0.01f);

  // Pure mode I with a T-bar of at most 1 does not kink.
  r.sif_KII = 0;
  // With rc = 0.01 these values give a T-bar of (8/3) * 0.5 * sqrt(2 pi * 0.01), about 0.33, well
  // below the limit of 1.
  r.T = 0.5f;
  r.rc = 0.01f;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(angle, 0.0f);

  // A closing tip has no angle and says nothing.
  r.sif_KI = -1;
  // A value that no result would match by chance, so the last check of this block shows that a
  // refused call leaves the caller's angle untouched.
  angle = 7;
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(angle, 7.0f);

  // No toughness: isotropic, with the message.
  r.sif_KI = 1;
  r.sif_KII = 1;
  r.T = 0;
  // No ratio can be formed over a KIc1 of 0. It is taken as 1, so neither KIc2 = 3 nor the
  // exponent 5 has any influence, and the angle is that of the isotropic case above.
  r.KIc1 = 0;
  r.KIc2 = 3;
  r.nexp = 5;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Fracture Orthotropy <= 0.0, assuming KIc_ratio = 1 \n"), std::string::npos);
  EXPECT_NEAR(angle, -53.13f, 0.01f);
}

// ---- Growth and edits

DgbShellCrkProp
preset(float angle, float inc)
{
  // Fields not set here are zero, toughness and rc included. A test that needs them fills them in
  // after the call.
  DgbShellCrkProp r{};
  r.prop_angle = angle;
  r.crack_inc = inc;
  r.nexp = 2;
  return r;
}

TEST_F(CrkShell, DialogProposesTheAngleAndAcceptKeepsOnlyTheToughnessValues)
{
  plate(4);
  const OdcObject a = two_tip();
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = p->end_vt[1];
  // With T at 0 and equal toughness values, the K1 = K2 = 1 stored next must make the dialog
  // propose the -53.13 degrees known from the isotropic case.
  p->frac_par[1].T = 0.0f;
  p->frac_par[1].KIc1 = p->frac_par[1].KIc2 = 1.0f;
  const float k[4] = {1, 1, 0.5f, 0.25f};
  send(a, "setSif", 1, ptr(k));
  // The answer the host dialog will give. Its values differ from those of the end, so the checks
  // below can tell which of them are taken over on accept.
  DgbShellCrkProp r = preset(30, 0.5f);
  r.sif_KI = 40;
  r.T = 8;
  r.rc = 0.125f;
  r.KIc1 = 2;
  r.KIc2 = 3;
  r.nexp = 9;
  host_crk_dialog_shell_preset(&r);
  GeoPoint target{};
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ProjPt(a, tip, &target));
  const std::string out = testing::internal::GetCapturedStdout();
  // The dialog was shown the criterion's angle and the end's values.
  const DgbShellCrkProp shown = host_crk_dialog_last_shell();
  EXPECT_NEAR(shown.prop_angle, -53.13f, 0.01f);
  EXPECT_EQ(shown.sif_k2, 0.25f);
  EXPECT_EQ(shown.nexp, 2.0f);
  EXPECT_EQ(shown.crack_inc, 1.0f);
  EXPECT_NE(out.find("Prop Angle = 30 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("Crack Tip Locations 3  2  0\n"), std::string::npos) << out;
  // Turned from n1 towards n2 (the plate's normal is -z here, so n2 is -y).
  sgCoordSys sys{};
  ASSERT_EQ(send(a, "tipCoordSys", ptr(tip), ptr(&sys)), 1);
  // The target is the tip plus the increment turned by the accepted angle. For 30 degrees and 0.5
  // from (3,2), x is 3 + 0.433; y is 2 - 0.25, because n2 points to -y.
  EXPECT_NEAR(target.x, 3 + 0.5 * (std::cos(kPi / 6) * sys.n1.x + std::sin(kPi / 6) * sys.n2.x),
              1e-5);
  EXPECT_NEAR(target.y, 2 + 0.5 * (std::cos(kPi / 6) * sys.n1.y + std::sin(kPi / 6) * sys.n2.y),
              1e-5);
  // Only rc and the two toughness values of the answer are stored. T, KI and nexp were 8, 40 and 9
  // in the dialog, yet the end keeps its own 0, 1 and 0.
  const FracParam &f = p->frac_par[1];
  EXPECT_EQ(f.rc, 0.125f);
  EXPECT_EQ(f.KIc1, 2.0f);
  EXPECT_EQ(f.KIc2, 3.0f);
  EXPECT_EQ(f.T, 0.0f);
  EXPECT_EQ(f.KI, 1.0f);
  EXPECT_EQ(f.nexp, 0.0f);

  // "Recalculate Angle" puts the criterion's angle back into the record.
  r = shown;
  r.prop_angle = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ShellCrk_Alter_help(&r), 1);
  // The second request fails because of the negative KI and prints its message. The angle check
  // that follows runs after both calls, so it also shows that the failed one left the earlier
  // angle in place.
  r.sif_KI = -1;
  EXPECT_EQ(ShellCrk_Alter_help(&r), 0);
  EXPECT_NE(
      testing::internal::GetCapturedStdout().find("Cannot predict prop. angle from sigMax Theory."),
      std::string::npos);
  EXPECT_NEAR(r.prop_angle, -53.13f, 0.01f);

  // Cancel: nothing stored, no target, the model as it was.
  const std::string before = red_hier_snapshot();
  const FracParam kept = p->frac_par[1];
  // From here the host dialog answers cancel. The projection, the growth and the display all go
  // through that dialog, so each of them must answer 0.
  host_crk_dialogs_accept(0);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(ProjPt(a, tip, &target));
  EXPECT_EQ(send(a, "extend", ptr(tip)), 0);
  EXPECT_EQ(send(a, "showGrowthInc", ptr(tip)), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::memcmp(&kept, &p->frac_par[1], sizeof kept), 0);
  EXPECT_EQ(p->end_vt[1], tip);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(CrkShell, ShownIncrementComesDownWithFinish)
{
  plate(4);
  const OdcObject a = two_tip();
  host_crk_dialog_shell_preset(nullptr);
  // The display counters are running totals of the host, so the test compares against this copy
  // and not against absolute numbers.
  const HostDisplayRecord d0 = host_display;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "showGrowthInc", ptr(ShellCrkData(a)->end_vt[1])), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_display.live_segments, d0.live_segments + 1);
  EXPECT_EQ(host_display.visible, d0.visible + 1);
  EXPECT_EQ(host_display.live_finish, d0.live_finish + 1);
  // Pressing Finish runs the handler that came with the shown increment. It takes away the segment
  // and the button, and clears the crack's own pointer to the segment, so that freeing the crack
  // later does not remove it twice.
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, d0.live_segments);
  EXPECT_EQ(host_display.live_finish, d0.live_finish);
  EXPECT_EQ(ShellCrkData(a)->seg_inc, nullptr);

  // A crack freed while its increment is shown takes the display with it.
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "showGrowthInc", ptr(ShellCrkData(a)->end_vt[0])), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_display.live_finish, d0.live_finish + 1);
  send(a, "free");
  EXPECT_EQ(host_display.live_segments, d0.live_segments);
  EXPECT_EQ(host_display.live_finish, d0.live_finish);
  // Freeing the crack has withdrawn its Finish handler too, so there is nothing left to press and
  // no call can reach the dead object.
  EXPECT_EQ(host_PressFinish(), 0);

  // Without a display nothing is drawn.
  crk_shell_set_inc_display(nullptr);
  plate(4);
  const OdcObject b = two_tip();
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(b, "showGrowthInc", ptr(ShellCrkData(b)->end_vt[1])), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_display.live_segments, d0.live_segments);
  EXPECT_EQ(ShellCrkData(b)->seg_inc, nullptr);
}

// One row per growth step: the angle and increment entered in the dialog, the number of crack
// edges this adds, and whether the new end is still a tip.
struct ExtendCase {
  const char *what;
  float angle, inc;
  int added;
  bool tip;
  float x, y; ///< where the end lands (the turn goes towards -y: n2 of this plate)
  float tol;  ///< a scaled-back step stops within a bisection step of the boundary
};

TEST_F(CrkShell, ExtendCrossesFacesAndStopsAtTheFreeEdge)
{
  // All rows start at the tip (2,1). At 20 degrees a step of 1.5 reaches x = 3.41 and so crosses
  // the line x = 3, giving two edges. A step of 4 would reach x = 5.76, so it is cut at the free
  // edge x = 4, where y is 1 - 2 tan(20), about 0.27.
  const ExtendCase cases[] = {
      {"inside the first face", 30, 0.5f, 1, true, 2 + 0.5f * std::cos(kPi / 6),
       1 - 0.5f * std::sin(kPi / 6), 1e-4f},
      {"across two faces", 20, 1.5f, 2, true, 2 + 1.5f * std::cos(kPi / 9),
       1 - 1.5f * std::sin(kPi / 9), 1e-4f},
      {"beyond the free edge", 20, 4.0f, 2, false, 4, 1 - 2 * std::tan(kPi / 9), 0.06f},
  };
  for (const ExtendCase &c : cases) {
    SCOPED_TRACE(c.what);
    plate(4);
    const OdcObject b = from_edge();
    ShellCrkPart *p = ShellCrkData(b);
    const float k[4] = {1, 0, 0, 0};
    send(b, "setSif", 1, ptr(k));
    red_setmodel(GEO_MODEL);
    // Counted after the crack was made, so the difference checked below comes from the growth
    // alone.
    const size_t ne = edges_of(GEO_MODEL).size();
    float l0 = 0;
    send(b, "crackLength", ptr(&l0));
    DgbShellCrkProp r = preset(c.angle, c.inc);
    host_crk_dialog_shell_preset(&r);
    testing::internal::CaptureStdout();
    ASSERT_EQ(send(b, "extend", ptr(p->end_vt[1])), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    check_all(c.what);
    EXPECT_NE(out.find("ShellCrk.Extend():  The crack was grown by surface distance of"),
              std::string::npos);
    EXPECT_EQ(p->is_tip[1], c.tip ? 1u : 0u);
    ASSERT_NE(p->end_vt[1], nullptr);
    EXPECT_NEAR(at(p->end_vt[1]).x, c.x, 1e-4f);
    EXPECT_NEAR(at(p->end_vt[1]).y, c.y, c.tol);
    if (!c.tip) {
      // On reaching the free edge the end is a pair of vertices, and the crack holds the main-side
      // one of it, as it does for an end that started on the boundary.
      EXPECT_EQ(sas_GetDSvt(p->end_vt[1]), sMain);
    }
    float l1 = 0;
    send(b, "crackLength", ptr(&l1));
    EXPECT_GT(l1, l0);
    // Each added crack edge has its mate; the free end of the walk is the new end.
    std::vector<BdryEntry> w = walk(p->end_vt[0]);
    EXPECT_EQ(w.size(), 3u + static_cast<size_t>(c.added));
    EXPECT_EQ(w.back().v, p->end_vt[1]);
    // Each added crack edge brings a mate, so at least two edges per step are new. Faces and
    // boundary edges split on the way can add more, hence the lower bound.
    EXPECT_GE(edges_of(GEO_MODEL).size(), ne + 2 * static_cast<size_t>(c.added));
    float got[4];
    // The stored factors belonged to the old tip position, so growth clears them.
    EXPECT_EQ(send(b, "getSif", 1, ptr(got)), 0);
    EXPECT_EQ(p->frac_par[1].KI, 0.0f);
  }
}

// A wall standing on the plate's edge x = 4 (y in [0, 1]): folded there, the plate makes the
// step that should reach the edge stop short of it on the last face, after the step across
// the face before has been torn.
TEST_F(CrkShell, ExtendFailingPartWayKeepsTheEndAtTheLastVertexReached)
{
  plate(4);
  Face *wall = nullptr;
  // The wall spans (4,0,0) to (4,1,1). The path at 20 degrees meets x = 4 at about y = 0.27, which
  // lies within the wall's foot.
  ASSERT_EQ(red_block_add(RedBlockFace{PLAN_FACE, {4, 0, 0, 4, 0, 1, 4, 1, 1, 4, 1, 0}, {}}, &wall),
            1);
  check_all("wall");
  const OdcObject b = from_edge();
  ShellCrkPart *p = ShellCrkData(b);
  const float k[4] = {1, 0, 0, 0};
  send(b, "setSif", 1, ptr(k));
  Vertex *tip = p->end_vt[1];
  DgbShellCrkProp r = preset(20, 4);
  host_crk_dialog_shell_preset(&r);
  testing::internal::CaptureStdout();
  // An answer of 0 does not mean an unchanged model here: the step to x = 3 has been torn and is
  // kept, and the crack's record must describe that state. Callers cannot treat a failed extend as
  // a no-op.
  EXPECT_EQ(send(b, "extend", ptr(tip)), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  check_all("part-way");
  EXPECT_NE(out.find("Excessive curvature along projected path."), std::string::npos) << out;
  // The end is the vertex on x = 3 that the first pass reached, still a tip, with the walk
  // from the other end ending there; its parameters went with the old tip.
  ASSERT_NE(p->end_vt[1], tip);
  EXPECT_NEAR(at(p->end_vt[1]).x, 3, 1e-4f);
  // The first pass crosses the face between x = 2 and x = 3, dropping by tan(20), so the end is
  // near (3, 0.64).
  EXPECT_NEAR(at(p->end_vt[1]).y, 1 - std::tan(kPi / 9), 0.06f);
  EXPECT_EQ(p->is_tip[1], 1u);
  const std::vector<BdryEntry> w = walk(p->end_vt[0]);
  // Three entries of the crack before the growth and one for the single edge that was torn.
  EXPECT_EQ(w.size(), 4u);
  EXPECT_EQ(w.back().v, p->end_vt[1]);
  float got[4];
  EXPECT_EQ(send(b, "getSif", 1, ptr(got)), 0);
}

// A fin standing on the plate of 2 x 2 along x = 1 (y in [0, 2]): the plate's edges there join
// three faces.
int
add_fin(Face **fin)
{
  // The outline of the fin has five corners and not four: (1,1,0) is listed between (1,0,0) and
  // (1,2,0), so that the foot consists of the two edges the plate already has.
  std::vector<float> c = {1, 0, 0, 1, 1, 0, 1, 2, 0, 1, 2, 1, 1, 0, 1};
  const int nc = 5;
  red_setmodel(GEO_MODEL);
  std::vector<Vertex *> v(nc, nullptr);
  std::vector<Edge *> e(nc, nullptr);
  std::vector<int> fv(nc, 0), fe(nc, 0);
  for (int i = 0; i < nc; i++) {
    GeoPoint p{c[3 * i], c[3 * i + 1], c[3 * i + 2]};
    int found = 0;
    // Corners that coincide with a plate vertex within 1e-4 are reused and flagged. Here these are
    // the first three; the two at z = 1 are new.
    red_chk_verts(1e-4f, 1, &p, &v[i], &found);
    fv[i] = found ? 1 : 0;
    if (!found)
      v[i] = nullptr;
  }
  for (int i = 0; i < nc; i++) {
    // An edge can exist already only if both its ends do. Only the two foot edges are found, and
    // passing them on makes the fin share them with the plate, which is what turns them into a
    // junction of three faces.
    if (!v[i] || !v[(i + 1) % nc])
      continue;
    int found = 0;
    Face *f = nullptr;
    red_chk_ev(v[i], v[(i + 1) % nc], &e[i], &found, &f);
    fe[i] = found ? 1 : 0;
    if (!found)
      e[i] = nullptr;
  }
  Tplgy_pts vts{nc, c.data()};
  Intrp_pts pts{0, 0, nullptr};
  return red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, fin, 0, fe.data(), e.data(), fv.data(),
                     v.data());
}

// The GEO face a mesh face lies on.
Face *
geo_face_of(Face *msh)
{
  sasTopEntity t{};
  t.type = REGION;
  sas_GetMshFaceParentEntity(msh, GEO, &t);
  // A mesh face whose parent is something other than a face gives null.
  return t.type == FACE ? t.top.f : nullptr;
}

// From the free edge y = 0 up the junction to a tip at (1, 1): the fin goes with the other
// side, the two plate faces stay together on one. Around the tip the wedge of a junction keeps
// to the mesh faces of one GEO face; the wedge of a plate goes on across the faces beyond.
TEST_F(CrkShell, WedgeAtAJunctionKeepsToOneGeometryFace)
{
  plate(2);
  Face *fin = nullptr;
  ASSERT_EQ(add_fin(&fin), 1);
  check_all("fin");
  // Every edge in two and every face in triangles, so that the walks run on a mesh.
  float ratio = 1.0f;
  red_sdv_all(2, &ratio, 1);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++)
      ASSERT_TRUE(crk_mesh_plane_face(quad(i, j), GeoPoint{i + 0.5f, j + 0.5f, 0}));
  ASSERT_TRUE(crk_mesh_plane_face(fin, GeoPoint{1, 1, 0.5f}));
  check_all("meshed");
  // Before the crack is made, the edge it will follow joins two plate quads and the fin.
  ASSERT_EQ(red_g_nfe_unique(edge(1, 0, 1, 1)), 3);
  const OdcObject c = crack({1, 0, 1, 1}, {fin});
  ShellCrkPart *p = ShellCrkData(c);
  ASSERT_EQ(p->is_tip[1], 1u);
  Vertex *tip = ChildVt(4, p->end_vt[1]);
  ASSERT_NE(tip, nullptr);
  // The kernel puts the fin's side first; the two plate faces' side is taken as the main one
  // at the tip for the walk.
  Edge *one = TipEdgeOnMain(tip), *two = TipEdgeOnOther(tip);
  ASSERT_TRUE(one && two);
  // Tearing leaves the fin alone on one edge and the two plate quads together on its mate, which
  // the face counts 1 and 2 confirm.
  ASSERT_EQ(red_g_nfe_unique(one), 1);
  ASSERT_EQ(red_g_nfe_unique(two), 2);
  red_setmodel(MSH_MODEL);
  const std::vector<Face *> mfaces = faces_of(MSH);
  for (size_t i = 0; i < mfaces.size(); i++)
    sas_msh_face(SET_BEMELEM_NUM, reinterpret_cast<Sas_arg>(mfaces[i]->a_ptr),
                 static_cast<Sas_arg>(i + 1), 0, 0);
  // The side marks are swapped only for the three calls that follow and are put back before the
  // first check, so that a failing assertion cannot leave the model with swapped sides.
  sas_SetDSedge(one, sOther);
  sas_SetDSedge(two, sMain);
  std::vector<WedgeEntry> nm, across;
  FillWedgeLST_nm(tip, &nm);
  FillWedgeLST(tip, &across);
  std::vector<int> elems;
  ElemsOnMainSide(tip, &elems);
  sas_SetDSedge(one, sMain);
  sas_SetDSedge(two, sOther);
  // The list opens with the crack edge itself, leading back down to y < 1. Each entry pairs an
  // edge with the face beyond it, and the closing entry has an edge but no face.
  ASSERT_GE(nm.size(), 2u);
  EXPECT_EQ(nm.front().e, two);
  ASSERT_NE(nm.front().far_v, nullptr);
  EXPECT_NEAR(at(nm.front().far_v).x, 1, 1e-5f);
  EXPECT_LT(at(nm.front().far_v).y, 1);
  EXPECT_EQ(nm.back().f, nullptr);
  Face *g = geo_face_of(nm.front().f);
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, fin);
  for (size_t i = 0; i + 1 < nm.size(); i++) {
    ASSERT_NE(nm[i].f, nullptr) << i;
    EXPECT_EQ(geo_face_of(nm[i].f), g) << i;
  }
  // The last edge leaves that face along the plate's line y = 1.
  ASSERT_NE(nm.back().far_v, nullptr);
  // The wedge started on a quad below y = 1, so it leaves that quad along its upper border, in the
  // plane of the plate.
  EXPECT_NEAR(at(nm.back().far_v).y, 1, 1e-5f);
  EXPECT_NEAR(at(nm.back().far_v).z, 0, 1e-5f);
  // The main side's elements at the tip are those of the junction's wedge.
  std::vector<int> wedge_elems;
  for (const WedgeEntry &w : nm)
    if (w.f)
      wedge_elems.push_back(
          static_cast<int>(std::find(mfaces.begin(), mfaces.end(), w.f) - mfaces.begin()) + 1);
  EXPECT_EQ(elems, wedge_elems);
  bool beyond = false;
  for (const WedgeEntry &w : across)
    beyond = beyond || (w.f && geo_face_of(w.f) != g);
  // The ordinary wedge does not stop at the border of the GEO face, so it must contain a mesh face
  // of another one and be the longer list.
  EXPECT_TRUE(beyond);
  EXPECT_GT(across.size(), nm.size());
  check_all("walks");
}

TEST_F(CrkShell, GrowAlongEdgesOnlyFromATip)
{
  plate(4);
  const OdcObject b = from_edge();
  ShellCrkPart *p = ShellCrkData(b);
  const float k[4] = {1, 0, 0, 0};
  send(b, "setSif", 1, ptr(k));
  red_setmodel(GEO_MODEL);
  // From the boundary end: refused, nothing torn.
  Vertex *boundary = p->end_vt[0];
  Edge *down = nullptr;
  // Looks for an edge at the boundary end that is not part of the crack. It is a valid edge to
  // tear, so the refusal below is due to the end not being a tip.
  for (Edge *e : edges_of(GEO_MODEL))
    if (!sas_EdgeIsPartOfCrk(e) && (start_of(e) == boundary || far_of(e) == boundary))
      down = e;
  ASSERT_NE(down, nullptr);
  const std::string before = red_hier_snapshot();
  Face *side[1] = {quad(0, 0)};
  // The request names the edges to tear, the faces that go with one side, and the vertices where
  // the growth starts and ends.
  ShellCrkDsc d{1, &down, 1, side, boundary, rh_other_end(down, boundary)};
  EXPECT_EQ(send(b, "grow", ptr(&d)), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");

  // A request the kernel refuses moves no end.
  Vertex *tip = p->end_vt[1];
  ShellCrkDsc none{0, nullptr, 0, nullptr, tip, vertex(3, 1)};
  EXPECT_EQ(send(b, "grow", ptr(&none)), 0);
  EXPECT_EQ(p->end_vt[1], tip);
  EXPECT_EQ(p->end_vt[0], boundary);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");

  // From the tip (2, 1) to (3, 1).
  Edge *on = edge(2, 1, 3, 1);
  Face *below[1] = {quad(2, 0)};
  // The edge (2,1) to (3,1) continues the crack in a straight line, and the quad below it tells
  // which side its faces belong to.
  ShellCrkDsc g{1, &on, 1, below, vertex(2, 1), vertex(3, 1)};
  ASSERT_EQ(send(b, "grow", ptr(&g)), 1);
  check_all("grown");
  EXPECT_EQ(p->end_vt[1], vertex(3, 1));
  EXPECT_EQ(p->is_tip[1], 1u);
  float got[4];
  EXPECT_EQ(send(b, "getSif", 1, ptr(got)), 0);
  EXPECT_EQ(walk(p->end_vt[0]).size(), 4u);
}

TEST_F(CrkShell, MergeAtACommonTipLeavesOneCrack)
{
  plate(4);
  // The two cracks lie on the line y = 2 and share the vertex (2,2), so together they have the
  // shape of one crack from (1,2) to (3,2).
  const OdcObject a = crack({1, 2, 2, 2}, {quad(1, 1)});
  const OdcObject b = crack({2, 2, 3, 2}, {quad(2, 1)});
  ShellCrkPart *p = ShellCrkData(a), *q = ShellCrkData(b);
  // b's start tore a's tip; both ends still name the junction as their tip.
  Vertex *junction = p->end_vt[1];
  EXPECT_EQ(q->is_tip[0], 0u);
  Vertex *qv = q->end_vt[0];
  const float k[4] = {1, 1, 1, 1};
  send(a, "setSif", 1, ptr(k));

  // Not at a tip: nothing changes.
  const ShellCrkPart pa = *p, pb = *q;
  // b's end at the junction is not flagged as a tip, so the merge is refused, and both records
  // must stay the same to the byte.
  EXPECT_EQ(send(a, "merge", b, ptr(junction), ptr(qv)), 0);
  EXPECT_EQ(std::memcmp(&pa, p, sizeof pa), 0);
  EXPECT_EQ(std::memcmp(&pb, q, sizeof pb), 0);
  EXPECT_EQ(crack_count(), 2);

  // Sets the missing flag by hand, which is all it takes for the same merge to be accepted.
  SetEndInfo(b, 0, qv, 1);
  const int before = crack_count();
  Vertex *far = q->end_vt[1];
  ASSERT_EQ(send(a, "merge", b, ptr(junction), ptr(qv)), 1);
  check_all("merged");
  EXPECT_EQ(crack_count(), before - 1);
  EXPECT_EQ(ShellCrkData(b), nullptr);
  // a takes over the far end of b in place of its own end at the junction. The factors stored
  // there belonged to a tip that no longer exists, so they go as well.
  EXPECT_EQ(p->end_vt[1], far);
  EXPECT_EQ(p->is_tip[1], 1u);
  float got[4];
  EXPECT_EQ(send(a, "getSif", 1, ptr(got)), 0);
  // One chain from end to end, every main-side edge linked to the survivor.
  std::vector<BdryEntry> w = walk(p->end_vt[0]);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w.back().v, far);
  for (const BdryEntry &s : w)
    if (s.e) {
      OdcObject owner = 0;
      Edge *m = sas_GetDSedge(s.e) == sMain ? s.e : sas_GetMateEdge(s.e);
      EXPECT_TRUE(sas_GetCrkGeoEdge(m, &owner));
      EXPECT_EQ(owner, a);
    }
}

TEST_F(CrkShell, DeleteGluesTheCrackShut)
{
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    plate(4);
    red_setmodel(GEO_MODEL);
    const size_t ne = edges_of(GEO_MODEL).size(), nv = verts_of(GEO).size();
    // Counts and shape are taken before the crack exists, since deleting it must restore this
    // state and not merely remove the object.
    const std::string shape = red_hier_shape();
    const OdcObject c = which == 0 ? two_tip() : from_edge();
    const int before = crack_count();
    ASSERT_EQ(send(c, "deleteCrack", 0), 1);
    check_all("deleted");
    EXPECT_EQ(crack_count(), before - 1);
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(edges_of(GEO_MODEL).size(), ne);
    EXPECT_EQ(verts_of(GEO).size(), nv);
    for (Edge *e : edges_of(GEO_MODEL)) {
      // Glued edges must carry neither a crack mark nor a mate; a leftover of either would make
      // later walks take them for an open crack.
      EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
      EXPECT_FALSE(sas_EdgeHasMate(e));
    }
    for (Vertex *v : verts_of(GEO))
      EXPECT_FALSE(sas_VtIsPartOfCrk(v));
    EXPECT_TRUE(red_hier_shape() == shape);
  }
}

TEST_F(CrkShell, DeleteAsksAboutATipStillMarkedSplit)
{
  plate(4);
  const std::string before = red_hier_shape();
  const OdcObject c = two_tip();
  const ShellCrkPart *p = ShellCrkData(c);
  // Both ends are marked as split by hand, which is the state that makes deleteCrack ask first.
  for (Vertex *v : {p->end_vt[0], p->end_vt[1]})
    sas_geo_vertex(SET_SPLIT_GV, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0);
  const int asked = host_dialog.messages, cracks = crack_count();
  // Answer 1 keeps the crack, yet the call still returns 1. The return value does not tell whether
  // the crack is gone; the crack count does.
  host_dialog.answer = 1;
  EXPECT_EQ(send(c, "deleteCrack", 0), 1);
  EXPECT_EQ(host_dialog.messages, asked + 1);
  EXPECT_STREQ(host_dialog.first_line, "Crack might not be deleted properly");
  EXPECT_EQ(crack_count(), cracks);
  EXPECT_NE(ShellCrkData(c), nullptr);

  // Answer 0 goes ahead with the deletion. The question comes up once more, because the marks are
  // still set.
  host_dialog.answer = 0;
  EXPECT_EQ(send(c, "deleteCrack", 0), 1);
  EXPECT_EQ(host_dialog.messages, asked + 2);
  EXPECT_EQ(crack_count(), cracks - 1);
  check_all("deleted after the question");
  red_setmodel(GEO_MODEL);
  for (Edge *e : edges_of(GEO_MODEL))
    EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
  // The plate is back as it was, but for the ids of what was remade.
  EXPECT_TRUE(red_hier_shape() == before);
}

} // namespace
