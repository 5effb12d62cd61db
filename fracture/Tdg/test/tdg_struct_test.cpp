/*
 * Drives the drawing calls on a context without a widget and inspects the linked structure they
 * build. Primitives become records in the vector or polygon list of the open segment, or of the
 * default segment when none is open, and the tests walk those lists with ref, records and
 * references. Redraws are measured as differences of tdg_traversal_count, so a test reads the
 * counter just before the calls it is about. Erasing, freeing or re-opening empties lists, so
 * record pointers are fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tdg/test/tdg_test_util.h"

using namespace tdgt;

namespace {

class TdgStruct : public tdgt::CtxTest {};

TEST_F(TdgStruct, SegmentStateTable)
{
  TdgSegment s1 = TdgOpenSegment(c, nullptr);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(TdgOpenSegment(c, nullptr), nullptr) << "a second open while one is open";
  vector(c, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(records(s1->vect_ref), 1) << "primitives keep going into the first segment";
  EXPECT_EQ(ref(s1->vect_ref)->on, 0) << "a segment is hidden while it is filled";
  TdgCloseSegment(c);
  EXPECT_EQ(c->segment_open, 0);
  vector(c, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(records(s1->vect_ref), 1);
  EXPECT_EQ(records(c->def_vect), 1) << "after closing, primitives go to the default segment";

  long t = tdg_traversal_count();
  TdgOnSegment(c, s1);
  EXPECT_EQ(tdg_traversal_count(), t + 1);
  EXPECT_EQ(ref(s1->vect_ref)->on, 1);
  EXPECT_EQ(ref(s1->poly_ref)->on, 1);

  // Re-opening a visible segment empties it and hides it in its place.
  size_t n_refs = references(c).size();
  EXPECT_EQ(TdgOpenSegment(c, s1), s1);
  EXPECT_EQ(records(s1->vect_ref), 0);
  EXPECT_EQ(ref(s1->vect_ref)->on, 0);
  EXPECT_EQ(ref(s1->poly_ref)->on, 0);
  EXPECT_EQ(references(c).size(), n_refs);
  TdgCloseSegment(c);
  TdgCloseSegment(c); // harmless when none is open

  // NULL handles do nothing, and do not redraw.
  t = tdg_traversal_count();
  TdgOnSegment(c, nullptr);
  TdgOffSegment(c, nullptr);
  TdgFreeSegment(c, nullptr);
  TdgVisOnSegment(nullptr);
  TdgVisOffSegment(nullptr);
  EXPECT_EQ(tdg_traversal_count(), t);
  EXPECT_EQ(references(c).size(), n_refs);
  TdgFreeSegment(c, s1);
}

TEST_F(TdgStruct, DefaultSegmentShowsWithItsFirstPrimitive)
{
  // In a new context the default vector list is switched on while still empty and the polygon list
  // is off; after TdgErase both are off.
  EXPECT_EQ(c->def_vect->on, 1);
  EXPECT_EQ(c->def_poly->on, 0);
  polygon(c, square(0, 0, 0, 1));
  EXPECT_EQ(c->def_poly->on, 1);
  EXPECT_EQ(records(c->def_poly), 1);
  TdgErase(c);
  EXPECT_EQ(c->def_vect->on, 0);
  EXPECT_EQ(c->def_poly->on, 0);
  EXPECT_EQ(records(c->def_poly), 0);
  EXPECT_EQ(records(c->def_vect), 0);
  vector(c, {{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(c->def_vect->on, 1) << "the next primitive shows a fresh default list";
  EXPECT_EQ(records(c->def_vect), 1);
  EXPECT_EQ(c->def_poly->on, 0);
  polygon(c, square(0, 0, 0, 1));
  polygon(c, square(0, 0, 1, 1));
  EXPECT_EQ(records(c->def_poly), 2);
}

TEST_F(TdgStruct, EmptyPrimitivesAddNothing)
{
  TdgVertex v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  TdgEdge e[1] = {{0, 1}};
  int zero = 0, three = 3, one = 1;
  TdgFlags f = 0;
  TdgVector(c, &zero, v, nullptr, &f);
  TdgPolygon(c, &zero, v, nullptr, &f);
  TdgGraph(c, &zero, &one, e, v, nullptr, &f);
  TdgGraph(c, &three, &zero, e, v, nullptr, &f);
  // The last valid index for three vertices is 2, so this edge points past the array and its graph
  // adds no record.
  TdgEdge bad[1] = {{0, 3}};
  TdgGraph(c, &three, &one, bad, v, nullptr, &f);
  EXPECT_EQ(records(c->def_vect), 0);
  EXPECT_EQ(records(c->def_poly), 0);
}

TEST_F(TdgStruct, GraphGivesHeadThenTailOfEachEdge)
{
  TdgVertex v[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}; // A, B, C
  TdgEdge e[2] = {{0, 1}, {1, 2}};                    // (tail, head)
  int nv = 3, ne = 2;
  TdgGraphAtts a{};
  a.vect_color = {0.5f, 0.25f, 1.0f};
  // Bit 1 selects only the vector colour, so the zeros in the other fields of a are ignored and
  // the shade stays at -1.
  TdgFlags f = 1u << 1;
  TdgGraph(c, &nv, &ne, e, v, &a, &f);
  auto *r = reinterpret_cast<TdgXStructVect *>(c->def_vect->structure);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->draw_mode, TdgMDMD);
  ASSERT_EQ(r->num_vert, 4);
  // Edge {0, 1} gives x = 2 then 1, and edge {1, 2} gives 3 then 2. B is stored twice because each
  // edge is a move and draw pair of its own.
  const float want[4] = {2, 1, 3, 2}; // B, A, C, B
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(r->coords[i].x, want[i]) << i;
  EXPECT_EQ(r->color_tdg.r, 0.5f);
  EXPECT_EQ(r->color_tdg.b, 1.0f);
  EXPECT_EQ(r->shade, -1.0f) << "the shade comes from the default graph block";
}

TEST_F(TdgStruct, AttributesMergeByFlagBits)
{
  TdgVertex v[2] = {{0, 0, 0}, {1, 0, 0}};
  int n = 2;
  TdgVectAtts a{};
  a.vect_color = {0.1f, 0.2f, 0.3f};
  a.vect_conn = TdgMDDD;
  a.shade = 0.75f;
  // Bits 1, 3 and 4 stand for colour, connection and shade. 0x1F sets all five low bits and takes
  // all three; the last mask sets only the bits above them and must change nothing.
  struct Case {
    TdgFlags flags;
    bool colour, conn, shade;
  } cases[] = {
      {0, false, false, false},      {1u << 1, true, false, false},
      {1u << 3, false, true, false}, {1u << 4, false, false, true},
      {0x1F, true, true, true},      {~TdgFlags(0) & ~TdgFlags(0x1F), false, false, false}};
  for (const Case &k : cases) {
    // Emptying the list first makes its head the record of this case and not one from an earlier
    // case.
    TdgErase(c);
    TdgFlags f = k.flags;
    TdgVector(c, &n, v, &a, &f);
    auto *r = reinterpret_cast<TdgXStructVect *>(c->def_vect->structure);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->color_tdg.g == 0.2f, k.colour) << k.flags;
    EXPECT_EQ(r->draw_mode == TdgMDDD, k.conn) << k.flags;
    EXPECT_EQ(r->shade == 0.75f, k.shade) << k.flags;
  }
}

TEST_F(TdgStruct, PolygonNormal)
{
  // Normals have unit length. For the square, P0 - P1 = (-2, 0, 0) and P2 - P1 = (0, 2, 0) give
  // (0, 0, -4), hence (0, 0, -1). In the fifth case P0, P1 and P2 are collinear, so P3 is needed:
  // (-1, 0, 0) x (0, 0, 5) = (0, 5, 0). Without a usable corner the polygon is still stored, with
  // a zero normal.
  struct Case {
    std::vector<TdgVertex> v;
    TdgVertex n;
  } cases[] = {
      {square(0, 0, 0, 1), {0, 0, -1}}, // (P0 - P1) x (P2 - P1) of a counter-clockwise outline
      {{{0, 0, 0}, {0, 0, 2}, {0, 3, 0}}, {1, 0, 0}},
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}},            // collinear
      {{{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}},                       // too few
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 5}}, {0, 1, 0}}, // first k degenerate
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {-1 / std::sqrt(3.f), -1 / std::sqrt(3.f), -1 / std::sqrt(3.f)}},
  };
  for (const Case &k : cases) {
    TdgErase(c);
    polygon(c, k.v);
    auto *p = reinterpret_cast<TdgXStructPoly *>(c->def_poly->structure);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->normal.x, k.n.x, 1e-6);
    EXPECT_NEAR(p->normal.y, k.n.y, 1e-6);
    EXPECT_NEAR(p->normal.z, k.n.z, 1e-6);
  }
}

TEST_F(TdgStruct, FreeingSegmentsKeepsVectorPolygonAlternation)
{
  TdgSegment s[4];
  for (int i = 0; i < 4; ++i) {
    s[i] = TdgOpenSegment(c, nullptr);
    vector(c, {{0, 0, 0}, {1, 0, 0}});
    polygon(c, square(0, 0, float(i), 1));
    TdgCloseSegment(c);
  }
  TdgFreeSegment(c, s[0]); // the first created
  TdgFreeSegment(c, s[3]); // the last: reference_last moves back
  auto refs = references(c);
  // Two default references remain, plus a pair for each of the two segments left: s[1] now takes
  // places 2 and 3, s[2] places 4 and 5.
  ASSERT_EQ(refs.size(), 6u);
  EXPECT_EQ(refs[2], ref(s[1]->vect_ref));
  EXPECT_EQ(refs[5], ref(s[2]->poly_ref));
  EXPECT_EQ(reinterpret_cast<TdgXStructNode *>(refs.back()), c->reference_last);
  for (size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(refs[i]->type, TdgXRefNode);
    // An empty list has no record whose type could be read, which is the case for the default
    // segment here.
    if (refs[i]->structure) {
      EXPECT_EQ(refs[i]->structure->type, i % 2 ? TdgXPolyNode : TdgXVectNode) << i;
    }
    if (i > 0) {
      // references() follows only next, so the back links that unlinking must also mend are
      // checked separately.
      EXPECT_EQ(refs[i]->prev, reinterpret_cast<TdgXStructNode *>(refs[i - 1]));
    }
  }
  // A new segment goes to the end again.
  TdgSegment s4 = TdgOpenSegment(c, nullptr);
  TdgCloseSegment(c);
  EXPECT_EQ(references(c).size(), 8u);
  EXPECT_EQ(reinterpret_cast<TdgXStructNode *>(ref(s4->poly_ref)), c->reference_last);
}

TEST_F(TdgStruct, FreeingTheOpenSegmentClosesIt)
{
  TdgSegment s = TdgOpenSegment(c, nullptr);
  vector(c, {{0, 0, 0}, {1, 0, 0}});
  TdgFreeSegment(c, s);
  EXPECT_EQ(c->open_segment, 0);
  EXPECT_EQ(c->segment_open, 0);
  // A stale pointer here could send the next vector into the freed list.
  EXPECT_EQ(c->segment_vect, nullptr);
  vector(c, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(records(c->def_vect), 1);
  EXPECT_NE(TdgOpenSegment(c, nullptr), nullptr);
}

TEST_F(TdgStruct, RedrawsOncePerSwitchAndOnceAfterBatch)
{
  TdgSegment s = TdgOpenSegment(c, nullptr);
  TdgCloseSegment(c);
  long t = tdg_traversal_count();
  TdgOnSegment(c, s);
  TdgOffSegment(c, s);
  TdgUpdateDisplay(c);
  // One redraw each for switching on, switching off and the explicit update.
  EXPECT_EQ(tdg_traversal_count(), t + 3);

  TdgStartBatch(c, nullptr);
  t = tdg_traversal_count();
  TdgOnSegment(c, s);
  TdgOffSegment(c, s);
  TdgOnSegment(c, s);
  EXPECT_EQ(tdg_traversal_count(), t);
  EXPECT_EQ(ref(s->vect_ref)->on, 1) << "batch mode still changes the flags";
  TdgReleaseBatch(c, nullptr);
  EXPECT_EQ(tdg_traversal_count(), t + 1);

  t = tdg_traversal_count();
  // A nonzero argument means on, and a switch that changes nothing does not redraw.
  TdgVectOnOff(c, 5); // already on
  TdgPolyOnOff(c, 1);
  EXPECT_EQ(tdg_traversal_count(), t);
  TdgVectOnOff(c, 0);
  EXPECT_EQ(c->vect_on_off, 0);
  TdgStartBatch(c, nullptr);
  TdgPolyOnOff(c, 0); // switches redraw regardless of batch mode
  TdgReleaseBatch(c, nullptr);
  // The three are vectors off, polygons off inside the batch, and the release; starting the batch
  // adds none.
  EXPECT_EQ(tdg_traversal_count(), t + 3);
  TdgVectOnOff(c, 7);
  EXPECT_EQ(c->vect_on_off, 1);
  TdgFreeSegment(c, s);
}

} // namespace
