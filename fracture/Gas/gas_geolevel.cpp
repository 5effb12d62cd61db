// The geometry-level look-up of the tables on the topology kernel: an entity's id is its
// descriptor's id, and an id is found by walking the geometry-level model's ring of its kind.

#include "Gas/gas_geolevel.h"

#include "Gas/gas_group.h"
#include "Red/red_defs.h"

namespace {

int
id_of(int, const void *entity)
{
  // Every descriptor begins with its id.
  return entity ? *static_cast<const int32_t *>(entity) : 0;
}

void *
find(int kind, int id)
{
  if (id <= 0 || red_i_emptydb() || !red_has_level(GEO_MODEL))
    return nullptr;
  if (kind != REGION && kind != FACE && kind != EDGE && kind != VERTEX)
    return nullptr;
  const Desc_type type = static_cast<Desc_type>(kind);
  redPushModel();
  red_setmodel(GEO_MODEL);
  void *found = nullptr;
  char *first = red_g_b(FIRST, type);
  char *d = first;
  // A ring holds at most every id of its kind.
  for (int left = red_pool_count(type); d && left > 0; left--) {
    if (*reinterpret_cast<const int32_t *>(d) == id) {
      found = d;
      break;
    }
    d = red_g_b(NEXT, type);
    if (d == first)
      break;
  }
  redPopModel();
  return found;
}

const gasGeoLevel kernel_geo_level = {id_of, find};

} // namespace

void
gas_InstallGeoLevel(void)
{
  gas_SetGeoLevel(&kernel_geo_level);
}
