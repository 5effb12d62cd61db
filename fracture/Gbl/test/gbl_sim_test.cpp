// The simulation page's boundary conditions on the cube and the cracked box: entries added and
// edited layer by layer, attached, detached, reset, deleted and shown, sets and result meshes,
// all with scripted dialogs.
#include "Gbl/gbl_sim.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Elc/mrp.h"
#include "Gas/gas_cs.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_sim_dialogs.h"
#include "Host/host_display.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_cracked_box.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

using gst::script;
using namespace red_hedit_test;

namespace {

using Lines = std::vector<std::string>;

// Drives the page functions with scripted answers and checks the outcome in up to three places:
// what the script recorded, what the gas_ tables hold, and which keys the geometry entities carry
// when asked through their Sas handlers. Answers are queued before the call that uses them, and a
// spent queue means cancel, or button 0 in a message. Keys, list positions and scroll picks are
// different numbers: attach and show calls take a position from 1, scroll picks count from 0, and
// the tables are read by key. The helpers below convert between them, build small result meshes
// and dump the tables as text for the model file test.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Asks the handler for the count and then for each slot, so the keys come back in slot order. The
// handler's result is pointer-sized and is narrowed to int by way of intptr_t.
template <class E>
std::vector<int>
carried(Sas_handler h, E *x)
{
  std::vector<int> keys;
  const int n = static_cast<int>(reinterpret_cast<intptr_t>(h(GET_NUMBC, arg(x->a_ptr), 0, 0, 0)));
  for (int i = 0; i < n; i++)
    keys.push_back(static_cast<int>(reinterpret_cast<intptr_t>(h(GET_BC, arg(x->a_ptr), i, 0, 0))));
  return keys;
}

std::vector<int>
face_bcs(Face *f)
{
  return carried(sas_geo_face, f);
}

// The message texts in order, one line each (their first lines).
std::vector<std::string>
first_lines()
{
  std::vector<std::string> out;
  for (const Lines &m : script.messages)
    out.push_back(m.empty() ? "" : m[0]);
  return out;
}

// The key stays -1 if the table call does not set it, so a failed creation shows up in later
// lookups.
int
new_face_entry(const char *name, int layers)
{
  int key = -1;
  gas_NewFaceBCs(name, layers, &key);
  return key;
}

// A failed lookup and a null name both give "", so the result can always be printed with %s.
const char *
mrp_name_of(int key)
{
  char *name = nullptr;
  return gas_GetMRPfname(key, &name) && name ? name : "";
}

// Position in the face list of the key.
int
face_pos(int key)
{
  // Positions start at 1 and the loop ends at the first one the table refuses, so 0 means the key
  // is not listed. Tests queue face_pos(key) - 1 as a scroll pick.
  for (int pos = 1;; pos++) {
    int k = -1;
    if (!gas_GetBcnumFaceBCs(pos, &k))
      return 0;
    if (k == key)
      return pos;
  }
}

// Gives each test a fresh script and fresh page globals. The page state, the current set number
// and the display record are globals, so values left by one test would otherwise reach the next.
class GblSim : public RedCrackedBox {
protected:
  void SetUp() override
  {
    RedCrackedBox::SetUp();
    elc_Init();
    gst::reset();
    gbl_sim_bc = GblSimBCState{};
    cur_bc_set_num = 0;
    host_display = HostDisplayRecord{};
  }
  void TearDown() override
  {
    // These calls come before the base class tears down, while the model of the test is still in
    // place.
    OffFaceBCs(nullptr);
    OffEdgeBCs(nullptr);
    OffVertexBCs(nullptr);
    gst::reset();
    RedCrackedBox::TearDown();
  }
};

// ---- Entries ----

TEST_F(GblSim, NewEntriesAreProposedByCountAndRefusedUnderAnExistingName)
{
  cube();
  new_face_entry("face_bc_1", 1);
  new_face_entry("face_bc_2", 1);
  // Three entries exist, so the proposal is number 3 + 1 = 4, a name already taken here by the gap
  // at 3.
  new_face_entry("face_bc_4", 1);
  // A default answer accepts the dialog and keeps the proposed name.
  script.news.push_back({});
  gbl_sim_BCAddFace();
  EXPECT_EQ(script.proposals, Lines({"face_bc_4"}));
  EXPECT_EQ(first_lines(), Lines({"<face_bc_4> exists; boundary condition not created "}));
  int n = 0;
  EXPECT_EQ(gas_GetNumFaceBCs(&n), 3);

  // Every kind proposes by its own count; a new name is created with its layers and edited.
  script = gst::Script();
  // Counts the openings of the edit dialog. Only the vertex callback is set, so the edge and model
  // edits cancel, yet their new entries stay in the tables.
  int edited = 0;
  script.vert_edit = [&](dgbBCvt *bc, int layer, int layers, DgbBCVertUpdate) {
    edited++;
    EXPECT_STREQ(bc->name, "pin");
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(layers, 2);
    EXPECT_EQ(bc->cs_num, -1);
    return 0;
  };
  // This answer replaces the proposal vert_bc_1 and asks for two layers, which the edit callback
  // then sees.
  script.news.push_back({true, "pin", 2});
  gbl_sim_BCAddVert();
  script.news.push_back({true, "", 0});
  gbl_sim_BCAddEdge();
  script.news.push_back({true, "", 0});
  gbl_sim_BCAddModel();
  // The cancelled dialog still records its proposal, face_bc_4, while the face count stays at 3.
  script.news.push_back({false, "", 0});
  gbl_sim_BCAddFace();
  EXPECT_EQ(script.proposals, Lines({"vert_bc_1", "edge_bc_1", "model_bc_1", "face_bc_4"}));
  EXPECT_EQ(edited, 1);
  // Each add made its new entry the current one of its kind, so the current keys lead to the
  // entries just created.
  EXPECT_EQ(gas_GetVertBCNumLayers(gbl_sim_bc.cur_vert_bcnum), 2);
  EXPECT_STREQ(gas_GetEdgeBCName(gbl_sim_bc.cur_edge_bcnum), "edge_bc_1");
  EXPECT_STREQ(gas_GetModelBCName(gbl_sim_bc.cur_model_bcnum), "model_bc_1");
  EXPECT_EQ(gas_GetNumFaceBCs(&n), 3);
}

// Maps a dialog record to the table form and back. The dialog counts layers from 1 and the table
// from 0, and a layer number outside 1 to num_layers falls back to the first.
TEST_F(GblSim, ConversionsKeepEveryFieldAndTakeLayerOneOutsideTheRange)
{
  // With three layers, 3 maps to index 2, while 0, 4 and -1 lie outside the range and map to index
  // 0.
  struct Case {
    int layer_num, cur_layer;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {-1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layer_num);
    dgbBCface d{};
    d.name = const_cast<char *>("f");
    d.num_layers = 3;
    d.layer_num = c.layer_num;
    d.global_local = 2;
    d.cs_num = 4;
    d.bc_setid = 5;
    // No result mesh, so this test is about the fields alone; the check of toggles against a mesh
    // has its own test.
    d.mrp_num = -1;
    d.disp_trac1 = 1;
    d.disp_trac4 = 1;
    d.unif2 = 2.5f;
    d.unif5 = -1.0f;
    BCFaceinfo g{};
    MapDgbToGasBCFace(&d, &g);
    EXPECT_EQ(g.cur_layer, c.cur_layer);
    EXPECT_EQ(g.face_bc.local, 2);
    EXPECT_EQ(g.face_bc.cs_num, 4);
    EXPECT_EQ(g.face_bc.bc_setid, 5);
    // Toggles 1 and 4 were set to 1, so exactly those components come out true.
    const gasBoolean want[6] = {gasFalse, gasTrue, gasFalse, gasFalse, gasTrue, gasFalse};
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(g.face_bc.force[i], want[i]) << i;
    dgbBCface back{};
    MapGasToDgbBCFace(&g, &back);
    // An out-of-range number does not survive the round trip: 4 becomes index 0 and returns as
    // layer 1.
    EXPECT_EQ(back.layer_num, c.cur_layer + 1);
    EXPECT_EQ(back.disp_trac1, 1);
    EXPECT_EQ(back.disp_trac4, 1);
    EXPECT_EQ(back.disp_trac0, 0);
    EXPECT_EQ(back.unif2, 2.5f);
    EXPECT_EQ(back.unif5, -1.0f);
    EXPECT_EQ(back.cs_num, 4);
    EXPECT_EQ(back.bc_setid, 5);
  }
  // A vertex toggle counts as traction whenever it is not 0.
  dgbBCvt v{};
  v.num_layers = 1;
  // A value other than 1, to show that the test is for nonzero and not for equality with 1.
  v.disp_trac3 = 7;
  BCVertinfo gv{};
  MapDgbToGasBCVt(&v, &gv);
  EXPECT_EQ(gv.vert_bc.force[3], gasTrue);
  EXPECT_EQ(gv.vert_bc.force[0], gasFalse);
}

// Turning to another layer stores the one being left, before the dialog ends. Cancel therefore
// loses only the layer on view, and accept stores that one too.
TEST_F(GblSim, PagingStoresEveryLayerLeftEvenWhenTheDialogIsCancelled)
{
  cube();
  // Created first with the same number of layers, so that a store under the wrong key or position
  // would show up here.
  const int other = new_face_entry("other", 3);
  const int key = new_face_entry("three", 3);
  gbl_sim_bc.cur_face_bcnum = key;
  script.face_edit = [](dgbBCface *bc, int layer, int layers, DgbBCFaceUpdate update) {
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(layers, 3);
    bc->unif0 = 1.0f;
    // Stores 1.0 in layer index 0 and loads index 1 into the same record, which is why unif0 reads
    // 0 afterwards.
    update(bc, 1);
    EXPECT_EQ(bc->layer_num, 2);
    EXPECT_EQ(bc->unif0, 0.0f);
    bc->unif0 = 2.0f;
    // Makes index 1 the only layer whose first component is not a traction; new layers start with
    // it true.
    bc->disp_trac0 = 0;
    update(bc, 2);
    EXPECT_EQ(bc->layer_num, 3);
    // Typed on the last layer and then cancelled, so it is never stored: the expected values are
    // 1, 2 and 0.
    bc->unif0 = 3.0f;
    return 0;
  };
  gbl_sim_FaceBCAlterActive();
  const float want[3] = {1.0f, 2.0f, 0.0f};
  for (int l = 0; l < 3; l++) {
    gasFaceBCs r{};
    ASSERT_TRUE(gas_GetFaceBCs(key, l, &r));
    EXPECT_EQ(r.unif_val[0], want[l]) << l;
    EXPECT_EQ(r.force[0], l == 1 ? gasFalse : gasTrue) << l;
    ASSERT_TRUE(gas_GetFaceBCs(other, l, &r));
    EXPECT_EQ(r.unif_val[0], 0.0f);
  }
  // Accept stores the layer shown.
  script.face_edit = [](dgbBCface *bc, int, int, DgbBCFaceUpdate update) {
    // Turns straight from index 0 to index 2, so the 9.0 typed next belongs to the third layer and
    // is stored by the accept.
    update(bc, 2);
    bc->unif1 = 9.0f;
    return 1;
  };
  // Pick 1 is the second line of the list, the entry "three", because "other" was created before
  // it.
  script.scroll = {1};
  gbl_sim_BCEditFace();
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, key);
  gasFaceBCs r{};
  ASSERT_TRUE(gas_GetFaceBCs(key, 2, &r));
  EXPECT_EQ(r.unif_val[1], 9.0f);
}

