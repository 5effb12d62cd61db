/*
 * Stands in for the radial-edge database by logging every "addSurfaceToRED" and answering a number
 * fixed at creation. The log is a heap vector owned by the instance, created in new_radial_edge
 * and deleted by "free". A reference from radial_edge_calls is therefore valid only until then.
 */
#include "radial_edge_fake.h"

#include "Gobj/gobj_int.h"

#include <iterator>
#include <new>

namespace {

struct FakeRec {
  OdcCorePart core;
  int answer;
  std::vector<RedCall> *calls;
};

FakeRec &
rec_of(OdcObject o)
{
  return *static_cast<FakeRec *>(OdcObjectInstance(o));
}

OdcReturnVal
fake_add(ODC_METHOD_PARAMS)
{
  FakeRec &r = rec_of(self);
  const auto *patches = gobj_arg<const OdcObject>(a3);
  // The a2 patch handles are copied, so the record does not depend on the caller's array
  // afterwards.
  r.calls->push_back(RedCall{*gobj_arg<const float>(a1), static_cast<int>(a4),
                             std::vector<OdcObject>(patches, patches + a2)});
  return static_cast<OdcReturnVal>(r.answer);
}

OdcReturnVal
fake_free(ODC_METHOD_PARAMS)
{
  delete rec_of(self).calls;
  return OdcSendSuper(self, &RadialEdgeFakeClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry fake_sels[] = {{"addSurfaceToRED", fake_add}, {"free", fake_free}};

} // namespace

ODC_DEFINE_CLASS(RadialEdgeFake,
                 "RadialEdgeRecorder",
                 OdcObject,
                 sizeof(FakeRec),
                 fake_sels,
                 std::size(fake_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

OdcObject
new_radial_edge(int answer)
{
  const OdcObject o = OdcSendFactoryMsg(RadialEdgeFakeClass, "new", 0, 0, 0, 0, 0);
  rec_of(o).answer = answer;
  // Must be set before the first "addSurfaceToRED", as fake_add dereferences it unchecked.
  rec_of(o).calls = new std::vector<RedCall>;
  return o;
}

const std::vector<RedCall> &
radial_edge_calls(OdcObject red)
{
  return *rec_of(red).calls;
}
