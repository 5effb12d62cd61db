// Runs the modeler's classes once through a headless window: the GeoObject found at link time
// must be the modeler's own (20 selectors, a tolerance of 0.001 of the first edge).

#include "Gobj/GeoObject.h"
#include "Gobj/GeomComp.h"
#include "Gobj/OctTree.h"
#include "Gobj/zarhash.h"
#include "Host/test/zr_window_fake.h"

#include <cstdio>
#include <cstring>

namespace {

int
fail(const char *what)
{
  std::printf("zar link check: %s\n", what);
  return 1;
}

} // namespace

int
main()
{
  // Name and selector count must both match, so another class that is also called GeoObject is
  // turned down before an instance is made.
  if (GeoObjectClass->sel_length != 20 || std::strcmp(GeoObjectClass->name, "GeoObject") != 0)
    return fail("the GeoObject class is not the modeler's");
  // A 3-4-5 edge: its length is 5, so a tolerance of 0.001 of it is 0.005. The check below accepts
  // 0.0049 to 0.0051 to leave room for float rounding.
  const GeoCoord ends[2] = {{0, 0, 0}, {3, 4, 0}};
  const OdcObject line =
      OdcSendFactoryMsg(GeoObjectClass, "new", 2, OdcPtrToArg(ends), OdcPtrToArg("edge"), 0, 0);
  float tol = 0;
  OdcSendMsg(line, "tolerance", OdcPtrToArg(&tol), 0, 0, 0, 0, 0);
  if (tol < 0.0049f || tol > 0.0051f)
    return fail("the GeoObject tolerance is not the modeler's");
  OdcSendMsg(line, "setStringAtt", OdcPtrToArg("material"), OdcPtrToArg("steel"), 0, 0, 0, 0);

  const OdcObject comp = OdcSendFactoryMsg(GeomCompClass, "new", 0, 0, 0, 0, 0);
  const OdcObject win = OdcSendFactoryMsg(LocTdgWindowClass, "new", 0, 0, 0, 0, 0);
  OdcSendMsg(comp, "addCurve", line, 0, 0, 0, 0, 0);
  OdcSendMsg(comp, "setDispScale", win, 0, 0, 0, 0, 0);
  // (6, 8, 0) is twice the line's end (3, 4, 0), so the pick runs straight along the line and has
  // to meet it.
  const TdgPickVector tpv{{0, 0, 0}, {6, 8, 0}, 0.01f, 0.01f};
  OdcObject hit = 0;
  float t = 0;
  // The pick must both return 1 and hand back the very object that was added; t is filled in but
  // its value is not judged.
  if (OdcSendMsg(comp, "hitTest", 2, OdcPtrToArg(&tpv), OdcPtrToArg(&hit), OdcPtrToArg(&t), 0, 0) !=
          1 ||
      hit != line)
    return fail("the container's pick missed");

  const OdcObject oct = OdcSendFactoryMsg(OctTreeClass, "new", 0, 0, 0, 0, 0);
  // Lower corner, then upper corner: the same extent as the line, flat in z.
  const float box[6] = {0, 0, 0, 3, 4, 0};
  OdcSendMsg(oct, "setSize", OdcPtrToArg(box), 0, 0, 0, 0, 0);
  OdcSendMsg(oct, "refine", 1, 1, 0, 0, 0, 0);

  ZarHashTbl names = NewHashTbl();
  HashObject(names, "edge", static_cast<int>(line));
  // The lookup is done while the table exists, but its result is judged only after the table and
  // the objects are freed. Both sides use the same cast, so they compare as the table stored them.
  const bool found = FetchObject(names, "edge") == static_cast<int>(line);
  FreeHashTbl(names);
  OdcSendMsg(oct, "free", 0, 0, 0, 0, 0, 0);
  OdcSendMsg(comp, "free", 0, 0, 0, 0, 0, 0);
  OdcSendMsg(win, "free", 0, 0, 0, 0, 0, 0);
  if (!found)
    return fail("the name table lost a name");
  std::printf("zar link check: ok\n");
  return 0;
}
