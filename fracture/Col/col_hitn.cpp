// Collectors of open-ended sets of vertices, edges or faces of the current level, one template
// over the kind of entity: pick to add, Pick To UnSelect, UnSelect, Select All, Select All
// Visible, a "Collected:" list window with the count, and Finish.
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "Col/col_pick_int.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_defs.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char collect_title[] = "Collected:";
char visib_label[] = "Select All Visible";
char unpick_label[] = "Pick To UnSelect";

// Traits that the templates below reach through K: types, texts, pick and highlight calls. With
// visible false, setup adds neither Select All Visible nor Pick To UnSelect, so unpick_flag stays
// 0 for vertices.
struct VtKind {
  using Entry = VtxPnt;
  using Entity = Vertex;
  using Item = VtData;
  using Coll = gblVtCollection;
  static constexpr Desc_type kind = VERTEX;
  static constexpr bool visible = false;
  static constexpr const char *miss = "Hit a vertex on the screen.  Try again or quit";
  static constexpr const char *miss2 = "Hit FINISH when all the vertices are collected.";
  static constexpr const char *unselect = "Previously added vertex removed from list.";
  static constexpr const char *all = "All vertices collected. Hit FINISH when done.";
  static constexpr const char *visib = "";
  static constexpr const char *count = "%d vertices";
  static Entity *of(const Entry &e)
  {
    return e.vertex;
  }
  // Zero-initialises the entry, so fields other than the entity and its level hold no hit data,
  // unlike an entry filled by pick.
  static Entry make(Entity *v, Hchy_level lv)
  {
    Entry e{};
    e.vertex = v;
    e.v_type = lv;
    return e;
  }
  static int pick(Hchy_level lv, Pick_pnt *p, Entry *e)
  {
    return gbl_hit_vertex(lv, p, e);
  }
  static void hilite(int n, Entity **l)
  {
    gsw_hilite_vts(n, l);
  }
  // Present so that select_visible_cb compiles for vertices. Returning 0 adds nothing to the
  // collection.
  static int bound(Hchy_level, Pick_box *, Entry **, int *)
  {
    return 0;
  }
  static void fill(Coll *c, int n, Item *items)
  {
    c->num_vts = n;
    c->vt_data = items;
  }
  // Keeps just the entity and its level; whatever else a pick left in the entry does not reach the
  // client.
  static Item item(const Entry &e)
  {
    return Item{e.vertex, e.v_type};
  }
  static Entity *of_item(const Item &i)
  {
    return i.vt;
  }
  // The inverse of fill: echo and destroy use it to read back a delivered collection without
  // knowing the field names of its kind.
  static void take(Coll *c, int *n, Item **items)
  {
    *n = c->num_vts;
    *items = c->vt_data;
  }
};

// Same member set as VtKind. With visible true, setup also puts up the Select All Visible and Pick
// To UnSelect buttons.
struct EdgeKind {
  using Entry = EdgPnt;
  using Entity = Edge;
  using Item = EdgeData;
  using Coll = gblEdgeCollection;
  static constexpr Desc_type kind = EDGE;
  static constexpr bool visible = true;
  static constexpr const char *miss = "An edge was not found at this location.  Try again or Quit";
  static constexpr const char *miss2 = "Hit FINISH when all edges are collected.";
  static constexpr const char *unselect = "Previously added edge removed from list.";
  static constexpr const char *all = "All edges collected. Hit FINISH when done.";
  static constexpr const char *visib = "Visible edges collected. Hit FINISH if done.";
  static constexpr const char *count = "%d edges";
  static Entity *of(const Entry &e)
  {
    return e.edge;
  }
  static Entry make(Entity *x, Hchy_level lv)
  {
    Entry e{};
    e.edge = x;
    e.e_type = lv;
    return e;
  }
  static int pick(Hchy_level lv, Pick_pnt *p, Entry *e)
  {
    return gbl_hit_edge(lv, p, e);
  }
  static void hilite(int n, Entity **l)
  {
    gsw_hilite_edges(n, l);
  }
  // On return *l may point to an array that the caller has to free with utl_free;
  // select_visible_cb does so whatever the result.
  static int bound(Hchy_level lv, Pick_box *b, Entry **l, int *n)
  {
    return gbl_bound_edge(lv, b, l, n);
  }
  static void fill(Coll *c, int n, Item *items)
  {
    c->num_edges = n;
    c->edge_data = items;
  }
  static Item item(const Entry &e)
  {
    return Item{e.edge, e.e_type};
  }
  static Entity *of_item(const Item &i)
  {
    return i.edge;
  }
  static void take(Coll *c, int *n, Item **items)
  {
    *n = c->num_edges;
    *items = c->edge_data;
  }
};

