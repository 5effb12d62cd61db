#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_csys.h"
#include "Dgb/test/dgb_attr_fixture.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbCsys = DialogTest;

TEST_F(DgbCsys, CoordinateSystemRoundTripAndCancel)
{
  char name[] = "frame B";
  dgbCoordSys cs = {name, 1, {1, 2, 3}, {1, 0, 0, 0, 1, 0}, {0, 0, 90}, 0};
  const dgbCoordSys cs0 = cs;
  std::string oy, rz, title;
  xth::at(300, [&] {
    title = XtName(item(0));
    oy = text_of(item(8));
    rz = text_of(item(32));
    shoot("dgb_coordinate_system");
    retype(item(8), "-4.5");
    retype(item(23), "0.5");
    tick(11, 1);
    tick(1, 2);
  });
  xth::at(1400, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingCoordSys(&cs), 0);
  EXPECT_EQ(std::memcmp(&cs, &cs0, sizeof cs), 0);
  EXPECT_EQ(title, "LOCAL COORDINATE SYSTEM");
  EXPECT_EQ(oy, "2");
  EXPECT_EQ(rz, "90");

  xth::at(300, [] {
    retype(item(8), "-4.5");
    retype(item(23), "0.5");
    retype(item(3), "frame C");
    tick(11, 1);
    tick(1, 2);
  });
  xth::at(1600, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingCoordSys(&cs), 1);
  xth::pump();
  EXPECT_FLOAT_EQ(cs.origin[1], -4.5f);
  EXPECT_FLOAT_EQ(cs.local[4], 0.5f);
  EXPECT_FLOAT_EQ(cs.local[3], 0.0f);
  EXPECT_EQ(cs.vec_rot, 1);
  EXPECT_EQ(cs.type, 2);
  EXPECT_STREQ(cs.name, "frame C") << "kept past the dialog";
  EXPECT_STREQ(name, "frame B");
}

struct GpLayers {
  std::vector<dgbGP> layer;
  std::vector<dgbGP> seen;
  std::vector<std::string> seen_material; ///< the texts handed over live until the next read
  std::vector<int> to;
};
GpLayers gp_layers;
char gp_name[] = "skin", steel[] = "steel", rivet[] = "rivet";

void
gp_update(dgbGP *r, int layer)
{
  gp_layers.seen.push_back(*r);
  gp_layers.seen_material.push_back(r->mp_name ? r->mp_name : "");
  gp_layers.to.push_back(layer);
  gp_layers.layer[size_t(r->layer_num - 1)] = *r;
  gp_layers.layer[size_t(r->layer_num - 1)].mp_name = steel;
  *r = gp_layers.layer[size_t(layer)];
}

dgbGP
gp_layer(int n, int of)
{
  return {gp_name, of, n, 0, 0.5f * n, 0, steel, 1, rivet, rivet, 0.1f, 0.2f, 2 * n, 1.0f, 3, 1.5f};
}

