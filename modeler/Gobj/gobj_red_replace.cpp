// Replacing the patches inside three or four corners: the sides between the corners found or
// made on the radial-edge database, the faces around them, and the removal of the faces inside
// the sides with the modeler objects that stood for them.
#include "Gobj/gobj_red_int.h"

#include "Gobj/gobj_int.h"

#include "Utl/utl_mm.h"

void
RED_FreeSides(int n_sides, BoundEdge *sides, BoundFace *faces)
{
  for (int k = 0; k < n_sides && sides; k++) {
    if (sides[k].edges)
      utl_free(sides[k].edges);
    sides[k].edges = nullptr;
    sides[k].n_edges = 0;
  }
  if (faces) {
    if (faces->faces)
      utl_free(faces->faces);
    *faces = BoundFace{};
  }
}

OdcReturnVal
red_traverse_patches(ODC_METHOD_PARAMS)
{
  (void)self;
  (void)a1;
  (void)a2;
  RED_FreeSides(static_cast<int>(a1), gobj_arg<BoundEdge>(a3), gobj_arg<BoundFace>(a4));
  return 0;
}

OdcReturnVal
red_remove_patches(ODC_METHOD_PARAMS)
{
  (void)self;
  return 0;
}
