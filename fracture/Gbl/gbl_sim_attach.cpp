// Boundary-condition entries on entities: attaching and detaching them (also on every crack
// face), deleting entries with their attachments, clearing all attachments, showing what an
// entity carries and which entities carry an entry, and the result-mesh values of a face's
// conditions at a point.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

namespace {

// ---- Attachment lists of an entity's geometry-level record ----

Sas_arg
arg(const void *p)
{
  // The kernel handlers take integer-like arguments, so an attribute pointer has to be cast before
  // it can be passed in an argument slot.
  return reinterpret_cast<Sas_arg>(p);
}

// The handler returns the count in the bits of a pointer, which is why the answer is cast through
// intptr_t and never dereferenced. An entity without an attribute record counts as carrying
// nothing.
int
num_bcs(Sas_handler h, Attr_ptr a)
{
  return a ? static_cast<int>(reinterpret_cast<intptr_t>(h(GET_NUMBC, arg(a), 0, 0, 0))) : 0;
}

// The entry key comes back in the pointer value, as the count does in num_bcs. The slot is 0-based
// and has to stay below num_bcs; a must not be null, since there is no test here.
int
bc_at(Sas_handler h, Attr_ptr a, int slot)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(h(GET_BC, arg(a), slot, 0, 0)));
}

// Linear search over the attached keys. With a null record num_bcs gives 0, so the loop is not
// entered and the answer is false.
bool
carries(Sas_handler h, Attr_ptr a, int key)
{
  const int n = num_bcs(h, a);
  for (int i = 0; i < n; i++)
    if (bc_at(h, a, i) == key)
      return true;
  return false;
}

// A null answer from the handler means the key was not added. The callers report that as the limit
// of six being reached, so they test for a duplicate beforehand.
bool
add_bc(Sas_handler h, Attr_ptr a, int key)
{
  return h(ADD_BC, arg(a), key, 0, 0) != nullptr;
}

// Takes out the attachment only; the entry itself stays in its table. The callers do not check
// first whether the entity carries the key.
void
del_bc(Sas_handler h, Attr_ptr a, int key)
{
  h(DEL_BC, arg(a), key, 0, 0);
}

// Empties the attachment list of one entity. The entries it named remain defined and can be
// attached again.
void
clear_bcs(Sas_handler h, Attr_ptr a)
{
  h(CLEAR_BC, arg(a), 0, 0, 0);
}

/// Makes the geometry level current while it lives; the caller's level comes back after.
struct GeoLevel {
  // Declared before ok so that the level is remembered before the constructor body switches it.
  // With the two steps swapped, the geometry level would be the one restored.
  GblKeepLevel keep;
  bool ok;
  // For an empty model the level is left alone and ok is false, so users have to test ok before
  // they walk or query anything.
  GeoLevel() : ok(!red_i_emptydb())
  {
    if (ok)
      red_setmodel(GEO_MODEL);
  }
};

// Answers whichever model is current, so a GeoLevel must be alive around the call for it to be the
// geometry one. Null also covers a model without an attribute record, which lets callers use a_ptr
// without testing it.
Model *
geo_model(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m && m->a_ptr ? m : nullptr;
}

// ---- The highlights ----

struct Highlight {
  // The drawn segment and its Finish button live and end together; null in either means that part
  // is not present.
  TdgSegment seg = nullptr;
  void *finish = nullptr;
};
// One highlight per kind, so showing the carriers of a face entry replaces an earlier face
// highlight but leaves those of edges and vertices on screen.
Highlight seg_faces, seg_edges, seg_verts, seg_one_emrp;

// Switches the segment off before freeing it, then clears both handles. Because of that a repeated
// call, from the button or from a new show command, finds nothing left to release.
void
off(Highlight &h)
{
  if (h.seg) {
    TdgOffSegment(ctx, h.seg);
    TdgFreeSegment(ctx, h.seg);
    h.seg = nullptr;
  }
  if (h.finish)
    CancelFinish(&h.finish);
  h.finish = nullptr;
}

// ---- The three entity kinds ----