// Same member set again, with Map_pnt as the entry type.
struct FaceKind {
  using Entry = Map_pnt;
  using Entity = Face;
  using Item = FaceData;
  using Coll = gblFaceCollection;
  static constexpr Desc_type kind = FACE;
  static constexpr bool visible = true;
  static constexpr const char *miss = "A face was not found at this location.  Try again or Quit";
  static constexpr const char *miss2 = "Hit FINISH when all faces are collected.";
  static constexpr const char *unselect = "Previously added face removed from list.";
  static constexpr const char *all = "All faces collected. Hit FINISH if done.";
  static constexpr const char *visib = "Visible faces collected. Hit FINISH if done.";
  static constexpr const char *count = "%d faces";
  static Entity *of(const Entry &e)
  {
    return e.face;
  }
  static Entry make(Entity *x, Hchy_level lv)
  {
    Entry e{};
    e.face = x;
    e.f_type = lv;
    return e;
  }
  // Faces go through choose_face, where vertices and edges use the direct gbl_hit calls. Zero
  // still counts as a miss in pick_step.
  static int pick(Hchy_level lv, Pick_pnt *p, Entry *e)
  {
    return choose_face(lv, p, e);
  }
  static void hilite(int n, Entity **l)
  {
    gsw_hilite_faces(n, l);
  }
  static int bound(Hchy_level lv, Pick_box *b, Entry **l, int *n)
  {
    return gbl_bound_face(lv, b, l, n);
  }
  static void fill(Coll *c, int n, Item *items)
  {
    c->num_faces = n;
    c->face_data = items;
  }
  static Item item(const Entry &e)
  {
    return Item{e.face, e.f_type};
  }
  static Entity *of_item(const Item &i)
  {
    return i.face;
  }
  static void take(Coll *c, int *n, Item **items)
  {
    *n = c->num_faces;
    *items = c->face_data;
  }
};

/// One collecting instance; the list window belongs to it, not to the unit.
template <class K> struct NData : Head {
  // Entries 0 to n_col - 1 of list are in use, in the order they were added, and alloc_size is the
  // room in entries. Picks and Select All Visible both refuse an entity that is already there.
  unsigned n_col;
  unsigned alloc_size;
  // Set by Pick To UnSelect and cleared once a pick has removed an entry. A miss, or a hit on an
  // entity that is not collected, leaves it set for the next pick.
  unsigned unpick_flag;
  typename K::Entry *list;
  TdgSegment segment;
  // Handles of the buttons on screen. They start null from calloc, and remove_pieces skips the
  // null ones.
  void *finish_data, *select_data, *unselect_data, *visib_button, *unpick_button;
  void *collect_handle;
  // Fits the longest text, "%d vertices": ten digits for the largest int, nine characters and the
  // terminator make 20.
  char msg[20];
  char *collect_list[2];
};

// Declared ahead because arm names pick_step and pick_step calls arm.
template <class K> void pick_step(TdgPickVector *pick, char *data);

// Asks for the next pick. Every path through pick_step and the button callbacks that keep
// collecting comes back here, otherwise the collector would stop responding to picks.
template <class K>
void
arm(NData<K> *p)
{
  ColPickArm(p->self, pick_step<K>, p);
}

// Shows the current count, creating the list window on the first call and modifying it afterwards.
// The strings live in the instance, so the pointers handed to the window stay valid as long as p
// does.
template <class K>
void
update_list(NData<K> *p)
{
  std::snprintf(p->msg, sizeof p->msg, K::count, int(p->n_col));
  p->collect_list[0] = p->msg;
  p->collect_list[1] = nullptr;
  if (p->collect_handle)
    ModifyList(p->collect_list, &p->collect_handle);
  else
    SetupList(-150, -150, collect_title, p->collect_list, &p->collect_handle);
}

