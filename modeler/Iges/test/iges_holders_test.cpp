/*
 * Drives the holder classes purely through messages: "new" builds a holder, selector strings query
 * it and "free" releases it. A query answers through its return value, through the addresses
 * passed to it, or both. The stored objects are mostly made-up numbers, since the tests only check
 * that a holder hands back what it was given. They cover growth, index limits, copying of the
 * input arrays and the transformation of a surface of revolution.
 */
#include "Iges/iges_holders.h"

#include <gtest/gtest.h>

namespace {

// Arguments left out are sent as 0, and a closing 0 follows the five.
OdcReturnVal
msg(OdcObject o,
    const char *sel,
    OdcArg a1 = 0,
    OdcArg a2 = 0,
    OdcArg a3 = 0,
    OdcArg a4 = 0,
    OdcArg a5 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, a5, 0);
}

OdcObject
make(OdcClass c, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0)
{
  return OdcSendFactoryMsg(c, "new", a1, a2, a3, a4, a5);
}

// The conversion drops the pointer's type, so the compiler cannot check it: each variable passed
// for a result must have exactly the type the holder writes.
OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

TEST(IgesHolders, TopologyGrowsAndChecksItsIndex)
{
  const OdcObject top = make(IgesTopologyClass);
  // Values start at 1000 so that no stored object can be mistaken for the 0 that answers a bad
  // index.
  for (int i = 0; i < 250; ++i)
    msg(top, "addObject", OdcArg(1000 + i));
  EXPECT_EQ(msg(top, "getNumberOfObjects"), 250u);
  EXPECT_EQ(msg(top, "getObject", 0), 1000u);
  EXPECT_EQ(msg(top, "getObject", 249), 1249u);
  EXPECT_EQ(msg(top, "getObject", -1), 0u);
  EXPECT_EQ(msg(top, "getObject", 250), 0u);
  msg(top, "free");
}

