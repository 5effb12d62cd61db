// The attribute pages on the cube and the cracked box: materials, geometric properties,
// coordinate systems, face and edge systems, springs and data tables, with scripted dialogs.
#include "Gbl/gbl_sim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gas/gas_init.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_sim_dialogs.h"
#include "Host/host_display.h"
#include "Red/test/red_cracked_box.h"
#include "Utl/utl_mm.h"

using gst::script;
using namespace red_hedit_test;

namespace {

// A base material with temperature records at the given temperatures; its key.
int
add_material(const char *name, int kind, const std::vector<float> &temps)
{
  gasMatProps base{};
  mpInit(&base.mp_handle);
  base.mp_handle->mat_type = kind;
  std::snprintf(base.name, sizeof base.name, "%s", name);
  std::vector<gasMatProps> recs(temps.size());
  for (size_t i = 0; i < temps.size(); i++) {
    mpInit(&recs[i].mp_handle);
    recs[i].mp_handle->mat_type = kind;
    recs[i].mp_handle->ref_mat = 1;
    recs[i].mp_handle->ref_temp = temps[i];
    std::snprintf(recs[i].name, sizeof recs[i].name, "%s", name);
  }
  int key = -1;
  gas_AddMPs(&base, static_cast<int>(recs.size()), recs.data(), &key);
  return key;
}

int
temp_count(int key)
{
  gasMatProps base{};
  if (!gas_GetMPs(key, &base))
    return -1;
  gasMatProps *temps = nullptr;
  int n = 0;
  gas_GetMPs_Temp(base, &n, &temps);
  utl_free(temps);
  return n;
}

int
total_materials()
{
  int n = 0;
  return gas_GetNumMPsTotal(&n);
}

bool
changed()
{
  return gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1;
}

void
clear_changed()
{
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
}

class GblSimAttr : public RedCrackedBox {
protected:
  void SetUp() override
  {
    RedCrackedBox::SetUp();
    gst::reset();
    host_display = HostDisplayRecord{};
  }
  void TearDown() override
  {
    gst::reset();
    RedCrackedBox::TearDown();
  }
};

// ---- Materials ----

TEST_F(GblSimAttr, BatchOverwriteSetsTheActiveMaterialAndDropsItsTemperatureRecords)
{
  cube();
  const int alu = add_material("alu", 1, {100.0f, 200.0f});
  const int other = add_material("ti", 0, {300.0f});
  gasMatProps before{};
  ASSERT_TRUE(gas_GetMPs(alu, &before));
  before.mp_handle->sigma_eff = 41000.0f;
  before.mp_handle->cs_num = 2;
  gbl_sim_cur.cur_matnum = alu;
  clear_changed();

  const float temp = 150.0f, E = 1.0e7f, nu = 0.33f, rho = 2700.0f;
  EXPECT_EQ(gbl_sim_SetMP(2, "alu_batch", &temp, &E, &nu, &rho), 1);
  EXPECT_TRUE(changed());
  EXPECT_EQ(gbl_sim_cur.cur_matnum, alu);
  gasMatProps after{};
  ASSERT_TRUE(gas_GetMPs(alu, &after));
  EXPECT_STREQ(after.name, "alu_batch");
  const mpHandle &h = *after.mp_handle;
  EXPECT_EQ(h.mat_type, 2);
  EXPECT_EQ(h.ref_mat, 0);
  EXPECT_EQ(h.cs_num, 0);
  EXPECT_EQ(h.ref_temp, temp);
  EXPECT_EQ(h.E11, E);
  EXPECT_EQ(h.v12, nu);
  EXPECT_EQ(h.density, rho);
  EXPECT_EQ(h.sigma_eff, 41000.0f); // the rest is kept
  EXPECT_EQ(temp_count(alu), 0);
  // The records of the old name went with it; the other material keeps its own.
  EXPECT_EQ(temp_count(other), 1);
  EXPECT_EQ(total_materials(), 4); // steel, alu_batch, ti and ti's record

  // An active key left on a temperature record with no base material above it falls back to
  // the first material.
  gbl_sim_cur.cur_matnum = other + 1;
  EXPECT_EQ(gbl_sim_SetMP(0, "last", &temp, &E, &nu, &rho), 1);
  gasMatProps first{};
  ASSERT_TRUE(gas_GetMPs(0, &first));
  EXPECT_STREQ(first.name, "last");
  EXPECT_EQ(gbl_sim_cur.cur_matnum, 0);
}

} // namespace
