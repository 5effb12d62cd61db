// The geometric-property page (the shell cross-sections, called group properties in the
// tables): its active-entry box, adding and editing properties layer by layer, attaching them
// to faces, deleting them with their faces re-pointed, highlighting the faces of one, and the
// rivet rows of a face: their orientation from two of its edges and the rivet locations.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Ait/ait.h"
#include "Gas/gas_rivet.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Xtk/xtk_host.h"

// Edits the layered geometric properties, attaches them to faces and displays which faces or
// rivets they produce. The active property is the key in gbl_sim_cur, and this global record holds
// one layer of it at a time: load() fills it from the tables, the two Map functions carry it to
// and from the dialog, and store() writes it back. Faces carry only a property's key, so deleting
// a property must also change the faces that used it. Highlighted faces and rivet marks are
// separate displays, each with its own Finish button.
GPinfo gas_gp = {nullptr, 0, 0, {}};

namespace {

constexpr int kBoxX = 925, kBoxY = 350;

struct GpPage {
  // Tells whether the page is up; the box handle may still be null then, until the first drawing.
  bool box_shown;
  void *box;
  // The text behind lines[0]; it has to persist because the list is given pointers.
  gasString32 line;
  char *lines[2];
  GblSimDisplay hilite;
  GblSimDisplay rivets;
  // The names the dialog record shows, each in a record of its own.
  gasString32 name, mp_name, rp_name, adh_name;
};
constinit GpPage page{};

// The attribute calls take their operands as Sas_arg, so pointers are passed through this cast.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

void
message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

int
gp_key_at(int pos)
{
  int key = -1;
  // Position 0, which GPList gives for cancel, becomes -1.
  return pos >= 1 && gas_GetGpnumGPs(pos, &key) ? key : -1;
}

bool
gp_in_use(int key)
{
  return gbl_sim_in_use(key, gas_GetFirstGP, gas_GetNextGP);
}

// The working record loaded with the active property's name, count and layer.
bool
load(int key, int layer)
{
  if (!gp_in_use(key))
    return false;
  gas_gp.name = const_cast<char *>(gas_GetGPName(key));
  gas_gp.num_layers = gas_GetGPNumLayers(key);
  // A layer outside the property falls back to the first: with three layers, index 3 gives 0.
  gas_gp.cur_layer = layer >= 0 && layer < gas_gp.num_layers ? layer : 0;
  return gas_GetGPs(key, gas_gp.cur_layer, &gas_gp.layer_prop) == gasTrue;
}

// The working record's name and shown layer stored under the active property.
void
store(int key)
{
  // load() leaves gas_gp.name as the pointer the table answered, so the text is copied out before
  // it is handed back to the table.
  gasString32 name;
  std::snprintf(name, sizeof name, "%s", gas_gp.name ? gas_gp.name : "");
  gas_SetGPName(key, name);
  gas_SetGPs(key, gas_gp.cur_layer, &gas_gp.layer_prop);
}

std::vector<Edge *>
face_edges(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  // A negative count is treated as no edges, and the list call is skipped when there are none.
  std::vector<Edge *> edges(static_cast<size_t>(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_eflist(f, edges.data(), n);
  return edges;
}

GeoPoint
position(Vertex *v)
{
  GeoPoint p{};
  // The coordinates are written through the address of p, passed as an argument.
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

// The vertex the pairs share, or null.
Vertex *
shared(Vertex *const p[2], Vertex *const q[2])
{
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
      if (p[i] && p[i] == q[j])
        return p[i];
  return nullptr;
}

// The largest layer count among the properties that geometry faces really use; faces with an
// unknown key are ignored. The answer is 0 without such faces, and LayerList then offers cancel
// alone.
int
max_face_layers(void)
{
  int n = 0;
  for (Face *f : gbl_sim_geo_faces()) {
    const int gp = gbl_sim_face_gp(f);
    if (gp_in_use(gp))
      n = std::max(n, gas_GetGPNumLayers(gp));
  }
  return n;
}

// "cancel" and "layer 1" to "layer N": the chosen index, 0 for cancel.
int
LayerList(void)
{
  const int n = max_face_layers();
  // Sized once before pointers are taken, because options keeps addresses into these buffers until
  // the selector returns.
  std::vector<std::vector<char>> items(static_cast<size_t>(n), std::vector<char>(24));
  std::vector<char *> options{const_cast<char *>("cancel")};
  for (int i = 0; i < n; i++) {
    std::snprintf(items[static_cast<size_t>(i)].data(), 24, "layer %d", i + 1);
    options.push_back(items[static_cast<size_t>(i)].data());
  }
  options.push_back(nullptr);
  const int pick = BlockingSelector(options.data());
  return pick >= 1 && pick <= n ? pick : 0;
}

} // namespace

// ---- Conversions ----

void
MapGasToDgbGP(const GPinfo *gas, dgbGP *dgb)
{
  const gasLP &lp = gas->layer_prop;
  // The dialog record holds pointers, so the names are copied into page storage that outlives this
  // call. The next conversion overwrites them.
  std::snprintf(page.name, sizeof page.name, "%s", gas->name ? gas->name : "");
  std::snprintf(page.mp_name, sizeof page.mp_name, "%s", gbl_sim_mp_name(lp.mp_num));
  std::snprintf(page.rp_name, sizeof page.rp_name, "%s", gbl_sim_spring_name(lp.low_rp_num));
  std::snprintf(page.adh_name, sizeof page.adh_name, "%s", gbl_sim_spring_name(lp.low_adh_num));
  dgb->name = page.name;
  dgb->num_layers = gas->num_layers;
  // Layers count from 0 in the tables and from 1 in the dialog: index 0 is shown as layer 1.
  dgb->layer_num = gas->cur_layer + 1;
  dgb->geo_type = lp.geo_type;
  dgb->thick = lp.thickness;
  dgb->lay_offset = lp.offset;
  dgb->mp_name = page.mp_name;
  dgb->conn_low_layer = lp.conn_low_layer;
  dgb->low_rp_name = page.rp_name;
  dgb->low_adh_name = page.adh_name;
  dgb->dist_paral = lp.dist_paral;
  dgb->dist_perpen = lp.dist_perpen;
  dgb->num_rivet_rows = lp.num_rivet_rows;
  dgb->space_row = lp.space_row;
  dgb->rivets_each_row = lp.rivets_each_row;
  dgb->space_column = lp.space_column;
}

void
MapDgbToGasGP(const dgbGP *dgb, GPinfo *gas)
{
  gasLP &lp = gas->layer_prop;
  // The way back from the dialog's numbering: layer 2 of 3 becomes index 1, while 0 or 4 falls
  // back to index 0. The layer count itself is not taken from the dialog.
  gas->cur_layer =
      dgb->layer_num >= 1 && dgb->layer_num <= gas->num_layers ? dgb->layer_num - 1 : 0;
  lp.geo_type = dgb->geo_type;
  lp.thickness = dgb->thick;
  lp.offset = dgb->lay_offset;
  // The dialog knows materials and springs by name, the layer by key, so the names are looked up
  // again here.
  lp.mp_num = gbl_sim_mp_key_of(dgb->mp_name);
  lp.conn_low_layer = dgb->conn_low_layer;
  lp.low_rp_num = gbl_sim_spring_key_of(dgb->low_rp_name);
  lp.low_adh_num = gbl_sim_spring_key_of(dgb->low_adh_name);
  lp.dist_paral = dgb->dist_paral;
  lp.dist_perpen = dgb->dist_perpen;
  lp.num_rivet_rows = dgb->num_rivet_rows;
  lp.space_row = dgb->space_row;
  lp.rivets_each_row = dgb->rivets_each_row;
  lp.space_column = dgb->space_column;
}

// ---- The page and its box ----

void
BuildmboxGPList(void)
{
  // A reference to the shared selection: if the active key no longer exists, it is replaced for
  // the whole page, even when the box is not up.
  int &cur = gbl_sim_cur.cur_gpnum;
  if (!gp_in_use(cur))
    cur = gas_ValidGPNum();
  std::snprintf(page.line, sizeof page.line, "%s", cur >= 0 ? gas_GetGPName(cur) : "");
  page.lines[0] = page.line;
  page.lines[1] = nullptr;
  if (!page.box_shown)
    return;
  if (page.box)
    ModifyList(page.lines, &page.box);
  else
    SetupList(kBoxX, kBoxY, const_cast<char *>("Active Geometric Properties Entry:"), page.lines,
              &page.box);
}

void
gbl_bldup_simGPpage(void)
{
  gbl_bldup_simpage();
  // Set before the list is built, which otherwise returns without creating the box.
  page.box_shown = true;
  BuildmboxGPList();
}

int
gbl_trdwn_simGPpage(void)
{
  gbl_trdwn_simpage();
  if (page.box)
    CancelList(&page.box);
  // Cleared so that the next build creates a new box and does not modify a cancelled one.
  page.box = nullptr;
  page.box_shown = false;
  return 1;
}

// "cancel" takes index 0, so a pick of 1 or more is directly the position gp_key_at expects.
int
GPList(void)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstGP(&key); more; more = gas_GetNextGP(&key))
    keys.push_back(key);
  // Given its full size first, so the addresses put into options stay valid.
  std::vector<gasString32> names(keys.size());
  std::vector<char *> options{const_cast<char *>("cancel")};
  for (size_t i = 0; i < keys.size(); i++) {
    std::snprintf(names[i], sizeof names[i], "%s", gas_GetGPName(keys[i]));
    options.push_back(names[i]);
  }
  options.push_back(nullptr);
  const int pick = BlockingSelector(options.data());
  return pick >= 1 && pick <= static_cast<int>(keys.size()) ? pick : 0;
}

// ---- Editing ----

void
gbl_sim_GPAlter_help(dgbGP *dgb, int layer)
{
  const int key = gbl_sim_cur.cur_gpnum;
  if (!gp_in_use(key) || !dgb)
    return;
  // Sets cur_layer from the dialog's own layer number, so this must precede store(), which writes
  // under cur_layer.
  MapDgbToGasGP(dgb, &gas_gp);
  store(key);
  BuildmboxGPList();
  if (!load(key, layer))
    return;
  MapGasToDgbGP(&gas_gp, dgb);
}

void
gbl_sim_GPAlterActive(void)
{
  const int key = gbl_sim_cur.cur_gpnum;
  if (!load(key, 0))
    return;
  dgbGP d{};
  MapGasToDgbGP(&gas_gp, &d);
  // Accepting stores the layer shown last. Layers left earlier were already stored by the helper,
  // so cancelling does not take those back.
  if (DgbBlockingGP(&d, 0, gas_gp.num_layers, gbl_sim_GPAlter_help)) {
    MapDgbToGasGP(&d, &gas_gp);
    store(key);
  }
  BuildmboxGPList();
}

void
gbl_sim_GPAddEntry(void)
{
  int n = 0;
  gas_GetNumGPs(&n);
  gasString32 proposed;
  // With two properties in the table the proposal is "geom_set_3".
  std::snprintf(proposed, sizeof proposed, "geom_set_%d", n + 1);
  dgbGP d{};
  d.name = proposed;
  d.num_layers = 1;
  if (!DgbBlockingNewGP(&d))
    return;
  gasString32 name;
  std::snprintf(name, sizeof name, "%s", d.name ? d.name : "");
  if (gas_ReferenceGPName(name)) {
    char text[96];
    std::snprintf(text, sizeof text, "<%s> exists; geometric property not created ", name);
    gbl_sim_message(text, nullptr);
    return;
  }
  int key = -1;
  // A count of zero or less still makes a property with one layer.
  gas_NewGPs(name, std::max(d.num_layers, 1), &key);
  if (key < 0)
    return;
  gbl_sim_cur.cur_gpnum = key;
  BuildmboxGPList();
  // The first dialog supplies just the name and layer count used here; the layers themselves are
  // filled in now.
  gbl_sim_GPAlterActive();
}

void
gbl_sim_GPSetActiveMatchFace(Map_pnt *point)
{
  if (!point || !point->face)
    return;
  // The face may carry a key that is not in the table; rebuilding the box then puts a valid one in
  // its place before the editor opens.
  gbl_sim_cur.cur_gpnum = gbl_sim_face_gp(point->face);
  BuildmboxGPList();
  gbl_sim_GPAlterActive();
}

void
gbl_sim_GPShowFace(Map_pnt *point)
{
  // Showing a face's property makes it active and opens the editor, exactly as matching the face
  // does.
  gbl_sim_GPSetActiveMatchFace(point);
}

void
gbl_sim_GPSetActive(void)
{
  const int key = gp_key_at(GPList());
  if (key < 0)
    return;
  gbl_sim_cur.cur_gpnum = key;
  BuildmboxGPList();
  gbl_sim_GPAlterActive();
}

// ---- Attaching, deleting and showing ----

void
gbl_sim_GPAttachActiveFace(gblFaceCollection *faces)
{
  const int key = gbl_sim_cur.cur_gpnum;
  // A stale active key must not be written to faces, so nothing is attached then.
  if (!faces || !gp_in_use(key))
    return;
  for (int i = 0; i < faces->num_faces; i++)
    if (Face *f = faces->face_data[i].face)
      gbl_sim_set_face_gp(f, key);
  if (faces->num_faces > 0)
    gbl_sim_changed();
}

void
gbl_sim_GPAttachFromList(int *position, gblFaceCollection *faces)
{
  if (!position || *position < 1)
    return;
  const int key = gp_key_at(*position);
  if (key < 0)
    return;
  // Made active first, because the attaching call reads its key from there.
  gbl_sim_cur.cur_gpnum = key;
  BuildmboxGPList();
  gbl_sim_GPAttachActiveFace(faces);
}

void
gbl_sim_GPDeleteActive(void)
{
  int n = 0;
  // At least one property has to remain, since the faces of a deleted one need another to point
  // to.
  if (gas_GetNumGPs(&n) <= 1) {
    message("Cannot delete the last remaining active geometric property entry.");
    return;
  }
  const int deleted = gp_key_at(GPList());
  if (deleted < 0 || !gas_FreeGPs(deleted))
    return;
  // Taken after the deletion, so position 1 is a remaining property even when the first was
  // deleted. The loop below then moves the faces that still carry the freed key to it.
  gbl_sim_cur.cur_gpnum = gp_key_at(1);
  for (Face *f : gbl_sim_geo_faces())
    if (gbl_sim_face_gp(f) == deleted)
      gbl_sim_set_face_gp(f, gbl_sim_cur.cur_gpnum);
  BuildmboxGPList();
}

void
OffHilightingGP(void *)
{
  gbl_sim_display_off(&page.hilite);
}

void
gbl_sim_GPShowAll(void)
{
  // Comes before the chooser, so the old highlight disappears even when the choice is cancelled.
  OffHilightingGP(nullptr);
  const int key = gp_key_at(GPList());
  if (key < 0)
    return;
  gbl_sim_cur.cur_gpnum = key;
  BuildmboxGPList();
  page.hilite.seg = gbl_sim_display_open();
  if (!page.hilite.seg)
    return;
  for (Face *f : gbl_sim_geo_faces())
    if (gbl_sim_face_gp(f) == key)
      gsw_hilite_face(f);
  gbl_sim_display_show(page.hilite.seg);
  SetupFinish(OffHilightingGP, nullptr, &page.hilite.finish);
}

// ---- Rivets ----

void
gbl_sim_GPOrientRivet(Map_pnt *point, EdgPnt *parallel, EdgPnt *perpendicular)
{
  if (!point || !point->face || !parallel || !parallel->edge || !perpendicular ||
      !perpendicular->edge)
    return;
  // The edge queries below are made with the geometry model current. Each return from here on has
  // to pop, or the caller is left in the wrong model.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Face *face = point->face;
  const std::vector<Edge *> edges = face_edges(face);
  auto on_face = [&](Edge *e) {
    return e && std::find(edges.begin(), edges.end(), e) != edges.end();
  };
  Edge *picked[2] = {parallel->edge, perpendicular->edge};
  Edge *mate[2] = {nullptr, nullptr};
  // Only crack edges get a mate; for others it stays null and is skipped later.
  for (int i = 0; i < 2; i++)
    if (sas_EdgeIsPartOfCrk(picked[i]))
      mate[i] = sas_GetMateEdge(picked[i]);
  // An edge is accepted if it or its mate bounds the face, so either side of a crack may be
  // picked.
  if (!(on_face(picked[0]) || on_face(mate[0])) || !(on_face(picked[1]) || on_face(mate[1]))) {
    gbl_sim_message("Selected edges are not on the face!", nullptr);
    redPopModel();
    return;
  }
  // Each edge as the face has it first (a crack edge picked on the other side stands for its
  // mate); then the other side of either. Swapping both at once would only move the pair to
  // the other side of the crack.
  Edge *choice[2][2];
  for (int i = 0; i < 2; i++) {
    const bool own = on_face(picked[i]) || !mate[i];
    choice[i][0] = own ? picked[i] : mate[i];
    choice[i][1] = own ? mate[i] : picked[i];
  }
  Vertex *p[2] = {nullptr, nullptr}, *q[2] = {nullptr, nullptr}, *b = nullptr;
  // The low bit of k chooses the side of the parallel edge, the high bit that of the perpendicular
  // one: k = 0 tries both as the face has them, 1 swaps the first, 2 the second, 3 both. The loop
  // ends at the first shared vertex, so p and q still hold the pair that matched.
  for (int k = 0; k < 4 && !b; k++) {
    Edge *ep = choice[0][k & 1], *eq = choice[1][k >> 1];
    if (!ep || !eq)
      continue;
    red_g_ve(ep, &p[0], &p[1]);
    red_g_ve(eq, &q[0], &q[1]);
    b = shared(p, q);
  }
  if (!b) {
    gbl_sim_message("No shared vertex found for selected edges!", nullptr);
    redPopModel();
    return;
  }
  // The end of each edge that is not the shared vertex.
  Vertex *a = p[0] == b ? p[1] : p[0];
  Vertex *c = q[0] == b ? q[1] : q[0];
  gasRivet_ort ort{};
  ort.rivet_ort = 1;
  const GeoPoint pts[3] = {position(a), position(b), position(c)};
  for (int i = 0; i < 3; i++) {
    // Nine numbers in a row: a in 0 to 2, the shared vertex b in 3 to 5, c in 6 to 8.
    ort.rivet_ref[3 * i] = pts[i].x;
    ort.rivet_ref[3 * i + 1] = pts[i].y;
    ort.rivet_ref[3 * i + 2] = pts[i].z;
  }
  int key = -1;
  gas_AddRivet_orts(&ort, &key);
  // The face is touched and the change marked only if the orientation got a key.
  if (key >= 0) {
    sas_geo_face(SET_RIVET_ORTNUM, arg(face->a_ptr), key, 0, 0);
    gbl_sim_changed();
  }
  redPopModel();
}

void
OffAllRivetLoc(void *)
{
  gbl_sim_display_off(&page.rivets);
}

void
gbl_sim_GPShowAllRivetLoc(void)
{
  const int choice = LayerList();
  if (choice < 1)
    return;
  // Choice 1 is "layer 1", which the tables keep at index 0.
  const int layer = choice - 1;
  OffAllRivetLoc(nullptr);
  page.rivets.seg = gbl_sim_display_open();
  if (!page.rivets.seg)
    return;
  bool drawn = false;
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Face *f : gbl_sim_geo_faces()) {
    const int gp = gbl_sim_face_gp(f);
    // Faces may have properties with fewer layers than the one chosen; those are passed over.
    if (!gp_in_use(gp) || gas_GetGPNumLayers(gp) <= layer)
      continue;
    gasLP lp{};
    if (!gas_GetGPs(gp, layer, &lp))
      continue;
    // Counts read from a model file: a pattern beyond any real panel is not drawn.
    constexpr long long kMostRivets = 1 << 20;
    // Multiplied as long long because two int counts can overflow: 100000 rows of 100000 are
    // 10000000000. Above the limit of 1048576 n becomes 0, and the face is skipped below.
    const long long rivets = static_cast<long long>(lp.num_rivet_rows) * lp.rivets_each_row;
    const int n = rivets <= kMostRivets ? static_cast<int>(rivets) : 0;
    gasRivet_ort ort{};
    const int ort_key = static_cast<int>(
        reinterpret_cast<intptr_t>(sas_geo_face(GET_RIVET_ORTNUM, arg(f->a_ptr), 0, 0, 0)));
    // Rivets need a positive pattern, a connection value of 1 or 2 and a stored orientation that
    // is switched on, as gbl_sim_GPOrientRivet does with rivet_ort = 1.
    if (lp.num_rivet_rows <= 0 || lp.rivets_each_row <= 0 || n <= 0 ||
        (lp.conn_low_layer != 1 && lp.conn_low_layer != 2) || ort_key < 0 ||
        !gas_GetRivet_orts(ort_key, &ort) || ort.rivet_ort == 0)
      continue;
    // Sized to n, the same count passed to the call that fills it.
    std::vector<GeoPoint> pts(static_cast<size_t>(n));
    if (!AitGetFaceRivetLoc(f, layer, n, pts.data()))
      continue;
    std::vector<TdgVertex> marks(pts.size());
    for (size_t i = 0; i < pts.size(); i++)
      marks[i] = TdgVertex{pts[i].x, pts[i].y, pts[i].z};
    // Drawn into the segment opened before the loop, so the marks of the different faces appear
    // and vanish together.
    gsw_hilite_pts(n, marks.data());
    drawn = true;
  }
  redPopModel();
  // Done even when nothing was drawn, because it closes the segment, which the cleanup below then
  // frees.
  gbl_sim_display_show(page.rivets.seg);
  if (drawn) {
    SetupFinish(OffAllRivetLoc, nullptr, &page.rivets.finish);
  } else {
    gbl_sim_message("No rivet pattern or orientation is defined!", nullptr);
    OffAllRivetLoc(nullptr);
  }
}
