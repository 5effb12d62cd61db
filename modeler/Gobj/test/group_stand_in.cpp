/*
 * Defines a class registered as "Group" on top of GeomComp that counts its items and writes its
 * points. Both handlers walk the item table in the GeomComp part of the instance record and pass
 * results out through pointers given as message arguments. Selectors in neither table at the end
 * are left to the superclass.
 */
#include "group_stand_in.h"

#include "Gobj/GeomComp.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <iterator>

namespace {

struct TestGroupRec {
  OdcCorePart core;
  GeomCompPart gcomp;
};

const GeomCompPart &
part_of(OdcObject g)
{
  return static_cast<TestGroupRec *>(OdcObjectInstance(g))->gcomp;
}

OdcReturnVal
tg_new(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &TestGroupFactoryRec, "new", 0, 0, 0, 0, 0);
}

OdcReturnVal
tg_xdr_read(ODC_METHOD_PARAMS)
{
  return OdcSendFactoryMsg(TestGroupClass, "new", 0, 0, 0, 0, 0);
}

OdcReturnVal
tg_number_of_objects(ODC_METHOD_PARAMS)
{
  int *count = gobj_arg<int>(a1);
  // Adds to the caller's total without resetting it, so a nested group can be handed the same
  // pointer. Two points beside a nested group of three add 5; the nested group itself is not
  // counted.
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup)
      OdcSendMsg(item.obj, "numberOfObjects", a1, 0, 0, 0, 0, 0);
    else
      ++*count;
    return true;
  });
  return self;
}

OdcReturnVal
tg_duplicate_curve(ODC_METHOD_PARAMS)
{
  return 0;
}

OdcReturnVal
tg_xdr_write(ODC_METHOD_PARAMS)
{
  auto *desc = gobj_arg<Zar_ClassDesc>(a1);
  desc->groups = static_cast<ZarGroupClass *>(
      utl_realloc(desc->groups, (size_t(desc->num_groups) + 1) * sizeof(ZarGroupClass)));
  desc->groups[desc->num_groups++] = ZarGroupClass{"g", 0, static_cast<int>(a2)};
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypePoint) {
      // The array is grown before each point, so a slot at index num_points exists. Its address is
      // taken only afterwards, because realloc may move the array.
      desc->points = static_cast<ZarPointClass *>(
          utl_realloc(desc->points, (size_t(desc->num_points) + 100) * sizeof(ZarPointClass)));
      OdcSendMsg(item.obj, "xDR_Write", OdcPtrToArg(&desc->points[desc->num_points++]), a2, 0, 0, 0,
                 0);
    }
    return true;
  });
  return self;
}

const OdcSelEntry tg_sels[] = {
    {"numberOfObjects", tg_number_of_objects},
    {"duplicateCurve", tg_duplicate_curve},
    {"xDR_Write", tg_xdr_write},
};
const OdcSelEntry tg_factory_sels[] = {{"new", tg_new}, {"xDR_Read", tg_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(TestGroup,
                 "Group",
                 GeomComp,
                 sizeof(TestGroupRec),
                 tg_sels,
                 std::size(tg_sels),
                 nullptr,
                 0,
                 tg_factory_sels,
                 std::size(tg_factory_sels));