// The show dialog uses the same paging callback type as the edit dialog, but here turning a layer
// must load without storing.
TEST_F(GblSim, ShowingAnEntryPagesItsLayersAndChangesNothing)
{
  cube();
  const int current = new_face_entry("current", 2);
  const int shown = new_face_entry("shown", 2);
  gasFaceBCs r{};
  gas_GetFaceBCs(shown, 1, &r);
  // Only layer index 1 of the shown entry gets a value, so each page turn has a visible effect.
  r.unif_val[2] = 4.0f;
  gas_SetFaceBCs(shown, 1, &r);
  gbl_sim_bc.cur_face_bcnum = current;
  script.face_show = [](dgbBCface *bc, int layer, int layers, DgbBCFaceUpdate update) {
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(layers, 2);
    bc->unif2 = 8.0f; // what a show dialog cannot do: it must not be stored
    update(bc, 1);
    EXPECT_EQ(bc->layer_num, 2);
    EXPECT_EQ(bc->unif2, 4.0f);
    // Going back is the real check: had the first turn stored its layer, 8.0 would appear here.
    update(bc, 0);
    EXPECT_EQ(bc->unif2, 0.0f);
  };
  gbl_sim_FaceBC_Display(shown);
  EXPECT_EQ(script.shown, Lines({"shown"}));
  // Showing an entry leaves the page's current entry alone, so a later edit still goes to the
  // right one.
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, current);
  // Reads both entries in full, because a store under the current key would damage the other one.
  for (int key : {current, shown})
    for (int l = 0; l < 2; l++) {
      ASSERT_TRUE(gas_GetFaceBCs(key, l, &r));
      EXPECT_EQ(r.unif_val[2], key == shown && l == 1 ? 4.0f : 0.0f);
    }
}

