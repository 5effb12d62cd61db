/*
 * Runs the boundary condition dialogs for edges, faces, vertices and the model, their view-only
 * forms, the naming dialogs and the show-all window on a test display. Clicks are scheduled with
 * xth::at before each blocking call and act while it waits. The list choosers are answered from
 * services.scroll in the order in which the lists open, and an empty queue means cancel. The edge
 * tests pass edge_update, which keeps the layers in a global as a real command would and records
 * what it was handed. The checks then compare labels seen on screen, the returned record and the
 * stored layers.
 */
#include <gtest/gtest.h>

// X regions renamed: the result-mesh table sees the element library's Region.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#undef Region

#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/test/dgb_attr_fixture.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_sim.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbBC = DialogTest;

// A writable array, as the name members are plain char pointers. Records built from it share one
// address, so comparing their bytes also compares the name pointer.
char name_a[] = "edge_bc_1";

/// The layers of one condition, kept as the simulation commands keep them, and every call of
/// the update function.
struct Layers {
  std::vector<dgbBCedge> layer;
  std::vector<dgbBCedge> seen; ///< the record each call was handed
  std::vector<int> to;         ///< the layer each call asked for
};
// Global because the update function is a plain function pointer and has no argument through which
// a test could pass its state.
Layers layers;

// Stores the layer being left and loads the one asked for, in the same record. The record counts
// layers from 1 and the argument from 0: with layer_num 1 and layer 1, the record goes to slot 0,
// slot 1 is loaded and layer_num becomes 2.
void
edge_update(dgbBCedge *r, int layer)
{
  layers.seen.push_back(*r);
  layers.to.push_back(layer);
  int shown = r->layer_num - 1;
  // A record without a valid layer number is not stored, but the requested layer is still loaded.
  if (shown >= 0 && shown < int(layers.layer.size()))
    layers.layer[size_t(shown)] = *r;
  *r = layers.layer[size_t(layer)];
  r->layer_num = layer + 1;
}

dgbBCedge
edge_layer(int n, float u0)
{
  dgbBCedge e = {};
  e.name = name_a;
  e.num_layers = 3;
  e.layer_num = n;
  e.mrp_num = -1;
  e.disp_trac0 = 0;
  e.unif0 = u0;
  e.disp_trac3 = 1;
  e.unif3 = 10.0f * n;
  return e;
}

// Starts from an empty log and sets unif0 to 1.5, 3.0 and 4.5 for the three layers.
void
three_layers()
{
  layers = Layers();
  for (int n = 1; n <= 3; ++n)
    layers.layer.push_back(edge_layer(n, 1.5f * n));
}

// Also false when the button is not found, so a missing button and a greyed one look the same to
// the caller.
bool
sensitive(const char *label)
{
  Widget b = button(label);
  return b && XtIsSensitive(b);
}

// Counts items until the lookup gives no widget, and so relies on the items being numbered without
// gaps from 0.
int
rows_of_shown()
{
  int n = 0;
  while (VyxDialogGetItemWidget(shown_dialog(), n))
    ++n;
  return n;
}

// Fills the tables behind the three choosers. The added set and the added system come second in
// their lists, after a default entry, while the result mesh is the first of its list.
void
tables_with_names()
{
  gas_InitBCSet();
  gasBCSet set = {"loads 2"};
  int key = 0;
  gas_AddBCSet(&set, &key);
  gas_InitCS();
  gasCoordSys cs = {};
  gas_DefaultCS(&cs);
  std::strcpy(cs.name, "frame A");
  gas_AddCS(&cs, &key);
  gas_InitMRP();
  gas_AddMRP("first.mrp", nullptr, &key);
}

