// Interface faces added and deleted on every level, and subdomain cuts of a geometry region.

#include "Red/red_nmanif.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_locate.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

char *
c(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

void
check_all(const char *step)
{
  RedEdit::check(step);
  EXPECT_EQ(red_hier_report(), "") << "after " << step;
}

template <class T>
std::vector<T *>
ring(T *first, T *(*next)(T *))
{
  std::vector<T *> out;
  for (T *x = first; x; x = next(x)) {
    out.push_back(x);
    if (next(x) == first)
      break;
  }
  return out;
}

std::vector<Region *>
regions_of(M_sub_type lv)
{
  return ring<Region>(
      red_hier_model(lv)->mr_ptr, +[](Region *r) { return r->mr_next; });
}
std::vector<Face *>
faces_of(M_sub_type lv)
{
  return ring<Face>(
      red_hier_model(lv)->mf_ptr, +[](Face *f) { return f->f_next; });
}

std::vector<float>
box_of(Region *r)
{
  std::vector<float> b(6);
  sas_region(GET_REGION_BOX, a(r->a_ptr), a(b.data()), 0, 0);
  return b;
}

// The bounded regions of a level by the x range of their boxes.
std::vector<std::vector<float>>
bounded_boxes(M_sub_type lv)
{
  std::vector<std::vector<float>> out;
  std::vector<Region *> rs = regions_of(lv);
  for (size_t i = 1; i < rs.size(); i++)
    out.push_back(box_of(rs[i]));
  std::sort(out.begin(), out.end());
  return out;
}

template <class T>
T *
down(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(static_cast<Hchy_level>(lv), kind, c(x)));
}

class RedIntf : public RedEdit {
protected:
  RedMessageLog log_;
};

TEST_F(RedIntf, InteriorSquareSplitsTheBoxOnEveryLevel)
{
  Face *sq = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, check_all), 1);
  ASSERT_NE(sq, nullptr);
  const std::vector<std::vector<float>> want = {{0, 1, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}};
  Face *f = sq;
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    const M_sub_type L = static_cast<M_sub_type>(lv);
    SCOPED_TRACE(lv);
    EXPECT_EQ(regions_of(L).size(), 3u);
    EXPECT_EQ(faces_of(L).size(), 11u);
    std::vector<std::vector<float>> got = bounded_boxes(L);
    ASSERT_EQ(got.size(), 2u);
    for (size_t i = 0; i < 2; i++)
      for (size_t k = 0; k < 6; k++)
        EXPECT_NEAR(got[i][k], want[i][k], 1e-4);
    // The square bounds the two regions, the copy of the level above on each side.
    red_setmodel(L);
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    EXPECT_NE(r1, r2);
    EXPECT_NE(r1, regions_of(L)[0]);
    EXPECT_NE(r2, regions_of(L)[0]);
    if (lv < MSH_MODEL)
      f = down(lv - 1, FACE, f);
  }
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(sq->a_ptr), 0, 0, 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ref_cnt, 5);
  // No new edge or vertex: the found ones were taken on every level.
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    red_setmodel(static_cast<M_sub_type>(lv));
    int bounded = 0;
    Region *only = nullptr;
    red_chk_num_regions(&bounded, &only);
    EXPECT_EQ(bounded, 2);
  }
}

TEST_F(RedIntf, EnclosedShellMovesIntoItsHalf)
{
  ASSERT_EQ(red_block_build(RedBlock::InnerCube, nullptr, check_all), 1);
  Face *sq = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, check_all), 1);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    SCOPED_TRACE(lv);
    std::vector<Region *> rs = regions_of(static_cast<M_sub_type>(lv));
    ASSERT_EQ(rs.size(), 4u);
    for (size_t i = 1; i < rs.size(); i++) {
      int shells = 0;
      red_g_nsr(rs[i], &shells);
      const std::vector<float> b = box_of(rs[i]);
      // The left half holds the inner cube's outer shell besides its own.
      if (b[0] == 0.0f && b[1] == 1.0f)
        EXPECT_EQ(shells, 2);
      else
        EXPECT_EQ(shells, 1);
    }
  }
}

TEST_F(RedIntf, DeletingTheSquareRejoinsTheHalves)
{
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, nullptr, check_all), 1);
  const std::string before = red_hier_snapshot();
  Vertex *v[4];
  Edge *e[4];
  red_midsquare_found(GEO_MODEL, v, e);
  int fe[4] = {1, 1, 1, 1}, fv[4] = {1, 1, 1, 1};
  std::vector<float> corners = red_midsquare_corners();
  Tplgy_pts vts{4, corners.data()};
  Intrp_pts pts{0, 0, nullptr};
  Face *sq = nullptr;
  ASSERT_EQ(red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &sq, 0, fe, e, fv, v), 1);
  check_all("added");
  ASSERT_EQ(red_d_gintf(sq), 1);
  check_all("deleted");
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    std::vector<std::vector<float>> got = bounded_boxes(static_cast<M_sub_type>(lv));
    ASSERT_EQ(got.size(), 1u) << lv;
    EXPECT_EQ(got[0], (std::vector<float>{0, 2, 0, 1, 0, 1})) << lv;
  }
  EXPECT_EQ(red_chk_closemodel(), 1);
  // The free region's uses face outward again, as before the square.
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

} // namespace