// Draws the highlight of the whole set into the segment. Entities are first gathered into a
// temporary pointer array, because the highlight calls take pointers and not entries.
template <class K>
void
draw_set(TdgSegment *seg, const typename K::Entry *list, unsigned n)
{
  if (!open_seg(seg))
    return;
  // An empty set still requests one slot, so the allocation size is never zero; the highlight call
  // then gets a count of 0.
  auto **ents =
      static_cast<typename K::Entity **>(utl_calloc(n ? n : 1, sizeof(typename K::Entity *)));
  for (unsigned i = 0; i < n; ++i)
    ents[i] = K::of(list[i]);
  K::hilite(int(n), ents);
  utl_free(ents);
  show_seg(*seg);
}

// Linear search by entity address, returning the index or -1. Level and hit data play no part in
// the comparison.
template <class K>
int
find(const NData<K> *p, typename K::Entity *x)
{
  for (unsigned i = 0; i < p->n_col; ++i)
    if (K::of(p->list[i]) == x)
      return int(i);
  return -1;
}

// Adds without looking for duplicates; callers must rule them out. The result of grow is stored
// back because the array may have moved.
template <class K>
void
append(NData<K> *p, const typename K::Entry &e)
{
  p->list = static_cast<typename K::Entry *>(
      grow(p->list, p->n_col, &p->alloc_size, sizeof(typename K::Entry)));
  p->list[p->n_col++] = e;
}

// Handles one pick: add, or remove when unpick_flag is set, then refresh count and highlight and
// arm again. Picking a collected entity in add mode changes nothing, so a repeated click does not
// produce a duplicate.
template <class K>
void
pick_step(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<NData<K> *>(data);
  // Makes room before the pick, so the plain store at n_col further down needs no check of its
  // own.
  p->list = static_cast<typename K::Entry *>(
      grow(p->list, p->n_col, &p->alloc_size, sizeof(typename K::Entry)));
  Pick_pnt pp = to_pick(pick);
  typename K::Entry e{};
  if (!K::pick(level(), &pp, &e)) {
    say(Info, K::miss);
    say(Info, K::miss2);
    arm(p);
    return;
  }
  int at = find(p, K::of(e));
  if (!p->unpick_flag && at < 0) {
    p->list[p->n_col++] = e;
  } else if (p->unpick_flag && at >= 0) {
    // Closes the gap and keeps the order, so UnSelect still drops the newest remaining entry. With
    // n_col 5 and at 1, entries 2 to 4 move to 1 to 3 and n_col becomes 4; removing the last entry
    // moves zero bytes.
    std::memmove(p->list + at, p->list + at + 1,
                 sizeof(typename K::Entry) * (p->n_col - unsigned(at) - 1));
    --p->n_col;
    p->unpick_flag = 0;
  }
  update_list(p);
  draw_set<K>(&p->segment, p->list, p->n_col);
  arm(p);
}

// Replaces the pending pick by one in removal mode. The flag covers a single removal, after which
// picks add again.
template <class K>
void
unpick_cb(void *data)
{
  auto *p = static_cast<NData<K> *>(data);
  ColPickCancel(p->self);
  p->unpick_flag = 1;
  arm(p);
}

// Drops the newest entry by shortening the count; the array keeps its room. With nothing collected
// it merely arms again, and after the last entry goes the highlight is not redrawn.
template <class K>
void
unselect_cb(void *data)
{
  auto *p = static_cast<NData<K> *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  if (p->n_col > 0) {
    --p->n_col;
    update_list(p);
    say(Info, K::unselect);
    if (p->n_col > 0)
      draw_set<K>(&p->segment, p->list, p->n_col);
  }
  arm(p);
}

// Replaces the collection by all entities of the level, discarding earlier picks, and so needs no
// duplicate check.
template <class K>
void
select_all_cb(void *data)
{
  auto *p = static_cast<NData<K> *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  Hchy_level lv = level();
  // The model sub-type is one above the hierarchy level, so level 0 selects sub-type 1. It must be
  // set before the red_g_b walk or the box query below.
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  p->n_col = 0;
  auto *first = reinterpret_cast<typename K::Entity *>(red_g_b(FIRST, K::kind));
  // Ends on a null entity or on coming back to the first, so both an open and a circular list
  // work. For a, b, c followed by a again, three entries are appended.
  for (auto *x = first; x;) {
    append(p, K::make(x, lv));
    x = reinterpret_cast<typename K::Entity *>(red_g_b(NEXT, K::kind));
    if (x == first)
      break;
  }
  update_list(p);
  draw_set<K>(&p->segment, p->list, p->n_col);
  say(Info, K::all);
  arm(p);
}

