// The attribute pages on the cube and the cracked box: materials, geometric properties,
// coordinate systems, face and edge systems, springs and data tables, with scripted dialogs.
#include "Gbl/gbl_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Ait/ait.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_group.h"
#include "Gas/gas_init.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_rivet.h"
#include "Gas/gas_spring.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_sim_dialogs.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/test/red_cracked_box.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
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

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
region_material(Region *r)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_region(GET_MATNUM, arg(r->a_ptr), 0, 0, 0)));
}

std::vector<Region *>
geo_regions()
{
  std::vector<Region *> out;
  Region *first = red_hier_model(GEO_MODEL)->mr_ptr;
  for (Region *r = first; r; r = r->mr_next == first ? nullptr : r->mr_next)
    out.push_back(r);
  return out;
}

int
face_gp(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_face(GET_GPNUM, arg(f->a_ptr), 0, 0, 0)));
}

void
set_face_gp(Face *f, int key)
{
  sas_geo_face(SET_GPNUM, arg(f->a_ptr), key, 0, 0);
}

int
spdsheet(const char *name, int pairs)
{
  gasSpdSheet t{};
  std::snprintf(t.name, sizeof t.name, "%s", name);
  t.num_vals = pairs;
  for (int i = 0; i < pairs; i++) {
    t.stress[i] = 100.0f * float(i + 1);
    t.strain[i] = 0.01f * float(i + 1);
  }
  int key = -1;
  gas_AddSpdSheets(&t, &key);
  return key;
}

std::vector<std::string>
first_lines()
{
  std::vector<std::string> out;
  for (const auto &m : script.messages)
    out.push_back(m.empty() ? "" : m[0]);
  return out;
}

// The messages of the message area, as the interpreter's hook receives them.
std::vector<std::string> area;
void
record_area(MsgCode, const char *text)
{
  area.emplace_back(text ? text : "");
}

class GblSimAttr : public RedCrackedBox {
protected:
  void SetUp() override
  {
    RedCrackedBox::SetUp();
    gst::reset();
    host_display = HostDisplayRecord{};
    host_selector_preset(nullptr);
    area.clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_area;
  }
  void TearDown() override
  {
    gbl_trdwn_simMPpage();
    uikglobal.gbl_message = saved_hook_;
    host_selector_preset(nullptr);
    gst::reset();
    RedCrackedBox::TearDown();
  }
  void (*saved_hook_)(MsgCode, const char *) = nullptr;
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

TEST_F(GblSimAttr, EditingKeepsTemperatureRowsAndTheHardeningTable)
{
  cube();
  const int curve = spdsheet("curve", 3);
  const int alu = add_material("alu", 1, {100.0f, 200.0f});
  gasMatProps base{};
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  base.mp_handle->harden_num = curve;
  base.mp_handle->sigma_eff = 40000.0f;
  base.mp_handle->alpha22 = 7.0f; // no dialog shows it: it stays
  {
    gasMatProps *temps = nullptr;
    int n = 0;
    gas_GetMPs_Temp(base, &n, &temps);
    ASSERT_EQ(n, 2);
    temps[0].mp_handle->E11 = 9.0e6f;
    temps[1].mp_handle->E11 = 8.0e6f;
    utl_free(temps);
  }
  gbl_sim_cur.cur_matnum = alu;
  clear_changed();
  int seen_rows = -1;
  script.edit_mp = [&](dgbMP *mp) {
    EXPECT_EQ(mp->mat_type, 1);
    EXPECT_EQ(mp->id, alu + 1);
    seen_rows = mp->ep_iso.num_temp;
    EXPECT_STREQ(mp->ep_iso.ref_mat.harden_name, "curve");
    EXPECT_EQ(mp->ep_iso.ref_mat.sigma_eff, 40000.0f);
    EXPECT_EQ(mp->ep_iso.temp_data[0].young_modulus, 9.0e6f);
    EXPECT_EQ(mp->ep_iso.temp_data[1].ref_temp, 200.0f);
    EXPECT_STREQ(mp->ep_iso.temp_data[1].harden_name, "curve");
    return 1;
  };
  gbl_sim_MPAlterActive();
  EXPECT_EQ(seen_rows, 2);
  EXPECT_TRUE(changed());
  EXPECT_EQ(temp_count(alu), 2);
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  EXPECT_EQ(base.mp_handle->harden_num, curve);
  EXPECT_EQ(base.mp_handle->alpha22, 7.0f);
  gasMatProps *temps = nullptr;
  int n = 0;
  gas_GetMPs_Temp(base, &n, &temps);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(temps[0].mp_handle->E11, 9.0e6f);
  EXPECT_EQ(temps[0].mp_handle->ref_temp, 100.0f);
  EXPECT_EQ(temps[1].mp_handle->E11, 8.0e6f);
  EXPECT_EQ(temps[1].mp_handle->ref_temp, 200.0f);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(temps[i].mp_handle->harden_num, curve);
    EXPECT_EQ(temps[i].mp_handle->ref_mat, 1);
    EXPECT_EQ(temps[i].mp_handle->mat_type, 1);
  }
  utl_free(temps);
  EXPECT_EQ(total_materials(), 4);

  // An unknown hardening name falls back to the first data table; an orthotropic kind keeps
  // its system.
  script.edit_mp = [&](dgbMP *mp) {
    mp->mat_type = 3;
    mp->ep_ortho.cs_num = 4;
    mp->ep_ortho.ref_mat.harden_name = const_cast<char *>("nothing");
    mp->ep_ortho.num_temp = 0;
    return 1;
  };
  gbl_sim_MPAlterActive();
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  EXPECT_EQ(base.mp_handle->mat_type, 3);
  EXPECT_EQ(base.mp_handle->cs_num, 4);
  EXPECT_EQ(base.mp_handle->harden_num, gas_ValidSpdSheetNum());
  EXPECT_EQ(temp_count(alu), 0);
}

TEST_F(GblSimAttr, AddingProposesByCountRefusesKnownNamesAndCancelKeepsTheActiveMaterial)
{
  cube();
  gbl_bldup_simMPpage();
  ASSERT_EQ(script.box_titles, std::vector<std::string>({"Active Material Properties Entry:"}));
  EXPECT_EQ(script.box_lines.back(), std::vector<std::string>({"steel"}));
  std::string proposed;
  script.add_mp = [&](dgbMP *mp) {
    proposed = mp->name;
    return 0;
  };
  gbl_sim_MPAddEntry();
  EXPECT_EQ(proposed, "mat_2");
  EXPECT_EQ(gbl_sim_cur.cur_matnum, 0);
  EXPECT_EQ(script.box_lines.back(), std::vector<std::string>({"steel"}));
  EXPECT_EQ(total_materials(), 1);

  script.add_mp = [&](dgbMP *mp) {
    mp->name = const_cast<char *>("steel");
    return 1;
  };
  gbl_sim_MPAddEntry();
  EXPECT_EQ(first_lines(),
            std::vector<std::string>({"<steel> exists; material property not created "}));
  EXPECT_EQ(total_materials(), 1);

  // A new orthotropic material with one temperature row becomes active.
  script.add_mp = [&](dgbMP *mp) {
    mp->name = const_cast<char *>("carbon");
    mp->mat_type = 2;
    return 1;
  };
  script.edit_mp = [&](dgbMP *mp) {
    EXPECT_EQ(mp->mat_type, 2);
    EXPECT_STREQ(mp->name, "carbon");
    mp->le_ortho.ref_mat.E22 = 1.5e6f;
    mp->le_ortho.cs_num = 0;
    mp->le_ortho.num_temp = 1;
    mp->le_ortho.temp_data[0] = mp->le_ortho.ref_mat;
    mp->le_ortho.temp_data[0].ref_temp = 300.0f;
    return 1;
  };
  gbl_sim_MPAddEntry();
  const int carbon = gbl_sim_cur.cur_matnum;
  ASSERT_GT(carbon, 0);
  EXPECT_EQ(script.box_lines.back(), std::vector<std::string>({"carbon"}));
  EXPECT_EQ(temp_count(carbon), 1);
  gasMatProps e{};
  ASSERT_TRUE(gas_GetMPs(carbon, &e));
  EXPECT_EQ(e.mp_handle->E22, 1.5e6f);
  EXPECT_EQ(e.mp_handle->mat_type, 2);

  // The add dialog's Cancel after the chooser adds nothing and keeps the active material.
  script.add_mp = [&](dgbMP *mp) {
    mp->name = const_cast<char *>("glass");
    return 1;
  };
  script.edit_mp = nullptr;
  gbl_sim_MPAddEntry();
  EXPECT_EQ(gbl_sim_cur.cur_matnum, carbon);
  EXPECT_FALSE(gas_ReferenceMPName("glass"));
}

