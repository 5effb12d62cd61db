// A block with an interior patch read from its geometry file, every edge subdivided into six and
// every face meshed with quadrilaterals by the services alone: every subregion face has its mesh
// and its class, and the model written equals the one the program writes when the same steps
// are taken from its menus (the scripted run checks its file against the same file).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Host/host_dialogs.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

namespace {

// Everything after the model file's 512-byte header, which holds the dates of the write.
constexpr size_t kHeader = 512;

TEST_F(GblTul, SubdividedAndMeshedBlockIsTheModelTheMenusGive)
{
  gbl_fys_set_date("Tue Dec 29 05:00:00 2026");
  host_prompt_preset(GBL_VELDRIX_SCRIPTS "/block_patch.dat");
  ASSERT_EQ(gbl_read_geom(), 1);
  gbl_vldrcurr(SET_NUM_SEGS, 6, 0);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  gbl_sdv_all();
  gbl_set_elemtype(1);
  EXPECT_EQ(gbl_msh_auto(), 0) << "no face left unmeshed";
  // Every subregion face has its mesh on the mesh level; the automatic maps record no class
  // of their own, the free mesher its class 5.
  int faces = 0;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    faces++;
    const auto cls = reinterpret_cast<intptr_t>(
        sas_srg_face(GET_MESH_CLASS, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0));
    EXPECT_TRUE(cls == 0 || cls == 5) << cls;
  }
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), 7u * 36u) << "six by six quadrilaterals a face";
  EXPECT_EQ(faces, 7) << "the six sides and the interior patch";
  EXPECT_EQ(red_check_report(), "");

  const std::string out = gbl_tul_path("headless");
  host_prompt_preset(out.c_str());
  ASSERT_EQ(gbl_output_afys(), 1);
  host_prompt_preset(nullptr);
  gbl_fys_set_date(nullptr);
  const std::string got = gbl_tul_read(out + ".afys");
  const std::string want = gbl_tul_read(GBL_VELDRIX_SCRIPTS "/saving/block_patch_sdv6_quads.afys");
  std::remove((out + ".afys").c_str());
  ASSERT_GT(got.size(), kHeader);
  ASSERT_GT(want.size(), kHeader) << "the expected model file";
  EXPECT_TRUE(got.compare(kHeader, std::string::npos, want, kHeader, std::string::npos) == 0)
      << "the model differs from the one the menus give";
}

} // namespace
