// Walks along the crack chains of the current level. Crack fronts cannot be walked yet: the
// walk finds no front.

#include "Red/red_crk.h"

int
red_get_crkfront(Edge *, int *, Edge ***, Vertex **, Vertex **, int *)
{
  return 0;
}