TEST_F(GblSimAttr, DeletingAMaterialRepointsRegionsAndLayersAndAttachingMarksTheChange)
{
  cracked();
  const int alu = add_material("alu", 0, {});
  const int ti = add_material("ti", 0, {});
  const std::vector<Region *> regions = geo_regions();
  ASSERT_GE(regions.size(), 3u); // the outer region and the box's regions

  // Attach alu to both halves: once as the active material, once from the list.
  gbl_sim_cur.cur_matnum = alu;
  for (Region *r : {regions[1], regions[2]}) {
    clear_changed();
    RegData reg{r, GEO};
    if (r == regions[1]) {
      gbl_sim_MPAttachActiveRegion(&reg);
    } else {
      int pos = 2;
      gbl_sim_MPAttachFromList(&pos, &reg);
    }
    EXPECT_TRUE(changed());
    EXPECT_EQ(region_material(r), alu);
  }
  int gp = -1;
  gas_NewGPs("shell", 2, &gp);
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(gp, 0, &lp));
  lp.mp_num = alu;
  ASSERT_TRUE(gas_SetGPs(gp, 0, &lp));
  set_face_gp(sq_, gp);
  // A property on no face is re-pointed as well: the freed slot will name another material.
  int spare = -1;
  gas_NewGPs("spare", 1, &spare);
  ASSERT_TRUE(gas_GetGPs(spare, 0, &lp));
  lp.mp_num = alu;
  ASSERT_TRUE(gas_SetGPs(spare, 0, &lp));

  // The selector offers "cancel" first, then the materials in key order.
  host_selector_preset("alu");
  gbl_sim_MPDeleteActive();
  EXPECT_NE(std::string(host_selector_last()).find("cancel\nsteel\nalu\nti\n"), std::string::npos);
  EXPECT_FALSE(gas_ReferenceMPName("alu"));
  for (Region *r : {regions[1], regions[2]})
    EXPECT_EQ(region_material(r), 0); // the active material is now the first one
  ASSERT_TRUE(gas_GetGPs(gp, 0, &lp));
  EXPECT_EQ(lp.mp_num, 0);
  ASSERT_TRUE(gas_GetGPs(spare, 0, &lp));
  EXPECT_EQ(lp.mp_num, 0);
  EXPECT_EQ(gbl_sim_cur.cur_matnum, 0);
  (void)ti;

  host_selector_preset("ti");
  gbl_sim_MPDeleteActive();
  host_selector_preset("steel");
  gbl_sim_MPDeleteActive();
  EXPECT_EQ(area, std::vector<std::string>(
                      {"Cannot delete the last remaining active material property entry."}));
  EXPECT_TRUE(gas_ReferenceMPName("steel"));
}

TEST_F(GblSimAttr, ShowingRegionsOfAMaterialLeavesOutTheOuterRegion)
{
  cracked();
  const std::vector<Region *> regions = geo_regions();
  ASSERT_GE(regions.size(), 3u);
  // Every region, the outer one too, names steel.
  for (Region *r : regions)
    sas_geo_region(SET_MATNUM, arg(r->a_ptr), 0, 0, 0);
  host_selector_preset("steel");
  gbl_sim_MPShowAll();
  EXPECT_EQ(host_display.hilite_regions, int(regions.size()) - 1);
  EXPECT_NE(host_display.last_region, regions[0]);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_display.visible, 1);
  // The page's tear-down takes the highlight away.
  gbl_trdwn_simMPpage();
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_display.live_segments, 0);
}

// ---- Geometric properties ----

gblFaceCollection
collection(std::vector<FaceData> &data, const std::vector<Face *> &faces)
{
  data.clear();
  for (Face *f : faces)
    data.push_back(FaceData{f, GEO});
  return gblFaceCollection{static_cast<int>(data.size()), data.data()};
}

TEST_F(GblSimAttr, PagingThroughANewPropertyKeepsEveryLayerEdited)
{
  cube();
  gbl_bldup_simGPpage();
  script.news.push_back({true, "wing", 3});
  std::vector<int> shown;
  script.gp_edit = [&](dgbGP *gp, int layer, int layers, DgbGPUpdate update) {
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(layers, 3);
    EXPECT_STREQ(gp->name, "wing");
    EXPECT_STREQ(gp->mp_name, "steel");
    EXPECT_STREQ(gp->low_rp_name, "spring_1");
    shown.push_back(gp->layer_num);
    update(gp, 1);
    shown.push_back(gp->layer_num);
    gp->thick = 0.25f;
    update(gp, 0);
    shown.push_back(gp->layer_num);
    gp->lay_offset = 0.01f;
    return 1;
  };
  clear_changed();
  gbl_sim_GPAddEntry();
  EXPECT_EQ(script.proposals, std::vector<std::string>({"geom_set_2"}));
  EXPECT_EQ(shown, std::vector<int>({1, 2, 1}));
  const int wing = gbl_sim_cur.cur_gpnum;
  ASSERT_EQ(gas_GetGPNumLayers(wing), 3);
  EXPECT_TRUE(changed());
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(wing, 1, &lp));
  EXPECT_EQ(lp.thickness, 0.25f);
  ASSERT_TRUE(gas_GetGPs(wing, 0, &lp));
  EXPECT_EQ(lp.thickness, 0.036f);
  EXPECT_EQ(lp.offset, 0.01f);
  EXPECT_EQ(script.box_lines.back(), std::vector<std::string>({"wing"}));

  // A name in use is refused.
  script.news.push_back({true, "wing", 1});
  gbl_sim_GPAddEntry();
  EXPECT_EQ(first_lines(),
            std::vector<std::string>({"<wing> exists; geometric property not created "}));
  gbl_trdwn_simGPpage();
  EXPECT_EQ(script.live_boxes, 0);
}

TEST_F(GblSimAttr, LayerNamesThatFitNothingGiveTheFirstMaterialAndSpring)
{
  cube();
  const int alu = add_material("alu", 0, {});
  gasSpring rivet{};
  std::snprintf(rivet.name, sizeof rivet.name, "rivet");
  int rivet_key = -1;
  gas_AddSprings(&rivet, &rivet_key);
  struct {
    const char *mp, *rp;
    int mp_key, rp_key;
  } const cases[] = {
      {"alu", "rivet", alu, rivet_key},
      {"nothing", "nothing", 0, 0},
      {nullptr, nullptr, 0, 0},
  };
  for (const auto &c : cases) {
    GPinfo info{};
    info.num_layers = 2;
    dgbGP d{};
    d.layer_num = 2;
    d.mp_name = const_cast<char *>(c.mp);
    d.low_rp_name = const_cast<char *>(c.rp);
    d.low_adh_name = const_cast<char *>(c.rp);
    MapDgbToGasGP(&d, &info);
    EXPECT_EQ(info.cur_layer, 1);
    EXPECT_EQ(info.layer_prop.mp_num, c.mp_key) << (c.mp ? c.mp : "null");
    EXPECT_EQ(info.layer_prop.low_rp_num, c.rp_key);
    EXPECT_EQ(info.layer_prop.low_adh_num, c.rp_key);
  }
}