struct FaceEnt {
  using E = Face;
  using Collection = gblFaceCollection;
  // The templates below reach all that differs between the kinds through these static members: the
  // kernel handler, the message texts, the entry table and the walk over the entities.
  static constexpr Sas_handler h = sas_geo_face;
  static constexpr const char *already = "Face bc already attached.";
  static constexpr const char *full = "Cannot attach more than 6 bc's to the face.";
  static constexpr const char *prompt = "Select one of the face boundary conditions";
  static constexpr const char *title = "%d face bc's attached";
  static constexpr const char *nowhere = "Face boundary condition not attached to any faces!";
  static constexpr const char *reset = " Reset All Face BC's To Default Values ?";
  static Highlight &highlight()
  {
    return seg_faces;
  }
  // A function without parameters that returns a pointer to the callback for the Finish button;
  // show_which hands the result to SetupFinish.
  static void (*off_fn())(void *)
  {
    return OffFaceBCs;
  }
  // Returns a reference, so the templates can assign the current entry of the kind through it.
  static int &current()
  {
    return gbl_sim_bc.cur_face_bcnum;
  }
  static int key_at(int pos)
  {
    return gbl_sim_face_key_at(pos);
  }
  static int list()
  {
    return BCFaceList();
  }
  // The count used is the return value; n only fills the required output parameter.
  static int count()
  {
    int n = 0;
    return gas_GetNumFaceBCs(&n);
  }
  static bool first(int *k)
  {
    return gas_GetFirstFaceBC(k);
  }
  static bool free(int key)
  {
    return gas_FreeFaceBCs(key);
  }
  static void display(int key)
  {
    gbl_sim_FaceBC_Display(key);
  }
  static void hilite(Face *f)
  {
    gsw_hilite_faces(1, &f);
  }
  // Walks the faces of the level that is current, so the templates open a GeoLevel first. The
  // callback answers true to go on to the next face.
  template <class Fn> static void each(Fn fn)
  {
    gbl_each_face(fn);
  }
  static int size(const Collection *c)
  {
    return c ? c->num_faces : 0;
  }
  // Items picked on another level than the geometry give null, since the attachment lists handled
  // here belong to geometry-level records. Callers have to skip the null; i must lie below
  // size(c).
  static Face *at(const Collection *c, int i)
  {
    const FaceData &d = c->face_data[i];
    return d.f_type == GEO ? d.face : nullptr;
  }
};

// Offers the same member names as FaceEnt, because the templates look them up by name. A new
// member used in a shared template is needed in all three structs.
struct EdgeEnt {
  using E = Edge;
  using Collection = gblEdgeCollection;
  static constexpr Sas_handler h = sas_geo_edge;
  static constexpr const char *already = "Edge bc already attached.";
  static constexpr const char *full = "Cannot attach more than 6 bc's to the edge.";
  static constexpr const char *prompt = "Select one of the edge boundary conditions";
  static constexpr const char *title = "%d edge bc's attached";
  static constexpr const char *nowhere = "Edge boundary condition not attached to any edges!";
  static constexpr const char *reset = " Reset All Edge BC's To Default Values ?";
  static Highlight &highlight()
  {
    return seg_edges;
  }
  static void (*off_fn())(void *)
  {
    return OffEdgeBCs;
  }
  static int &current()
  {
    return gbl_sim_bc.cur_edge_bcnum;
  }
  static int key_at(int pos)
  {
    return gbl_sim_edge_key_at(pos);
  }
  static int list()
  {
    return BCEdgeList();
  }
  static int count()
  {
    int n = 0;
    return gas_GetNumEdgeBCs(&n);
  }
  static bool first(int *k)
  {
    return gas_GetFirstEdgeBC(k);
  }
  static bool free(int key)
  {
    return gas_FreeEdgeBCs(key);
  }
  static void display(int key)
  {
    gbl_sim_EdgeBC_Display(key);
  }
  static void hilite(Edge *e)
  {
    gsw_hilite_edges(1, &e);
  }
  template <class Fn> static void each(Fn fn)
  {
    gbl_each_edge(fn);
  }
  static int size(const Collection *c)
  {
    return c ? c->num_edges : 0;
  }
  static Edge *at(const Collection *c, int i)
  {
    const EdgeData &d = c->edge_data[i];
    return d.e_type == GEO ? d.edge : nullptr;
  }
};

