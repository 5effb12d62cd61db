// What the result-mesh dialog takes from the element library, kept apart from the X headers
// (whose Region the element library's names meet).
#include "Dgb/dgb_MRP.h"

#include "Elc/mrp.h"

int
dgb_mrp_type_nodes(int type)
{
  return type >= NO_ELEMENT && type <= T10 ? etype_nnodes[type][1] : -1;
}

int
dgb_mrp_file_values(int per_elem)
{
  return per_elem ? MRP_MAX_ELEM_VALUES : MRP_MAX_NODE_VALUES;
}