TEST_F(GblSimAttr, DeletingAPropertyGivesItsFacesTheFirstAndAttachingMarksTheChange)
{
  cube();
  int flap = -1;
  gas_NewGPs("flap", 1, &flap);
  std::vector<FaceData> data;
  gblFaceCollection three = collection(data, {faces_[0], faces_[1], faces_[2]});
  clear_changed();
  int pos = 2;
  gbl_sim_GPAttachFromList(&pos, &three);
  EXPECT_TRUE(changed());
  EXPECT_EQ(gbl_sim_cur.cur_gpnum, flap);
  for (Face *f : {faces_[0], faces_[1], faces_[2]})
    EXPECT_EQ(face_gp(f), flap);
  EXPECT_EQ(face_gp(faces_[3]), 0);

  // Deleting the first property gives its faces "flap", now first in the list.
  host_selector_preset("geom_set_1");
  gbl_sim_GPDeleteActive();
  EXPECT_EQ(host_selector_last(), std::string("cancel\ngeom_set_1\nflap\n"));
  for (Face *f : faces_)
    EXPECT_EQ(face_gp(f), flap);
  EXPECT_EQ(gbl_sim_cur.cur_gpnum, flap);
  gbl_sim_GPDeleteActive();
  EXPECT_EQ(area, std::vector<std::string>(
                      {"Cannot delete the last remaining active geometric property entry."}));

  // The faces of a property are highlighted until the page goes.
  host_selector_preset("flap");
  gbl_sim_GPShowAll();
  EXPECT_EQ(host_display.hilite_faces, int(faces_.size()));
  EXPECT_EQ(host_display.live_finish, 1);
  gbl_trdwn_simGPpage();
  EXPECT_EQ(host_display.live_finish, 0);
}

// The two edges of a face that meet at v, the first not through w.
std::pair<Edge *, Edge *>
edges_at(Face *f, Vertex *v)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> es(static_cast<size_t>(n));
  red_g_eflist(f, es.data(), n);
  std::vector<Edge *> at;
  for (Edge *e : es) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (a == v || b == v)
      at.push_back(e);
  }
  return at.size() == 2 ? std::make_pair(at[0], at[1])
                        : std::make_pair<Edge *, Edge *>(nullptr, nullptr);
}

// The geometry-level face whose edges include e.
Face *
face_with(Edge *e)
{
  for (Face *f : faces_of(GEO)) {
    int n = 0;
    red_g_nef(f, &n);
    std::vector<Edge *> es(static_cast<size_t>(n));
    red_g_eflist(f, es.data(), n);
    if (std::find(es.begin(), es.end(), e) != es.end())
      return f;
  }
  return nullptr;
}

Vertex *
common(Edge *e, Edge *g)
{
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(e, &a0, &a1);
  red_g_ve(g, &b0, &b1);
  return a0 == b0 || a0 == b1 ? a0 : a1 == b0 || a1 == b1 ? a1 : nullptr;
}

Vertex *
far_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

int
rivet_ort_of(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_face(GET_RIVET_ORTNUM, arg(f->a_ptr), 0, 0, 0)));
}

TEST_F(GblSimAttr, RivetRowsAreOrientedByTwoTouchingEdgesOfTheFaceOrTheirMates)
{
  cracked();
  // Two crack edges meeting on the main side, each with its mate on the other side.
  Edge *e1 = crack_edge(0.5f, 0.2f, 0.5f, 0.5f);
  Edge *e2 = crack_edge(0.5f, 0.5f, 0.5f, 0.8f);
  ASSERT_NE(e1, nullptr);
  ASSERT_NE(e2, nullptr);
  red_setmodel(GEO_MODEL);
  Edge *m1 = sas_GetMateEdge(e1), *m2 = sas_GetMateEdge(e2);
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m2, nullptr);
  Face *other = face_with(m1);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(face_with(m2), other);
  ASSERT_EQ(common(e1, m2), nullptr);

  // The parallel edge picked on the main side stands for its mate on the other side's face.
  Map_pnt on_other{};
  on_other.face = other;
  EdgPnt par{e1, GEO, 0, 0, 0, 0.5f}, perp{m2, GEO, 0, 0, 0, 0.5f};
  clear_changed();
  gbl_sim_GPOrientRivet(&on_other, &par, &perp);
  EXPECT_TRUE(script.messages.empty());
  EXPECT_TRUE(changed());
  gasRivet_ort ort{};
  ASSERT_TRUE(gas_GetRivet_orts(rivet_ort_of(other), &ort));
  EXPECT_EQ(ort.rivet_ort, 1);
  EXPECT_STREQ(ort.name, "");
  Vertex *b = common(m1, m2);
  ASSERT_NE(b, nullptr);
  const GeoPoint want[3] = {xyz(far_end(m1, b)), xyz(b), xyz(far_end(m2, b))};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(ort.rivet_ref[3 * i], want[i].x) << i;
    EXPECT_EQ(ort.rivet_ref[3 * i + 1], want[i].y) << i;
    EXPECT_EQ(ort.rivet_ref[3 * i + 2], want[i].z) << i;
  }
  EXPECT_NEAR(ort.rivet_ref[1], 0.5f, 1e-6f); // the far end of the first edge, (1, 0.5, 0.2)
  EXPECT_NEAR(ort.rivet_ref[2], 0.2f, 1e-6f);
}

TEST_F(GblSimAttr, RivetOrientationRefusesEdgesOffTheFaceOrNotTouching)
{
  cube();
  red_setmodel(GEO_MODEL);
  Face *f = faces_[0];
  int n = 0;
  red_g_nef(f, &n);
  ASSERT_EQ(n, 4);
  std::vector<Edge *> es(4);
  red_g_eflist(f, es.data(), 4);
  Edge *opposite = nullptr, *next = nullptr;
  for (Edge *e : es)
    if (e != es[0])
      (common(es[0], e) ? next : opposite) = e;
  ASSERT_NE(opposite, nullptr);
  Edge *elsewhere = nullptr;
  for (Edge *e : edges_of(model(GEO)))
    if (!elsewhere && face_with(e) && std::find(es.begin(), es.end(), e) == es.end())
      elsewhere = e;
  ASSERT_NE(elsewhere, nullptr);
  struct {
    Edge *par, *perp;
    const char *text;
  } const refused[] = {
      {es[0], opposite, "No shared vertex found for selected edges!"},
      {es[0], elsewhere, "Selected edges are not on the face!"},
      {elsewhere, next, "Selected edges are not on the face!"},
  };
  Map_pnt on{};
  on.face = f;
  for (const auto &r : refused) {
    script.messages.clear();
    EdgPnt p{r.par, GEO, 0, 0, 0, 0.5f}, q{r.perp, GEO, 0, 0, 0, 0.5f};
    gbl_sim_GPOrientRivet(&on, &p, &q);
    EXPECT_EQ(first_lines(), std::vector<std::string>({r.text}));
    EXPECT_EQ(rivet_ort_of(f), -1);
  }
}

TEST_F(GblSimAttr, RivetLocationsAreDrawnOnlyWherePatternAndOrientationExist)
{
  cube();
  int lap = -1;
  gas_NewGPs("lap", 2, &lap);
  set_face_gp(faces_[0], lap);
  // Layer 2 joined by three rows of four rivets, but no orientation yet.
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(lap, 1, &lp));
  lp.conn_low_layer = 1;
  lp.num_rivet_rows = 3;
  lp.rivets_each_row = 4;
  lp.space_row = lp.space_column = 0.1f;
  ASSERT_TRUE(gas_SetGPs(lap, 1, &lp));
  host_selector_preset("layer 2");
  gbl_sim_GPShowAllRivetLoc();
  EXPECT_EQ(host_selector_last(), std::string("cancel\nlayer 1\nlayer 2\n"));
  EXPECT_EQ(first_lines(),
            std::vector<std::string>({"No rivet pattern or orientation is defined!"}));
  EXPECT_EQ(host_display.hilite_pts, 0);
  EXPECT_EQ(host_display.live_segments, 0);

  red_setmodel(GEO_MODEL);
  Vertex *corner = nullptr, *b = nullptr;
  {
    int n = 0;
    red_g_nef(faces_[0], &n);
    std::vector<Edge *> es(static_cast<size_t>(n));
    red_g_eflist(faces_[0], es.data(), n);
    red_g_ve(es[0], &corner, &b);
  }
  auto [along, across] = edges_at(faces_[0], corner);
  Map_pnt on{};
  on.face = faces_[0];
  EdgPnt par{along, GEO, 0, 0, 0, 0.5f}, perp{across, GEO, 0, 0, 0, 0.5f};
  gbl_sim_GPOrientRivet(&on, &par, &perp);
  script.messages.clear();
  gbl_sim_GPShowAllRivetLoc();
  EXPECT_TRUE(script.messages.empty());
  EXPECT_EQ(host_display.hilite_pts, 12);
  EXPECT_EQ(host_display.live_finish, 1);
  // The page's tear-down leaves the rivets; the next display replaces them.
  gbl_trdwn_simpage();
  EXPECT_EQ(host_display.live_finish, 1);
  gbl_sim_GPShowAllRivetLoc();
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_display.live_segments, 1);
  OffAllRivetLoc(nullptr);
}