// Every indexed query answers 0 outside its count and leaves the caller's results alone;
// arrays given to "new" are copies.
TEST(IgesHolders, IndexedQueriesStayInsideTheirCounts)
{
  OdcObject objs[3] = {11, 12, 13};
  int flags[3] = {1, 0, 1};
  double xs[3] = {1, 2, 3};
  // Two entries belong to each edge, start then end: edge 1 owns elements 2 and 3, which are lists
  // 23 and 24 with numbers 1 and 2.
  OdcObject lists[6] = {21, 22, 23, 24, 25, 26};
  int nums[6] = {0, 1, 1, 2, 2, 0};
  OdcClass classes[3] = {IgesEdgeClass, IgesVertexClass, IgesEdgeClass};

  const OdcObject comp = make(IgesCompCrvClass, 3, P(objs));
  const OdcObject edge = make(IgesEdgeClass, 3, P(objs), P(lists), P(nums));
  const OdcObject face = make(IgesFaceClass, 3, P(objs), 99, 1);
  const OdcObject loop = make(IgesLoopClass, 3, P(classes), P(objs), P(nums), P(flags));
  const OdcObject msbo = make(IgesMsboClass, 3, P(objs), P(flags), 7);
  const OdcObject shell = make(IgesShellClass, 3, P(objs), P(flags));
  const OdcObject trim = make(IgesTrimParamSurfClass, 42, 3, P(objs));
  const OdcObject vert = make(IgesVertexClass, 3, P(xs), P(xs), P(xs));
  // Element 1 is the one queried below, so a holder that kept the caller's pointer would answer 0
  // instead of 12.
  objs[1] = 0; // the holders keep their own copies
  xs[1] = 0;

  EXPECT_EQ(msg(comp, "getEntity", 1), 12u);
  EXPECT_EQ(msg(trim, "getBound", 2), 13u);
  EXPECT_EQ(msg(trim, "getSurface"), 42u);
  EXPECT_EQ(msg(msbo, "getMaterial"), 7u);
  // The bad indices are one below the range, the count itself, and a value whose low 32 bits are
  // all zero; cut down to an int, the last would pass for index 0.
  for (OdcArg bad : {OdcArg(-1), OdcArg(3), OdcArg(1) << 40}) {
    EXPECT_EQ(msg(comp, "getEntity", bad), 0u);
    EXPECT_EQ(msg(trim, "getBound", bad), 0u);
    // 555 is stored nowhere in the holders, so any write to these variables shows up in the checks
    // after the queries.
    OdcObject o = 555;
    int i = 555;
    double d = 555;
    OdcObject pair[2] = {555, 555};
    int npair[2] = {555, 555};
    OdcClass cl = nullptr;
    EXPECT_EQ(msg(edge, "getEdge", bad, P(&o), P(pair), P(npair)), 0u);
    EXPECT_EQ(msg(face, "getLoop", bad, P(&o), P(&o), P(&i)), 0u);
    EXPECT_EQ(msg(loop, "getEdge", bad, P(&cl), P(&o), P(&i), P(&i)), 0u);
    EXPECT_EQ(msg(msbo, "getShell", bad, P(&o), P(&i)), 0u);
    EXPECT_EQ(msg(shell, "getFace", bad, P(&o), P(&i)), 0u);
    EXPECT_EQ(msg(vert, "getVertex", bad, P(&d), P(&d), P(&d)), 0u);
    EXPECT_EQ(o, 555u);
    EXPECT_EQ(i, 555);
    EXPECT_EQ(d, 555.0);
    EXPECT_EQ(pair[0], 555u);
  }
  OdcObject c = 0, pair[2] = {};
  int npair[2] = {};
  ASSERT_EQ(msg(edge, "getEdge", 1, P(&c), P(pair), P(npair)), 1u);
  EXPECT_EQ(c, 12u);
  EXPECT_EQ(pair[0], 23u);
  EXPECT_EQ(pair[1], 24u);
  EXPECT_EQ(npair[0], 1);
  EXPECT_EQ(npair[1], 2);
  // The outer-loop flag belongs to loop 0 only.
  OdcObject surf = 0, l = 0;
  int outer = -1;
  ASSERT_EQ(msg(face, "getLoop", 0, P(&surf), P(&l), P(&outer)), 1u);
  EXPECT_EQ(surf, 99u);
  EXPECT_EQ(outer, 1);
  // outer still holds 1 from the call before, so reading 0 proves that the query writes the flag
  // for inner loops too.
  ASSERT_EQ(msg(face, "getLoop", 1, P(&surf), P(&l), P(&outer)), 1u);
  EXPECT_EQ(outer, 0);
  EXPECT_EQ(l, 12u);
  OdcClass cl = nullptr;
  int pos = -1, orient = -1;
  ASSERT_EQ(msg(loop, "getEdge", 1, P(&cl), P(&l), P(&pos), P(&orient)), 1u);
  EXPECT_EQ(cl, IgesVertexClass);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(orient, 0);
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(msg(vert, "getVertex", 1, P(&x), P(&y), P(&z)), 1u);
  EXPECT_EQ(x, 2.0);
  for (OdcObject o : {comp, edge, face, loop, msbo, shell, trim, vert})
    msg(o, "free");
}

TEST(IgesHolders, SurfaceOfRevolutionStartsUntransformed)
{
  OdcObject gen[1] = {5};
  double sa = 0.5, ta = 1.5;
  const OdcObject s = make(SurfRevClass, 1, 4, P(gen), P(&sa), P(&ta));
  // getTrans hands out addresses of the matrix and the translation instead of filling arrays, so
  // both must be read before the holder is freed. They are fetched again after setTrans, so the
  // test does not rely on the old addresses.
  double *r = nullptr, *t = nullptr;
  msg(s, "getTrans", P(&r), P(&t));
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(r[i], id[i]);
  EXPECT_EQ(t[0] + t[1] + t[2], 0.0);
  // A quarter turn about z; element 1 is -1 here but 0 in the identity, so checking it is enough
  // to tell the two apart.
  const double m[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}, tr[3] = {1, 2, 3};
  msg(s, "setTrans", P(m), P(tr));
  msg(s, "getTrans", P(&r), P(&t));
  EXPECT_EQ(r[1], -1.0);
  EXPECT_EQ(t[2], 3.0);
  int n = 0;
  OdcObject axis = 0, *g = nullptr;
  double a = 0, b = 0;
  msg(s, "getSurf", P(&n), P(&axis), P(&g), P(&a), P(&b));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(axis, 4u);
  EXPECT_EQ(g[0], 5u);
  EXPECT_EQ(b, 1.5);
  msg(s, "free");
}

} // namespace
