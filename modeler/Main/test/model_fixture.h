#ifndef ZR_MAIN_TEST_MODEL_FIXTURE_H
#define ZR_MAIN_TEST_MODEL_FIXTURE_H

// A model holding every item kind, files of the tests, and a comparable listing of a model's
// items for the tests of the model files.

#include "Main/filezar.h"
#include "Main/zar_xdr.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/Group.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/PolyCrv.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Main/zar_models.h"
#include "Odcp/odc_object.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

inline OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

inline OdcReturnVal
msg(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, 0, 0);
}

inline OdcObject
new_model()
{
  const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  msg(m, "setVersionNumber", zar_version);
  return m;
}

inline OdcObject
named_group(OdcObject container, const char *name)
{
  const OdcObject g = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
  msg(g, "setName", P(name));
  msg(container, "addGroup", static_cast<OdcArg>(g), 0);
  return g;
}

/// Every item kind: a point and a line with attributes, a spline curve, a quarter arc, a full
/// circle, a 270-degree arc, a cubic polynomial curve, the three patch kinds with extra points
/// and interior flags, and groups nested three deep.
inline OdcObject
every_kind_model()
{
  const OdcObject m = new_model();
  msg(m, "setNamePrefix", P("m"));
  msg(m, "setItemNumber", 1, 4);
  GeoCoord p{1.5f, -2.0f, 0.25f};
  const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&p), P("P1"), 0, 0, 0);
  msg(pt, "setStringAtt", P("colour"), P("red"));
  msg(pt, "setStringAtt", P("load"), P("fixed"));
  msg(m, "addPoint", pt);
  GeoCoord a{0, 0, 0}, b{2, 1, 0.5f};
  const OdcObject ln = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P("L1"), 0, 0);
  msg(ln, "setStringAtt", P("edge"), P("free"));
  msg(m, "addCurve", ln);
  const GeoCoord cp[4] = {{0, 0, 1}, {1, 0.5f, 1}, {2, 0.25f, 1.5f}, {3, 1, 1}};
  msg(m, "addCurve", OdcSendFactoryMsg(SplCrvClass, "new", 4, P(cp), P("C1"), 0, 0));
  GeoCoord o{0, 0, 5}, s{2, 0, 5}, e{0, 2, 5};
  msg(m, "addCurve", OdcSendFactoryMsg(ArcCrvClass, "new", P(&s), P(&e), P(&o), P("A1"), 0));
  GeoCoord o2{4, 0, 5}, s2{5, 0, 5}, q2{4, 1, 5};
  msg(m, "addCurve",
      OdcSendFactoryMsg(ArcCrvClass, "newClosed", P(&s2), P(&q2), P(&o2), P("A2"), 0));
  GeoCoord o3{8, 0, 5}, s3{9, 0, 5}, e3{8, 1, 5};
  msg(m, "addCurve",
      OdcSendFactoryMsg(ArcCrvClass, "newBigArc", P(&s3), P(&e3), P(&o3), P("A3"), 0));
  const GeoCoord coefs[4] = {{1, 2, 3}, {0.5f, -1, 0}, {0, 0.25f, 2}, {-1, 0, 0.125f}};
  msg(m, "addCurve", OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", 3, P(coefs), P("Q1"), 0, 0));
  const GeoCoord quad[4] = {{0, 0, -1}, {2, 0, -1}, {2, 2, -1}, {0, 2, -1}};
  const OdcObject pln = OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(quad), P("S1"), 0, 0);
  msg(pln, "setInteriorFlag", 1);
  msg(m, "addSurface", pln);
  std::vector<GeoCoord> grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      grid.push_back({float(i), float(j) + 10.0f, 0.1f * float(i * j)});
  const OdcObject spl = OdcSendFactoryMsg(SplPatchClass, "new", 3, 3, P(grid.data()), P("S2"), 0);
  int pairs[4] = {1, 0, 2, 1};
  msg(spl, "insertExtraPoints", 2, P(pairs));
  msg(m, "addSurface", spl);
  std::vector<GeoCoord> ten;
  for (int u = 0; u <= 3; ++u)
    for (int v = 0; u + v <= 3; ++v)
      ten.push_back({float(u) + 20.0f, float(v), 0.1f * float(u * v)});
  const OdcObject bza = OdcSendFactoryMsg(BzaPatchClass, "new", P(ten.data()), P("S3"), 0, 0, 0);
  int nums[3] = {1, 4, 8};
  msg(bza, "insertExtraPoints", 3, P(nums));
  msg(bza, "setInteriorFlag", 1);
  msg(m, "addSurface", bza);
  const OdcObject g1 = named_group(m, "G1");
  GeoCoord gp{7, 7, 7};
  msg(g1, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&gp), P("GP1"), 0, 0, 0));
  const OdcObject g2 = named_group(g1, "G2");
  GeoCoord l0{7, 0, 0}, l1{7, 3, 0};
  msg(g2, "addCurve", OdcSendFactoryMsg(LineClass, "new", P(&l0), P(&l1), P("GL2"), 0, 0));
  const OdcObject g3 = named_group(g2, "G3");
  GeoCoord gp3{-7, 7, 7};
  msg(g3, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&gp3), P("GP3"), 0, 0, 0));
  const GeoCoord tri[3] = {{-5, 0, 0}, {-4, 0, 0}, {-5, 1, 0}};
  msg(g3, "addSurface", OdcSendFactoryMsg(PlnPatchClass, "new", 3, P(tri), P("GS3"), 0, 0));
  GeoCoord after{0, 0, 9};
  msg(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&after), P("P2"), 0, 0, 0));
  return m;
}

