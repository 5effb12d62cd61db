// Groups of the model: a new active group, regions, faces, edges and vertices (with their
// crack mates) added to the active group and taken out of it, entities taken out of every
// group, and the clean-up of lists whose entities have gone.
#include "Gbl/gbl_group.h"

#include "Gas/gas_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstdio>

GblGroupView gbl_group_view = {0, nullptr, nullptr};

namespace {

// Keeps the live elements of one list in their order.
template <class T>
void
clean(T **&list, int &count, int kind, const gasGeoLevel *geo)
{
  if (count <= 0 || !list)
    return;
  int kept = 0;
  for (int i = 0; i < count; i++) {
    T *entity = list[i];
    // Entities are looked at only outside the shell traversals, whose visit marks also negate
    // ids: here a negative id means a descriptor given back to its pool.
    if (!entity || (geo && geo->id_of && geo->id_of(kind, entity) < 0))
      continue;
    list[kept++] = entity;
  }
  count = kept;
  if (kept == 0) {
    utl_free(list);
    list = nullptr;
  }
}

/// The active group's lists, or null without an active group.
groupHandle *
active_lists()
{
  const int key = gbl_page_selection.active_group_num;
  gasGroup group{};
  if (key < 0 || !gas_GetGroup(key, &group))
    return nullptr;
  return group.handle;
}

void
off_highlight()
{
  if (gbl_group_view.off_highlight)
    gbl_group_view.off_highlight();
}

void
refresh()
{
  if (gbl_group_view.box_display && gbl_group_view.refresh)
    gbl_group_view.refresh();
}

// The crack mate of an entity of each kind (null without one).
Face *
mate_of(Face *f)
{
  return sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
}
Edge *
mate_of(Edge *e)
{
  return sas_EdgeHasMate(e) ? sas_GetMateEdge(e) : nullptr;
}
Vertex *
mate_of(Vertex *v)
{
  return sas_VtHasMate(v) ? sas_GetMateVt(v) : nullptr;
}

// The collected entities of each collection kind.
Face *
entity_of(const FaceData &d)
{
  return d.face;
}
Edge *
entity_of(const EdgeData &d)
{
  return d.edge;
}
Vertex *
entity_of(const VtData &d)
{
  return d.vt;
}

// Appends x to the list unless it is there; room must be left.
template <class T>
void
append(T **list, int &count, T *x)
{
  for (int i = 0; i < count; i++)
    if (list[i] == x)
      return;
  list[count++] = x;
}

/// Appends each collected entity that the list lacks and its crack mate, in collection order.
template <class T, class D>
void
add_entities(T **&list, int &count, const D *data, int n)
{
  if (n <= 0 || !data)
    return;
  // Room for every collected entity and its mate.
  const size_t room = static_cast<size_t>(count) + 2u * static_cast<size_t>(n);
  auto *grown = static_cast<T **>(utl_realloc(list, room * sizeof(T *)));
  if (!grown)
    return;
  list = grown;
  for (int i = 0; i < n; i++) {
    T *x = entity_of(data[i]);
    if (!x)
      continue;
    append(list, count, x);
    if (T *mate = mate_of(x))
      append(list, count, mate);
  }
  if (count == 0) {
    utl_free(list);
    list = nullptr;
  }
}

/// Closes the gaps that cleared (null) elements left, in list order; a list left empty loses
/// its array.
template <class T>
void
compact(T **&list, int &count)
{
  int kept = 0;
  for (int i = 0; i < count; i++)
    if (list[i])
      list[kept++] = list[i];
  count = kept;
  if (kept == 0 && list) {
    utl_free(list);
    list = nullptr;
  }
}

/// Clears every element equal to a collected entity and, while that entity is alive, to its
/// crack mate; then closes the gaps.
template <class T, class D>
void
delete_entities(T **&list, int &count, const D *data, int n, int kind)
{
  if (count <= 0 || !list || n <= 0 || !data)
    return;
  const gasGeoLevel *geo = gas_GetGeoLevel();
  for (int k = 0; k < n; k++) {
    T *x = entity_of(data[k]);
    if (!x)
      continue;
    // A freed descriptor has no mate to ask about.
    const bool alive = !(geo && geo->id_of) || geo->id_of(kind, x) > 0;
    T *mate = alive ? mate_of(x) : nullptr;
    for (int i = 0; i < count; i++)
      if (list[i] && (list[i] == x || (mate && list[i] == mate)))
        list[i] = nullptr;
  }
  compact(list, count);
}

void
finish_edit()
{
  refresh();
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

/// Applies the delete operation to every group in key order with each made active in turn;
/// the active group and the list window are as before afterwards.
template <class Op>
void
for_every_group(Op op)
{
  off_highlight();
  const int box = gbl_group_view.box_display;
  const int active = gbl_page_selection.active_group_num;
  gbl_group_view.box_display = 0;
  int key;
  if (gas_GetFirstGroup(&key)) {
    do {
      gbl_page_selection.active_group_num = key;
      op();
    } while (gas_GetNextGroup(&key));
  }
  gbl_page_selection.active_group_num = active;
  gbl_group_view.box_display = box;
  refresh();
}

} // namespace

void
gbl_group_rebuild(void)
{
  off_highlight();
  const gasGeoLevel *geo = gas_GetGeoLevel();
  int key;
  if (gas_GetFirstGroup(&key)) {
    do {
      gasGroup group;
      if (!gas_GetGroup(key, &group) || !group.handle)
        continue;
      groupHandle *g = group.handle;
      clean(g->regions, g->num_reg, gasGeoRegion, geo);
      clean(g->faces, g->num_face, gasGeoFace, geo);
      clean(g->edges, g->num_edge, gasGeoEdge, geo);
      clean(g->verts, g->num_vert, gasGeoVertex, geo);
    } while (gas_GetNextGroup(&key));
  }
  refresh();
}

void
gbl_new_group(void)
{
  int num = 0;
  gas_GetNumGroup(&num);
  char name[32];
  snprintf(name, sizeof name, "group_%d", num + 1);
  gasGroup group{};
  int key = -1;
  if (gas_NewGroup(name, &group, &key) != 1)
    return;
  gbl_page_selection.active_group_num = key;
}

void
gbl_add_region_group(RegData *reg)
{
  groupHandle *g = active_lists();
  if (!g)
    return;
  off_highlight();
  if (reg && reg->region) {
    auto *grown =
        static_cast<Region **>(utl_realloc(g->regions, size_t(g->num_reg + 1) * sizeof(Region *)));
    if (grown) {
      g->regions = grown;
      append(g->regions, g->num_reg, reg->region);
    }
  }
  finish_edit();
}

void
gbl_add_face_group(gblFaceCollection *faces)
{
  groupHandle *g = active_lists();
  if (!g)
    return;
  off_highlight();
  if (faces)
    add_entities(g->faces, g->num_face, faces->face_data, faces->num_faces);
  finish_edit();
}

void
gbl_add_edge_group(gblEdgeCollection *edges)
{
  groupHandle *g = active_lists();
  if (!g)
    return;
  off_highlight();
  if (edges)
    add_entities(g->edges, g->num_edge, edges->edge_data, edges->num_edges);
  finish_edit();
}

void
gbl_add_vert_group(gblVtCollection *verts)
{
  groupHandle *g = active_lists();
  if (!g)
    return;
  off_highlight();
  if (verts)
    add_entities(g->verts, g->num_vert, verts->vt_data, verts->num_vts);
  finish_edit();
}

void
gbl_delete_region_group(RegData *reg)
{
  groupHandle *g = active_lists();
  if (!g || g->num_reg <= 0)
    return;
  off_highlight();
  if (reg && reg->region) {
    for (int i = 0; i < g->num_reg; i++)
      if (g->regions[i] == reg->region) {
        g->regions[i] = nullptr;
        break;
      }
    compact(g->regions, g->num_reg);
  }
  finish_edit();
}

void
gbl_delete_face_group(gblFaceCollection *faces)
{
  groupHandle *g = active_lists();
  if (!g || g->num_face <= 0)
    return;
  off_highlight();
  if (faces)
    delete_entities(g->faces, g->num_face, faces->face_data, faces->num_faces, gasGeoFace);
  finish_edit();
}

void
gbl_delete_edge_group(gblEdgeCollection *edges)
{
  groupHandle *g = active_lists();
  if (!g || g->num_edge <= 0)
    return;
  off_highlight();
  if (edges)
    delete_entities(g->edges, g->num_edge, edges->edge_data, edges->num_edges, gasGeoEdge);
  finish_edit();
}

void
gbl_delete_vert_group(gblVtCollection *verts)
{
  groupHandle *g = active_lists();
  if (!g || g->num_vert <= 0)
    return;
  off_highlight();
  if (verts)
    delete_entities(g->verts, g->num_vert, verts->vt_data, verts->num_vts, gasGeoVertex);
  finish_edit();
}

void
gbl_group_del_gv(gblVtCollection *verts)
{
  for_every_group([verts] { gbl_delete_vert_group(verts); });
}

void
gbl_group_del_ge(gblEdgeCollection *edges)
{
  for_every_group([edges] { gbl_delete_edge_group(edges); });
}

void
gbl_group_del_gf(gblFaceCollection *faces)
{
  for_every_group([faces] { gbl_delete_face_group(faces); });
}
