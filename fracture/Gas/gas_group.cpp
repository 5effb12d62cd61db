// The group and cohesive-surface tables: named sets of geometry-level entities, and the
// geometry level through which they name them.
#include "Gas/gas_group.h"

#include "Gas/gas_int.h"
#include "Utl/utl_mm.h"

#include <cstdio>

namespace {

// Each table entry owns a heap record, and the record owns its arrays of entity pointers but not
// the entities. gas_InitGroup and gas_InitCohSurf make the tables and have to run before entries
// are added; the flags tell a later reset that there is something to release. When an entity goes
// away, gas_GroupForget and gas_CohSurfForget take its pointer out of the lists. The geometry
// level is kept apart from the tables and survives their resets.
struct GroupState {
  tblHandle group, cohsurf;
  bool group_initialised, cohsurf_initialised;
  const gasGeoLevel *geo;
};

constinit GroupState gs{nullptr, nullptr, false, false, nullptr};

// Pointer and count are taken by reference and cleared together, so a second call finds nothing to
// free.
template <class T>
void
free_list(T **&list, int &count)
{
  if (count > 0 && list)
    utl_free(list);
  list = nullptr;
  count = 0;
}

gasBoolean
first(tblHandle tb, int *key)
{
  *key = gas_tb_first(tb);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
next(tblHandle tb, int *key)
{
  return gas_tb_next(tb, key) ? gasTrue : gasFalse;
}

template <class E>
int
by_position(tblHandle tb, int slot, int *key)
{
  // The slot is passed on unchanged, so positions count from 0 here, unlike gas_GetGpnumGPs, which
  // passes slot - 1. With keys 0, 2 and 5, slot 1 gives key 2, and slot 3 gives key 0 with result
  // 0.
  const int found = gas_tb_key_at<E>(tb, slot, [](const E &) { return true; });
  *key = found >= 0 ? found : gas_tb_first(tb);
  return found >= 0 ? 1 : 0;
}

// Both tables refuse a name that an entry has; the walk goes by count, as every entry must be
// readable.
template <class E, class R>
int
new_entry(tblHandle tb, const char *name, E *out, int *key, const char *taken, R *E::*record)
{
  // The mark is set before the name test, so a refused name marks the model too.
  gas_mark_changed();
  bool clash = false;
  // Each entry overwrites clash, and the walk ends at the first match, so the last value written
  // is the answer. On a clash *out and *key stay untouched.
  gas_tb_each<E>(tb, [&](int, E &e) {
    clash = gas_name_equals(e.name, name);
    return !clash;
  });
  if (clash) {
    printf("%s\n", taken);
    return 0;
  }
  E entry{};
  gas_copy_name(entry.name, name);
  // The member pointer lets one body serve both entry types. The zeroed record starts with null
  // lists and zero counts, which is the empty state that free_list and forget_in expect. The entry
  // in the table and *out point to this same record, so the caller fills the lists through *out
  // but must not free it while the entry lives.
  entry.*record = static_cast<R *>(utl_calloc(1, sizeof(R)));
  *key = gas_tb_add(tb, entry);
  *out = entry;
  return 1;
}

} // namespace

tblHandle *
gas_table_group(void)
{
  return &gs.group;
}

tblHandle *
gas_table_cohsurf(void)
{
  return &gs.cohsurf;
}

void
gas_SetGeoLevel(const gasGeoLevel *level)
{
  // Just the pointer is kept, so the level must outlive its use here; gas_InstallGeoLevel passes a
  // static one.
  gs.geo = level;
}

const gasGeoLevel *
gas_GetGeoLevel(void)
{
  return gs.geo;
}

void
groupFree(groupHandle *record)
{
  if (!record)
    return;
  free_list(record->regions, record->num_reg);
  free_list(record->faces, record->num_face);
  free_list(record->edges, record->num_edge);
  free_list(record->verts, record->num_vert);
  utl_free(record);
}

void
cohsurfFree(cohsurfHandle *record)
{
  if (!record)
    return;
  free_list(record->faces, record->num_face);
  utl_free(record);
}

void
gas_InitGroup(void)
{
  if (gs.group_initialised) {
    // The table holds only pointers to the records, so they are freed before the table that leads
    // to them.
    gas_tb_each<gasGroup>(gs.group, [](int, gasGroup &e) {
      groupFree(e.handle);
      return true;
    });
    tblFREE(&gs.group);
  } else {
    gs.group_initialised = true;
  }
  tblINIT(&gs.group, sizeof(gasGroup), gas_growth_group);
}

void
gas_InitCohSurf(void)
{
  if (gs.cohsurf_initialised) {
    gas_tb_each<gasCohSurf>(gs.cohsurf, [](int, gasCohSurf &e) {
      cohsurfFree(e.cohsurf_handle);
      return true;
    });
    tblFREE(&gs.cohsurf);
  } else {
    gs.cohsurf_initialised = true;
  }
  tblINIT(&gs.cohsurf, sizeof(gasCohSurf), gas_growth_cohsurf);
}

int
gas_NewGroup(const char *name, gasGroup *group, int *key)
{
  return new_entry(gs.group, name, group, key, "Group name already exists", &gasGroup::handle);
}

int
gas_NewCohSurf(const char *name, gasCohSurf *cohsurf, int *key)
{
  return new_entry(gs.cohsurf, name, cohsurf, key, "Cohesive surface name already exists",
                   &gasCohSurf::cohsurf_handle);
}

// Unlike gas_NewGroup, this does not test the name against the table.
void
gas_AddGroup(gasGroup *group, int *key)
{
  gas_mark_changed();
  *key = gas_tb_add(gs.group, gas_named_copy(*group));
}

void
gas_AddCohSurf(gasCohSurf *cohsurf, int *key)
{
  gas_mark_changed();
  *key = gas_tb_add(gs.cohsurf, gas_named_copy(*cohsurf));
}

// No record is freed here, so an entry that was copied out, edited and put back with the same
// handle keeps its record.
gasBoolean
gas_SetGroup(gasGroup *group, int key)
{
  gas_mark_changed();
  return gas_tb_replace(gs.group, gas_named_copy(*group), key) ? gasTrue : gasFalse;
}

gasBoolean
gas_SetCohSurf(gasCohSurf *cohsurf, int key)
{
  gas_mark_changed();
  return gas_tb_replace(gs.cohsurf, gas_named_copy(*cohsurf), key) ? gasTrue : gasFalse;
}

gasBoolean
gas_DeleteGroup(int key)
{
  gas_mark_changed();
  // A key not in use gives null and frees nothing; tblDELETE below still runs and supplies the
  // result.
  gasGroup *e = gas_tb_at<gasGroup>(gs.group, key);
  if (e)
    groupFree(e->handle);
  return tblDELETE(gs.group, key) ? gasTrue : gasFalse;
}

gasBoolean
gas_DeleteCohSurf(int key)
{
  gas_mark_changed();
  gasCohSurf *e = gas_tb_at<gasCohSurf>(gs.cohsurf, key);
  if (e)
    cohsurfFree(e->cohsurf_handle);
  return tblDELETE(gs.cohsurf, key) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetGroup(int key, gasGroup *group)
{
  return gas_tb_get(gs.group, key, group, sizeof(gasGroup)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetCohSurf(int key, gasCohSurf *cohsurf)
{
  return gas_tb_get(gs.cohsurf, key, cohsurf, sizeof(gasCohSurf)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetGroupName(int key, char **name)
{
  // The caller gets a pointer into the table entry, not a copy, so it must not be used after the
  // entry is deleted or the table reset.
  gasGroup *e = gas_tb_at<gasGroup>(gs.group, key);
  if (!e)
    return gasFalse;
  *name = e->name;
  return gasTrue;
}

int
gas_GetNumGroup(int *num)
{
  return *num = gas_tb_count(gs.group);
}

int
gas_GetNumCohSurf(int *num)
{
  return *num = gas_tb_count(gs.cohsurf);
}

gasBoolean
gas_GetFirstGroup(int *key)
{
  return first(gs.group, key);
}

gasBoolean
gas_GetNextGroup(int *key)
{
  return next(gs.group, key);
}

gasBoolean
gas_GetFirstCohSurf(int *key)
{
  return first(gs.cohsurf, key);
}

gasBoolean
gas_GetNextCohSurf(int *key)
{
  return next(gs.cohsurf, key);
}

int
gas_GetGroupnumGroup(int slot, int *key)
{
  return by_position<gasGroup>(gs.group, slot, key);
}

int
gas_GetCohSurfnumCohSurf(int slot, int *key)
{
  return by_position<gasCohSurf>(gs.cohsurf, slot, key);
}

namespace {

// Clears the elements equal to x and closes the gaps in order; an emptied list loses its array.
template <class T>
void
forget_in(T **&list, int &count, const void *x)
{
  if (count <= 0 || !list)
    return;
  // The write index never passes the read index, so closing gaps in place loses nothing: a, x, b,
  // x becomes a, b with count 2. The array keeps its size.
  int kept = 0;
  for (int i = 0; i < count; i++)
    if (list[i] != x)
      list[kept++] = list[i];
  if (kept == count)
    return;
  count = kept;
  // The array must be freed here, because free_list skips a list whose count is 0.
  if (kept == 0) {
    utl_free(list);
    list = nullptr;
  }
}

} // namespace

void
gas_CohSurfForget(const void *face)
{
  // Null is turned away because lists read from a model file can hold null for an unknown id, and
  // those would match. The face is only compared, never dereferenced.
  if (!face || !gs.cohsurf_initialised)
    return;
  gas_tb_each<gasCohSurf>(gs.cohsurf, [face](int, gasCohSurf &c) {
    if (cohsurfHandle *h = c.cohsurf_handle)
      forget_in(h->faces, h->num_face, face);
    return true;
  });
}

void
gas_GroupForget(int kind, const void *entity)
{
  if (!entity || !gs.group_initialised)
    return;
  gas_tb_each<gasGroup>(gs.group, [&](int, gasGroup &g) {
    groupHandle *h = g.handle;
    // Returning true moves on to the next group; false would end the walk and leave the entity in
    // later groups.
    if (!h)
      return true;
    // Only the list of the given kind is searched, so a wrong kind leaves the pointer in place.
    switch (kind) {
    case gasGeoRegion:
      forget_in(h->regions, h->num_reg, entity);
      break;
    case gasGeoFace:
      forget_in(h->faces, h->num_face, entity);
      break;
    case gasGeoEdge:
      forget_in(h->edges, h->num_edge, entity);
      break;
    case gasGeoVertex:
      forget_in(h->verts, h->num_vert, entity);
      break;
    default:
      break;
    }
    return true;
  });
}
