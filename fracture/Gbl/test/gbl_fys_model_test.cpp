// The model file over a model of all five levels that carries every kind of record it can
// hold: geometry descriptors of planes, patches, lines and curves, crack codes and mates,
// vertex-use parameters, level records and their links, mesh-level records and edge-use
// records, and simulation tables naming geometry-level entities. Write, read and write again
// give the same file byte for byte, dates included.

#include "Gbl/gbl_fys.h"
#include "Gbl/test/gbl_fys_fixture.h"

#include "Elc/elc_defs.h"
#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_pnts.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *kDate = gbl_fys_test_date;

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

intptr_t
num(char *answer)
{
  return reinterpret_cast<intptr_t>(answer);
}

template <class T>
T *
att(const void *desc_a_ptr)
{
  return reinterpret_cast<T *>(const_cast<void *>(desc_a_ptr));
}

// The descriptor of a kind with an id in the model of a level; null when none has it.
template <class D>
D *
find(M_sub_type level, Desc_type kind, int id)
{
  redPushModel();
  red_setmodel(level);
  D *found = nullptr;
  char *first = red_g_b(FIRST, kind);
  for (char *d = first; d;) {
    if (*reinterpret_cast<int32_t *>(d) == id) {
      found = reinterpret_cast<D *>(d);
      break;
    }
    d = red_g_b(NEXT, kind);
    if (d == first)
      break;
  }
  redPopModel();
  return found;
}

using GblFysModel = GblFysTest;

TEST_F(GblFysModel, EveryKindOfRecordRoundTripsByteIdentically)
{
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    gbl_vldrreset();
    const GblFysIds ids = gbl_fys_build_model(check);
    ASSERT_EQ(gbl_write_fys(path("a").c_str(), "five levels", ascii), 1);
    const std::string first = gbl_fys_slurp(path("a"));
    EXPECT_EQ(first.compare(209, 50, std::string(kDate) + "\n" + kDate + "\n"), 0);

    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path("a").c_str(), vers, ascii), 1);
    EXPECT_EQ(red_check_report(), "");
    ASSERT_EQ(gbl_write_fys(path("b").c_str(), "five levels", ascii), 1);
    EXPECT_TRUE(gbl_fys_slurp(path("b")) == first) << "the second save differs from the first";

    // Geometry: a plane, a patch and a curve, with their operation tables back.
    Face *middle = find<Face>(GEO_MODEL, FACE, ids.middle);
    Face *top = find<Face>(GEO_MODEL, FACE, ids.top);
    Face *bottom = find<Face>(GEO_MODEL, FACE, ids.bottom);
    Edge *curved = find<Edge>(GEO_MODEL, EDGE, ids.curved);
    ASSERT_TRUE(middle && top && bottom && curved);
    const Face_attrib *fm = att<Face_attrib>(middle->a_ptr);
    ASSERT_NE(fm->geo_ptr, nullptr);
    EXPECT_EQ(fm->geo_ptr->geo_type, PLAN_FACE);
    EXPECT_EQ(fm->geo_ptr->geo_func, &planeface_func);
    const Face_attrib *ft = att<Face_attrib>(top->a_ptr);
    ASSERT_NE(ft->geo_ptr, nullptr);
    EXPECT_EQ(ft->geo_type, BSPL_FACE);
    EXPECT_EQ(ft->geo_ptr->geo_func, &bsplineface_func);
    EXPECT_NE(ft->geo_ptr->data, nullptr);
    const Edge_attrib *ec = att<Edge_attrib>(curved->a_ptr);
    ASSERT_NE(ec->geo_ptr, nullptr);
    EXPECT_EQ(ec->geo_ptr->geo_type, BSPL_EDGE);
    EXPECT_EQ(ec->geo_ptr->geo_func, &bsplineedge_func);
    EXPECT_NE(ec->geo_ptr->data, nullptr);

    // Crack code and mate, vertex-use parameters.
    EXPECT_EQ(fm->frac_code, 0x0101);
    EXPECT_EQ(fm->crk_mate, bottom);
    Vertexuse *vu = middle->ffu_ptr->fulu_ptr->dwn.lueu_ptr->euvu_ptr;
    ASSERT_NE(vu->a_ptr, nullptr);
    const GeoPoint p = gbl_fys_xyz(vu->vuv_ptr);
    EXPECT_EQ(att<Vertexuse_attrib>(vu->a_ptr)->u_coord, p.x);
    EXPECT_EQ(att<Vertexuse_attrib>(vu->a_ptr)->v_coord, p.y);

    // Mesh level: the face's record and its link up to the subdivision level.
    Face *mf = find<Face>(MSH_MODEL, FACE, ids.msh_face);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(num(sas_msh_face(GET_BEMELEM_NUM, arg(mf->a_ptr), 0, 0, 0)), 3);
    EXPECT_EQ(num(sas_msh_face(GET_M_F_TYPE, arg(mf->a_ptr), 0, 0, 0)), T3);
    const Mshface_attr *mr = att<Mshface_attr>(att<Face_attrib>(mf->a_ptr)->data);
    EXPECT_EQ(mr->upptr, FACE);
    EXPECT_EQ(reinterpret_cast<Face *>(mr->up), find<Face>(SDV_MODEL, FACE, ids.sdv_face_of_msh));

    // Tables: the group and the cohesive surface name the geometry-level entities again.
    int key = -1;
    gasGroup g;
    ASSERT_TRUE(gas_GetFirstGroup(&key));
    ASSERT_TRUE(gas_GetGroup(key, &g));
    EXPECT_STREQ(g.name, "cut");
    ASSERT_EQ(g.handle->num_face, 2);
    EXPECT_EQ(g.handle->faces[0], middle);
    EXPECT_EQ(g.handle->faces[1], bottom);
    ASSERT_EQ(g.handle->num_reg, 1);
    EXPECT_EQ(g.handle->regions[0], find<Region>(GEO_MODEL, REGION, ids.cut_region));
    ASSERT_EQ(g.handle->num_vert, 1);
    EXPECT_EQ(g.handle->verts[0], find<Vertex>(GEO_MODEL, VERTEX, ids.ring_vertex));
    gasCohSurf coh;
    ASSERT_TRUE(gas_GetFirstCohSurf(&key));
    ASSERT_TRUE(gas_GetCohSurf(key, &coh));
    ASSERT_EQ(coh.cohsurf_handle->num_face, 1);
    EXPECT_EQ(coh.cohsurf_handle->faces[0], middle);
    EXPECT_EQ(coh.cohsurf_handle->mat.sigma_crit, 250.0f);
    int n = 0;
    gas_GetNumMPsTotal(&n);
    EXPECT_EQ(n, 2);
  }
}