// ---- Springs and data tables ----

// Echoed reports, read back from a file of their own.
class Echoes {
public:
  Echoes() : saved_file_(echo_file), saved_print_(print_echo)
  {
    echo_file = std::tmpfile();
    print_echo = 1;
  }
  ~Echoes()
  {
    std::fclose(echo_file);
    echo_file = saved_file_;
    print_echo = saved_print_;
  }
  std::string text()
  {
    std::fflush(echo_file);
    std::rewind(echo_file);
    std::string out;
    for (int c = std::fgetc(echo_file); c != EOF; c = std::fgetc(echo_file))
      out.push_back(static_cast<char>(c));
    return out;
  }

private:
  FILE *saved_file_;
  int saved_print_;
};

std::string
write_file(const std::string &dir, const char *name, const std::string &text)
{
  const std::string path = dir + "/" + name;
  FILE *f = std::fopen(path.c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return path;
}

std::string
pairs(int n)
{
  std::string out;
  for (int i = 1; i <= n; i++)
    out += std::to_string(100 * i) + " " + std::to_string(i) + ".5\n";
  return out;
}

int
sheet_count()
{
  int n = 0;
  return gas_GetNumSpdSheets(&n);
}

TEST_F(GblSimAttr, DataTableFilesAreReadOrRefusedWithTheirReport)
{
  cube();
  char tmpl[] = "/tmp/gbl_sim_table_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  struct {
    const char *file;
    std::string text;
    int pairs;          // pairs of the table added, -1 none added
    const char *report; // the last line reported
  } const cases[] = {
      {"twelve", "curve_a  extra words\n" + pairs(12), 12, nullptr},
      {"thirteen", "curve_b\n" + pairs(13), -1, "Exceeded limit error reading the file %s\n"},
      {"blank", "curve_c\n\n" + pairs(2), -1, "error reading the vertex file %s\n"},
      {"word", "curve_d\n1.0 x\n", -1, "error reading the vertex file %s\n"},
      {"known", "data_1\n" + pairs(1), -1, "error reading the file %s\n"},
      {"noname", "   \n" + pairs(1), -1, "error reading the file %s\n"},
      {"long", "curve_e\n1.0 2.0" + std::string(80, ' ') + "\n", -1,
       "error reading the vertex file %s\n"},
      {"empty_ok", "curve_f\n", 0, nullptr},
  };
  script.sheet_dialog = [](dgbSpdSheet *) { return 1; };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    Echoes echoes;
    const std::string path = write_file(dir, c.file, c.text);
    host_prompt_preset(path.c_str());
    const int before = sheet_count();
    gbl_sim_FileAddEntry();
    const std::string said = echoes.text();
    if (c.pairs < 0) {
      EXPECT_EQ(sheet_count(), before);
      char line[256];
      std::snprintf(line, sizeof line, c.report, path.c_str());
      EXPECT_NE(said.find(line), std::string::npos) << said;
    } else {
      ASSERT_EQ(sheet_count(), before + 1);
      gasSpdSheet t{};
      ASSERT_TRUE(gas_GetSpdSheets(gbl_sim_cur.cur_spdsheet_num, &t));
      EXPECT_EQ(t.num_vals, c.pairs);
      EXPECT_EQ(said, "");
      if (c.pairs == 12) {
        EXPECT_STREQ(t.name, "curve_a");
        EXPECT_EQ(t.stress[11], 1200.0f);
        EXPECT_EQ(t.strain[11], 12.5f);
      }
    }
    unlink(path.c_str());
  }
  {
    Echoes echoes;
    const std::string known = write_file(dir, "known", "data_1\n");
    host_prompt_preset(known.c_str());
    gbl_sim_FileAddEntry();
    EXPECT_NE(echoes.text().find("File already exist "), std::string::npos);
    unlink(known.c_str());
  }
  // A file that cannot be opened is reported and still leads to the dialog, on the current
  // table's name.
  Echoes echoes;
  const std::string missing = dir + "/missing";
  host_prompt_preset(missing.c_str());
  std::string shown;
  script.sheet_dialog = [&](dgbSpdSheet *d) {
    shown = d->name;
    EXPECT_EQ(d->num_vals, 0);
    return 0;
  };
  gbl_sim_FileAddEntry();
  EXPECT_EQ(echoes.text(), " Could not open the file " + missing + " \n");
  gasSpdSheet current{};
  ASSERT_TRUE(gas_GetSpdSheets(gbl_sim_cur.cur_spdsheet_num, &current));
  EXPECT_EQ(shown, current.name);
  host_prompt_preset(nullptr);
  rmdir(dir.c_str());
}

TEST_F(GblSimAttr, ANewSpringTakesTheFirstFreeNameAndConvertsTablesByName)
{
  cube();
  gasSpring s{};
  ASSERT_TRUE(gas_GetSprings(0, &s));
  std::snprintf(s.name, sizeof s.name, "spring_3");
  int third = -1;
  gas_AddSprings(&s, &third);
  const int curve = spdsheet("curve", 2);
  std::string proposed;
  script.spring_dialog = [&](dgbSpring *d) {
    proposed = d->name;
    EXPECT_STREQ(d->table_name[5], "data_1");
    d->elem_type = 1;
    d->spring_type[5] = 3;
    d->table_name[5] = const_cast<char *>("curve");
    d->table_name[4] = const_cast<char *>("unknown");
    return 1;
  };
  gbl_sim_SpringAddEntry();
  EXPECT_EQ(proposed, "spring_4");
  const int added = gbl_sim_cur.cur_spring_num;
  ASSERT_TRUE(gas_GetSprings(added, &s));
  EXPECT_STREQ(s.name, "spring_4");
  EXPECT_EQ(s.elem_type, 1);
  EXPECT_EQ(s.spring_type[5], 3);
  EXPECT_EQ(s.sheet_table[5], curve);
  EXPECT_EQ(s.sheet_table[4], 0);

  // A typed-in table starts from the proposal without pairs.
  script.sheet_dialog = [&](dgbSpdSheet *d) {
    proposed = d->name;
    EXPECT_EQ(d->num_vals, 0);
    d->num_vals = 1;
    d->stress[0] = 5.0f;
    d->strain[0] = 0.5f;
    return 1;
  };
  gbl_sim_SpdSheetAddEntry();
  EXPECT_EQ(proposed, "data_3");
  gasSpdSheet t{};
  ASSERT_TRUE(gas_GetSpdSheets(gbl_sim_cur.cur_spdsheet_num, &t));
  EXPECT_STREQ(t.name, "data_3");
  EXPECT_EQ(t.num_vals, 1);
  EXPECT_EQ(t.stress[0], 5.0f);
}