TEST_F(DgbCsys, PropertyLayersStepThroughTheUpdateFunction)
{
  // One layer: both layer buttons insensitive.
  dgbGP one = gp_layer(1, 1);
  bool prev = true, next = true;
  xth::at(300, [&] {
    prev = XtIsSensitive(button("Prev Layer"));
    next = XtIsSensitive(button("Next Layer"));
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingGP(&one, 0, 1, gp_update), 0);
  EXPECT_FALSE(prev);
  EXPECT_FALSE(next);

  gp_layers = GpLayers();
  for (int n = 1; n <= 3; ++n)
    gp_layers.layer.push_back(gp_layer(n, 3));
  dgbGP gp = gp_layers.layer[0];
  int shown_layer = 0;
  std::string shown_thick;
  xth::at(300, [&] {
    prev = XtIsSensitive(button("Prev Layer"));
    next = XtIsSensitive(button("Next Layer"));
    retype(item(10), "0.75");
    retype(item(26), "9");
  });
  xth::at(900, [] { press("Next Layer"); });
  xth::at(1200, [&] {
    shown_layer = VyxIntFieldGetValue(item(6));
    shown_thick = text_of(item(10));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingGP(&gp, 0, 3, gp_update), 1);
  EXPECT_FALSE(prev);
  EXPECT_TRUE(next);
  EXPECT_EQ(shown_layer, 2);
  EXPECT_EQ(shown_thick, "1");
  ASSERT_EQ(gp_layers.to, std::vector<int>{1});
  EXPECT_FLOAT_EQ(gp_layers.layer[0].thick, 0.75f);
  EXPECT_EQ(gp_layers.layer[0].num_rivet_rows, 9);
  EXPECT_EQ(gp_layers.seen_material[0], "steel");
  EXPECT_EQ(gp.layer_num, 2);
  EXPECT_FLOAT_EQ(gp.thick, 1.0f);
}

TEST_F(DgbCsys, CrackRegionShowsTheRingsAroundWithoutEditing)
{
  DgbCrkReg r = {0.25f, 0, 3, 1, 6, 4, 1};
  std::string rings;
  xth::at(300, [&] {
    retype(item(8), "9");
    rings = text_of(item(8));
    tick(3, 0);  // terminate: ticked
    tick(11, 0); // mesh_volume: unticked
  });
  xth::at(1000, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingCrkReg(&r), 1);
  EXPECT_EQ(rings, "6");
  EXPECT_EQ(r.num_rings_around, 6);
  EXPECT_EQ(r.chop_ends, 1);
  EXPECT_EQ(r.subdivide_edge, 1);
  EXPECT_EQ(r.mesh_volume, 0);
  EXPECT_FLOAT_EQ(r.radius, 0.25f);
}

TEST_F(DgbCsys, MeshParametersCheckBoxesAndFactors)
{
  dgbArbMesh m = {1, 1.0f, 0.8f, 1, 1.5f, 2.0f, 0, 1, 2, 0};
  xth::at(300, [] {
    tick(7, 0);  // at_corners off
    tick(13, 0); // angle_in_cart on
    tick(17, 1);
    retype(item(16), "3");
  });
  xth::at(1000, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingArbMesh(&m), 1);
  EXPECT_EQ(m.at_corners, 0);
  EXPECT_EQ(m.angle_in_cart, 1);
  EXPECT_EQ(m.tip_templates, 1);
  EXPECT_EQ(m.template_layers, 3);
  EXPECT_EQ(m.planar_space, 1);
  EXPECT_FLOAT_EQ(m.bdry_factor, 0.8f);

  dgbArbTetMesh t = {0.5f};
  std::string shown;
  xth::at(300, [&] {
    shown = text_of(item(2));
    retype(item(2), "0.3");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingArbTetMesh(&t), 1);
  EXPECT_EQ(shown, "0.5");
  EXPECT_FLOAT_EQ(t.ref_factor, 0.3f);

  float angle = 30.0f;
  xth::at(300, [] { retype(item(2), "45"); });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingRotation(&angle), 1);
  EXPECT_FLOAT_EQ(angle, 45.0f);

  char coh_name[] = "glue";
  dgbCohSurf c = {coh_name, 2, 0, 1, 1, 1, 1, 1, 1};
  xth::at(300, [] {
    tick(3, 1);
    retype(item(17), "0.4");
  });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingCohSurf(&c), 1);
  EXPECT_EQ(c.mat_type, 1);
  EXPECT_FLOAT_EQ(c.beta, 0.4f);
  EXPECT_EQ(c.mat_id, 2);

  char set_name[] = "new set";
  dgbGP g = gp_layer(1, 1);
  g.name = set_name;
  xth::at(300, [] { retype(item(4), "3"); });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingNewGP(&g), 1);
  EXPECT_EQ(g.num_layers, 3);
  EXPECT_STREQ(g.name, "new set");
}

} // namespace
