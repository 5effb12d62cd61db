#ifndef TDG_TEST_TDG_TEST_UTIL_H
#define TDG_TEST_TDG_TEST_UTIL_H

// Helpers of the graphics tests: walking a context's structure and making small primitives.
#include <gtest/gtest.h>

#include <vector>

#include "Tdg/tdg_int.h"

namespace tdgt {

inline TdgXStructRef *
ref(TdgXStructure s)
{
  return reinterpret_cast<TdgXStructRef *>(s);
}

/// Number of records in the list of a reference.
inline int
records(TdgXStructure r)
{
  int n = 0;
  for (TdgXStructNode *p = ref(r)->structure; p; p = p->next)
    ++n;
  return n;
}

inline int
records(TdgXStructRef *r)
{
  return records(reinterpret_cast<TdgXStructure>(r));
}

/// The references of the context in list order.
inline std::vector<TdgXStructRef *>
references(TdgCtxPtr c)
{
  std::vector<TdgXStructRef *> v;
  for (TdgXStructNode *n = c->struct_head; n; n = n->next)
    v.push_back(ref(n));
  return v;
}

inline void
vector(TdgCtxPtr c, std::vector<TdgVertex> v, TdgVecCon mode = TdgMDMD)
{
  int n = int(v.size());
  TdgVectAtts a{};
  a.vect_conn = mode;
  TdgFlags f = 1u << 3;
  TdgVector(c, &n, v.data(), &a, &f);
}

inline void
polygon(TdgCtxPtr c, std::vector<TdgVertex> v, const TdgColor *colour = nullptr)
{
  int n = int(v.size());
  TdgPolygonAtts a{};
  TdgFlags f = 0;
  if (colour) {
    a.poly_color = *colour;
    f = 1u << 1;
  }
  TdgPolygon(c, &n, v.data(), &a, &f);
}

/// An axis-parallel square of half side h centred at (x, y) in the plane z, counter-clockwise
/// seen from +z.
inline std::vector<TdgVertex>
square(float x, float y, float z, float h)
{
  return {{x - h, y - h, z}, {x + h, y - h, z}, {x + h, y + h, z}, {x - h, y + h, z}};
}

/// A context without a widget, on a freshly reset library.
class CtxTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    tdg_reset_library();
    c = tdg_new_ctx(nullptr);
  }
  void TearDown() override
  {
    TdgDestroyCtx(c);
  }
  TdgCtxPtr c = nullptr;
};

} // namespace tdgt

#endif