TEST_F(GblSimAttr, DeletingATableOrASpringRepointsWhatUsedIt)
{
  cube();
  const int curve = spdsheet("curve", 3);
  gasSpring s{};
  ASSERT_TRUE(gas_GetSprings(0, &s));
  s.sheet_table[5] = curve; // rotation about z
  ASSERT_TRUE(gas_SetSprings(&s, 0));
  const int alu = add_material("alu", 1, {100.0f, 200.0f});
  for (int key = alu; key <= alu + 2; key++) {
    gasMatProps m{};
    ASSERT_TRUE(gas_GetMPs(key, &m));
    m.mp_handle->harden_num = curve;
  }
  gbl_sim_cur.cur_spdsheet_num = curve;
  script.scroll = {1}; // "curve"
  gbl_sim_SpdSheetDeleteEntry();
  EXPECT_FALSE(gas_ReferenceSpdSheetName("curve"));
  EXPECT_EQ(gbl_sim_cur.cur_spdsheet_num, 0);
  ASSERT_TRUE(gas_GetSprings(0, &s));
  EXPECT_EQ(s.sheet_table[5], 0);
  EXPECT_EQ(temp_count(alu), 2);
  for (int key = alu; key <= alu + 2; key++) {
    gasMatProps m{};
    ASSERT_TRUE(gas_GetMPs(key, &m));
    EXPECT_EQ(m.mp_handle->harden_num, 0) << key;
  }
  script.scroll = {0};
  gbl_sim_SpdSheetDeleteEntry();
  EXPECT_EQ(first_lines(),
            std::vector<std::string>({"Cannot delete the last remaining active entry."}));

  // A layer naming the deleted spring as rivet and as adhesive gets the first spring for both.
  gasSpring rivet{};
  std::snprintf(rivet.name, sizeof rivet.name, "rivet");
  int rivet_key = -1;
  gas_AddSprings(&rivet, &rivet_key);
  int lap = -1;
  gas_NewGPs("lap", 2, &lap);
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(lap, 1, &lp));
  lp.conn_low_layer = 2;
  lp.low_rp_num = lp.low_adh_num = rivet_key;
  ASSERT_TRUE(gas_SetGPs(lap, 1, &lp));
  set_face_gp(faces_[0], lap);
  int spare = -1;
  gas_NewGPs("spare", 1, &spare);
  ASSERT_TRUE(gas_GetGPs(spare, 0, &lp));
  lp.low_adh_num = rivet_key;
  ASSERT_TRUE(gas_SetGPs(spare, 0, &lp));
  script.messages.clear();
  script.scroll = {1};
  gbl_sim_SpringDeleteEntry();
  ASSERT_TRUE(gas_GetGPs(spare, 0, &lp));
  EXPECT_EQ(lp.low_adh_num, 0) << "a property on no face too";
  EXPECT_FALSE(gas_ReferenceSpringName("rivet"));
  ASSERT_TRUE(gas_GetGPs(lap, 1, &lp));
  EXPECT_EQ(lp.low_rp_num, 0);
  EXPECT_EQ(lp.low_adh_num, 0);
  EXPECT_EQ(lp.conn_low_layer, 2);
  script.scroll = {0};
  gbl_sim_SpringDeleteEntry();
  EXPECT_EQ(first_lines(), std::vector<std::string>(
                               {"Cannot delete the last remaining active spring property entry."}));
  EXPECT_TRUE(gas_ReferenceSpringName("spring_1"));
}

// ---- Local systems ----

template <class E>
int
opposite(Sas_handler h, E *x)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(h(GET_OPPOSITE, arg(x->a_ptr), 0, 0, 0)));
}

float
rotation(Face *f)
{
  float a = -1.0f;
  sas_geo_face(GET_ROTANG, arg(f->a_ptr), arg(&a), 0, 0);
  return a;
}

sgCoordSys
local_sys(Face *f)
{
  GeoSurfPar par{};
  sgParCenter(f, &par);
  sgCoordSys sys{};
  sgLocalSys(f, &par, &sys);
  return sys;
}

gblPtCollection
points_on(std::vector<Map_pnt> &pts, const std::vector<Face *> &faces)
{
  pts.clear();
  for (Face *f : faces) {
    Map_pnt p{};
    p.face = f;
    pts.push_back(p);
  }
  return gblPtCollection{static_cast<int>(pts.size()), pts.data()};
}

M_sub_type
current_level()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return red_model_level(m);
}

TEST_F(GblSimAttr, FaceSystemsAreReversedRotatedAndResetAndMarkTheChange)
{
  cube();
  gbl_bldup_CSFace();
  EXPECT_EQ(host_display.face_systems, 6);
  EXPECT_EQ(host_display.live_segments, 1);
  gbl_bldup_CSFace(); // the command build-up: already drawn
  EXPECT_EQ(host_display.face_systems, 6);

  Face *f = faces_[0], *g = faces_[1];
  red_setmodel(GEO_MODEL);
  const sgCoordSys start = local_sys(f);
  std::vector<Map_pnt> pts;
  gblPtCollection one = points_on(pts, {f});
  for (int flag : {1, 0}) {
    clear_changed();
    gbl_sim_ReverseFaceNormal(&one);
    EXPECT_TRUE(changed());
    EXPECT_EQ(opposite(sas_geo_face, f), flag);
    red_setmodel(GEO_MODEL);
    const sgCoordSys now = local_sys(f);
    EXPECT_NEAR(GeoDotProd(&now.n3, &start.n3), flag ? -1.0f : 1.0f, 1e-5f);
  }
  EXPECT_EQ(host_display.live_segments, 1); // redrawn in the same segment

  gblPtCollection two = points_on(pts, {f, g});
  script.rotations = {30.0f, 15.0f};
  clear_changed();
  gbl_sim_RotateFaceSys(&two);
  EXPECT_TRUE(changed());
  one = points_on(pts, {g});
  gbl_sim_RotateFaceSys(&one);
  EXPECT_EQ(script.rotation_presets, std::vector<float>({0.0f, 30.0f}));
  EXPECT_EQ(rotation(f), 30.0f);
  EXPECT_EQ(rotation(g), 45.0f);
  red_setmodel(GEO_MODEL);
  const sgCoordSys turned = local_sys(g);
  const sgCoordSys g0 = [&] {
    const float keep = rotation(g), zero = 0.0f;
    sas_geo_face(SET_ROTANG, arg(g->a_ptr), arg(&zero), 0, 0);
    const sgCoordSys s0 = local_sys(g);
    sas_geo_face(SET_ROTANG, arg(g->a_ptr), arg(&keep), 0, 0);
    return s0;
  }();
  EXPECT_NEAR(GeoDotProd(&turned.n1, &g0.n1), std::cos(45.0 * 3.141592653589793 / 180.0), 1e-5);
  gbl_sim_RotateFaceSys(&one); // cancelled
  EXPECT_EQ(rotation(g), 45.0f);

  // A reset asks first; it keeps the level that was current.
  gbl_sim_ReverseFaceNormal(&one);
  red_setmodel(SDM_MODEL);
  script.message_answers = {1};
  gbl_sim_ResetFaceSys();
  EXPECT_EQ(rotation(g), 45.0f);
  EXPECT_EQ(script.messages.back(), std::vector<std::string>({" Reset All Face Systems ?"}));
  EXPECT_EQ(script.buttons.back(), std::vector<std::string>({"Ok", "Cancel"}));
  clear_changed();
  gbl_sim_ResetFaceSys();
  EXPECT_TRUE(changed());
  EXPECT_EQ(current_level(), SDM_MODEL);
  for (Face *x : {f, g}) {
    EXPECT_EQ(rotation(x), 0.0f);
    EXPECT_EQ(opposite(sas_geo_face, x), 0);
  }
  gbl_trdwn_CSFace();
  EXPECT_EQ(host_display.live_segments, 0);
}