/// What f prints by the echo rule and on standard output. The allocator announces its first
/// arena on standard output, so it is woken up before the capture.
template <class F>
std::string
echo_of(F f)
{
  utl_free(utl_calloc(1, 1));
  testecho::Capture cap;
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  return out + cap.text();
}

/// Everything a stream holds from its start, and the stream closed.
inline std::string
drained(FILE *f)
{
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;)
    s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

/// A file of the test's own (unique per process), removed with the object.
struct TempFile {
  std::string path;
  explicit TempFile(const char *tag)
      : path(::testing::TempDir() + "zr_main_" + tag + "_" + std::to_string(getpid()))
  {}
  ~TempFile()
  {
    std::remove(path.c_str());
  }
  void write(const std::string &bytes) const
  {
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

/// What "script" of the model writes.
inline std::string
script_of(OdcObject model)
{
  FILE *f = std::tmpfile();
  msg(model, "script", P(f));
  return drained(f);
}

/// Reads the script text into model as the application does (duplicate tests off): the
/// answer of ParseFile.
inline int
read_script(OdcObject model, const std::string &text, const char *tag = "script")
{
  TempFile f(tag);
  f.write(text);
  ZarModelRec rec{model, 0, 0, 0};
  model_from_file = 1;
  ZarStartRead(model);
  const int ok = ParseFile(f.path.c_str(), &rec);
  ZarEndRead();
  model_from_file = 0;
  return ok;
}

/// The bytes zar_xdr_output writes for the model.
inline std::string
xdr_of(OdcObject model)
{
  FILE *f = std::tmpfile();
  EXPECT_EQ(zar_xdr_output(model, f), 1);
  return drained(f);
}

/// zar_xdr_input of the bytes into model (duplicate tests off).
inline int
read_xdr(OdcObject model, const std::string &bytes)
{
  FILE *f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  model_from_file = 1;
  const int ok = zar_xdr_input(model, f);
  model_from_file = 0;
  std::fclose(f);
  return ok;
}

/// One item of a model as the comparisons see it.
struct ItemView {
  std::string path; ///< the names of its groups, outermost first, then its own
  int kind;         ///< 1 point, 2 curve, 3 patch, 4 group
  std::vector<GeoCoord> samples;
  int interior = 0;
  int extra = 0;
};

inline bool
kind_of(OdcObject o, OdcClass cls)
{
  return msg(o, "isKindOf", P(cls)) != 0;
}

inline void
collect(OdcObject container, const std::string &prefix, std::vector<ItemView> &out)
{
  auto *list = reinterpret_cast<OdcObject *>(msg(container, "itemList"));
  for (OdcObject *p = list; p && *p; ++p) {
    const OdcObject o = *p;
    const auto *nm = reinterpret_cast<const char *>(msg(o, "name"));
    ItemView v{prefix + (nm ? nm : "?"), 2, {}};
    if (kind_of(o, GroupClass)) {
      v.kind = 4;
      out.push_back(v);
      collect(o, v.path + "/", out);
      continue;
    }
    if (kind_of(o, PointClass)) {
      v.kind = 1;
      GeoCoord c{};
      msg(o, "location", P(&c));
      v.samples.push_back(c);
    } else if (kind_of(o, PlnPatchClass) || kind_of(o, SplPatchClass) ||
               kind_of(o, BzaPatchClass)) {
      v.kind = 3;
      for (float u : {0.0f, 0.3f, 0.5f})
        for (float w : {0.0f, 0.2f, 0.5f}) {
          GeoCoord c{};
          msg(o, "evaluate", P(&u), P(&w), P(&c));
          v.samples.push_back(c);
        }
      v.interior = static_cast<int>(msg(o, "getInteriorFlag"));
      int *pts = nullptr;
      msg(o, "returnExtraPoints", P(&v.extra), P(&pts));
    } else {
      for (float u : {0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f}) {
        GeoCoord c{};
        msg(o, "evaluate", P(&u), P(&c));
        v.samples.push_back(c);
      }
    }
    out.push_back(v);
  }
  if (list)
    utl_free(list);
}

inline std::vector<ItemView>
items_of(OdcObject model)
{
  std::vector<ItemView> out;
  collect(model, "", out);
  return out;
}

/// The two listings hold the same items in the same order within tol.
inline void
expect_same_items(const std::vector<ItemView> &a, const std::vector<ItemView> &b, float tol)
{
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].path, b[i].path);
    EXPECT_EQ(a[i].kind, b[i].kind) << a[i].path;
    EXPECT_EQ(a[i].interior, b[i].interior) << a[i].path;
    EXPECT_EQ(a[i].extra, b[i].extra) << a[i].path;
    ASSERT_EQ(a[i].samples.size(), b[i].samples.size()) << a[i].path;
    for (size_t k = 0; k < a[i].samples.size(); ++k) {
      EXPECT_NEAR(a[i].samples[k].x, b[i].samples[k].x, tol) << a[i].path << " " << k;
      EXPECT_NEAR(a[i].samples[k].y, b[i].samples[k].y, tol) << a[i].path << " " << k;
      EXPECT_NEAR(a[i].samples[k].z, b[i].samples[k].z, tol) << a[i].path << " " << k;
    }
  }
}

/// The two listings hold the same items within tol, in any order: a binary model file holds
/// each container's items kind by kind.
inline void
expect_same_items_by_name(std::vector<ItemView> a, std::vector<ItemView> b, float tol)
{
  const auto by_path = [](const ItemView &x, const ItemView &y) { return x.path < y.path; };
  std::sort(a.begin(), a.end(), by_path);
  std::sort(b.begin(), b.end(), by_path);
  expect_same_items(a, b, tol);
}

#endif
