#include "Gbl/gbl_group.h"

#include "Gas/gas_group.h"
#include "Utl/utl_mm.h"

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