// The vertex counterpart of FaceEnt and EdgeEnt, with the same member names and the same null
// answer for picks that are not on the geometry level.
struct VertEnt {
  using E = Vertex;
  using Collection = gblVtCollection;
  static constexpr Sas_handler h = sas_geo_vertex;
  static constexpr const char *already = "Vertex bc already attached.";
  static constexpr const char *full = "Cannot attach more than 6 bc's to the vertex.";
  static constexpr const char *prompt = "Select one of the vertex boundary conditions";
  static constexpr const char *title = "%d vertex bc's attached";
  static constexpr const char *nowhere = "Vertex boundary condition not attached to any vertices!";
  static constexpr const char *reset = " Reset All Vert BC's To Default Values ?";
  static Highlight &highlight()
  {
    return seg_verts;
  }
  static void (*off_fn())(void *)
  {
    return OffVertexBCs;
  }
  static int &current()
  {
    return gbl_sim_bc.cur_vert_bcnum;
  }
  static int key_at(int pos)
  {
    return gbl_sim_vert_key_at(pos);
  }
  static int list()
  {
    return BCVertList();
  }
  static int count()
  {
    int n = 0;
    return gas_GetNumVertBCs(&n);
  }
  static bool first(int *k)
  {
    return gas_GetFirstVertBC(k);
  }
  static bool free(int key)
  {
    return gas_FreeVertBCs(key);
  }
  static void display(int key)
  {
    gbl_sim_VertBC_Display(key);
  }
  static void hilite(Vertex *v)
  {
    gsw_hilite_vts(1, &v);
  }
  template <class Fn> static void each(Fn fn)
  {
    gbl_each_vertex(fn);
  }
  static int size(const Collection *c)
  {
    return c ? c->num_vts : 0;
  }
  static Vertex *at(const Collection *c, int i)
  {
    const VtData &d = c->vt_data[i];
    return d.v_type == GEO ? d.vt : nullptr;
  }
};

// Attach the entry to one entity, with the message of a refusal; true when it was added.
template <class K>
bool
attach_one(typename K::E *x, int key)
{
  // Covers both the null that K::at gives for a pick on another level and an entity without an
  // attribute record; neither produces a message.
  if (!x || !x->a_ptr)
    return false;
  // Tested before adding so that a repeated entry gets its own message. Otherwise a refusal by the
  // handler would be reported as a full list even when the key is already there.
  if (carries(K::h, x->a_ptr, key)) {
    gbl_sim_message(K::already, nullptr);
    return false;
  }
  if (!add_bc(K::h, x->a_ptr, key)) {
    gbl_sim_message(K::full, nullptr);
    return false;
  }
  return true;
}

