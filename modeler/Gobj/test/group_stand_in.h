#ifndef ZR_TEST_GROUP_STAND_IN_H
#define ZR_TEST_GROUP_STAND_IN_H

// A container named "Group" for the model tests, answering the group messages a model sends:
// factory "new" (char *name) and "xDR_Read" (ZarGroupClass *); "add" (item),
// "numberOfObjects" (int *) adding its items (groups counted through), "duplicateCurve"
// (curve, float *tol, OdcObject *dup) -> 0, "itemList", "xDR_Write" (Zar_ClassDesc *, int id)
// appending its points with group id, "free" freeing its items.

#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(TestGroup);

#endif
