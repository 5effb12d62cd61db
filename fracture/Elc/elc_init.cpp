// The table of element classes and the element type in use, filled once by elc_Init.
#include "Elc/elc_defs.h"

// The table is constant-initialised to nulls and filled by elc_Init; nothing else writes it.
constinit ElementClass elem_class[20] = {};

constinit Mesh_type e_type = NO_ELEMENT;

void
elc_Init()
{
  elem_class[L2] = elc_L2;
  elem_class[T3] = elc_T3;
  elem_class[Q4] = elc_Q4;
  elem_class[T6] = elc_T6;
  elem_class[Q8] = elc_Q8;
  elem_class[QT5] = elc_QT5;
  elem_class[B8] = elc_B8;
  elem_class[B20] = elc_B20;
  elem_class[W6] = elc_W6;
  elem_class[W15] = elc_W15;
  elem_class[P5] = elc_P5;
  elem_class[P13] = elc_P13;
  elem_class[T4] = elc_T4;
  elem_class[T10] = elc_T10;
}
