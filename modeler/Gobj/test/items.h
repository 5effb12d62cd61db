#ifndef ZR_TEST_ITEMS_H
#define ZR_TEST_ITEMS_H

// Making the modeler's items and reading what they write, for the tests of the item classes.

#include "Gobj/Group.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/ZarObject.h"

#include "Main/zar_models.h"

#include "send.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline OdcObject
new_point(GeoCoord p, const char *name = "p")
{
  return OdcSendFactoryMsg(PointClass, "new", P(&p), P(name), 0, 0, 0);
}

inline OdcObject
new_line(GeoCoord p0, GeoCoord p1, const char *name = "l")
{
  return OdcSendFactoryMsg(LineClass, "new", P(&p0), P(&p1), P(name), 0, 0);
}

inline OdcObject
new_curve(const std::vector<GeoCoord> &pts, const char *name = "c")
{
  return OdcSendFactoryMsg(SplCrvClass, "new", static_cast<OdcArg>(pts.size()), P(pts.data()),
                           P(name), 0, 0);
}

inline OdcObject
new_patch(const std::vector<GeoCoord> &pts, const char *name = "s")
{
  return OdcSendFactoryMsg(PlnPatchClass, "new", static_cast<OdcArg>(pts.size()), P(pts.data()),
                           P(name), 0, 0);
}

/// An empty model of the current file version, as the application makes one.
inline OdcObject
new_model()
{
  const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  send(m, "setVersionNumber", zar_version);
  return m;
}

inline OdcObject
new_group(const char *name = nullptr)
{
  const OdcObject g = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
  if (name)
    send(g, "setName", P(name));
  return g;
}

/// The square of the given side in z = 0 from (x0, 0, 0), counter-clockwise seen from +z.
inline OdcObject
square(float x0, float side, const char *name = "s")
{
  return new_patch({{x0, 0, 0}, {x0 + side, 0, 0}, {x0 + side, side, 0}, {x0, side, 0}}, name);
}

inline GeoCoord
eval(OdcObject c, float u)
{
  GeoCoord p{};
  send(c, "evaluate", P(&u), P(&p));
  return p;
}

/// The point of a patch at (u, v).
inline GeoCoord
eval_patch(OdcObject patch, float u, float v)
{
  GeoCoord p{};
  send(patch, "evaluate", P(&u), P(&v), P(&p));
  return p;
}

/// got lies within tol of want in every coordinate.
inline void
expect_at(const GeoCoord &got, const GeoCoord &want, float tol, const std::string &what = "")
{
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

/// What write(fd) puts into a file.
inline std::string
written(const std::function<void(FILE *)> &write)
{
  FILE *f = std::tmpfile();
  write(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

inline std::string
script_text(OdcObject o, const char *sel = "script")
{
  return written([&](FILE *f) { send(o, sel, P(f)); });
}

/// What the message prints on standard output.
inline std::string
printed(OdcObject o, const char *sel)
{
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  send(o, sel);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

/// One number as "%16.9g" writes it.
inline std::string
g16(const char *s)
{
  return std::string(16 - std::string(s).size(), ' ') + s;
}

/// A pick line from a along d with the same tolerance at both ends.
inline GeoPickRec
pick_along(GeoCoord a, GeoCoord d, float tol)
{
  return GeoPickRec{{a, d}, {tol, tol}};
}

inline float
dist(const GeoCoord &a, const GeoCoord &b)
{
  return GeoDist(&a, &b);
}

#endif
