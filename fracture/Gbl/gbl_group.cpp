// Groups of the model: making a new active group, adding faces and their crack mates to it,
// and dropping list elements whose entities have gone.
#include "Gbl/gbl_group.h"

#include "Gas/gas_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstdio>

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

// Appends f to the face list unless it is there; room must be left.
void
append_face(groupHandle *g, Face *f)
{
  for (int i = 0; i < g->num_face; i++)
    if (g->faces[i] == f)
      return;
  g->faces[g->num_face++] = f;
}

} // namespace

void
gbl_group_rebuild(void)
{
  const gasGeoLevel *geo = gas_GetGeoLevel();
  int key;
  if (!gas_GetFirstGroup(&key))
    return;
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
gbl_add_face_group(gblFaceCollection *faces)
{
  const int key = gbl_page_selection.active_group_num;
  gasGroup group{};
  if (key < 0 || !faces || faces->num_faces <= 0 || !faces->face_data ||
      !gas_GetGroup(key, &group) || !group.handle)
    return;
  groupHandle *g = group.handle;
  // Room for every collected face and its mate.
  const size_t room = static_cast<size_t>(g->num_face) + 2u * static_cast<size_t>(faces->num_faces);
  auto *grown = static_cast<Face **>(utl_realloc(g->faces, room * sizeof(Face *)));
  if (!grown)
    return;
  g->faces = grown;
  for (int i = 0; i < faces->num_faces; i++) {
    Face *f = faces->face_data[i].face;
    if (!f)
      continue;
    append_face(g, f);
    if (sas_FaceHasMate(f))
      if (Face *mate = sas_GetMateFace(f))
        append_face(g, mate);
  }
  if (g->num_face == 0) {
    utl_free(g->faces);
    g->faces = nullptr;
  }
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}
