/*
 * Builds the same model once on each of the five levels and then ties the copies together with
 * child and parent links. Entities are matched purely by their position in the fixture lists, so
 * the builder has to create them in the same order on each level. The links are stored in the
 * attribute records, not in the topology, and go through a different Sas handler for each level
 * and kind.
 */
#include "Red/test/red_levels_fixture.h"

#include "Sas/sas_defs.h"

#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Puts the free region at index 0, so that it is paired with the free region of the next level and
// not with a solid.
std::vector<Region *>
regions_of(const RedFixture &fx)
{
  std::vector<Region *> r{fx.outside};
  r.insert(r.end(), fx.regions.begin(), fx.regions.end());
  return r;
}

// The child link of an entity of the level (GEO 0 to SDV 3) to its namesake below.
void
link_down(int level, Desc_type kind, char *rec, void *child)
{
  static const Sas_message set[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
  static const Sas_handler h[4][4] = {{sas_geo_region, sas_geo_face, sas_geo_edge, sas_geo_vertex},
                                      {sas_sdm_region, sas_sdm_face, sas_sdm_edge, sas_sdm_vertex},
                                      {sas_srg_region, sas_srg_face, sas_srg_edge, sas_srg_vertex},
                                      {sas_sdv_region, sas_sdv_face, sas_sdv_edge, sas_sdv_vertex}};
  // The column in the handler table; any kind other than region, face or edge is taken as a
  // vertex.
  const int k = kind == REGION ? 0 : kind == FACE ? 1 : kind == EDGE ? 2 : 3;
  h[level][k](set[level], a(rec), a(child), 0, 0);
}

// The parent link of an entity of the level (SDM 1 to MSH 4) to its namesake above.
void
link_up(int level, Desc_type kind, char *rec, void *parent)
{
  // Written out case by case because the setters differ in shape: the UPPTR messages take the
  // parent's kind first and the parent second, the others take the parent directly.
  switch (level) {
  case SDM:
    if (kind == REGION)
      sas_sdm_region(SET_D_G_PTR, a(rec), a(parent), 0, 0);
    else if (kind == FACE)
      sas_sdm_face(SET_D_UPPTR, a(rec), FACE, a(parent), 0);
    else if (kind == EDGE)
      sas_sdm_edge(SET_D_UPPTR, a(rec), EDGE, a(parent), 0);
    else
      sas_sdm_vertex(SET_D_UPPTR, a(rec), VERTEX, a(parent), 0);
    break;
  case SRG:
    if (kind == REGION)
      sas_srg_region(SET_S_D_PTR, a(rec), a(parent), 0, 0);
    else if (kind == FACE)
      sas_srg_face(SET_S_D_PTR, a(rec), a(parent), 0, 0);
    else if (kind == EDGE)
      sas_srg_edge(SET_S_UPPTR, a(rec), EDGE, a(parent), 0);
    else
      sas_srg_vertex(SET_S_UPPTR, a(rec), VERTEX, a(parent), 0);
    break;
  case SDV:
    if (kind == REGION)
      sas_sdv_region(SET_V_S_PTR, a(rec), a(parent), 0, 0);
    else if (kind == FACE)
      sas_sdv_face(SET_V_S_PTR, a(rec), a(parent), 0, 0);
    else if (kind == EDGE)
      sas_sdv_edge(SET_V_S_PTR, a(rec), a(parent), 0, 0);
    else
      sas_sdv_vertex(SET_V_UPPTR, a(rec), VERTEX, a(parent), 0);
    break;
  default:
    if (kind == REGION)
      sas_msh_region(SET_M_V_PTR, a(rec), a(parent), 0, 0);
    else if (kind == FACE)
      sas_msh_face(SET_M_UPPTR, a(rec), FACE, a(parent), 0);
    else if (kind == EDGE)
      sas_msh_edge(SET_M_UPPTR, a(rec), EDGE, a(parent), 0);
    else
      sas_msh_vertex(SET_M_UPPTR, a(rec), VERTEX, a(parent), 0);
    break;
  }
}

template <class D>
void
link_all(int upper, const std::vector<D *> &above, const std::vector<D *> &below, Desc_type kind)
{
  // Stops at the shorter list, so surplus entities on either level stay unlinked.
  for (size_t i = 0; i < above.size() && i < below.size(); i++) {
    link_down(upper, kind, above[i]->a_ptr, below[i]);
    link_up(upper + 1, kind, below[i]->a_ptr, above[i]);
  }
}

} // namespace

RedLevels
red_build_levels(RedLevelBuilder build, const RedStepCheck &check)
{
  RedLevels t;
  for (int l = GEO; l <= MSH; l++)
    t.lv[l] = build(static_cast<M_sub_type>(l + 1), check);
  // Starts only when all levels exist, because each link needs the records at both of its ends.
  for (int l = GEO; l < MSH; l++) {
    const RedFixture &up = t.lv[l], &dn = t.lv[l + 1];
    link_all(l, regions_of(up), regions_of(dn), REGION);
    link_all(l, up.f, dn.f, FACE);
    link_all(l, up.e, dn.e, EDGE);
    link_all(l, up.v, dn.v, VERTEX);
  }
  // The building leaves another level current, so the geometry level is selected for the caller.
  red_setmodel(GEO_MODEL);
  return t;
}