TEST_F(GblSimAttr, EdgeTangentsAreReversedWithTheirMatesOrTheirBranches)
{
  cracked();
  Edge *e1 = crack_edge(0.5f, 0.2f, 0.5f, 0.4f);
  Edge *e2 = crack_edge(0.2f, 0.6f, 0.4f, 0.6f);
  Edge *e3 = crack_edge(0.6f, 0.8f, 0.8f, 0.8f);
  ASSERT_TRUE(e1 && e2 && e3);
  red_setmodel(GEO_MODEL);
  Edge *m1 = sas_GetMateEdge(e1), *m2 = sas_GetMateEdge(e2), *m3 = sas_GetMateEdge(e3);
  ASSERT_TRUE(m1 && m2 && m3);
  gbl_bldup_CSEdge();
  const int drawn = host_display.edge_systems;
  EXPECT_EQ(drawn, int(edges_of(GEO_MODEL).size()));

  // A crack edge and its mate.
  std::vector<EdgeData> data{{e1, GEO}};
  gblEdgeCollection picked{1, data.data()};
  clear_changed();
  gbl_sim_ReverseEdgeTangent(&picked);
  EXPECT_TRUE(changed());
  EXPECT_EQ(opposite(sas_geo_edge, e1), 1);
  EXPECT_EQ(opposite(sas_geo_edge, m1), 1);
  EXPECT_EQ(host_display.edge_systems, 2 * drawn);

  // Two branch rings: three edges, and two.
  Edge *ring_a[3] = {e2, m2, e1};
  Edge *ring_b[2] = {e3, m3};
  ASSERT_TRUE(sas_EdgeSetBranchMates(3, ring_a));
  ASSERT_TRUE(sas_EdgeSetBranchMates(2, ring_b));
  data = {{e2, GEO}, {m3, GEO}};
  picked = gblEdgeCollection{2, data.data()};
  gbl_sim_ReverseEdgeTangent(&picked);
  struct {
    Edge *e;
    int flag;
  } const want[] = {{e2, 1}, {m2, 1}, {e1, 0}, {e3, 1}, {m3, 1}, {m1, 1}};
  for (const auto &w : want)
    EXPECT_EQ(opposite(sas_geo_edge, w.e), w.flag);

  script.message_answers = {0};
  gbl_sim_ResetEdgeSys();
  for (const auto &w : want)
    EXPECT_EQ(opposite(sas_geo_edge, w.e), 0);
  gbl_trdwn_CSEdge();
  EXPECT_EQ(host_display.live_segments, 0);
}

TEST_F(GblSimAttr, OnlyACrackTipShowsItsSystem)
{
  cracked();
  red_setmodel(GEO_MODEL);
  Vertex *tip = nullptr, *plain = nullptr;
  // A vertex of the crack's rim coded as the tip of a shell crack's front.
  for (Vertex *v : verts_of(GEO))
    (!tip && at_point(xyz(v), 1, 0, 0) ? tip : plain) = v;
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(plain, nullptr);
  sas_SetDCvt(tip, vMixedBdry);
  ASSERT_TRUE(sas_VtIsTip(tip));
  ASSERT_FALSE(sas_VtIsTip(plain));
  Echoes echoes;
  VtxPnt p{plain, GEO, 0, 0, 0};
  gbl_sim_PresentCrackTipCS(&p);
  EXPECT_EQ(echoes.text(), "The vertex chosen is not a crack tip.\n");
  EXPECT_EQ(host_display.tip_systems, 0);
  VtxPnt t{tip, GEO, 0, 0, 0};
  gbl_sim_PresentCrackTipCS(&t);
  gbl_sim_PresentCrackTipCS(&t);
  EXPECT_EQ(host_display.tip_systems, 2);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_display.live_segments, 1);
  gbl_trdwn_simpage();
  EXPECT_EQ(host_display.live_segments, 0);
}

// ---- Coordinate systems ----

int
add_cs(const char *name, std::initializer_list<float> rot = {0, 0, 0}, int vec_rot = 0)
{
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  std::snprintf(cs.name, sizeof cs.name, "%s", name);
  int i = 0;
  for (float r : rot)
    cs.cs_handle->rot[i++] = r;
  cs.cs_handle->vec_rot = vec_rot;
  int key = -1;
  gas_AddCS(&cs, &key);
  return key;
}

TEST_F(GblSimAttr, ASystemIsAddedOnceUnderItsNameAndEditedByListPosition)
{
  cube();
  script.cs_dialog = [](dgbCoordSys *cs) {
    EXPECT_STREQ(cs->name, "local coord sys");
    EXPECT_EQ(cs->vec_rot, 0);
    return 1;
  };
  gbl_sim_CSAddEntry();
  gbl_sim_CSAddEntry();
  EXPECT_EQ(first_lines(),
            std::vector<std::string>({"<local coord sys> exists; coordinate system not created "}));
  int n = 0;
  EXPECT_EQ(gas_GetNumCS(&n), 2);
  EXPECT_EQ(gbl_sim_cur.cur_cs_num, 1);

  add_cs("third");
  script.scroll = {1}; // the second position: "local coord sys"
  gbl_sim_CSDeleteEntry();
  EXPECT_EQ(script.scrolls.back(),
            std::vector<std::string>({"default coord sys", "local coord sys", "third"}));
  script.scroll = {1};
  std::string edited;
  script.cs_dialog = [&](dgbCoordSys *cs) {
    edited = cs->name;
    cs->origin[2] = 5.0f;
    return 1;
  };
  clear_changed();
  gbl_sim_CSEditEntry();
  EXPECT_EQ(script.scrolls.back(), std::vector<std::string>({"default coord sys", "third"}));
  EXPECT_EQ(edited, "third");
  EXPECT_TRUE(changed());
  gasCoordSys third{};
  ASSERT_TRUE(gas_GetCS(2, &third));
  EXPECT_EQ(third.cs_handle->origin[2], 5.0f);
}

TEST_F(GblSimAttr, TheChooserAnswersKeysAndASystemInUseIsNotDeleted)
{
  cube();
  const int one = add_cs("one"), two = add_cs("two");
  ASSERT_EQ(two, 2);
  // Positions 1 and 3 are keys 0 and 2: the dialogs store the key.
  struct {
    int pick;
    int key;
  } const cases[] = {{0, 0}, {2, two}, {-1, -1}};
  for (const auto &c : cases) {
    script.scroll = {c.pick};
    int item = 99;
    EXPECT_EQ(gbl_sim_CSSelectEntry(&item), c.key) << c.pick;
    EXPECT_EQ(item, c.key) << c.pick;
  }

  const int ortho = add_material("carbon", 2, {});
  gasMatProps m{};
  ASSERT_TRUE(gas_GetMPs(ortho, &m));
  m.mp_handle->cs_num = one;
  script.scroll = {1};
  gbl_sim_CSDeleteEntry();
  ASSERT_EQ(script.messages.size(), 1u);
  EXPECT_EQ(script.messages[0], std::vector<std::string>({"Coordinate system used in <carbon>",
                                                          "cannot delete selected entry"}));
  int n = 0;
  EXPECT_EQ(gas_GetNumCS(&n), 3);

  // A face condition's layer 2 names the system with key 2.
  int bc = -1;
  gas_NewFaceBCs("pressure", 2, &bc);
  gasFaceBCs layer{};
  ASSERT_TRUE(gas_GetFaceBCs(bc, 1, &layer));
  layer.local = 2;
  layer.cs_num = two;
  ASSERT_TRUE(gas_SetFaceBCs(bc, 1, &layer));
  script.scroll = {2};
  gbl_sim_CSDeleteEntry();
  EXPECT_EQ(script.messages.back()[0], "Coordinate system used in <pressure>");
  EXPECT_EQ(gas_GetNumCS(&n), 3);
}