// A result mesh of one eight-node brick over the unit cube with the values given at every
// node under the codes; its key.
int
brick_mrp(const char *name, const std::vector<int> &codes, const std::vector<float> &values)
{
  dgbMRP rec{};
  rec.name = const_cast<char *>(name);
  rec.num_nodes = 8;
  rec.num_elems = 1;
  rec.num_node_values = static_cast<int>(codes.size());
  // The node ids run from 1 to 8, so corner i of the table below has id i + 1.
  std::vector<NodePoint> nodes;
  static const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int i = 0; i < 8; i++)
    nodes.push_back({i + 1, c[i][0], c[i][1], c[i][2]});
  rec.nodes = nodes.data();
  ElemData e{};
  e.id = 1;
  e.type = B8;
  e.mat = 1;
  e.num_nodes = 8;
  // The node order of the element class, from its natural node positions.
  for (int n = 0; n < 8; n++) {
    double r, s, t;
    // The element class decides the order of the nodes, so the connectivity is found by matching
    // signs. A natural position (1, -1, -1) matches corner (1, 0, 0), which is node 2.
    elem_class[B8].nat_coord_at_node(n, &r, &s, &t);
    for (int i = 0; i < 8; i++)
      if ((c[i][0] > 0) == (r > 0) && (c[i][1] > 0) == (s > 0) && (c[i][2] > 0) == (t > 0))
        e.conn[n] = i + 1;
  }
  rec.elems = &e;
  // A copy, because the record wants a pointer to non-const codes.
  std::vector<int> cd = codes;
  rec.node_resp_codes = cd.data();
  std::vector<NodeValues> nv(8);
  for (int i = 0; i < 8; i++) {
    nv[static_cast<size_t>(i)].node_id = i + 1;
    nv[static_cast<size_t>(i)].real_resp = 1;
    // Every node gets the same values, so the field is constant and a point anywhere in the brick
    // has a known answer.
    for (size_t k = 0; k < values.size(); k++)
      nv[static_cast<size_t>(i)].resp_value[k] = values[k];
  }
  rec.node_values = nv.data();
  gasMRPTB entry{};
  elcHandle *mesh = MapDgbToGasMRP(&rec, &entry);
  EXPECT_NE(mesh, nullptr);
  // The mesh is hashed before it goes into the table; the key returned is the one entries store in
  // mrp_num.
  EXPECT_TRUE(gas_HashMRP(&mesh));
  int key = -1;
  gas_AddMRP(entry.fname, mesh, &key);
  return key;
}

TEST_F(GblSim, AResultMeshThatContradictsTheTogglesIsReportedOncePerCode)
{
  cube();
  // Code 1 is the displacement in x, reported as Dx. It contradicts a first toggle of 1, which
  // means traction.
  const int mrp = brick_mrp("ux.mrp", {1}, {0.5f});
  dgbBCface d{};
  d.num_layers = 1;
  d.layer_num = 1;
  d.mrp_num = mrp;
  d.disp_trac0 = 1;
  BCFaceinfo g{};
  // The report goes to standard output and not to a message box, so it has to be captured.
  testing::internal::CaptureStdout();
  MapDgbToGasBCFace(&d, &g);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "No match of codes in MRP and dialog: Dx\n");
  // The mismatch is only reported; the entry keeps its mesh.
  EXPECT_EQ(g.face_bc.mrp_num, mrp);
  // With the toggle at 0 the component is a displacement, in agreement with the mesh, and nothing
  // is printed.
  d.disp_trac0 = 0;
  testing::internal::CaptureStdout();
  MapDgbToGasBCFace(&d, &g);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- Conditions on entities ----

TEST_F(GblSim, AttachingReportsCarriedAndFullEntitiesAndAttachesTheRest)
{
  // Three faces cover the three outcomes: f[0] already carries the entry, f[1] is full with six
  // others, and f[2] is free. A refusal on one face must not stop the next.
  cube();
  std::vector<Face *> f = faces_of(GEO);
  ASSERT_GE(f.size(), 3u);
  const int key = new_face_entry("load", 1);
  std::vector<int> others;
  // Six entries named o0 to o5, the most one face can carry.
  for (int i = 0; i < 6; i++)
    others.push_back(new_face_entry(std::string(1, 'o').append(std::to_string(i)).c_str(), 1));
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), key, 0, 0);
  for (int k : others)
    sas_geo_face(ADD_BC, arg(f[1]->a_ptr), k, 0, 0);
  RedFaceCollection col({f[0], f[1], f[2]});
  // Cleared after the set-up, so that the flag read below can only come from the attach call.
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  int pos = face_pos(key);
  gbl_sim_BCAttachFace(&pos, &col.col);
  EXPECT_EQ(first_lines(),
            Lines({"Face bc already attached.", "Cannot attach more than 6 bc's to the face."}));
  // The key appears once, so the repeated attach has not added a second copy.
  EXPECT_EQ(face_bcs(f[0]), std::vector<int>({key}));
  EXPECT_EQ(face_bcs(f[1]), others);
  EXPECT_EQ(face_bcs(f[2]), std::vector<int>({key}));
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, key);
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);

  // A vertex carrying the entry in a later slot gets nothing more.
  Vertex *v = verts_of(GEO)[0];
  // The vertex gets a and c but not b, which puts c in the second slot. A check of the first slot
  // alone would miss it.
  int a = -1, b = -1, c = -1;
  gas_NewVertBCs("a", 1, &a);
  gas_NewVertBCs("b", 1, &b);
  gas_NewVertBCs("c", 1, &c);
  sas_geo_vertex(ADD_BC, arg(v->a_ptr), a, 0, 0);
  sas_geo_vertex(ADD_BC, arg(v->a_ptr), c, 0, 0);
  VtData vd{v, GEO};
  gblVtCollection vc{1, &vd};
  script.messages.clear();
  // Position 3 in the vertex list is the entry c.
  int vpos = 3;
  gbl_sim_BCAttachVert(&vpos, &vc);
  EXPECT_EQ(first_lines(), Lines({"Vertex bc already attached."}));
  EXPECT_EQ(carried(sas_geo_vertex, v), std::vector<int>({a, c}));

  // Detach: the entry chosen in the list leaves the picked faces.
  script.scroll = {face_pos(key) - 1};
  // The same three faces are passed although f[1] does not carry the entry; its six others have to
  // stay untouched.
  gbl_sim_BCDetachFace(&col.col);
  EXPECT_TRUE(face_bcs(f[0]).empty());
  EXPECT_TRUE(face_bcs(f[2]).empty());
  EXPECT_EQ(face_bcs(f[1]), others);
}