// Shared body of the attach commands. The position is 1-based, so 0 from a cancelled chooser ends
// the command before anything changes. A refused entity gets its message and the loop goes on with
// the next one.
template <class K>
void
attach(int *position, typename K::Collection *c)
{
  if (!position || *position < 1)
    return;
  const int key = K::key_at(*position);
  if (key < 0)
    return;
  // The entry becomes the current one of its kind as soon as the position is valid, whether or not
  // an entity accepts it.
  K::current() = key;
  const int n = K::size(c);
  for (int i = 0; i < n; i++)
    attach_one<K>(K::at(c, i), key);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// Asks for the entry only now, with the entities already collected. Cancelling the list gives
// position 0, hence key -1, and nothing is touched.
template <class K>
void
detach(typename K::Collection *c)
{
  const int pos = K::list();
  const int key = pos >= 1 ? K::key_at(pos) : -1;
  if (key < 0)
    return;
  const int n = K::size(c);
  for (int i = 0; i < n; i++)
    if (typename K::E *x = K::at(c, i); x && x->a_ptr)
      del_bc(K::h, x->a_ptr, key);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// Removes the key from every geometry-level entity of the kind.
template <class K>
void
detach_everywhere(int key)
{
  // Needed because the walk covers the current level only; without it attachments would be looked
  // for on whatever level the user is displaying.
  GeoLevel geo;
  if (!geo.ok)
    return;
  K::each([key](typename K::E *x) {
    if (x->a_ptr)
      del_bc(K::h, x->a_ptr, key);
    return true;
  });
}

// Deletes one chosen entry together with its attachments. Leaving out the second half would keep
// keys on entities that no longer name an entry.
template <class K>
void
delete_entry()
{
  const int pos = K::list();
  const int key = pos >= 1 ? K::key_at(pos) : -1;
  if (key < 0)
    return;
  // The key was resolved from the list position before this call, and later steps need only the
  // number. The new current entry is looked up after the removal, so position 1 means the first of
  // the entries that remain.
  K::free(key);
  K::current() = K::key_at(1);
  detach_everywhere<K>(key);
}

template <class K>
void
delete_all_of_kind()
{
  int key = -1;
  // Fetches the first entry anew on each round, since the previous one has just been freed; the
  // loop ends when the table is empty. A failed free has to break out, or the same entry would
  // come back forever.
  while (K::first(&key) && key >= 0) {
    if (!K::free(key))
      break;
    detach_everywhere<K>(key);
  }
  K::current() = -1;
}

// Clears the attachments of a whole kind and leaves the entries defined. Without an entry of the
// kind there is no question at all, and a refusal returns before the level is switched.
template <class K>
void
reset()
{
  if (K::count() == 0)
    return;
  if (!gbl_sim_ask(K::reset, "Ok", "Cancel"))
    return;
  GeoLevel geo;
  if (!geo.ok)
    return;
  K::each([](typename K::E *x) {
    if (x->a_ptr)
      clear_bcs(K::h, x->a_ptr);
    return true;
  });
  // The attachments are part of the model file: a reset is a change to save.
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// The entries an entity carries: a message for none, the entry for one, else a list to
// choose from until it is cancelled.
template <class K>
void
show_on(Sas_handler h, Attr_ptr a, const char *prompt, const char *title_fmt, void (*display)(int))
{
  // K is one of the name structs below, not an entity kind; handler, record and display function
  // come in as arguments.
  const int n = num_bcs(h, a);
  if (n <= 0) {
    gbl_sim_message("No boundary condition attached!", nullptr);
    return;
  }
  if (n == 1) {
    display(bc_at(h, a, 0));
    return;
  }
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, prompt);
  // The keys are copied in slot order so that a picked row can be turned back into its key by
  // index.
  std::vector<int> keys;
  for (int i = 0; i < n; i++)
    keys.push_back(bc_at(h, a, i));
  char **items = nullptr;
  int count = 0;
  gbl_sim_name_list(keys, K::name_of, &items, &count);
  char title[48];
  std::snprintf(title, sizeof title, title_fmt, n);
  // The list opens again after each entry shown, until it is cancelled. The pick is 0-based: with
  // three entries, 0 to 2 are valid and index keys directly. All exits are by break, so the name
  // list is freed below.
  for (;;) {
    dgbList list{title, items, 0};
    if (!DgbBlockingList(&list) || list.pick < 0 || list.pick >= n)
      break;
    display(keys[static_cast<size_t>(list.pick)]);
  }
  gbl_sim_free_list(items);
}

struct FaceNames {
  static const char *name_of(int key)
  {
    return gas_GetFaceBCName(key);
  }
};
struct EdgeNames {
  static const char *name_of(int key)
  {
    return gas_GetEdgeBCName(key);
  }
};
struct VertNames {
  static const char *name_of(int key)
  {
    return gas_GetVertBCName(key);
  }
};
// The model has no entity struct of its own, and this name lookup is all that show_on needs to
// serve it as well.
struct ModelNames {
  static const char *name_of(int key)
  {
    return gas_GetModelBCName(key);
  }
};

// Finds the entities that carry the entry at a 1-based position, highlights them and opens the
// entry's display.
template <class K>
void
show_which(int position)
{
  Highlight &hl = K::highlight();
  // Comes before the position is checked, so that position 0 works as a plain removal of the old
  // highlight.
  off(hl);
  if (position < 1)
    return;
  const int key = K::key_at(position);
  if (key < 0)
    return;
  K::current() = key;
  // Collected first and drawn afterwards, so that no empty segment is opened when nothing carries
  // the entry. The vector also outlives the GeoLevel block, which lets the message come after the
  // level is restored.
  std::vector<typename K::E *> carriers;
  {
    GeoLevel geo;
    if (geo.ok)
      K::each([key, &carriers](typename K::E *x) {
        if (x->a_ptr && carries(K::h, x->a_ptr, key))
          carriers.push_back(x);
        return true;
      });
    if (!carriers.empty()) {
      // What the hilite calls draw between opening and closing belongs to this segment, so one
      // handle removes it all later. The drawing stays inside the GeoLevel block because the
      // carriers are geometry entities.
      hl.seg = TdgOpenSegment(ctx, nullptr);
      for (typename K::E *x : carriers)
        K::hilite(x);
      TdgCloseSegment(ctx);
      TdgOnSegment(ctx, hl.seg);
    }
  }
  if (carriers.empty()) {
    gbl_sim_message(K::nowhere, nullptr);
    return;
  }
  // The button is set up only once there is a highlight to remove. Its handle is stored beside the
  // segment so that off can cancel both.
  SetupFinish(K::off_fn(), nullptr, &hl.finish);
  K::display(key);
}

} // namespace

// ---- Attach and detach ----

void
gbl_sim_BCAttachFace(int *position, gblFaceCollection *faces)
{
  attach<FaceEnt>(position, faces);
}

void
gbl_sim_BCAttachEdge(int *position, gblEdgeCollection *edges)
{
  attach<EdgeEnt>(position, edges);
}

void
gbl_sim_BCAttachVert(int *position, gblVtCollection *vertices)
{
  attach<VertEnt>(position, vertices);
}

// The model is a single entity, so there is no collection: the entry is chosen from the list and
// goes to the geometry model. An entry it already carries ends the command before the change mark
// is set.
void
gbl_sim_BCAttachModel(void)
{
  const int pos = BCModelList();
  const int key = pos >= 1 ? gbl_sim_model_key_at(pos) : -1;
  if (key < 0)
    return;
  gbl_sim_bc.cur_model_bcnum = key;
  GeoLevel geo;
  Model *m = geo.ok ? geo_model() : nullptr;
  if (!m)
    return;
  if (carries(sas_geo_model, m->a_ptr, key)) {
    gbl_sim_message("Model bc already attached.", nullptr);
    return;
  }
  if (!add_bc(sas_geo_model, m->a_ptr, key))
    gbl_sim_message("Cannot attach more than 6 bc's to the model.", nullptr);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// Crack faces are walked on the geometry level whatever level is current. A face on the other
// side of a crack whose mate is on the main side gets the entry through its mate, which passes
// additions on to it.
void
gbl_sim_BCAttachCrackFace(int *position)
{
  if (!position || *position < 1)
    return;
  const int key = gbl_sim_face_key_at(*position);
  if (key < 0)
    return;
  gbl_sim_bc.cur_face_bcnum = key;
  {
    GeoLevel geo;
    if (geo.ok)
      gbl_each_face([key](Face *f) {
        // Faces that already carry the key are passed over without a message, unlike in
        // attach_one, since the user did not pick them one by one.
        if (!f->a_ptr || !sas_FaceIsPartOfCrk(f) || carries(sas_geo_face, f->a_ptr, key))
          return true;
        // For a pair with A on the main side and B on the other, B is skipped here and A takes the
        // entry. If B has no mate, or its mate is not on the main side either, B falls through and
        // is given the entry itself.
        if (gbl_is_other_side_face(f))
          if (Face *mate = sas_GetMateFace(f); mate && mate->a_ptr && !gbl_is_other_side_face(mate))
            return true;
        if (!add_bc(sas_geo_face, f->a_ptr, key))
          gbl_sim_message("Cannot attach more than 6 bc's to the face.", nullptr);
        return true;
      });
  }
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

void
gbl_sim_BCDetachFace(gblFaceCollection *faces)
{
  detach<FaceEnt>(faces);
}

void
gbl_sim_BCDetachEdge(gblEdgeCollection *edges)
{
  detach<EdgeEnt>(edges);
}

void
gbl_sim_BCDetachVert(gblVtCollection *vertices)
{
  detach<VertEnt>(vertices);
}

void
gbl_sim_BCDetachModel(void)
{
  const int pos = BCModelList();
  const int key = pos >= 1 ? gbl_sim_model_key_at(pos) : -1;
  if (key < 0)
    return;
  {
    GeoLevel geo;
    if (Model *m = geo.ok ? geo_model() : nullptr)
      del_bc(sas_geo_model, m->a_ptr, key);
  }
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// Unlike the attach command this makes no difference between the sides: the key is taken off each
// crack face directly, so the result does not rest on mates passing removals on.
void
gbl_sim_BCDetachCrackFace(void)
{
  const int pos = BCFaceList();
  const int key = pos >= 1 ? gbl_sim_face_key_at(pos) : -1;
  if (key < 0)
    return;
  {
    GeoLevel geo;
    if (geo.ok)
      gbl_each_face([key](Face *f) {
        if (f->a_ptr && sas_FaceIsPartOfCrk(f))
          del_bc(sas_geo_face, f->a_ptr, key);
        return true;
      });
  }
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// ---- Deletes ----

void
gbl_sim_BCDeleteFace(void)
{
  delete_entry<FaceEnt>();
}

void
gbl_sim_BCDeleteEdge(void)
{
  delete_entry<EdgeEnt>();
}

void
gbl_sim_BCDeleteVert(void)
{
  delete_entry<VertEnt>();
}

namespace {

// The model's counterpart of detach_everywhere; does nothing for an empty model or one without an
// attribute record.
void
detach_from_model(int key)
{
  GeoLevel geo;
  if (Model *m = geo.ok ? geo_model() : nullptr)
    del_bc(sas_geo_model, m->a_ptr, key);
}

// Same loop as delete_all_of_kind, written out for the model because it has no entity struct. The
// break on a failed free keeps it from running endlessly.
void
delete_all_models(void)
{
  int key = -1;
  while (gas_GetFirstModelBC(&key) && key >= 0) {
    if (!gas_FreeModelBCs(key))
      break;
    detach_from_model(key);
  }
  gbl_sim_bc.cur_model_bcnum = -1;
}

} // namespace

void
gbl_sim_BCDeleteModel(void)
{
  const int pos = BCModelList();
  const int key = pos >= 1 ? gbl_sim_model_key_at(pos) : -1;
  if (key < 0)
    return;
  gas_FreeModelBCs(key);
  gbl_sim_bc.cur_model_bcnum = gbl_sim_model_key_at(1);
  detach_from_model(key);
}

void
gbl_sim_BCDeleteAll(void)
{
  if (!gbl_sim_ask("Are you sure you want to delete all BC's?", "Yes", "No"))
    return;
  int n = 0;
  // The sum uses the return values; n is only a common output slot and its content is not read.
  int total = gas_GetNumModelBCs(&n) + gas_GetNumFaceBCs(&n) + gas_GetNumEdgeBCs(&n) +
              gas_GetNumVertBCs(&n);
  if (total == 0)
    return;
  delete_all_models();
  delete_all_of_kind<FaceEnt>();
  delete_all_of_kind<EdgeEnt>();
  delete_all_of_kind<VertEnt>();
}

// ---- Resets ----

void
gbl_sim_ResetBCModel(void)
{
  int n = 0;
  if (gas_GetNumModelBCs(&n) == 0)
    return;
  if (!gbl_sim_ask(" Reset Model BC's To Default Values ?", "Ok", "Cancel"))
    return;
  GeoLevel geo;
  if (Model *m = geo.ok ? geo_model() : nullptr)
    clear_bcs(sas_geo_model, m->a_ptr);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

void
gbl_sim_ResetBCFace(void)
{
  reset<FaceEnt>();
}

void
gbl_sim_ResetBCEdge(void)
{
  reset<EdgeEnt>();
}

void
gbl_sim_ResetBCVertex(void)
{
  reset<VertEnt>();
}

// Each of the four asks its own question, and only if its kind has entries, so a user can confirm
// some resets and cancel others.
void
gbl_sim_ResetBCAll(void)
{
  gbl_sim_ResetBCModel();
  gbl_sim_ResetBCFace();
  gbl_sim_ResetBCEdge();
  gbl_sim_ResetBCVertex();
}

// ---- What an entity carries ----

void
gbl_sim_BCShow(void)
{
  DgbBCshow();
}

void
gbl_sim_BCModelShow(void)
{
  // Lives until the function ends, so the geometry level is also current while the dialogs of
  // show_on are open.
  GeoLevel geo;
  if (Model *m = geo.ok ? geo_model() : nullptr)
    show_on<ModelNames>(sas_geo_model, m->a_ptr, "Select one of the model boundary conditions",
                        "%d model bc's attached", gbl_sim_ModelBC_Display);
}

void
gbl_sim_BCFaceShow(Face *face)
{
  if (face && face->a_ptr)
    show_on<FaceNames>(sas_geo_face, face->a_ptr, FaceEnt::prompt, FaceEnt::title,
                       gbl_sim_FaceBC_Display);
}

void
gbl_sim_BCEdgeShow(EdgPnt *edge)
{
  if (edge && edge->edge && edge->edge->a_ptr)
    show_on<EdgeNames>(sas_geo_edge, edge->edge->a_ptr, EdgeEnt::prompt, EdgeEnt::title,
                       gbl_sim_EdgeBC_Display);
}

void
gbl_sim_BCVertShow(VtxPnt *vertex)
{
  if (vertex && vertex->vertex && vertex->vertex->a_ptr)
    show_on<VertNames>(sas_geo_vertex, vertex->vertex->a_ptr, VertEnt::prompt, VertEnt::title,
                       gbl_sim_VertBC_Display);
}

// ---- Which entities carry an entry ----

void
gbl_sim_BCShowFace(int position)
{
  show_which<FaceEnt>(position);
}

void
gbl_sim_BCShowEdge(int position)
{
  show_which<EdgeEnt>(position);
}

void
gbl_sim_BCShowVert(int position)
{
  show_which<VertEnt>(position);
}

// Differs from show_which in having nothing to highlight: the model either carries the entry,
// which is then displayed, or a message says that it does not.
void
gbl_sim_BCShowModel(int position)
{
  if (position < 1)
    return;
  const int key = gbl_sim_model_key_at(position);
  if (key < 0)
    return;
  gbl_sim_bc.cur_model_bcnum = key;
  // Kept outside the block so that the caller's level is back before a dialog or message opens.
  bool on_model = false;
  {
    GeoLevel geo;
    if (Model *m = geo.ok ? geo_model() : nullptr)
      on_model = carries(sas_geo_model, m->a_ptr, key);
  }
  if (on_model)
    gbl_sim_ModelBC_Display(key);
  else
    gbl_sim_message("Model boundary condition not attached to model!", nullptr);
}

// The unused pointer parameter gives the function the signature SetupFinish expects; the same
// holds for the edge and vertex versions.
void
OffFaceBCs(void *)
{
  off(seg_faces);
}

void
OffEdgeBCs(void *)
{
  off(seg_edges);
}

void
OffVertexBCs(void *)
{
  off(seg_verts);
}

void
OffOneEmrp(void *)
{
  off(seg_one_emrp);
}

// A mrp_num of -1 stands for no result mesh, and a null record counts as having none.
int
mrpExistsOnEdge(gasEdgeBCs *bc)
{
  return bc && bc->mrp_num != -1 ? 1 : 0;
}

void
gbl_sim_PresentOneEdgeMrp(void)
{}

// ---- Result-mesh values at a point of a face ----

void
gbl_sim_QueryFaceMRP(Map_pnt *point)
{
  Face *face = point ? point->face : nullptr;
  const int n = face && face->a_ptr ? num_bcs(sas_geo_face, face->a_ptr) : 0;
  if (n <= 0) {
    gbl_sim_message("No boundary condition attached to face!", nullptr);
    return;
  }
  GeoPoint pt{point->x, point->y, point->z};
  // Goes through the conditions in slot order and reads the first layer of each. One without a
  // result mesh is skipped, while a failed lookup, query or triad ends the command, leaving later
  // slots unprinted.
  for (int slot = 0; slot < n; slot++) {
    gasFaceBCs rec{};
    if (!gas_GetFaceBCs(bc_at(sas_geo_face, face->a_ptr, slot), 0, &rec) || rec.mrp_num == -1)
      continue;
    elcHandle *mesh = nullptr;
    if (!gas_GetMRP(rec.mrp_num, &mesh) || !mesh) {
      gbl_sim_message("No MRP in face boundary condition!", nullptr);
      return;
    }
    // Room for the values of a node plus those of an element node, with negative counts taken as
    // 0. The extra element in each vector keeps data() pointing at real storage even when both
    // counts are 0.
    const int room = std::max(0, mesh->num_fvs_per_node) + std::max(0, mesh->num_fvs_per_elem);
    std::vector<float> values(static_cast<size_t>(room) + 1, 0.0f);
    std::vector<int> codes(static_cast<size_t>(room) + 1, 0);
    // The tolerance goes to the query by address, so a local copy is passed and the mesh keeps its
    // own. A mesh without a positive tolerance uses 0.01.
    float tol = mesh->tol > 0 ? mesh->tol : 0.01f;
    if (!mrpQuery(mesh, pt, &tol, values.data(), 0, 1)) {
      gbl_sim_message("MRP query failed!", nullptr);
      return;
    }
    // The smaller of the two counts limits the loop, so that neither vector is read beyond the
    // room reserved above.
    const int nc = std::min(mrpRespCodes(mesh, codes.data()), room);
    std::printf("at point %f, %f, %f\n", pt.x, pt.y, pt.z);
    std::printf("MRP query gives:\n");
    double s[6] = {0, 0, 0, 0, 0, 0}; // xx, yy, zz, xy, xz, yz
    bool has_xx = false;
    for (int k = 0; k < nc; k++) {
      const int c = codes[static_cast<size_t>(k)];
      const float v = values[static_cast<size_t>(k)];
      std::printf("bc_code=%d  value=%f\n", c, v);
      // Codes 20 to 25 are the stress components in the order of s, so code 23 fills s[3], the xy
      // component. Other codes are printed but do not enter the traction.
      if (c >= 20 && c <= 25)
        s[c - 20] = v;
      has_xx = has_xx || c == 20;
    }
    std::fflush(stdout);
    // Code 20, the xx component, decides whether a traction is printed for this condition.
    // Components that were not supplied keep their initial 0 in the sum.
    if (!has_xx)
      continue;
    sgCoordSys sys{};
    if (!sgUnitTriadAtPt(face, &pt, &sys)) {
      gbl_sim_message("Failed getting surface triad at point!", nullptr);
      return;
    }
    // The third axis of the surface triad serves as the normal n, and the traction is the
    // symmetric stress tensor times n. For n = (0, 0, 1) the three values printed are s[4], s[5]
    // and s[2], that is xz, yz and zz.
    const double nx = sys.n3.x, ny = sys.n3.y, nz = sys.n3.z;
    std::printf("traction values=%f %f %f\n", s[0] * nx + s[3] * ny + s[4] * nz,
                s[3] * nx + s[1] * ny + s[5] * nz, s[4] * nx + s[5] * ny + s[2] * nz);
    std::fflush(stdout);
  }
}
