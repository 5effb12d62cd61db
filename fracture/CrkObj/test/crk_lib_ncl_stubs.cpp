// Stand-ins for the flaw library functions that the insertion calls and that are not in this
// tree yet: an empty current flaw and faces that cannot be made.

#include "CrkObj/crk_lib.h"

CrkLibFlaw &
crk_lib_flaw()
{
  static CrkLibFlaw flaw;
  return flaw;
}

int
crk_lib_FaceFromEdges(float *, int, Edge **, Region *, int *n_faces, Face ***, int *n_added, Edge ***)
{
  *n_faces = 0;
  *n_added = 0;
  return 0;
}

int
crk_lib_FaceFromEdgesInReg(float *, int, Edge **, int, Region **, int *n_faces, Face ***)
{
  *n_faces = 0;
  return 0;
}