// Runs the crack calls while the mesh or the surface level is current. The attachments are made on
// the geometry level, and the level that was current has to be current again afterwards.
TEST_F(GblSim, CrackFacesGetTheEntryOnBothSidesOnceWhateverLevelIsCurrent)
{
  cracked();
  const int key = new_face_entry("crack", 1);
  // The second pass meets faces that already carry the entry, so it shows both that no duplicate
  // is added and that no message appears.
  for (M_sub_type level : {MSH_MODEL, SRG_MODEL}) {
    red_setmodel(level);
    int pos = face_pos(key);
    gbl_sim_BCAttachCrackFace(&pos);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    EXPECT_EQ(red_model_level(m), level);
  }
  EXPECT_TRUE(script.messages.empty());
  // The keys are read from geometry faces, so that level is made current first.
  red_setmodel(GEO_MODEL);
  // sq_ and copy_ are the two sides of the crack; any other face must carry nothing.
  for (Face *f : faces_of(GEO))
    EXPECT_EQ(face_bcs(f), (f == sq_ || f == copy_) ? std::vector<int>({key}) : std::vector<int>())
        << (f == sq_     ? "main"
            : f == copy_ ? "other"
                         : "plain");

  // Detaching is also started from another level, to show that it finds the geometry faces by
  // itself.
  red_setmodel(MSH_MODEL);
  script.scroll = {face_pos(key) - 1};
  gbl_sim_BCDetachCrackFace();
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(face_bcs(sq_).empty());
  EXPECT_TRUE(face_bcs(copy_).empty());
}

// Follows deletion from a single entry up to all tables, checking each time that the attachments
// go along with the entries.
TEST_F(GblSim, DeletingEntriesTakesThemOffEveryEntity)
{
  cube();
  std::vector<Face *> f = faces_of(GEO);
  const int key = new_face_entry("only", 1);
  sas_geo_face(ADD_BC, arg(f[3]->a_ptr), key, 0, 0);
  gbl_sim_bc.cur_face_bcnum = key;
  script.scroll = {0};
  gbl_sim_BCDeleteFace();
  // The current key is reset to -1, so that no later call works on a deleted entry.
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, -1);
  EXPECT_TRUE(face_bcs(f[3]).empty());

  // The next attach chooses from its list: an empty one ends it.
  int pos = 1;
  RedFaceCollection col({f[0]});
  // With no current entry, the position passed in is not enough. The chooser opens, its spent
  // queue answers -1, and nothing is attached.
  gbl_sim_BCAttachFace(&pos, &col.col);
  EXPECT_TRUE(face_bcs(f[0]).empty());

  // "Delete All" on empty tables asks and changes nothing.
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  // No answer is queued, so the message gets button 0, "Yes". The change flag still stays clear,
  // because there was nothing to delete.
  gbl_sim_BCDeleteAll();
  ASSERT_EQ(script.messages.size(), 1u);
  EXPECT_EQ(script.messages[0], Lines({"Are you sure you want to delete all BC's?"}));
  EXPECT_EQ(script.buttons[0], Lines({"Yes", "No"}));
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 0);

  // Every table emptied, every attachment gone.
  const int a = new_face_entry("a", 1), b = new_face_entry("b", 1);
  // Edge and model entries join the two face entries, so that the deletion has to empty more than
  // one table.
  int e = -1, m = -1;
  gas_NewEdgeBCs("e", 1, &e);
  gas_NewModelBCs("m", &m);
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), a, 0, 0);
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), b, 0, 0);
  Model *model = nullptr;
  red_getcurrmodel(&model);
  sas_geo_model(ADD_BC, arg(model->a_ptr), m, 0, 0);
  // Button 1 is "No": both face entries survive the first call. The second call finds the queue
  // spent and gets "Yes".
  script.message_answers = {1};
  gbl_sim_BCDeleteAll();
  int n = 0;
  EXPECT_EQ(gas_GetNumFaceBCs(&n), 2);
  gbl_sim_BCDeleteAll();
  EXPECT_EQ(gas_GetNumFaceBCs(&n) + gas_GetNumEdgeBCs(&n) + gas_GetNumModelBCs(&n), 0);
  EXPECT_TRUE(face_bcs(f[0]).empty());
  EXPECT_TRUE(carried(sas_geo_model, model).empty());
}

// A reset takes entries off the faces but leaves them in the table, and it asks first.
TEST_F(GblSim, ResetsAskPerKindAndClearEveryAttachment)
{
  cube();
  std::vector<Face *> f = faces_of(GEO);
  // With no face entries in the table there is nothing to reset, and no question is asked.
  gbl_sim_ResetBCFace();
  EXPECT_TRUE(script.messages.empty());
  const int key = new_face_entry("kept", 1);
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), key, 0, 0);
  sas_geo_face(ADD_BC, arg(f[1]->a_ptr), key, 0, 0);
  // One "No" for the first call; the later ResetBCAll gets the default button 0 and goes through.
  script.message_answers = {1};
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  gbl_sim_ResetBCFace();
  EXPECT_EQ(face_bcs(f[0]), std::vector<int>({key}));
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 0);
  gbl_sim_ResetBCAll();
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);
  // Two messages in all, one per call. ResetBCAll asked only about faces, the one kind that has an
  // entry here.
  EXPECT_EQ(first_lines(), Lines({" Reset All Face BC's To Default Values ?",
                                  " Reset All Face BC's To Default Values ?"}));
  EXPECT_TRUE(face_bcs(f[0]).empty());
  EXPECT_TRUE(face_bcs(f[1]).empty());
  int n = 0;
  // Only the attachments are gone; the entry itself is still listed.
  EXPECT_EQ(gas_GetNumFaceBCs(&n), 1);
}

TEST_F(GblSim, ShowsWhatAFaceCarriesAndWhichFacesCarryAnEntry)
{
  cube();
  std::vector<Face *> f = faces_of(GEO);
  const int a = new_face_entry("first", 1), b = new_face_entry("second", 1);
  gbl_sim_BCFaceShow(f[0]);
  EXPECT_EQ(first_lines(), Lines({"No boundary condition attached!"}));
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), a, 0, 0);
  sas_geo_face(ADD_BC, arg(f[0]->a_ptr), b, 0, 0);
  // One pick for two openings: the list comes back after "second" has been shown, and the spent
  // queue then cancels it. That is why the title is recorded twice.
  script.list_picks = {1};
  gbl_sim_BCFaceShow(f[0]);
  EXPECT_EQ(script.list_titles, Lines({"2 face bc's attached", "2 face bc's attached"}));
  EXPECT_EQ(script.list_items[0], Lines({"first", "second"}));
  EXPECT_EQ(script.shown, Lines({"second"}));

  // The faces carrying the entry are highlighted, with a Finish button that takes it down.
  script.shown.clear();
  gbl_sim_BCShowFace(face_pos(b));
  EXPECT_EQ(script.shown, Lines({"second"}));
  // Unlike the display by key, showing by position makes the entry the current one.
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, b);
  EXPECT_EQ(host_display.visible, 1);
  EXPECT_EQ(host_display.live_finish, 1);
  // Pressing Finish has to remove the highlight, its segment and the button itself, all checked
  // below.
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.visible, 0);
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_display.live_segments, 0);

  // Never attached to a face, so there is nothing to highlight: a message appears and no segment
  // or button is left behind.
  const int lone = new_face_entry("lone", 1);
  script.messages.clear();
  gbl_sim_BCShowFace(face_pos(lone));
  EXPECT_EQ(first_lines(), Lines({"Face boundary condition not attached to any faces!"}));
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);

  // The page's tear-down removes a highlight left on.
  gbl_sim_BCShowFace(face_pos(a));
  EXPECT_EQ(host_display.live_segments, 1);
  // Leaves the page without pressing Finish, so the tear-down alone has to clear the segment and
  // the button.
  EXPECT_EQ(gbl_trdwn_simpage(), 1);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);
}