// The layer argument counts from 0: Prev needs a layer above 0 and Next one below num_layers - 1.
// Layer 1 of 3 therefore has both and layer 2 of 3 only Prev. The vertex dialog has two rows
// fewer, 25 instead of 27.
TEST_F(DgbBC, LayerButtonsFollowTheShownLayer)
{
  gas_InitBCSet();
  struct Case {
    int kind; // 0 edge, 1 face, 2 vertex
    int layer, num_layers;
    bool prev, next;
    int rows;
  } cases[] = {{0, 0, 1, false, false, 27},
               {0, 0, 3, false, true, 27},
               {1, 2, 3, true, false, 27},
               {2, 1, 3, true, true, 25},
               {2, 0, 1, false, false, 25}};
  for (const Case &c : cases) {
    dgbBCedge e = edge_layer(c.layer + 1, 2.0f);
    dgbBCface f;
    // Reuses the edge record's bytes for the face, which relies on both structs having the same
    // layout.
    std::memcpy(&f, &e, sizeof f);
    dgbBCvt v = {};
    v.name = name_a;
    v.num_layers = 3;
    v.layer_num = c.layer + 1;
    v.cs_num = -1;
    v.disp_trac0 = 1;
    v.unif0 = 0.5f;
    dgbBCedge e0 = e;
    dgbBCface f0 = f;
    dgbBCvt v0 = v;
    // Preset to the opposite of what is expected, so the checks fail if the scheduled step does
    // not run.
    bool prev = !c.prev, next = !c.next;
    int rows = 0;
    std::string mrp;
    xth::at(300, [&] {
      prev = sensitive("Prev Layer");
      next = sensitive("Next Layer");
      rows = rows_of_shown();
      mrp = c.kind == 2 ? "" : label_of(item(11));
      // The first value field is item 12 for a vertex and item 14 for an edge or face. The typed 7
      // must not reach the record, because Cancel follows.
      retype(item(c.kind == 2 ? 12 : 14), "7");
    });
    xth::at(800, [] { press("Cancel"); });
    // Face and vertex get no update function, which is enough here because no layer button is
    // pressed.
    int r = c.kind == 0   ? DgbBlockingEdgeBC(&e, c.layer, c.num_layers, edge_update)
            : c.kind == 1 ? DgbBlockingFaceBC(&f, c.layer, c.num_layers, nullptr)
                          : DgbBlockingVertBC(&v, c.layer, c.num_layers, nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(prev, c.prev) << c.kind << " " << c.layer << "/" << c.num_layers;
    EXPECT_EQ(next, c.next) << c.kind << " " << c.layer << "/" << c.num_layers;
    EXPECT_EQ(rows, c.rows);
    if (c.kind != 2) {
      EXPECT_EQ(mrp, "no MRP");
    }
    EXPECT_EQ(std::memcmp(&e, &e0, sizeof e), 0) << "Cancel leaves the record";
    EXPECT_EQ(std::memcmp(&f, &f0, sizeof f), 0);
    EXPECT_EQ(std::memcmp(&v, &v0, sizeof v), 0);
  }
}

// Walks layers 1, 2, 3, 2, 1 and accepts on the first, so the update is asked for indices 1, 2, 1,
// 0. The values typed on layer 1 must survive the round trip through the store.
TEST_F(DgbBC, SteppingStoresTheLayerLeftAndShowsTheLayerReached)
{
  gas_InitBCSet();
  three_layers();
  dgbBCedge e = layers.layer[0];
  std::string shown_next, shown_back, title;
  int layer_next = 0;
  bool prev_at_last = false, next_at_last = true;
  xth::at(300, [&] {
    title = XtName(item(0));
    shoot("dgb_bc_edge");
    // Item 14 is unif0 and item 21 the choice behind disp_trac3, which edge_layer had set to 1.
    retype(item(14), "5");
    tick(21, 0);
  });
  xth::at(900, [] { press("Next Layer"); });
  xth::at(1200, [&] {
    // Layer 2 was built with 1.5 * 2, so its field reads 3.
    shown_next = text_of(item(14));
    layer_next = VyxIntFieldGetValue(item(4));
    press("Next Layer");
  });
  xth::at(1500, [&] {
    prev_at_last = sensitive("Prev Layer");
    next_at_last = sensitive("Next Layer");
    press("Prev Layer");
  });
  xth::at(1800, [] { press("Prev Layer"); });
  xth::at(2100, [&] {
    // The 5 can only come from the store, as the dialog has shown two other layers since it was
    // typed.
    shown_back = text_of(item(14));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingEdgeBC(&e, 0, 3, edge_update), 1);
  EXPECT_EQ(title, "BOUNDARY CONDITIONS FOR AN EDGE");
  EXPECT_EQ(shown_next, "3");
  EXPECT_EQ(layer_next, 2);
  EXPECT_TRUE(prev_at_last);
  EXPECT_FALSE(next_at_last);
  EXPECT_EQ(shown_back, "5");
  ASSERT_EQ(layers.to, (std::vector<int>{1, 2, 1, 0}));
  // The first step handed over the edited layer 1, which the update stored.
  EXPECT_EQ(layers.seen[0].layer_num, 1);
  EXPECT_FLOAT_EQ(layers.seen[0].unif0, 5.0f);
  EXPECT_EQ(layers.seen[0].disp_trac3, 0);
  EXPECT_FLOAT_EQ(layers.layer[0].unif0, 5.0f);
  // Layer 2 was shown twice without an edit and must keep its 3.0.
  EXPECT_FLOAT_EQ(layers.layer[1].unif0, 3.0f);
  EXPECT_FLOAT_EQ(e.unif0, 5.0f);
  EXPECT_EQ(e.disp_trac3, 0);
  EXPECT_EQ(e.layer_num, 1);
  EXPECT_STREQ(e.name, "edge_bc_1");
}

TEST_F(DgbBC, SelectorsSetTheLabelsAndAcceptStoresTheirChoices)
{
  tables_with_names();
  int second = 0;
  gas_AddMRP("second.mrp", nullptr, &second);
  dgbBCface f = {};
  f.name = name_a;
  f.num_layers = 1;
  f.layer_num = 1;
  // Choice 2 with key -1 shows "default global sys" as long as no system has been picked.
  f.global_local = 2;
  f.cs_num = -1;
  f.mrp_num = -1;
  std::string cs_before, mrp_before, set_before, cs_after, mrp_after, set_after, local;
  // The result mesh, the set and the system at list position 2; the system stored by its key.
  services.scroll = {1, 1, 1};
  int frame = -1, loads = -1;
  // These lookups take the position counted from 1, while the scripted picks count from 0, so pick
  // 1 matches position 2.
  ASSERT_TRUE(gas_GetCSnumCS(2, &frame));
  ASSERT_TRUE(gas_GetBCSetnumBCSet(2, &loads));
  xth::at(300, [&] {
    cs_before = label_of(item(6));
    mrp_before = label_of(item(11));
    set_before = label_of(item(9));
    xth::click(item(11), 5, 5);
  });
  xth::at(600, [] { xth::click(item(9), 5, 5); });
  // Choice 1 shows the local label without opening a list. That leaves the third scripted pick for
  // choice 2 in the next step, so the picks go to result mesh, set and system in this order.
  xth::at(900, [] { tick(7, 1); });
  xth::at(1200, [&] {
    local = label_of(item(6));
    tick(7, 2);
  });
  xth::at(1500, [&] {
    cs_after = label_of(item(6));
    mrp_after = label_of(item(11));
    set_after = label_of(item(9));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingFaceBC(&f, 0, 1, nullptr), 1);
  EXPECT_EQ(cs_before, "default global sys");
  EXPECT_EQ(mrp_before, "no MRP");
  EXPECT_EQ(set_before, "default BC set");
  EXPECT_EQ(local, "default local sys");
  EXPECT_EQ(cs_after, "frame A");
  EXPECT_EQ(mrp_after, "second.mrp");
  EXPECT_EQ(set_after, "loads 2");
  EXPECT_EQ(f.mrp_num, second);
  EXPECT_EQ(f.bc_setid, loads);
  EXPECT_EQ(f.cs_num, frame);
  EXPECT_EQ(f.global_local, 2);

  // A cancelled selector changes nothing.
  services = Services();
  // Starts from the accepted record, so it already has a mesh that a cancelled list could lose.
  dgbBCface g = f;
  xth::at(300, [] { xth::click(item(11), 5, 5); });
  xth::at(600, [&] {
    mrp_after = label_of(item(11));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingFaceBC(&g, 0, 1, nullptr), 1);
  // Shows that the list did open and was cancelled, rather than the click having missed the label.
  EXPECT_EQ(services.scroll_calls, 1);
  EXPECT_EQ(mrp_after, "second.mrp");
  EXPECT_EQ(g.mrp_num, second);
}

// Keys start at 0 and list positions at 1. Picking index 2 means position 3 and must store key 2,
// so a position stored in place of the key would fail.
TEST_F(DgbBC, AChosenSystemIsStoredByItsKey)
{
  tables_with_names();
  gasCoordSys cs = {};
  gas_DefaultCS(&cs);
  std::strcpy(cs.name, "frame B");
  int frame_b = -1;
  gas_AddCS(&cs, &frame_b);
  ASSERT_EQ(frame_b, 2);
  // List positions 1 and 3: the default system (key 0) and "frame B" (key 2).
  struct {
    int pick;
    int key;
    const char *label;
  } const cases[] = {{0, 0, "default coord sys"}, {2, 2, "frame B"}};
  for (const auto &c : cases) {
    // Reset for each case, so that the pick queue and the recorded list entries belong to this
    // run.
    services = Services();
    services.scroll = {c.pick};
    dgbBCface f = {};
    f.name = name_a;
    f.num_layers = 1;
    f.layer_num = 1;
    f.cs_num = -1;
    f.mrp_num = -1;
    std::string label;
    xth::at(300, [] { tick(7, 2); });
    xth::at(700, [&] {
      label = label_of(item(6));
      press("Accept");
    });
    ASSERT_EQ(DgbBlockingFaceBC(&f, 0, 1, nullptr), 1);
    EXPECT_EQ(f.cs_num, c.key) << c.pick;
    EXPECT_EQ(f.global_local, 2);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(services.scrolled.back(),
              std::vector<std::string>({"default coord sys", "frame A", "frame B"}));
  }
}

TEST_F(DgbBC, ViewDialogOnlyLoadsTheLayersItStepsThrough)
{
  tables_with_names();
  three_layers();
  // Kept because edge_update writes whatever it is handed into the store, so a changed record
  // would show up there as well.
  const std::vector<dgbBCedge> before = layers.layer;
  dgbBCedge e = layers.layer[0];
  const dgbBCedge e0 = e;
  bool value_sensitive = true;
  std::string shown;
  xth::at(300, [&] {
    // True if one of the three fields still takes input, so a single check after the call covers
    // them all.
    value_sensitive = XtIsSensitive(item(14)) || XtIsSensitive(item(7)) || XtIsSensitive(item(13));
    // Typing and clicking on disabled items must have no effect: the 99 may not appear and neither
    // label may open its list. Next Layer has to work all the same.
    retype(item(14), "99");
    xth::click(item(9), 5, 5);
    xth::click(item(11), 5, 5);
  });
  xth::at(800, [] { press("Next Layer"); });
  xth::at(1100, [&] {
    shown = text_of(item(14));
    press("Dismiss");
  });
  EXPECT_EQ(DgbBlockingShowEdgeBC(&e, 0, 3, edge_update), 0);
  EXPECT_FALSE(value_sensitive);
  EXPECT_EQ(shown, "3");
  // The dialog moved on to layer 2, yet the caller's record still holds layer 1, so the stepping
  // works on a copy.
  EXPECT_EQ(std::memcmp(&e, &e0, sizeof e), 0);
  EXPECT_EQ(services.scroll_calls, 0);
  ASSERT_EQ(layers.seen.size(), 1u);
  EXPECT_EQ(std::memcmp(&layers.seen[0], &before[0], sizeof e), 0) << "handed over as loaded";
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(&layers.layer[i], &before[i], sizeof e), 0) << "layer " << i;
}

TEST_F(DgbBC, ModelConditionEditAndView)
{
  tables_with_names();
  char name[] = "spin";
  // The last two values are z_acc and mrp_num. The acceleration is left alone by the steps and
  // must come back unchanged.
  dgbBCmodel m = {name, 0, 0, 0, 0, 0, 0, 0, -9.81f, -1};
  // Picks the first mesh, whose key is 0. That must replace the -1 and not be taken for no choice.
  services.scroll = {0};
  std::string mrp_before, mrp_after, title;
  xth::at(300, [&] {
    title = XtName(item(0));
    mrp_before = label_of(item(21));
    tick(5, 1);
    retype(item(12), "2.5");
    xth::click(item(21), 5, 5);
  });
  xth::at(900, [&] {
    mrp_after = label_of(item(21));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingModelBC(&m, nullptr), 1);
  EXPECT_EQ(title, "MODEL BOUNDARY CONDITIONS");
  EXPECT_EQ(mrp_before, "no MRP");
  EXPECT_EQ(mrp_after, "first.mrp");
  EXPECT_EQ(m.model_bc, 1);
  EXPECT_FLOAT_EQ(m.z_rot, 2.5f);
  EXPECT_FLOAT_EQ(m.z_acc, -9.81f);
  EXPECT_EQ(m.mrp_num, 0);
  EXPECT_STREQ(m.name, "spin");

  const dgbBCmodel m0 = m;
  // The edit above has already opened a list, so the view is checked against this count and not
  // against zero.
  const int lists_before = services.scroll_calls;
  bool frozen = false;
  xth::at(300, [&] {
    frozen = !XtIsSensitive(item(5)) && !XtIsSensitive(item(8));
    // Item 4 and both frozen choices must not react, so neither the list count nor a byte of the
    // record may change.
    xth::click(item(4), 5, 5);
    press("Dismiss");
  });
  EXPECT_EQ(DgbBlockingShowModelBC(&m, nullptr), 0);
  EXPECT_TRUE(frozen);
  EXPECT_EQ(services.scroll_calls, lists_before);
  EXPECT_EQ(std::memcmp(&m, &m0, sizeof m), 0);
}

TEST_F(DgbBC, NewConditionAndSetNamesOutliveTheirDialogs)
{
  // The name is left as proposed and just the layer count is edited, so both an untouched and a
  // changed field are read back.
  char proposed[] = "edge_bc_3";
  dgbBCedge e = {};
  e.name = proposed;
  e.num_layers = 1;
  xth::at(300, [] { retype(item(4), "4"); });
  xth::at(700, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingNewEdgeBC(&e), 1);
  EXPECT_STREQ(e.name, "edge_bc_3");
  EXPECT_EQ(e.num_layers, 4);

  char model_name[] = "model_bc_1";
  dgbBCmodel m = {};
  m.name = model_name;
  xth::at(300, [] { retype(item(2), "gravity"); });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingNewModelBC(&m), 1);
  EXPECT_STREQ(m.name, "gravity");

  char set_name[] = "set";
  dgbBCSet s = {set_name};
  xth::at(300, [] { retype(item(2), "winter loads"); });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingBCSet(&s), 1);
  xth::pump();
  // The set dialog is gone; the name it handed over stays readable.
  EXPECT_EQ(reinterpret_cast<CompositeWidget>(toplevel)->composite.num_children, 2u);
  EXPECT_STREQ(s.name, "winter loads");
  // Keeps the address, not the text. After Cancel the record must hold the very same pointer,
  // which an equal copy of the name would not satisfy.
  const char *kept = s.name;
  xth::at(300, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingBCSet(&s), 0);
  EXPECT_EQ(s.name, kept);
}

TEST_F(DgbBC, ShowAllWindowListsEveryKindAndShowsTheDoubleClickedOne)
{
  gas_InitBCs();
  int key = -1;
  gas_NewModelBCs("model_bc", &key);
  const std::vector<std::string> faces_named = {"face_bc_1", "face_bc_2", "face_bc_3"};
  std::vector<int> face_keys;
  for (const std::string &n : faces_named) {
    // The key of each new face condition is kept, as the window must turn a position in its list
    // into that key.
    gas_NewFaceBCs(n.c_str(), 1, &key);
    face_keys.push_back(key);
  }
  gas_NewEdgeBCs("edge_bc_1", 1, &key);
  // Set to no current condition, so the value checked after the double click can only come from
  // it.
  gbl_sim_bc.cur_face_bcnum = -1;
  DgbBCshow();
  xth::pump();
  Widget window = XtNameToWidget(toplevel, "*BCshow");
  ASSERT_NE(window, nullptr);
  // Item 6 is the list of face conditions and item 8 that of vertex conditions, which is still
  // empty at this point.
  Widget faces = VyxDialogGetItemWidget(window, 6);
  EXPECT_EQ(xth::get_strings(faces, "vyxList"), faces_named);
  EXPECT_TRUE(xth::get_strings(VyxDialogGetItemWidget(window, 8), "vyxList").empty());
  // Row positions depend on the font, so the click height is worked out from its metrics. The
  // query must name the font the list draws with.
  XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
  ASSERT_NE(f, nullptr);
  int descent = f->max_bounds.descent, row = f->max_bounds.ascent + 2 * descent;
  XFreeFont(xth::display(), f);
  Widget listbox = XtNameToWidget(faces, "listbox");
  // Aims at the middle of the second row. With an ascent of 10 and a descent of 2, a row is 14
  // high and y is 7 + 14 + 7 - 1 = 27.
  int y = 7 + row + row / 2 - descent / 2;
  // The second entry becomes current; no face carries it, which a message says.
  std::string said;
  // Scheduled before the clicks because the message waits for its button. If no message box is
  // found, said stays empty and the check below fails.
  xth::at(600, [&] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    Widget ack = box ? xth::nth_child(box, 0) : nullptr;
    said = ack ? "acknowledged" : "";
    if (ack)
      xth::click(ack, 5, 5);
  });
  // Two clicks at the same spot in a row make the double click.
  xth::click(listbox, 20, y);
  xth::click(listbox, 20, y);
  xth::pump();
  // The second row must give the second face's key, which shows that the row was translated and
  // not stored as a number.
  EXPECT_EQ(gbl_sim_bc.cur_face_bcnum, face_keys[1]);
  EXPECT_EQ(said, "acknowledged");
  xth::screenshot(xth::capture(XtParent(window)), "dgb_bc_show_all");

  // A second call rebuilds the lists in the same window.
  const std::vector<std::string> verts_named = {"vert_bc_1", "vert_bc_2"};
  for (const std::string &n : verts_named)
    gas_NewVertBCs(n.c_str(), 1, &key);
  DgbBCshow();
  xth::pump();
  // The same widget as before, so the second call reuses the window and the new vertex names
  // appear in the old list.
  EXPECT_EQ(XtNameToWidget(toplevel, "*BCshow"), window);
  EXPECT_EQ(xth::get_strings(VyxDialogGetItemWidget(window, 8), "vyxList"), verts_named);
  xth::click(button("Cancel"), 5, 5);
  xth::pump();
  // Cancel takes the window off the screen without destroying it, so its parent can still be asked
  // here.
  EXPECT_FALSE(XtIsManaged(XtParent(window)));
}

} // namespace