// Adds what lies in the view volume of the whole window to the entries already collected, which
// keep their place at the front.
template <class K>
void
select_visible_cb(void *data)
{
  auto *p = static_cast<NData<K> *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  Hchy_level lv = level();
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  if (ctx) {
    int w = 0, h = 0;
    TdgGetWindowSize(ctx, &w, &h);
    TdgPickVector ll, lr, ur, ul;
    // The pixel rectangle runs from (0, h) to (w, 0), and each corner comes back as a line with
    // ends p0 and p1.
    TdgPickTransformBox(ctx, 0, h, w, 0, &ll, &lr, &ur, &ul);
    auto g = [](const TdgVertex &v) { return GeoPoint{v.x, v.y, v.z}; };
    // Eight corners: the four p0 ends first, then the four p1 ends, both in the order ll, lr, ur,
    // ul.
    Pick_box box{g(ll.p0), g(lr.p0), g(ur.p0), g(ul.p0), g(ll.p1), g(lr.p1), g(ur.p1), g(ul.p1)};
    typename K::Entry *found = nullptr;
    int n = 0;
    if (K::bound(lv, &box, &found, &n) && found) {
      // Membership through a set: a level may hold tens of thousands of entities.
      std::unordered_set<const void *> have;
      have.reserve(p->n_col + unsigned(n));
      for (unsigned i = 0; i < p->n_col; ++i)
        have.insert(K::of(p->list[i]));
      // insert reports true just for an entity not seen before, which filters out both collected
      // ones and repeats within found. With {a, b} collected and b, c, c found, only c is
      // appended.
      for (int i = 0; i < n; ++i)
        if (have.insert(K::of(found[i])).second)
          append(p, K::make(K::of(found[i]), lv));
    }
    // Outside the success test, so an array left by a failed query is released as well.
    if (found)
      utl_free(found);
  }
  update_list(p);
  draw_set<K>(&p->segment, p->list, p->n_col);
  say(Info, K::visib);
  arm(p);
}

// Takes down the list window and buttons. It runs in finish and again when the instance is
// destroyed, so it has to cope with pieces that are already gone or, for vertices, were never
// made.
template <class K>
void
remove_pieces(NData<K> *p)
{
  if (p->collect_handle)
    CancelList(&p->collect_handle);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  if (p->select_data)
    CancelSelectAll(&p->select_data);
  if (p->unselect_data)
    CancelUnSelect(&p->unselect_data);
  if (p->visib_button)
    CancelButton(&p->visib_button);
  if (p->unpick_button)
    CancelButton(&p->unpick_button);
}

// Packs the entries into a newly allocated collection and delivers it. The null test covers an
// instance whose setup was refused, since that leaves its arg_data null.
template <class K>
void
finish(void *arg_data)
{
  auto *p = static_cast<NData<K> *>(arg_data);
  if (!p)
    return;
  ColPickCancel(p->self);
  free_seg(&p->segment);
  auto *c = static_cast<typename K::Coll *>(utl_calloc(1, sizeof(typename K::Coll)));
  typename K::Item *items = nullptr;
  // Finishing with nothing collected is allowed: the client gets a collection with count 0 and a
  // null item array.
  if (p->n_col > 0) {
    items = static_cast<typename K::Item *>(utl_calloc(p->n_col, sizeof(typename K::Item)));
    for (unsigned i = 0; i < p->n_col; ++i)
      items[i] = K::item(p->list[i]);
  }
  K::fill(c, int(p->n_col), items);
  // The screen pieces go before delivery, so the client's continuation starts with them removed. p
  // itself is not freed here; disarm or destroy does that.
  remove_pieces(p);
  deliver(p, reinterpret_cast<Argument>(c));
}