TEST_F(GblSim, TheFaceQueryPrintsTheMeshValuesAndTheTractionOfItsStress)
{
  cube();
  // The face of the cube on x = 1, whose outward normal is +x or -x by its orientation.
  Face *face = geo_face_where([](GeoPoint p) { return std::fabs(p.x - 1.0f) < 1e-5f; });
  ASSERT_NE(face, nullptr);
  // The first entry has no mesh and the second has one, so the query must pass over the first and
  // still print values.
  const int plain = new_face_entry("plain", 1), loaded = new_face_entry("loaded", 1);
  // Stress xx 10, yy 20, zz 30, xy 4, xz 5, yz 6.
  const int mrp = brick_mrp("stress.mrp", {20, 21, 22, 23, 24, 25}, {10, 20, 30, 4, 5, 6});
  gasFaceBCs r{};
  gas_GetFaceBCs(loaded, 0, &r);
  r.mrp_num = mrp;
  gas_SetFaceBCs(loaded, 0, &r);
  sas_geo_face(ADD_BC, arg(face->a_ptr), plain, 0, 0);
  sas_geo_face(ADD_BC, arg(face->a_ptr), loaded, 0, 0);
  // The middle of the face x = 1, which lies on the boundary of the unit brick. The field is
  // constant, so the printed values equal the node values.
  Map_pnt p = pt(face, 1.0f, 0.5f, 0.5f);
  p.face = face;
  testing::internal::CaptureStdout();
  gbl_sim_QueryFaceMRP(&p);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(script.messages.empty());
  EXPECT_NE(out.find("at point 1.000000, 0.500000, 0.500000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bc_code=20  value=10.000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bc_code=25  value=6.000000\n"), std::string::npos) << out;
  // t = S n with n = (+-1, 0, 0): the first column of S.
  const bool plus = out.find("traction values=10.000000 4.000000 5.000000\n") != std::string::npos;
  // The orientation of the face is not known here, so either sign is accepted, but all three
  // components must share it.
  const bool minus =
      out.find("traction values=-10.000000 -4.000000 -5.000000\n") != std::string::npos;
  EXPECT_TRUE(plus || minus) << out;

  // Takes the first face that is not the loaded one; it carries no entry, so the query ends with a
  // message.
  Map_pnt none = pt(faces_of(GEO)[0] == face ? faces_of(GEO)[1] : faces_of(GEO)[0], 0, 0, 0);
  gbl_sim_QueryFaceMRP(&none);
  EXPECT_EQ(first_lines(), Lines({"No boundary condition attached to face!"}));
}

// ---- Sets ----

TEST_F(GblSim, SetsAreProposedByCountAndRefusedUnderAnExistingName)
{
  cube();
  // Two default answers, each accepting the name it is offered.
  script.news = {{}, {}};
  gbl_sim_add_BCSet();
  gbl_sim_add_BCSet();
  // The default set is counted, so with only that one present the first proposal is number 1 and
  // the next is number 2.
  EXPECT_EQ(script.proposals, Lines({"BC set 1", "BC set 2"}));
  // The second proposal was renamed back to the first name by the user.
  int n = 0;
  // The default set and the two just added.
  EXPECT_EQ(gas_GetNumBCSet(&n), 3);
  script = gst::Script();
  script.news = {{true, "BC set 1", 0}};
  gbl_sim_add_BCSet();
  EXPECT_EQ(first_lines(), Lines({"<BC set 1> exists; BC set not created "}));
  EXPECT_EQ(gas_GetNumBCSet(&n), 3);
}

// A set may be deleted only if it is not the default and no layer of an entry refers to it.
// Deleting one must not renumber the others, since entries store the key.
TEST_F(GblSim, SetsInUseAndTheDefaultSetAreNotDeletedAndKeysStayAfterADeletion)
{
  cube();
  int s1 = -1, s2 = -1, s3 = -1;
  gasBCSet set{};
  std::snprintf(set.name, sizeof set.name, "one");
  gas_AddBCSet(&set, &s1);
  std::snprintf(set.name, sizeof set.name, "two");
  gas_AddBCSet(&set, &s2);
  std::snprintf(set.name, sizeof set.name, "three");
  gas_AddBCSet(&set, &s3);
  // Only the second layer will use the set, so a search of first layers alone would wrongly allow
  // the deletion.
  const int face = new_face_entry("layered", 2);
  gasFaceBCs r{};
  gas_GetFaceBCs(face, 1, &r);
  r.bc_setid = s1;
  gas_SetFaceBCs(face, 1, &r);
  // The second set is used by a vertex entry, to show that the search goes beyond the face table.
  int vert = -1;
  gas_NewVertBCs("corner", 1, &vert);
  gasVtBCs vr{};
  gas_GetVtBCs(vert, 0, &vr);
  vr.bc_setid = s2;
  gas_SetVtBCs(vert, 0, &vr);
  const int shifted = new_face_entry("third", 1);
  gas_GetFaceBCs(shifted, 0, &r);
  r.bc_setid = s3;
  gas_SetFaceBCs(shifted, 0, &r);

  // The picks are the default set, "one" and "two", and each is refused for its own reason.
  script.scroll = {0, 1, 2};
  gbl_sim_delete_BCSet();
  gbl_sim_delete_BCSet();
  gbl_sim_delete_BCSet();
  ASSERT_EQ(script.messages.size(), 3u);
  EXPECT_EQ(script.messages[0], Lines({"Cannot delete default BC set"}));
  EXPECT_EQ(script.messages[1],
            Lines({"BC set used in <layered>", "cannot delete selected entry"}));
  EXPECT_EQ(script.messages[2], Lines({"BC set used in <corner>", "cannot delete selected entry"}));
  int n = 0;
  // Default, one, two and three: none of the refused calls removed a set.
  EXPECT_EQ(gas_GetNumBCSet(&n), 4);

  // With the vertex moved to the default set, its old set goes; the third set keeps its key,
  // and the chooser answers keys.
  vr.bc_setid = 0;
  gas_SetVtBCs(vert, 0, &vr);
  // Pick 2 is "two" again, now free to go.
  script.scroll = {2};
  gbl_sim_delete_BCSet();
  EXPECT_EQ(gas_GetNumBCSet(&n), 3);
  // The entry still stores the key it had before the deletion, and that key must still lead to
  // "three".
  gas_GetFaceBCs(shifted, 0, &r);
  ASSERT_TRUE(gas_GetBCSet(r.bc_setid, &set));
  EXPECT_STREQ(set.name, "three");
  // After the deletion the list is default, one, three. Position 2 is now "three", so the chooser
  // has to return its key s3 and not the position; the -1 then cancels.
  script.scroll = {2, -1};
  int item = 0;
  EXPECT_EQ(gbl_sim_select_BCSet(&item), s3);
  EXPECT_EQ(item, s3);
  EXPECT_EQ(gbl_sim_select_BCSet(&item), -1);
  EXPECT_EQ(item, -1);
  EXPECT_EQ(script.scrolls.back(), Lines({"default BC set", "one", "three"}));
}

