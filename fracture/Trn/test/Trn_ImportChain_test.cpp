// An imported deck carried on to the analysis: its boundary as a geometry file and its nodal
// forces as one traction result mesh per load case.
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"
#include "geom_file_reader.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(TrnImportChain, DeckBecomesAGeometryFileAndTractionsPerLoadCase)
{
  elc_Init();
  TrnTempDir dir;
  const std::string out = dir.path("cube");
  FILE *fp = std::fopen(trn_data("cube_tract.cdb").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  // Two load cases on the deck's node numbers: its four forces, and half of two of them.
  NodeForceData all[4] = {
      {1, 0, {0.5f, 0, 0}}, {3, 0, {0.5f, 0, 0}}, {5, 0, {0.5f, 0, 0}}, {7, 0, {0.5f, 0, 0}}};
  NodeForceData two[2] = {{1, 0, {0.25f, 0, 0}}, {7, 0, {0.25f, 0, 0}}};
  LoadCaseData cases[2] = {{1, 4, all}, {2, 2, two}};
  FEMData fem{};
  int ok;
  {
    testecho::Capture cap;
    ok = Trn_ReadAnsysCdb(fp, trn_data("cube_tract.cdb").c_str(), &fem, 0, nullptr, 2, cases,
                          out.c_str());
  }
  std::fclose(fp);
  ASSERT_EQ(ok, 1);

  ASSERT_EQ(Trn_ConnToShell(&fem, (out + ".dat").c_str()), 1);
  const GeomFile geom = geom_read_file(out + ".dat");
  ASSERT_TRUE(geom.ok) << geom.error;
  const GeomRegion region = geom_region(geom);
  EXPECT_TRUE(region.closed());
  EXPECT_EQ(region.faces, 6);

  ASSERT_EQ(trn_load_case_mrp(2, cases, out.c_str()), 1);
  // Each corner of the unit cube carries a tributary area of 0.75.
  const float want[2] = {0.5f / 0.75f, 0.25f / 0.75f};
  for (int c = 0; c < 2; c++) {
    SCOPED_TRACE(c);
    FILE *f = std::fopen((out + "_lc_" + std::to_string(c + 1) + ".mrp").c_str(), "r");
    ASSERT_NE(f, nullptr);
    elcHandle *h = nullptr;
    ASSERT_EQ(mrpRead(f, 1, &h), 1);
    std::fclose(f);
    ASSERT_EQ(h->num_fvs_per_node, 6);
    int loaded = 0;
    for (int n = 0; n < h->num_nodes; n++) {
      const float tx = h->node_resp[n].resp_value[0];
      if (tx != 0.0f) {
        EXPECT_NEAR(tx, want[c], 1e-5);
        loaded++;
      }
      EXPECT_EQ(h->node_resp[n].resp_value[1], 0.0f);
      EXPECT_EQ(h->node_resp[n].resp_value[2], 0.0f);
    }
    EXPECT_EQ(loaded, c == 0 ? 4 : 2);
    mrpFreeRep(h);
  }
  if (fem.num_node)
    utl_free(fem.node_info);
  if (fem.num_elem)
    utl_free(fem.elem_info);
}

} // namespace