TEST_F(GblSimAttr, TriadsFollowTheRotationMatrixOrTheStoredAxes)
{
  cube();
  constexpr float kTol = 1e-6f;
  struct {
    float rot[3];
    GeoPoint x, y, z;
  } const cases[] = {
      {{90, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, // about z: x along global y
      {{0, 90, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // about x
      {{0, 0, 90}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, // about y
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const auto &c : cases) {
    csHandle h{};
    h.vec_rot = 1;
    h.origin[0] = 2.0f;
    for (int i = 0; i < 3; i++)
      h.rot[i] = c.rot[i];
    GeoPoint p[4];
    gbl_sim_CSTriad(&h, 0.1f, p);
    const GeoPoint want[3] = {c.x, c.y, c.z};
    for (int j = 0; j < 3; j++) {
      EXPECT_NEAR(p[j + 1].x - p[0].x, want[j].x, kTol) << c.rot[0] << c.rot[1] << c.rot[2] << j;
      EXPECT_NEAR(p[j + 1].y - p[0].y, want[j].y, kTol) << j;
      EXPECT_NEAR(p[j + 1].z - p[0].z, want[j].z, kTol) << j;
    }
    EXPECT_EQ(p[0].x, 2.0f);
  }
  // Any angles: the axes stay an orthonormal right-handed frame.
  csHandle h{};
  h.vec_rot = 1;
  h.rot[0] = 17.0f, h.rot[1] = -41.0f, h.rot[2] = 123.0f;
  GeoPoint p[4];
  gbl_sim_CSTriad(&h, 0.1f, p);
  GeoPoint x = p[1], y = p[2], z = p[3], xy{};
  EXPECT_NEAR(GeoDotProd(&x, &y), 0.0f, kTol);
  EXPECT_NEAR(GeoDotProd(&y, &z), 0.0f, kTol);
  GeoCrossProd(&x, &y, &xy);
  EXPECT_NEAR(GeoDotProd(&xy, &z), 1.0f, 1e-5f);

  // The default system has no axes: the global ones, a tenth of the half size long.
  float center[3], half = 0;
  red_chk_modelbndbox(center, &half); // the box a geometry file's reader stores
  gbl_chk_modelsize(center, &half);
  EXPECT_NEAR(half, 0.5f, 1e-6f); // the unit cube
  script.scroll = {0};
  gbl_sim_CSDisplayEntry();
  EXPECT_EQ(host_display.triads, 1);
  const GeoPoint *t = host_display.last_triad;
  EXPECT_EQ(t[0].x, 0.0f);
  EXPECT_NEAR(t[1].x, 0.05f, kTol);
  EXPECT_NEAR(t[2].y, 0.05f, kTol);
  EXPECT_NEAR(t[3].z, 0.05f, kTol);
  EXPECT_EQ(host_display.live_finish, 1);
  // Stored axes are drawn as they are, with x cross y.
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  std::snprintf(cs.name, sizeof cs.name, "axes");
  const float local[6] = {0, 2, 0, 0, 0, 3};
  for (int i = 0; i < 6; i++)
    cs.cs_handle->local[i] = local[i];
  int key = -1;
  gas_AddCS(&cs, &key);
  script.scroll = {1};
  gbl_sim_CSDisplayEntry();
  EXPECT_EQ(host_display.live_finish, 1); // the first display gave way
  EXPECT_EQ(t[1].y, 2.0f);
  EXPECT_EQ(t[2].z, 3.0f);
  EXPECT_EQ(t[3].x, 6.0f);
  gbl_trdwn_simpage();
  EXPECT_EQ(host_display.live_finish, 0);
}

// ---- The model file and the analysis tables ----

TEST_F(GblSimAttr, EveryKindOfEntryTravelsThroughTheModelFileInBothForms)
{
  cube();
  const int curve = spdsheet("curve", 3);
  const int alu = add_material("alu", 1, {100.0f, 200.0f});
  gasMatProps m{};
  ASSERT_TRUE(gas_GetMPs(alu, &m));
  m.mp_handle->harden_num = curve;
  const int frame = add_cs("frame", {90, 0, 0}, 1);
  const int carbon = add_material("carbon", 2, {});
  ASSERT_TRUE(gas_GetMPs(carbon, &m));
  m.mp_handle->cs_num = frame;
  gasSpring rivet{};
  std::snprintf(rivet.name, sizeof rivet.name, "rivet");
  rivet.elem_type = 1;
  rivet.sheet_table[2] = curve;
  int rivet_key = -1;
  gas_AddSprings(&rivet, &rivet_key);
  int lap = -1;
  gas_NewGPs("lap", 2, &lap);
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(lap, 1, &lp));
  lp.conn_low_layer = 2;
  lp.low_rp_num = lp.low_adh_num = rivet_key;
  lp.mp_num = carbon;
  lp.num_rivet_rows = 2;
  lp.rivets_each_row = 3;
  ASSERT_TRUE(gas_SetGPs(lap, 1, &lp));

  red_setmodel(GEO_MODEL);
  Face *f = faces_[0];
  std::vector<FaceData> data;
  gblFaceCollection on_f = collection(data, {f});
  gbl_sim_cur.cur_gpnum = lap;
  gbl_sim_GPAttachActiveFace(&on_f);
  Vertex *corner = nullptr, *b = nullptr;
  {
    std::vector<Edge *> es(4);
    red_g_eflist(f, es.data(), 4);
    red_g_ve(es[0], &corner, &b);
  }
  auto [along, across] = edges_at(f, corner);
  Map_pnt on{};
  on.face = f;
  EdgPnt par{along, GEO, 0, 0, 0, 0.5f}, perp{across, GEO, 0, 0, 0, 0.5f};
  gbl_sim_GPOrientRivet(&on, &par, &perp);
  std::vector<Map_pnt> pts;
  gblPtCollection one = points_on(pts, {faces_[1]});
  gbl_sim_ReverseFaceNormal(&one);
  script.rotations = {30.0f};
  gbl_sim_RotateFaceSys(&one);
  std::vector<EdgeData> edge_data{{along, GEO}};
  gblEdgeCollection edges{1, edge_data.data()};
  gbl_sim_ReverseEdgeTangent(&edges);
  gbl_sim_cur.cur_matnum = alu;
  RegData reg{geo_regions()[1], GEO};
  gbl_sim_MPAttachActiveRegion(&reg);

  expect_round_trip("attributes");

  // What was read back.
  EXPECT_EQ(temp_count(alu), 2);
  ASSERT_TRUE(gas_GetMPs(alu, &m));
  EXPECT_STREQ(m.name, "alu");
  EXPECT_EQ(m.mp_handle->harden_num, curve);
  ASSERT_TRUE(gas_GetMPs(carbon, &m));
  EXPECT_EQ(m.mp_handle->cs_num, frame);
  gasCoordSys cs{};
  ASSERT_TRUE(gas_GetCS(frame, &cs));
  EXPECT_EQ(cs.cs_handle->rot[0], 90.0f);
  EXPECT_EQ(cs.cs_handle->vec_rot, 1);
  ASSERT_TRUE(gas_GetSprings(rivet_key, &rivet));
  EXPECT_EQ(rivet.sheet_table[2], curve);
  ASSERT_TRUE(gas_GetGPs(lap, 1, &lp));
  EXPECT_EQ(lp.rivets_each_row, 3);
  EXPECT_EQ(lp.low_adh_num, rivet_key);
  red_setmodel(GEO_MODEL);
  int laps = 0, reversed = 0, turned = 0, oriented = 0, reversed_edges = 0, alu_regions = 0;
  for (Face *x : faces_of(GEO)) {
    laps += face_gp(x) == lap;
    reversed += opposite(sas_geo_face, x) == 1;
    turned += rotation(x) == 30.0f;
    oriented += rivet_ort_of(x) >= 0;
  }
  for (Edge *e : edges_of(GEO_MODEL))
    reversed_edges += opposite(sas_geo_edge, e) == 1;
  for (Region *r : geo_regions())
    alu_regions += region_material(r) == alu;
  EXPECT_EQ(laps, 1);
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(oriented, 1);
  EXPECT_EQ(reversed_edges, 1);
  EXPECT_EQ(alu_regions, 1);
}

TEST_F(GblSimAttr, AnAttachedPropertyReachesTheAnalysisTablesBuiltNext)
{
  reset();
  Face *geo = nullptr;
  RedBlockFace square{PLAN_FACE, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {}, 0, 0};
  ASSERT_EQ(red_block_add(square, &geo), 1);
  AitSetGblAnalParams(0, 0);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  aitGeomProp before = 0;
  ASSERT_EQ(AitGetGeomPropNum(1, &before), 1);

  gasMatProps alu{};
  gas_DefaultMP(&alu);
  std::snprintf(alu.name, sizeof alu.name, "alu");
  alu.mp_handle->E11 = 1.0e7f;
  int alu_key = -1;
  gas_AddMPs(&alu, 0, nullptr, &alu_key);
  int skin = -1;
  gas_NewGPs("skin", 1, &skin);
  gasLP lp{};
  ASSERT_TRUE(gas_GetGPs(skin, 0, &lp));
  lp.mp_num = alu_key;
  lp.thickness = 0.05f;
  ASSERT_TRUE(gas_SetGPs(skin, 0, &lp));
  // The tables are built again only when the program state says they are stale.
  ASSERT_EQ(AitInitialize(aitGET), 1);
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);

  std::vector<FaceData> data;
  gblFaceCollection on = collection(data, {geo});
  gbl_sim_cur.cur_gpnum = skin;
  gbl_sim_GPAttachActiveFace(&on);
  EXPECT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  aitGeomProp after = 0;
  ASSERT_EQ(AitGetGeomPropNum(1, &after), 1);
  EXPECT_NE(after, before);
  float t = 0, ecc = 0, young = 0, nu = 0, rho = 0;
  aitMat mat = 0;
  int c = -1, geo_type = -1;
  ASSERT_EQ(AitGetGeomProps(1, &t, &ecc, &mat, &c, &geo_type), 1);
  EXPECT_EQ(t, 0.05f);
  ASSERT_EQ(AitGetMatProps(mat, &young, &nu, &rho), 1);
  EXPECT_EQ(young, 1.0e7f);
}

// ---- Cohesive surfaces ----

std::vector<std::string>
cohsurf_box()
{
  return script.box_lines.empty() ? std::vector<std::string>{} : script.box_lines.back();
}

int
active_cohsurf_faces()
{
  gasCohSurf e{};
  int key = gbl_page_selection.active_cohsurf_num;
  return key >= 0 && gas_GetCohSurf(key, &e) && e.cohsurf_handle ? e.cohsurf_handle->num_face : -1;
}

std::vector<Face *>
active_cohsurf_list()
{
  gasCohSurf e{};
  int key = gbl_page_selection.active_cohsurf_num;
  if (key < 0 || !gas_GetCohSurf(key, &e) || !e.cohsurf_handle || !e.cohsurf_handle->faces)
    return {};
  return std::vector<Face *>(e.cohsurf_handle->faces,
                             e.cohsurf_handle->faces + e.cohsurf_handle->num_face);
}

class GblSimCohSurf : public GblSimAttr {
protected:
  void TearDown() override
  {
    gbl_trdwn_cohsurfpage();
    GblSimAttr::TearDown();
  }
  void add(const char *name)
  {
    script.cohsurf_names.push_back(name);
    gbl_sim_add_CohesiveSurface();
  }
};

TEST_F(GblSimCohSurf, NewSurfacesAreProposedByCountAndFilledWithFacesAndTheirMates)
{
  cracked();
  gbl_sim_add_FaceToCohSurf(nullptr);
  EXPECT_EQ(area, std::vector<std::string>({"No active cohesive surface - faces not added"}));
  add("");
  EXPECT_EQ(script.cohsurf_shown, std::vector<std::string>({"CohesiveSurface_0"}));
  EXPECT_EQ(script.box_titles, std::vector<std::string>({"Current Cohesive Surface"}));
  EXPECT_EQ(cohsurf_box(), std::vector<std::string>({"CohesiveSurface_0", "# of Faces: 0"}));
  gasCohSurf e{};
  ASSERT_TRUE(gas_GetCohSurf(gbl_page_selection.active_cohsurf_num, &e));
  EXPECT_EQ(e.cohsurf_handle->mat.mat_id, 19);
  EXPECT_EQ(e.cohsurf_handle->mat.sigma_crit, 10.415f);

  // Highlighting a surface without faces shows nothing.
  gbl_sim_show_CohesiveSurface();
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);

  red_setmodel(GEO_MODEL);
  Face *plain = nullptr;
  for (Face *f : faces_of(GEO))
    if (!plain && f != sq_ && f != copy_)
      plain = f;
  std::vector<FaceData> data;
  gblFaceCollection two = collection(data, {sq_, plain});
  clear_changed();
  gbl_sim_add_FaceToCohSurf(&two);
  EXPECT_TRUE(changed());
  EXPECT_EQ(active_cohsurf_list(), std::vector<Face *>({sq_, copy_, plain}));
  EXPECT_EQ(cohsurf_box()[1], "# of Faces: 3");
  gbl_sim_show_CohesiveSurface();
  EXPECT_EQ(host_display.live_finish, 1);

  // The crack face takes its mate with it; each collected face takes one entry out.
  gblFaceCollection main_side = collection(data, {copy_});
  gbl_sim_delete_FaceFromCohSurf(&main_side);
  EXPECT_EQ(active_cohsurf_list(), std::vector<Face *>({copy_, plain}));
  gblFaceCollection both = collection(data, {sq_, plain});
  gbl_sim_delete_FaceFromCohSurf(&both);
  EXPECT_TRUE(active_cohsurf_list().empty());
  EXPECT_EQ(active_cohsurf_faces(), 0);

  // A, B, C less A and C leaves B.
  std::vector<Face *> abc_faces;
  for (Face *x : faces_of(GEO))
    if (abc_faces.size() < 3 && !sas_FaceHasMate(x))
      abc_faces.push_back(x);
  ASSERT_EQ(abc_faces.size(), 3u);
  gblFaceCollection abc = collection(data, abc_faces);
  gbl_sim_add_FaceToCohSurf(&abc);
  gblFaceCollection ac = collection(data, {abc_faces[0], abc_faces[2]});
  gbl_sim_delete_FaceFromCohSurf(&ac);
  EXPECT_EQ(active_cohsurf_list(), std::vector<Face *>({abc_faces[1]}));
  EXPECT_EQ(cohsurf_box()[1], "# of Faces: 1");

  // Edited under a new name and material.
  script.cohsurf_names.push_back("glue");
  gbl_sim_edit_CohesiveSurface();
  EXPECT_EQ(cohsurf_box()[0], "glue");
}

TEST_F(GblSimCohSurf, SelectAndDeleteActOnTheSurfaceChosenInTheList)
{
  cube();
  for (const char *n : {"s0", "s1", "s2", "s3"})
    add(n);
  // Keys 0..3; deleting the second leaves positions and keys apart.
  script.scroll = {1};
  gbl_sim_delete_CohesiveSurface();
  EXPECT_EQ(script.scrolls.back(), std::vector<std::string>({"s0", "s1", "s2", "s3"}));
  EXPECT_EQ(cohsurf_box()[0], "s3");
  script.scroll = {1};
  gbl_sim_select_CohesiveSurface();
  EXPECT_EQ(cohsurf_box()[0], "s2");
  EXPECT_EQ(gbl_page_selection.active_cohsurf_num, 2);
  // Deleting the active surface when it is the last of three makes the second active.
  script.scroll = {2};
  gbl_sim_select_CohesiveSurface();
  EXPECT_EQ(cohsurf_box()[0], "s3");
  script.scroll = {2};
  gbl_sim_delete_CohesiveSurface();
  EXPECT_EQ(cohsurf_box()[0], "s2");
  // The active first one goes to its successor; the only one leaves none.
  script.scroll = {0};
  gbl_sim_select_CohesiveSurface();
  script.scroll = {0};
  gbl_sim_delete_CohesiveSurface();
  EXPECT_EQ(cohsurf_box()[0], "s2");
  script.scroll = {0};
  gbl_sim_delete_CohesiveSurface();
  EXPECT_EQ(cohsurf_box(), std::vector<std::string>({"none selected", "# of Faces: 0"}));
  // Cancel changes nothing.
  add("last");
  gbl_sim_delete_CohesiveSurface();
  int n = 0;
  EXPECT_EQ(gas_GetNumCohSurf(&n), 1);
  gbl_trdwn_cohsurfpage();
  EXPECT_EQ(script.live_boxes, 0);
}

TEST_F(GblSimCohSurf, SurfacesTravelThroughTheModelFile)
{
  cube();
  add("glue");
  std::vector<FaceData> data;
  gblFaceCollection two = collection(data, {faces_[0], faces_[3]});
  gbl_sim_add_FaceToCohSurf(&two);
  expect_round_trip("cohesive");
  gasCohSurf e{};
  int key = -1;
  ASSERT_TRUE(gas_GetFirstCohSurf(&key));
  ASSERT_TRUE(gas_GetCohSurf(key, &e));
  EXPECT_STREQ(e.name, "glue");
  ASSERT_NE(e.cohsurf_handle, nullptr);
  EXPECT_EQ(e.cohsurf_handle->num_face, 2);
  EXPECT_EQ(e.cohsurf_handle->mat.initial_k, 288.036f);
}

} // namespace