// ---- Result meshes ----

TEST_F(GblSim, ResultMeshesAreAddedEditedAndDeletedThroughTheDialog)
{
  // Takes a result mesh through adding, a refused duplicate name, a cancelled edit, a refused
  // deletion and a real one.
  cube();
  // An empty chooser.
  int item = 5;
  // With an empty table the chooser returns 0 and also overwrites the 5 in item.
  EXPECT_EQ(gbl_sim_MRPSelectEntry(&item), 0);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(script.scrolls.back(), Lines({}));

  std::vector<std::string> opened;
  // Plays a user who fills in one four-node element. The arrays come from utl_calloc because the
  // page reads them after the callback has returned, when locals would be gone.
  auto accept_brick = [&](dgbMRP *rec) {
    opened.emplace_back(rec->name);
    rec->created = 1;
    rec->num_nodes = 4;
    rec->num_elems = 1;
    rec->nodes = static_cast<NodePoint *>(utl_calloc(4, sizeof(NodePoint)));
    rec->elems = static_cast<ElemData *>(utl_calloc(1, sizeof(ElemData)));
    // Bit 0 of i gives x and bit 1 gives y, so nodes 10 to 13 lie at (0,0), (1,0), (0,1) and
    // (1,1).
    for (int i = 0; i < 4; i++)
      rec->nodes[i] = {10 + i, float(i & 1), float(i >> 1), 0.0f};
    rec->elems[0].id = 7;
    rec->elems[0].type = Q4;
    rec->elems[0].num_nodes = 4;
    // Nodes 12 and 13 are swapped to walk round the square; in plain order the edges would cross.
    const int conn[4] = {10, 11, 13, 12};
    for (int i = 0; i < 4; i++)
      rec->elems[0].conn[i] = conn[i];
    return 1;
  };
  script.mrp_dialog = accept_brick;
  gbl_sim_MRPAddEntry();
  // The second time the user keeps the first name.
  script.mrp_dialog = [&](dgbMRP *rec) {
    accept_brick(rec);
    rec->name = const_cast<char *>("MRP_0.mrp");
    return 1;
  };
  gbl_sim_MRPAddEntry();
  // The number in the proposal is the count of meshes, so it starts at 0, unlike those of entries
  // and sets.
  EXPECT_EQ(opened, Lines({"MRP_0.mrp", "MRP_1.mrp"}));
  EXPECT_EQ(first_lines(), Lines({"<MRP_0.mrp> exists; MRP not created "}));
  int n = 0;
  // The refused duplicate was not stored, and the first mesh is still the current one.
  ASSERT_EQ(gas_GetNumMRP(&n), 1);
  const int key = gbl_sim_CurrMRP();

  // Edit, then Cancel: the contents stay.
  script.mrp_dialog = [](dgbMRP *rec) {
    EXPECT_EQ(rec->num_nodes, 4);
    EXPECT_EQ(rec->elems[0].conn[2], 13);
    // Changes the dialog's record and then cancels, so the stored mesh must not show 99.
    rec->nodes[0].x = 99.0f;
    return 0;
  };
  script.scroll = {0};
  gbl_sim_MRPEditEntry();
  elcHandle *m = nullptr;
  ASSERT_TRUE(gas_GetMRP(key, &m));
  EXPECT_EQ(m->hash_created, 1);
  EXPECT_EQ(m->num_nodes, 4);
  // Looks at every node, so the check does not depend on the order in which the mesh stores them.
  for (int i = 0; i < 4; i++)
    EXPECT_NE(m->node_info[i].coords.x, 99.0f);

  // In use by layer 2 of a face entry: refused with that entry's name.
  const int face = new_face_entry("spread", 2);
  gasFaceBCs r{};
  gas_GetFaceBCs(face, 1, &r);
  r.mrp_num = key;
  gas_SetFaceBCs(face, 1, &r);
  script = gst::Script();
  script.scroll = {0};
  gbl_sim_MRPDeleteEntry();
  ASSERT_EQ(script.messages.size(), 1u);
  EXPECT_EQ(script.messages[0], Lines({"MRP used in <spread>", "cannot delete selected entry"}));
  EXPECT_EQ(gas_GetNumMRP(&n), 1);
  // -1 frees the mesh, after which the same deletion succeeds.
  r.mrp_num = -1;
  gas_SetFaceBCs(face, 1, &r);
  script.scroll = {0};
  gbl_sim_MRPDeleteEntry();
  EXPECT_EQ(gas_GetNumMRP(&n), 0);
  opened.clear();
  script.mrp_dialog = [&](dgbMRP *rec) {
    opened.emplace_back(rec->name);
    return 0;
  };
  gbl_sim_MRPAddEntry();
  // The table is empty again, so the count is 0 and the first name is offered once more.
  EXPECT_EQ(opened, Lines({"MRP_0.mrp"}));
}

// A mesh in the table can have elements with more nodes than the dialog's record takes. Editing is
// then refused before the dialog opens, and the stored mesh stays whole.
TEST_F(GblSim, AMeshWiderThanTheDialogsRecordIsRefusedForEditing)
{
  cube();
  // One 27-node brick.
  auto *mesh = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  mesh->num_nodes = 27;
  mesh->node_info = static_cast<elcNodeInfo *>(utl_calloc(27, sizeof(elcNodeInfo)));
  // The nodes form a 3 x 3 x 3 grid with spacing 0.5. For i = 13 all three terms are 1 / 2, so
  // node 14 is the centre of the brick.
  for (int i = 0; i < 27; i++)
    mesh->node_info[i] = {i + 1, {float(i % 3) / 2, float((i / 3) % 3) / 2, float(i / 9) / 2}};
  mesh->num_elems = 1;
  mesh->elem_info = static_cast<elcElemInfo *>(utl_calloc(1, sizeof(elcElemInfo)));
  mesh->elem_info[0].elem_num = 1;
  mesh->elem_info[0].elem_type = B27;
  mesh->elem_info[0].num_nodes = 27;
  mesh->elem_info[0].connectivity = static_cast<int *>(utl_calloc(27, sizeof(int)));
  for (int i = 0; i < 27; i++)
    mesh->elem_info[0].connectivity[i] = i + 1;
  ASSERT_TRUE(gas_HashMRP(&mesh));
  int key = -1;
  gas_AddMRP("wide.mrp", mesh, &key);
  int dialogs = 0;
  // Counts the openings and cancels, so a dialog opened in spite of the refusal would show as 1.
  script.mrp_dialog = [&](dgbMRP *) { return ++dialogs, 0; };
  script.scroll = {0};
  gbl_sim_MRPEditEntry();
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(script.messages.size(), 1u);
  EXPECT_EQ(script.messages[0][0],
            "<wide.mrp> has elements of 27 nodes; at most 20 nodes can be edited");
  elcHandle *m = nullptr;
  ASSERT_TRUE(gas_GetMRP(key, &m));
  EXPECT_EQ(m->hash_created, 1);
  EXPECT_EQ(m->elem_info[0].num_nodes, 27);
}

