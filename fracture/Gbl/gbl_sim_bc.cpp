// Boundary-condition entries of the simulation page: creating and editing the named entries of
// the model, face, edge and vertex tables layer by layer, the conversions between the dialogs'
// records and the table records, the show dialogs and the name lists of the choosers.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Elc/mrp.h"
#include "Utl/utl_mm.h"

// Turns dialog input into stored boundary-condition entries and back. A Kind struct per layered
// table (face, edge, vertex) gives the shared templates one static interface, while the model
// table has its own functions because it has no layers. An edit goes from a list position or new
// name to a key, makes that key current, loads layer 0 into the working record, converts it for
// the dialog and stores it back. This global holds the current keys and working records that edits
// and their paging callbacks share, so the current key must be set before a dialog opens. Show
// dialogs use a separate record.
GblSimBCState gbl_sim_bc = {0, 0, 0, 0, {}, {}, {}, {}};

namespace {

// ---- Conversions of the layered kinds (the face, edge and vertex records share a layout) ----

template <class D>
float *
unif(D *d, int i)
{
  // Gathering the addresses of six separate fields lets loops index them. The result points into
  // d, so it can be read or written while d lives; i must be 0 to 5.
  float *v[6] = {&d->unif0, &d->unif1, &d->unif2, &d->unif3, &d->unif4, &d->unif5};
  return v[i];
}
template <class D>
int *
toggle(D *d, int i)
{
  int *t[6] = {&d->disp_trac0, &d->disp_trac1, &d->disp_trac2,
               &d->disp_trac3, &d->disp_trac4, &d->disp_trac5};
  return t[i];
}

// Common part of the dialog-to-table conversion; vertex toggles count as traction when non-zero.
template <class D, class I, class R>
void
to_gas(const D *dgb, I *gas, R &rec, bool any_nonzero)
{
  // The cast is needed only because unif and toggle take a non-const record; the dialog record is
  // just read here.
  D *d = const_cast<D *>(dgb);
  // Only the pointer is passed on, so the name's storage must outlive the use of the table record.
  gas->name = dgb->name;
  gas->num_layers = dgb->num_layers;
  // Dialogs count layers from 1, the table records from 0. Layer 3 of 4 becomes 2, while 0 or 5 of
  // 4 falls back to 0.
  gas->cur_layer =
      dgb->layer_num >= 1 && dgb->layer_num <= dgb->num_layers ? dgb->layer_num - 1 : 0;
  rec.local = dgb->global_local;
  rec.cs_num = dgb->cs_num;
  rec.bc_setid = dgb->bc_setid;
  for (int i = 0; i < 6; i++) {
    const int t = *toggle(d, i);
    // A toggle value of 2 counts as traction for a vertex, where any_nonzero is set, but as
    // displacement for a face or edge, where only 1 is traction.
    rec.force[i] = (any_nonzero ? t != 0 : t == 1) ? gasTrue : gasFalse;
    rec.unif_val[i] = *unif(d, i);
  }
}

template <class I, class D, class R>
void
to_dgb(const I *gas, D *dgb, const R &rec)
{
  dgb->name = gas->name;
  dgb->num_layers = gas->num_layers;
  // Reverses the shift made in to_gas, so cur_layer 2 shows as layer 3. The toggles below are
  // written as 0 or 1 only, whatever non-zero value was entered before.
  dgb->layer_num = gas->cur_layer + 1;
  dgb->global_local = rec.local;
  dgb->cs_num = rec.cs_num;
  dgb->bc_setid = rec.bc_setid;
  for (int i = 0; i < 6; i++) {
    *toggle(dgb, i) = rec.force[i] ? 1 : 0;
    *unif(dgb, i) = rec.unif_val[i];
  }
}

// One line for each response code of the result mesh that the toggles contradict: a prescribed
// displacement or rotation where the toggle says traction, a force or moment where it says
// displacement.
void
check_codes(int mrp_num, const gasBoolean force[6])
{
  elcHandle *mesh = nullptr;
  // An mrp_num of -1 means that no result mesh is attached, so there is nothing to compare.
  if (mrp_num == -1 || !gas_GetMRP(mrp_num, &mesh) || !mesh)
    return;
  // Room for the per-node and per-element codes together, with negative counts taken as zero. The
  // extra element below keeps the buffer from being empty.
  const int room = std::max(0, mesh->num_fvs_per_node) + std::max(0, mesh->num_fvs_per_elem);
  std::vector<int> codes(static_cast<size_t>(room) + 1, 0);
  // At most the first 25 codes are compared.
  const int n = std::min(mrpRespCodes(mesh, codes.data()), 25);
  static const char *const motion[6] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
  static const char *const load[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  for (int k = 0; k < n; k++) {
    const int c = codes[static_cast<size_t>(k)];
    // Codes 1 to 6 map to motion components 0 to 5, and codes 10 to 15 to the loads in the same
    // order; others are ignored. Code 11, for example, is index 1 and prints "Fy" if force[1] is
    // false.
    if (c >= 1 && c <= 6 && force[c - 1])
      std::printf("No match of codes in MRP and dialog: %s\n", motion[c - 1]);
    else if (c >= 10 && c <= 15 && !force[c - 10])
      std::printf("No match of codes in MRP and dialog: %s\n", load[c - 10]);
  }
  // Flushed so that the lines appear at once even when the output is buffered.
  std::fflush(stdout);
}

// ---- The four kinds ----

struct FaceKind {
  using Rec = gasFaceBCs;
  using Dgb = dgbBCface;
  using Info = BCFaceinfo;
  // Tells gas_ReferenceBCName which kind of name to look up: vertex entries pass 0, edges 1, faces
  // 2 and the model 3.
  static constexpr int code = 2;
  // A printf format that must hold exactly one %d, which add fills with a number.
  static constexpr const char *proposal = "face_bc_%d";
  static int &current()
  {
    return gbl_sim_bc.cur_face_bcnum;
  }
  static Info &work()
  {
    return gbl_sim_bc.gas_bc_face;
  }
  static Rec &rec(Info &i)
  {
    return i.face_bc;
  }
  static int count()
  {
    int n = 0;
    return gas_GetNumFaceBCs(&n);
  }
  static int key_at(int pos)
  {
    // Starts at -1 so that callers, which test for a negative key, notice when the table writes
    // none.
    int k = -1;
    gas_GetBcnumFaceBCs(pos, &k);
    return k;
  }
  static const char *name(int key)
  {
    return gas_GetFaceBCName(key);
  }
  static int layers(int key)
  {
    return gas_GetFaceBCNumLayers(key);
  }
  static bool get(int key, int layer, Rec *r)
  {
    return gas_GetFaceBCs(key, layer, r);
  }
  static bool set(int key, int layer, Rec *r)
  {
    return gas_SetFaceBCs(key, layer, r);
  }
  static void add(const char *n, int layers, int *key)
  {
    gas_NewFaceBCs(n, layers, key);
  }
  static bool first(int *k)
  {
    return gas_GetFirstFaceBC(k);
  }
  static bool next(int *k)
  {
    return gas_GetNextFaceBC(k);
  }
  static int ask_new(Dgb *d)
  {
    return DgbBlockingNewFaceBC(d);
  }
  static int edit(Dgb *d, int layer, int n)
  {
    // The paging callback gets no key and works on the current entry, so edit must be called with
    // that entry current.
    return DgbBlockingFaceBC(d, layer, n, gbl_sim_FaceBCAlter_help);
  }
  static int show(Dgb *d, int layer, int n, void (*up)(Dgb *, int))
  {
    return DgbBlockingShowFaceBC(d, layer, n, up);
  }
  static void to_gas(const Dgb *d, Info *i)
  {
    // Goes through the public conversion rather than the shared template, so that the mesh number
    // and the code check are included.
    MapDgbToGasBCFace(d, i);
  }
  static void to_dgb(const Info *i, Dgb *d)
  {
    MapGasToDgbBCFace(i, d);
  }
};

// Must offer the same static members as FaceKind, since the templates below use them by name.
struct EdgeKind {
  using Rec = gasEdgeBCs;
  using Dgb = dgbBCedge;
  using Info = BCEdgeinfo;
  static constexpr int code = 1;
  static constexpr const char *proposal = "edge_bc_%d";
  static int &current()
  {
    return gbl_sim_bc.cur_edge_bcnum;
  }
  static Info &work()
  {
    return gbl_sim_bc.gas_bc_edge;
  }
  static Rec &rec(Info &i)
  {
    return i.edge_bc;
  }
  static int count()
  {
    int n = 0;
    return gas_GetNumEdgeBCs(&n);
  }
  static int key_at(int pos)
  {
    int k = -1;
    gas_GetBcnumEdgeBCs(pos, &k);
    return k;
  }
  static const char *name(int key)
  {
    return gas_GetEdgeBCName(key);
  }
  static int layers(int key)
  {
    return gas_GetEdgeBCNumLayers(key);
  }
  static bool get(int key, int layer, Rec *r)
  {
    return gas_GetEdgeBCs(key, layer, r);
  }
  static bool set(int key, int layer, Rec *r)
  {
    return gas_SetEdgeBCs(key, layer, r);
  }
  static void add(const char *n, int layers, int *key)
  {
    gas_NewEdgeBCs(n, layers, key);
  }
  static bool first(int *k)
  {
    return gas_GetFirstEdgeBC(k);
  }
  static bool next(int *k)
  {
    return gas_GetNextEdgeBC(k);
  }
  static int ask_new(Dgb *d)
  {
    return DgbBlockingNewEdgeBC(d);
  }
  static int edit(Dgb *d, int layer, int n)
  {
    return DgbBlockingEdgeBC(d, layer, n, gbl_sim_EdgeBCAlter_help);
  }
  static int show(Dgb *d, int layer, int n, void (*up)(Dgb *, int))
  {
    return DgbBlockingShowEdgeBC(d, layer, n, up);
  }
  static void to_gas(const Dgb *d, Info *i)
  {
    MapDgbToGasBCEdge(d, i);
  }
  static void to_dgb(const Info *i, Dgb *d)
  {
    MapGasToDgbBCEdge(i, d);
  }
};

// Same interface again; its conversion differs in taking any non-zero toggle as traction and in
// carrying no mesh number.
struct VertKind {
  using Rec = gasVtBCs;
  using Dgb = dgbBCvt;
  using Info = BCVertinfo;
  static constexpr int code = 0;
  static constexpr const char *proposal = "vert_bc_%d";
  static int &current()
  {
    return gbl_sim_bc.cur_vert_bcnum;
  }
  static Info &work()
  {
    return gbl_sim_bc.gas_bc_vert;
  }
  static Rec &rec(Info &i)
  {
    return i.vert_bc;
  }
  static int count()
  {
    int n = 0;
    return gas_GetNumVertBCs(&n);
  }
  static int key_at(int pos)
  {
    int k = -1;
    gas_GetBcnumVertBCs(pos, &k);
    return k;
  }
  static const char *name(int key)
  {
    return gas_GetVertBCName(key);
  }
  static int layers(int key)
  {
    return gas_GetVertBCNumLayers(key);
  }
  static bool get(int key, int layer, Rec *r)
  {
    return gas_GetVtBCs(key, layer, r);
  }
  static bool set(int key, int layer, Rec *r)
  {
    return gas_SetVtBCs(key, layer, r);
  }
  static void add(const char *n, int layers, int *key)
  {
    gas_NewVertBCs(n, layers, key);
  }
  static bool first(int *k)
  {
    return gas_GetFirstVertBC(k);
  }
  static bool next(int *k)
  {
    return gas_GetNextVertBC(k);
  }
  static int ask_new(Dgb *d)
  {
    return DgbBlockingNewVertBC(d);
  }
  static int edit(Dgb *d, int layer, int n)
  {
    return DgbBlockingVertBC(d, layer, n, gbl_sim_VertBCAlter_help);
  }
  static int show(Dgb *d, int layer, int n, void (*up)(Dgb *, int))
  {
    return DgbBlockingShowVertBC(d, layer, n, up);
  }
  static void to_gas(const Dgb *d, Info *i)
  {
    MapDgbToGasBCVt(d, i);
  }
  static void to_dgb(const Info *i, Dgb *d)
  {
    MapGasToDgbBCVt(i, d);
  }
};

// The entry whose layers a show dialog pages through, with its own working record.
struct Shown {
  // -1 means that no entry is being shown, and show_help then does nothing.
  int key = -1;
  BCFaceinfo face{};
  BCEdgeinfo edge{};
  BCVertinfo vert{};
};
// Kept apart from gbl_sim_bc so that showing an entry leaves the current keys and the working
// records of an edit alone.
Shown shown;

// The three overloads select the record by the type of an empty tag argument, whose value is not
// used.
BCFaceinfo &
shown_info(FaceKind)
{
  return shown.face;
}
BCEdgeinfo &
shown_info(EdgeKind)
{
  return shown.edge;
}
BCVertinfo &
shown_info(VertKind)
{
  return shown.vert;
}

// Fills the working record with layer 0 of the entry.
template <class K>
bool
load(int key, typename K::Info &info)
{
  // Cleared first so that nothing from the previously loaded entry remains.
  info = typename K::Info{};
  // The name is borrowed from the table, not copied; the cast only fits the field's type.
  info.name = const_cast<char *>(K::name(key));
  info.num_layers = K::layers(key);
  info.cur_layer = 0;
  // An entry without layers counts as not loaded, so callers stop before opening a dialog on it.
  return info.num_layers > 0 && K::get(key, 0, &K::rec(info));
}

template <class K>
void
alter_active()
{
  // The key is taken once, so the final store goes to the entry that was loaded.
  const int key = K::current();
  typename K::Info &info = K::work();
  if (key < 0 || !load<K>(key, info))
    return;
  typename K::Dgb d{};
  K::to_dgb(&info, &d);
  // A zero result skips the last store but does not undo layers that alter_help stored while the
  // user paged.
  if (K::edit(&d, info.cur_layer, info.num_layers)) {
    // This also takes cur_layer from the dialog, so the store below hits the layer last on screen:
    // if the dialog reports layer 3, index 2 is written.
    K::to_gas(&d, &info);
    K::set(key, info.cur_layer, &K::rec(info));
  }
}

template <class K>
void
alter_help(typename K::Dgb *d, int layer)
{
  const int key = K::current();
  typename K::Info &info = K::work();
  if (!d || key < 0)
    return;
  // Must run before the requested layer is loaded: the dialog record still holds the values and
  // number of the layer being left, and they would otherwise be lost.
  K::to_gas(d, &info);
  K::set(key, info.cur_layer, &K::rec(info));
  // The requested layer counts from 0, so with 3 layers 2 is accepted and 3 is not. cur_layer
  // moves only after a successful read; otherwise the layer just stored is read again, so record
  // and index stay in step.
  if (layer >= 0 && layer < info.num_layers && K::get(key, layer, &K::rec(info)))
    info.cur_layer = layer;
  else
    K::get(key, info.cur_layer, &K::rec(info));
  K::to_dgb(&info, d);
}

// Paging in a show dialog only loads the requested layer of the shown entry: nothing shown
// there can have been changed, and no other entry is touched.
template <class K>
void
show_help(typename K::Dgb *d, int layer)
{
  typename K::Info &info = shown_info(K{});
  if (!d || shown.key < 0 || layer < 0 || layer >= info.num_layers)
    return;
  if (!K::get(shown.key, layer, &K::rec(info)))
    return;
  // Set before the conversion, because to_dgb derives the displayed layer number from it.
  info.cur_layer = layer;
  K::to_dgb(&info, d);
}

template <class K>
void
display(int key)
{
  typename K::Info &info = shown_info(K{});
  if (key < 0 || !load<K>(key, info))
    return;
  // The earlier key is put back once the dialog closes, which returns shown.key to -1 after the
  // outermost one.
  const int before = shown.key;
  shown.key = key;
  typename K::Dgb d{};
  K::to_dgb(&info, &d);
  // Starts at layer 0 because that is the layer load has just filled in.
  K::show(&d, 0, info.num_layers, show_help<K>);
  shown.key = before;
}

void
exists_message(const char *name, const char *what)
{
  // A longer text is cut to 95 characters.
  char text[96];
  std::snprintf(text, sizeof text, "<%s> exists; %s not created ", name, what);
  const char *lines[] = {text, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// The entered name cut to what the table keeps.
void
table_name(const char *entered, char out[32])
{
  // Keeps at most 31 characters plus the terminator; a null name becomes an empty one.
  std::snprintf(out, 32, "%s", entered ? entered : "");
}

template <class K>
void
add()
{
  // d.name points into this buffer, so it has to live as long as the dialog record.
  char proposed[32];
  std::snprintf(proposed, sizeof proposed, K::proposal, K::count() + 1);
  typename K::Dgb d{};
  d.name = proposed;
  d.num_layers = 1;
  if (!K::ask_new(&d))
    return;
  char name[32];
  table_name(d.name, name);
  // The lookup uses the cut name, so two long entries that share their first 31 characters count
  // as duplicates.
  if (gas_ReferenceBCName(name, K::code)) {
    exists_message(name, "boundary condition");
    return;
  }
  int key = -1;
  // At least one layer is requested, since load rejects an entry with none and the edit below
  // would not open.
  K::add(name, d.num_layers >= 1 ? d.num_layers : 1, &key);
  if (key < 0)
    return;
  // alter_active and its paging callback both read the current key, so it is set first.
  K::current() = key;
  alter_active<K>();
}

template <class K>
void
edit_from_list(int (*list)())
{
  // The list function returns a position counted from 1, or 0 when nothing was chosen. That
  // position comes from the first/next order used in names, so key_at has to number the entries in
  // the same order.
  const int pos = list();
  if (pos < 1)
    return;
  const int key = K::key_at(pos);
  if (key < 0)
    return;
  K::current() = key;
  alter_active<K>();
}

template <class K>
void
names(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = K::first(&key); more; more = K::next(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, K::name, list, count);
}

} // namespace

// ---- Shared by the simulation files ----

void
gbl_sim_name_list(const std::vector<int> &keys, const char *(*name)(int), char ***list, int *count)
{
  const size_t n = keys.size();
  // One slot more than there are names: the zeroed last pointer ends the list, and
  // gbl_sim_free_list depends on it. The caller owns the list and its strings.
  auto **names = static_cast<char **>(utl_calloc(n + 1, sizeof(char *)));
  for (size_t i = 0; i < n; i++) {
    // Each name gets its own 32-byte buffer and is cut to 31 characters if longer.
    names[i] = static_cast<char *>(utl_calloc(32, 1));
    std::snprintf(names[i], 32, "%s", name(keys[i]));
  }
  *list = names;
  *count = static_cast<int>(n);
}

void
gbl_sim_free_list(char **list)
{
  // A null list is accepted; otherwise the strings go first and the array last, because the loop
  // reads its pointers from the array.
  if (!list)
    return;
  for (char **p = list; *p; p++)
    utl_free(*p);
  utl_free(list);
}

int
gbl_sim_choose(void (*get)(char ***, int *))
{
  char **list = nullptr;
  int count = 0;
  get(&list, &count);
  // The pick is only an index, so the list can be freed before it is evaluated.
  const int pick = BlockingScrollList(list);
  gbl_sim_free_list(list);
  // Shifts the index to a position counted from 1, which leaves 0 free to mean no choice. With 3
  // names, pick 0 gives 1, pick 2 gives 3, and -1 or 3 gives 0.
  return pick >= 0 && pick < count ? pick + 1 : 0;
}

void
gbl_sim_message(const char *first, const char *second)
{
  const char *lines[] = {first, second, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

int
gbl_sim_ask(const char *question, const char *yes, const char *no)
{
  const char *lines[] = {question, nullptr};
  const char *buttons[] = {yes, no, nullptr};
  // The result is compared with 0, the index of the yes button, so any other answer gives 0.
  return DgbBlockingMessage(lines, buttons) == 0;
}

int
gbl_sim_face_key_at(int pos)
{
  return FaceKind::key_at(pos);
}
int
gbl_sim_edge_key_at(int pos)
{
  return EdgeKind::key_at(pos);
}
int
gbl_sim_vert_key_at(int pos)
{
  return VertKind::key_at(pos);
}
int
gbl_sim_model_key_at(int pos)
{
  // As in the layered kinds, -1 remains if the table supplies no key.
  int k = -1;
  gas_GetBcnumModelBCs(pos, &k);
  return k;
}

// ---- Conversions ----

void
MapDgbToGasBCFace(const dgbBCface *dgb, BCFaceinfo *gas)
{
  to_gas(dgb, gas, gas->face_bc, false);
  gas->face_bc.mrp_num = dgb->mrp_num;
  // Runs after mrp_num is set, because that number selects the mesh. Every conversion repeats the
  // check, so paging through layers can print the same mismatch again.
  check_codes(gas->face_bc.mrp_num, gas->face_bc.force);
}

void
MapDgbToGasBCEdge(const dgbBCedge *dgb, BCEdgeinfo *gas)
{
  to_gas(dgb, gas, gas->edge_bc, false);
  gas->edge_bc.mrp_num = dgb->mrp_num;
  check_codes(gas->edge_bc.mrp_num, gas->edge_bc.force);
}

void
MapDgbToGasBCVt(const dgbBCvt *dgb, BCVertinfo *gas)
{
  // Passing true makes every non-zero vertex toggle count as traction.
  to_gas(dgb, gas, gas->vert_bc, true);
}

void
MapDgbToGasBCModel(const dgbBCmodel *dgb, BCModelinfo *gas)
{
  gas->name = dgb->name;
  gasModelBCs &r = gas->model_bc;
  r.model_bc = dgb->model_bc;
  // The dialog's separate x, y and z fields go to indices 0, 1 and 2; MapGasToDgbBCModel must keep
  // the same order.
  r.rotation[0] = dgb->x_rot;
  r.rotation[1] = dgb->y_rot;
  r.rotation[2] = dgb->z_rot;
  r.acceleration[0] = dgb->x_acc;
  r.acceleration[1] = dgb->y_acc;
  r.acceleration[2] = dgb->z_acc;
  r.bc_setid = dgb->bc_setid;
  r.mrp_num = dgb->mrp_num;
}

void
MapGasToDgbBCFace(const BCFaceinfo *gas, dgbBCface *dgb)
{
  to_dgb(gas, dgb, gas->face_bc);
  // The shared template leaves the mesh number out because vertex records are converted without
  // one.
  dgb->mrp_num = gas->face_bc.mrp_num;
}

void
MapGasToDgbBCEdge(const BCEdgeinfo *gas, dgbBCedge *dgb)
{
  to_dgb(gas, dgb, gas->edge_bc);
  dgb->mrp_num = gas->edge_bc.mrp_num;
}

void
MapGasToDgbBCVt(const BCVertinfo *gas, dgbBCvt *dgb)
{
  to_dgb(gas, dgb, gas->vert_bc);
}

void
MapGasToDgbBCModel(const BCModelinfo *gas, dgbBCmodel *dgb)
{
  const gasModelBCs &r = gas->model_bc;
  dgb->name = gas->name;
  dgb->model_bc = r.model_bc;
  dgb->x_rot = r.rotation[0];
  dgb->y_rot = r.rotation[1];
  dgb->z_rot = r.rotation[2];
  dgb->x_acc = r.acceleration[0];
  dgb->y_acc = r.acceleration[1];
  dgb->z_acc = r.acceleration[2];
  dgb->bc_setid = r.bc_setid;
  dgb->mrp_num = r.mrp_num;
}

// ---- Layer updates ----

void
gbl_sim_FaceBCAlter_help(dgbBCface *dgb, int layer)
{
  alter_help<FaceKind>(dgb, layer);
}

void
gbl_sim_EdgeBCAlter_help(dgbBCedge *dgb, int layer)
{
  alter_help<EdgeKind>(dgb, layer);
}

void
gbl_sim_VertBCAlter_help(dgbBCvt *dgb, int layer)
{
  alter_help<VertKind>(dgb, layer);
}

void
gbl_sim_ModelBCAlter_help(dgbBCmodel *dgb)
{
  const int key = gbl_sim_bc.cur_model_bcnum;
  if (!dgb || key < 0)
    return;
  // There is no layer to switch to, so the callback only stores the dialog's values, at layer 0.
  MapDgbToGasBCModel(dgb, &gbl_sim_bc.gas_bc_model);
  gas_SetModelBCs(key, 0, &gbl_sim_bc.gas_bc_model.model_bc);
}

// ---- Edits ----

void
gbl_sim_FaceBCAlterActive(void)
{
  alter_active<FaceKind>();
}

void
gbl_sim_EdgeBCAlterActive(void)
{
  alter_active<EdgeKind>();
}

void
gbl_sim_VertBCAlterActive(void)
{
  alter_active<VertKind>();
}

void
gbl_sim_ModelBCAlterActive(void)
{
  const int key = gbl_sim_bc.cur_model_bcnum;
  BCModelinfo &info = gbl_sim_bc.gas_bc_model;
  if (key < 0)
    return;
  // Cleared before loading so that no values of another model entry survive.
  info = BCModelinfo{};
  info.name = const_cast<char *>(gas_GetModelBCName(key));
  if (!gas_GetModelBCs(key, 0, &info.model_bc))
    return;
  dgbBCmodel d{};
  MapGasToDgbBCModel(&info, &d);
  // As with the layered kinds, values already stored by the callback remain when the dialog
  // returns zero.
  if (DgbBlockingModelBC(&d, gbl_sim_ModelBCAlter_help)) {
    MapDgbToGasBCModel(&d, &info);
    gas_SetModelBCs(key, 0, &info.model_bc);
  }
}

void
gbl_sim_BCAddFace(void)
{
  add<FaceKind>();
}

void
gbl_sim_BCAddEdge(void)
{
  add<EdgeKind>();
}

void
gbl_sim_BCAddVert(void)
{
  add<VertKind>();
}

void
gbl_sim_BCAddModel(void)
{
  int n = 0;
  gas_GetNumModelBCs(&n);
  char proposed[32];
  std::snprintf(proposed, sizeof proposed, "model_bc_%d", n + 1);
  dgbBCmodel d{};
  d.name = proposed;
  // Set explicitly because the cleared record would hold 0, while -1 is the value for no result
  // mesh.
  d.mrp_num = -1;
  if (!DgbBlockingNewModelBC(&d))
    return;
  char name[32];
  table_name(d.name, name);
  // 3 is the kind code of model entries, next to 0 to 2 in the Kind structs.
  if (gas_ReferenceBCName(name, 3)) {
    exists_message(name, "boundary condition");
    return;
  }
  int key = -1;
  gas_NewModelBCs(name, &key);
  if (key < 0)
    return;
  // Has to precede the edit, which takes its entry from this field.
  gbl_sim_bc.cur_model_bcnum = key;
  gbl_sim_ModelBCAlterActive();
}

void
gbl_sim_BCEditFace(void)
{
  edit_from_list<FaceKind>(BCFaceList);
}

void
gbl_sim_BCEditEdge(void)
{
  edit_from_list<EdgeKind>(BCEdgeList);
}

void
gbl_sim_BCEditVert(void)
{
  edit_from_list<VertKind>(BCVertList);
}

void
gbl_sim_BCEditModel(void)
{
  const int pos = BCModelList();
  // Position 0, meaning no choice, is turned into -1 so that one test covers both a cancelled list
  // and a missing key.
  const int key = pos >= 1 ? gbl_sim_model_key_at(pos) : -1;
  if (key < 0)
    return;
  gbl_sim_bc.cur_model_bcnum = key;
  gbl_sim_ModelBCAlterActive();
}

// ---- Show dialogs ----

void
gbl_sim_FaceBC_Display(int key)
{
  display<FaceKind>(key);
}

void
gbl_sim_EdgeBC_Display(int key)
{
  display<EdgeKind>(key);
}

void
gbl_sim_VertBC_Display(int key)
{
  display<VertKind>(key);
}

void
gbl_sim_ModelBC_Display(int key)
{
  // A local record is enough because a model entry has no layers to page through; the working
  // record of an edit stays untouched.
  BCModelinfo info{};
  if (key < 0)
    return;
  info.name = const_cast<char *>(gas_GetModelBCName(key));
  if (!gas_GetModelBCs(key, 0, &info.model_bc))
    return;
  dgbBCmodel d{};
  MapGasToDgbBCModel(&info, &d);
  // No callback is passed, so nothing is written back.
  DgbBlockingShowModelBC(&d, nullptr);
}

// ---- Name lists ----

void
GetBCFaceList(char ***list, int *count)
{
  names<FaceKind>(list, count);
}

void
GetBCEdgeList(char ***list, int *count)
{
  names<EdgeKind>(list, count);
}

void
GetBCVertList(char ***list, int *count)
{
  names<VertKind>(list, count);
}

void
GetBCModelList(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  // Collects the keys in table order; BCEditModel later turns a position in this order back into a
  // key.
  for (bool more = gas_GetFirstModelBC(&key); more; more = gas_GetNextModelBC(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, gas_GetModelBCName, list, count);
}

int
BCModelList(void)
{
  // Returns a position counted from 1, not a key; gbl_sim_model_key_at does the translation.
  return gbl_sim_choose(GetBCModelList);
}

int
BCFaceList(void)
{
  return gbl_sim_choose(GetBCFaceList);
}

int
BCEdgeList(void)
{
  return gbl_sim_choose(GetBCEdgeList);
}

int
BCVertList(void)
{
  return gbl_sim_choose(GetBCVertList);
}
