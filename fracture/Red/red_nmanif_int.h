#ifndef RED_NMANIF_INT_H
#define RED_NMANIF_INT_H

// Shared by the additions and deletions inside regions and the face-geometry operations only:
// level selection and the links between the levels of an entity.

#include "Red/red_addmanif.h"
#include "Red/red_defs.h"

/// The model kind of level lv (GEO .. MSH).
inline M_sub_type
nm_model(int lv)
{
  return static_cast<M_sub_type>(lv + 1);
}

/// A descriptor as the untyped pointer the level links take.
inline char *
nm_ptr(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

/// The copy on the level below (lv GEO to SDV) of a region, face, edge or vertex; null for
/// none or a null entity.
template <class T>
T *
nm_child(int lv, Desc_type kind, T *ent)
{
  return ent ? reinterpret_cast<T *>(red_lvl_child(static_cast<Hchy_level>(lv), kind, nm_ptr(ent)))
             : nullptr;
}

/// After the GEO faces between r1 and r2 were deleted on every level: the surviving region (r1
/// unless it was killed, else r2) gets its box on every level and its SDM copy's parent link,
/// and the outside face uses are made again; the answer of that last step.
int nm_join_regions(Region *r1, Region *r2);

#endif