// Writes a dialog record to a file and reads it into an empty one. Node and element values are
// both present, so every section of the record takes part.
TEST_F(GblSim, AResultMeshExportedAndImportedEqualsTheFirstFieldByField)
{
  dgbMRP rec{};
  rec.created = 1;
  rec.name = const_cast<char *>("field.mrp");
  rec.num_nodes = 3;
  rec.num_elems = 1;
  rec.num_node_values = 2;
  rec.num_elem_values = 1;
  rec.extrapolate = 1;
  NodePoint nodes[3] = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0.5f}};
  rec.nodes = nodes;
  ElemData e{};
  e.id = 4;
  e.type = T3;
  e.mat = 2;
  e.num_nodes = 3;
  e.conn[0] = 1;
  e.conn[1] = 2;
  e.conn[2] = 3;
  rec.elems = &e;
  // Two codes per node and one per element, so a mix-up of the two counts would shift the values
  // read back.
  int ncodes[2] = {1, 20};
  int ecodes[1] = {10};
  rec.node_resp_codes = ncodes;
  rec.elem_resp_codes = ecodes;
  NodeValues nv[3] = {};
  for (int i = 0; i < 3; i++) {
    nv[i].node_id = i + 1;
    nv[i].real_resp = 1;
    // The values are multiples of a quarter, exact in binary, so the checks below can ask for
    // equality without a tolerance.
    nv[i].resp_value[0] = 0.25f * float(i);
    nv[i].resp_value[1] = -3.5f + float(i);
  }
  rec.node_values = nv;
  ElemValues ev{};
  ev.elem_id = 4;
  ev.real_resp = 1;
  // The first index is the node of the element and the second the code: nodes 0 to 2 get 7, 8 and
  // 9.
  for (int j = 0; j < 3; j++)
    ev.resp_value[j][0] = 7.0f + float(j);
  rec.elem_values = &ev;

  FILE *fp = std::tmpfile();
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(gbl_sim_MRPwrite(fp, rec.name, &rec), 1);
  // Reading starts at the file position, which the write left at the end.
  std::rewind(fp);
  dgbMRP back{};
  gbl_sim_MRPread(fp, const_cast<char *>("field.mrp"), &back);
  std::fclose(fp);
  ASSERT_EQ(back.created, 1);
  EXPECT_STREQ(back.name, "field.mrp");
  EXPECT_EQ(back.num_nodes, 3);
  EXPECT_EQ(back.num_elems, 1);
  EXPECT_EQ(back.num_node_values, 2);
  EXPECT_EQ(back.num_elem_values, 1);
  EXPECT_EQ(back.extrapolate, 1);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(back.nodes[i].id, nodes[i].id);
    EXPECT_EQ(back.nodes[i].x, nodes[i].x);
    EXPECT_EQ(back.nodes[i].y, nodes[i].y);
    EXPECT_EQ(back.nodes[i].z, nodes[i].z);
    EXPECT_EQ(back.node_values[i].node_id, nv[i].node_id);
    EXPECT_EQ(back.node_values[i].real_resp, 1);
    EXPECT_EQ(back.node_values[i].resp_value[0], nv[i].resp_value[0]);
    EXPECT_EQ(back.node_values[i].resp_value[1], nv[i].resp_value[1]);
    EXPECT_EQ(back.elem_values[0].resp_value[i][0], ev.resp_value[i][0]);
    EXPECT_EQ(back.elems[0].conn[i], e.conn[i]);
  }
  EXPECT_EQ(back.elems[0].id, 4);
  EXPECT_EQ(back.elems[0].type, T3);
  EXPECT_EQ(back.elems[0].mat, 2);
  EXPECT_EQ(back.elems[0].num_nodes, 3);
  EXPECT_EQ(back.node_resp_codes[0], 1);
  EXPECT_EQ(back.node_resp_codes[1], 20);
  EXPECT_EQ(back.elem_resp_codes[0], 10);
  EXPECT_EQ(back.elem_values[0].elem_id, 4);
  // Releases what the read filled in. The record rec points to local arrays and is not passed
  // here.
  FreeDgbMRP(&back);
}

// ---- The model file ----