template <class K>
void
setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // Claimed before anything is allocated, so a refusal has nothing to undo. *arg_data is already
  // null, which finish, disarm and destroy accept, and the status tells the caller.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<NData<K> *>(utl_calloc(1, sizeof(NData<K>)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // Must match the number of entries allocated on the next line, as grow works from it.
  p->alloc_size = 20;
  p->list = static_cast<typename K::Entry *>(utl_calloc(20, sizeof(typename K::Entry)));
  *arg_data = p;
  SetupFinish(finish<K>, p, &p->finish_data);
  SetupSelectAll(select_all_cb<K>, p, &p->select_data);
  SetupUnSelect(unselect_cb<K>, p, &p->unselect_data);
  // An ordinary if, so both callbacks are instantiated for vertices too, though no button calls
  // them.
  if (K::visible) {
    SetupButton(-550, -120, visib_label, select_visible_cb<K>, &p->visib_button, p);
    SetupButton(-550, -90, unpick_label, unpick_cb<K>, &p->unpick_button, p);
  }
  update_list(p);
  arm(p);
}

// Highlights from the delivered collection, not from the private data, whose own segment finish
// has already freed.
template <class K>
void
echo(Argument a, void **echo_data)
{
  auto *c = reinterpret_cast<typename K::Coll *>(a);
  int n = 0;
  typename K::Item *items = nullptr;
  K::take(c, &n, &items);
  echo_with(echo_data, [&] {
    auto **ents = static_cast<typename K::Entity **>(
        utl_calloc(n > 0 ? size_t(n) : 1, sizeof(typename K::Entity *)));
    for (int i = 0; i < n; ++i)
      ents[i] = K::of_item(items[i]);
    K::hilite(n, ents);
    utl_free(ents);
  });
}

// Clears the collector's pointer before freeing p, so that the instance does not keep a dangling
// arg_data.
template <class K>
void
free_priv(NData<K> *p)
{
  if (p->list)
    utl_free(p->list);
  p->self->arg_data = nullptr;
  utl_free(p);
}

// Abandons collecting without a result; the unnamed argument is not freed here. Returns 1 if a
// highlight was drawn.
template <class K>
char
disarm(Argument, void *arg_data)
{
  auto *p = static_cast<NData<K> *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  remove_pieces(p);
  // Read before free_seg, which is given the segment's address.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  free_priv(p);
  return had;
}

// Frees the private data if still there and then the delivered collection. The collector owns that
// collection, so a client must copy what it wants to keep beyond the collector's life.
template <class K>
void
destroy(Argument a, void *arg_data)
{
  if (auto *p = static_cast<NData<K> *>(arg_data)) {
    ColPickRelease(p->self);
    remove_pieces(p);
    free_seg(&p->segment);
    free_priv(p);
  }
  if (auto *c = reinterpret_cast<typename K::Coll *>(a)) {
    int n = 0;
    typename K::Item *items = nullptr;
    K::take(c, &n, &items);
    if (items)
      utl_free(items);
    utl_free(c);
  }
}

// Binds the callbacks of one kind into a prototype, so the three collectors below differ just in K
// and their texts.
template <class K>
constexpr ColObj
nproto(const char *prompt_string, const char *print_name, const char *help)
{
  return proto(prompt_string, echo<K>, setup<K>, disarm<K>, destroy<K>, print_name, help,
               finish<K>);
}

} // namespace

ColObj HitNVertex =
    nproto<VtKind>("Specify a number of vertices on the screen",
                   "A Number of Vertices Collector",
                   "The A Number of Vertices collector allows you to enter a number of \n"
                   "points which correspond to vertices of the current model on the screen.\n"
                   "Adjust (rotate, translate, and use clipping planes) the object view on \n"
                   "the screen so that the target vertices are visible.  Then, hit the points.\n"
                   "To finish just hit the finish button.");
ColObj HitNEdges =
    nproto<EdgeKind>("Specify edges to be collected.  Hit FINISH when done.",
                     "A Number of Edges Collector",
                     "The A Number of Edges Collector allows you to select a number of edges. \n"
                     "For each edge adjust (rotate, translate, and use clipping planes) the \n"
                     "object view on the screen so that the target edge is visible. \n"
                     "And hit one edge at time.  To finish just hit the FINISH button.");
ColObj HitNFaces =
    nproto<FaceKind>("Specify faces to be collected.  Hit FINISH when done.",
                     "A Number of Faces Collector",
                     "The A Number of Faces Collector allows you to select a number of Faces. \n"
                     "For each Face adjust (rotate, translate, and use clipping planes) the \n"
                     "object view on the screen so that the target Face is visible. \n"
                     "And hit one Face at time.  To finish just hit the FINISH button.");