// Reading never writes, so a model file that may only be read opens. The read runs in a child
// that gives up any right to write the file.
TEST_F(GblFysModel, ReadOnlyFileIsRead)
{
  gbl_fys_build_model(check);
  ASSERT_EQ(gbl_write_fys(path("ro").c_str(), "", 0), 1);
  ASSERT_EQ(chmod(path("ro").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  gbl_vldrreset();
  const std::string file = path("ro");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0)
          _exit(3);
        int vers[2];
        _exit(gbl_read_fys(file.c_str(), vers, 0) == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  g_reports.emplace_back(report);
}

TEST_F(GblFysModel, FileFaultsAreRaisedAsRegisteredMessages)
{
  gbl_fys_build_model(check);
  ASSERT_EQ(gbl_write_fys(path("a").c_str(), "", 1), 1);
  const std::string good = gbl_fys_slurp(path("a"));
  {
    std::ofstream out(path("b"), std::ios::binary);
    out << good.substr(0, 530);
  }
  err_user_action_routine(record_report);
  g_reports.clear();
  int vers[2];
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_read_fys(path("b").c_str(), vers, 1), 0);
  EXPECT_EQ(gbl_read_fys(path("missing").c_str(), vers, 1), 0);
  testing::internal::GetCapturedStdout();
  err_user_action_routine(err_rpt);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], "GBL-I-FILE_DATA_ERR   gbl_mm : The file [  " + path("b") +
                              "  ] does not contain \n valid red & att data. ");
  EXPECT_EQ(g_reports[1],
            "GBL-I-FILE_OPEN_ERR   gbl_mm : Error openning file  " + path("missing") + "  ");
}

// Sums what the request answers over every descriptor of the kind at the level.
template <class D>
long
sum_over(M_sub_type level,
         Desc_type kind,
         char *(*handler)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg),
         Sas_message msg)
{
  redPushModel();
  red_setmodel(level);
  long sum = 0;
  char *first = red_g_b(FIRST, kind);
  for (char *d = first; d;) {
    if (const void *a = reinterpret_cast<D *>(d)->a_ptr)
      sum += num(handler(msg, arg(a), 0, 0, 0));
    d = red_g_b(NEXT, kind);
    if (d == first)
      break;
  }
  redPopModel();
  return sum;
}

// Files of 2.6 to 2.8 get the updates of their versions after reading: 2.6 loses its boundary
// conditions and subregion mesh classes, 2.6 to 2.8 their templates; later files keep all,
// and a current file is the same file after the update step.
TEST_F(GblFysModel, OlderFilesGetTheUpdatesOfTheirVersions)
{
  gbl_fys_build_model(check);
  ASSERT_EQ(gbl_write_fys(path("a").c_str(), "five levels", 0), 1);
  const std::string current = gbl_fys_slurp(path("a"));
  struct Case {
    const char *version;
    bool bcs, mesh_classes, templates; // kept
  } cases[] = {{"02.06", false, false, false}, {"02.07", true, true, false},
               {"02.08", true, true, false},   {"02.09", true, true, true},
               {"03.00", true, true, true},    {"03.02", true, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    std::string old = current;
    old.replace(203, 5, c.version);
    gbl_fys_spit(path("b"), old);
    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path("b").c_str(), vers, 0), 1);
    ASSERT_EQ(Reestablish_Consistency(vers), 1);
    EXPECT_EQ(red_check_report(), "");
    const long bcs = sum_over<Face>(GEO_MODEL, FACE, sas_geo_face, GET_NUMBC);
    const long classes = sum_over<Face>(SRG_MODEL, FACE, sas_srg_face, GET_MESH_CLASS);
    const long tmpl = sum_over<Vertex>(GEO_MODEL, VERTEX, sas_geo_vertex, GET_TMPL);
    EXPECT_EQ(bcs > 0, c.bcs) << bcs;
    EXPECT_EQ(classes > 0, c.mesh_classes) << classes;
    EXPECT_EQ(tmpl > 0, c.templates) << tmpl;
    if (std::string(c.version) == "03.02") {
      ASSERT_EQ(gbl_write_fys(path("a").c_str(), "five levels", 0), 1);
      EXPECT_TRUE(gbl_fys_slurp(path("a")) == current) << "the update step changed a current file";
    }
  }
  // The tables: one step per minor version, the 3.x table's last slot empty.
  EXPECT_EQ(gbl_updateV2[6], &update26_27);
  EXPECT_EQ(gbl_updateV2[8], &update28_29);
  EXPECT_EQ(gbl_updateV3[1], &update31_32);
  EXPECT_EQ(gbl_updateV3[2], nullptr);
}

} // namespace