// Every entry of the four tables with all its layers, the sets, the result meshes and what the
// geometry-level faces, edges, vertices and the model carry, as text.
std::string
tables_text()
{
  std::string out;
  // Holds one piece of text at a time; snprintf cuts a longer one, so long lines are put together
  // from several calls.
  char line[256];
  auto put = [&](const char *fmt, auto... a) {
    std::snprintf(line, sizeof line, fmt, a...);
    out += line;
  };
  int key = -1;
  // The first and next calls move key in place and return false at the end, so an empty table adds
  // no text.
  for (bool more = gas_GetFirstModelBC(&key); more; more = gas_GetNextModelBC(&key)) {
    gasModelBCs r{};
    gas_GetModelBCs(key, 0, &r);
    put("model %d %s: %d %g %g set %d mrp %d\n", key, gas_GetModelBCName(key), r.model_bc,
        r.rotation[2], r.acceleration[1], r.bc_setid, r.mrp_num);
  }
  // One loop for the layered kinds: the caller passes that kind's table functions and a lambda
  // returning one layer by value. The layer count is asked per key, since entries differ in it.
  auto layered = [&](const char *kind, auto first, auto next, auto name, auto layers, auto get) {
    int k = -1;
    for (bool more = first(&k); more; more = next(&k))
      for (int l = 0; l < layers(k); l++) {
        decltype(get(k, l)) r = get(k, l);
        put("%s %d %s layer %d: local %d set %d cs %d", kind, k, name(k), l, r.local, r.bc_setid,
            r.cs_num);
        // Each component appears as flag/value, so a component that is not a traction with value
        // 0.5 reads 0/0.5.
        for (int c = 0; c < 6; c++)
          put(" %d/%g", int(r.force[c]), r.unif_val[c]);
        out += "\n";
      }
  };
  layered("face", gas_GetFirstFaceBC, gas_GetNextFaceBC, gas_GetFaceBCName, gas_GetFaceBCNumLayers,
          [](int k, int l) {
            gasFaceBCs r{};
            gas_GetFaceBCs(k, l, &r);
            return r;
          });
  layered("edge", gas_GetFirstEdgeBC, gas_GetNextEdgeBC, gas_GetEdgeBCName, gas_GetEdgeBCNumLayers,
          [](int k, int l) {
            gasEdgeBCs r{};
            gas_GetEdgeBCs(k, l, &r);
            return r;
          });
  layered("vert", gas_GetFirstVertBC, gas_GetNextVertBC, gas_GetVertBCName, gas_GetVertBCNumLayers,
          [](int k, int l) {
            gasVtBCs r{};
            gas_GetVtBCs(k, l, &r);
            return r;
          });
  for (bool more = gas_GetFirstBCSet(&key); more; more = gas_GetNextBCSet(&key)) {
    gasBCSet set{};
    gas_GetBCSet(key, &set);
    // The key is written beside the name, so renumbered sets would change the text even if their
    // names and order survived.
    put("set %d %s\n", key, set.name);
  }
  for (bool more = gas_GetFirstMRP(&key); more; more = gas_GetNextMRP(&key)) {
    elcHandle *m = nullptr;
    gas_GetMRP(key, &m);
    put("mrp %d %s: %d nodes %d elements\n", key, mrp_name_of(key), m->num_nodes, m->num_elems);
  }
  // The entities asked below belong to the geometry level. The call leaves that level current.
  red_setmodel(GEO_MODEL);
  for (Face *f : faces_of(GEO))
    for (int k : face_bcs(f))
      put("face carries %d\n", k);
  for (Vertex *v : verts_of(GEO))
    for (int k : carried(sas_geo_vertex, v))
      put("vertex carries %d\n", k);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  for (int k : carried(sas_geo_model, m))
    put("model carries %d\n", k);
  return out;
}

// Writes the model file, reads it back and compares the dumped tables, in both file modes. The
// references between tables are keys, so the data is chosen to make keys differ from list
// positions.
TEST_F(GblSim, EntriesLayersSetsAndResultMeshesComeBackFromTheModelFileUnderTheirKeys)
{
  cube();
  // Three sets whose keys are not their list positions, and a system of key 2.
  int s1 = -1, s2 = -1, s3 = -1;
  gasBCSet set{};
  std::snprintf(set.name, sizeof set.name, "pressure");
  gas_AddBCSet(&set, &s1);
  std::snprintf(set.name, sizeof set.name, "gone");
  gas_AddBCSet(&set, &s2);
  std::snprintf(set.name, sizeof set.name, "thermal");
  gas_AddBCSet(&set, &s3);
  // Removing the middle set leaves a gap: "thermal" keeps key 3 but is now third in a list that
  // starts with the default set. A reader that numbered the sets afresh would break the
  // references.
  ASSERT_TRUE(gas_DeleteBCSet(s2));
  gasCoordSys cs{};
  int c1 = -1, c2 = -1;
  gas_DefaultCS(&cs);
  gas_AddCS(&cs, &c1);
  gas_DefaultCS(&cs);
  gas_AddCS(&cs, &c2);
  const int mrp = brick_mrp("field.mrp", {20}, {3.0f});

  int model = -1;
  gas_NewModelBCs("spin", &model);
  gasModelBCs mr{};
  gas_GetModelBCs(model, 0, &mr);
  mr.model_bc = 1;
  mr.rotation[2] = 12.5f;
  mr.bc_setid = s3;
  gas_SetModelBCs(model, 0, &mr);
  const int face = new_face_entry("wall", 3);
  // Each layer differs from the others: the sets are 0, s1 and s3, component l is no traction and
  // holds 0.5 + l, and only the last layer has a mesh. Swapped or merged layers would change the
  // text.
  for (int l = 0; l < 3; l++) {
    gasFaceBCs r{};
    gas_GetFaceBCs(face, l, &r);
    r.bc_setid = l == 0 ? 0 : l == 1 ? s1 : s3;
    r.local = 2;
    r.cs_num = c2;
    r.force[l] = gasFalse;
    r.unif_val[l] = 0.5f + float(l);
    r.mrp_num = l == 2 ? mrp : -1;
    gas_SetFaceBCs(face, l, &r);
  }
  int edge = -1, vert = -1;
  gas_NewEdgeBCs("rim", 2, &edge);
  gasEdgeBCs er{};
  // Only the second edge layer is changed, so the first one has to come back with its defaults.
  gas_GetEdgeBCs(edge, 1, &er);
  er.bc_setid = s3;
  er.unif_val[4] = -2.0f;
  gas_SetEdgeBCs(edge, 1, &er);
  gas_NewVertBCs("pin", 1, &vert);
  gasVtBCs vr{};
  gas_GetVtBCs(vert, 0, &vr);
  vr.bc_setid = s1;
  vr.cs_num = c1;
  vr.local = 2;
  gas_SetVtBCs(vert, 0, &vr);
  std::vector<Face *> f = faces_of(GEO);
  sas_geo_face(ADD_BC, arg(f[2]->a_ptr), face, 0, 0);
  sas_geo_vertex(ADD_BC, arg(verts_of(GEO)[1]->a_ptr), vert, 0, 0);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  sas_geo_model(ADD_BC, arg(m->a_ptr), model, 0, 0);
  const std::string before = tables_text();
  // Makes sure the text really holds a reference to set key 3 and system key 2; without it the
  // comparisons below could pass on weaker data.
  ASSERT_NE(before.find("set 3 cs 2"), std::string::npos) << before;

  // A writable array, because mkdtemp puts the final name in place of the X's.
  char tmpl[] = "/tmp/gbl_sim_fys_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // A fixed date, so that files written at different moments can be compared as a whole.
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    const std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";
    ASSERT_EQ(gbl_write_fys(a.c_str(), "loads", ascii), 1);
    // A chain: a comes from the tables built above, b from reading a, and c from reading b. The
    // text has to match after each read.
    for (const std::string *from : {&a, &b}) {
      reset();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(from->c_str(), vers, ascii), 1);
      EXPECT_EQ(tables_text(), before);
      ASSERT_EQ(gbl_write_fys(from == &a ? b.c_str() : c.c_str(), "loads", ascii), 1);
    }
    // Equal files show that reading and writing again adds, drops and reorders nothing.
    EXPECT_EQ(slurp(b), slurp(c));
    EXPECT_EQ(slurp(a), slurp(b));
    // The backup names are removed too, as rmdir succeeds only on an empty directory; unlink on a
    // name that does not exist simply fails.
    for (const std::string &p : {a, b, c, a + ".bck", b + ".bck", c + ".bck"})
      unlink(p.c_str());
  }
  gbl_fys_set_date(nullptr);
  rmdir(dir.c_str());
}

} // namespace
