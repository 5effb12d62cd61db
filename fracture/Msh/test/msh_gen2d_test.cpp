// Mapped grid generators against exact grids: the boundary loop is sampled from a straight-sided
// map, so every interior node has a closed form, and the elements must tile the loop's area with
// the loop's sense of rotation.

#include "Msh/msh_gen2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct P2 {
  float x, y;
};
using Exact = std::function<P2(int j, int k)>;
using JK = std::pair<int, int>;

// Turns an index into a distinct, non-null pointer value that the tests only compare. Loop points
// use tag(0) upward, so tag(-1) matches none of them and can mark slots nobody wrote.
vertex_desc *
tag(int i)
{
  return reinterpret_cast<vertex_desc *>(static_cast<intptr_t>(1000 + i));
}

// Grid positions of the loop, walked side by side as the generators expect them.
std::vector<JK>
rect_loop(int nn, int nm)
{
  // Each side leaves out its end corner, which the next side supplies as its start, so no corner
  // appears twice. A 5 x 7 grid gives 4 + 6 + 4 + 6 = 20 entries.
  std::vector<JK> l;
  for (int k = 0; k < nn - 1; ++k)
    l.push_back({0, k});
  for (int j = 0; j < nm - 1; ++j)
    l.push_back({j, nn - 1});
  for (int k = nn - 1; k > 0; --k)
    l.push_back({nm - 1, k});
  for (int j = nm - 1; j > 0; --j)
    l.push_back({j, 0});
  return l;
}

// The collapsed loop is the rectangular one without row 0, which is all apex.
std::vector<JK>
coll_loop(int nn, int nm)
{
  std::vector<JK> l = rect_loop(nn, nm);
  // Drops (0, 0) to (0, nn - 2), so the entry (0, nn - 1) comes first and stands for the apex.
  // With nn = 4 and nm = 3, 10 entries shrink to 7.
  l.erase(l.begin(), l.begin() + (nn - 1));
  return l;
}

// Walks a triangle of N segments per side: along row 0, down the hypotenuse where j + k = N, then
// back along column 0. Each corner is listed once, which makes 3 N entries.
std::vector<JK>
tri_loop(int N)
{
  std::vector<JK> l;
  for (int k = 0; k < N; ++k)
    l.push_back({0, k});
  for (int k = N; k > 0; --k)
    l.push_back({N - k, k});
  for (int j = N; j > 0; --j)
    l.push_back({j, 0});
  return l;
}

// Evaluates the map at each loop position and tags the point with its place in the loop, so a
// vertex pointer found later in the grid tells which loop point it came from.
std::vector<GeoPnt>
sample(const std::vector<JK> &loop, const Exact &e)
{
  std::vector<GeoPnt> d;
  for (size_t i = 0; i < loop.size(); ++i) {
    P2 p = e(loop[i].first, loop[i].second);
    d.push_back({p.x, p.y, tag(static_cast<int>(i))});
  }
  return d;
}

// Shoelace sum: twice the signed area, positive for a counter-clockwise polygon. A unit square
// walked that way gives 2. Callers compare these doubled values with each other and never halve
// them.
double
area2(const std::vector<P2> &poly)
{
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P2 &p = poly[i], &q = poly[(i + 1) % poly.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a;
}

struct Rec {
  std::vector<int> idx;
};

// Splits the flat connectivity into records, each a node count followed by that many node indices.
// Reading goes through at(), so a bad count throws instead of running past the end. An untouched
// entry of -5 read as a count gives an empty record, which check_case then rejects by its size.
std::vector<Rec>
records(const std::vector<int> &conn, int n_elems)
{
  std::vector<Rec> r;
  size_t at = 0;
  for (int e = 0; e < n_elems; ++e) {
    int n = conn.at(at++);
    Rec rec;
    for (int i = 0; i < n; ++i)
      rec.idx.push_back(conn.at(at++));
    r.push_back(rec);
  }
  return r;
}

enum Gen { TRANSFIN, LOFT_ROWS, LOFT_COLS, TRSFNCOLL, LOFTCOLL, TRIMAP, WHOLE_SIDE };

struct Case {
  Gen gen;
  int kind, opt;
  int side = -1; ///< the side whose cells WHOLE_SIDE keeps whole
};

// The cells of a rectangular grid of kind along side (0 to 3).
int
side_cells(int kind, int side, int nn, int nm)
{
  // Quadratic elements span two grid steps, so they have half as many cells along a side. Sides 0
  // and 2 run along k, sides 1 and 3 along j. On a 5 x 7 grid, side 0 has 4 linear or 2 quadratic
  // cells, side 1 has 6 or 3.
  const int s = kind == 6 || kind == 8 ? 2 : 1;
  return side < 0 || side > 3 ? 0 : ((side % 2 == 0 ? nn : nm) - 1) / s;
}

// Closed-form element counts for a grid of nn x nm nodes. The quadratic formulas divide by 2 or 4
// and are exact only when the numbers of segments are even.
int
expected_elems(Gen g, int kind, int nn, int nm, int side = -1)
{
  // A cell kept whole is one quadrilateral instead of two triangles, so the count drops by one per
  // cell on the kept side. For kind 3 on 5 x 7 nodes with side 0 kept, 48 - 4 = 44.
  if (g == WHOLE_SIDE)
    return expected_elems(TRANSFIN, kind, nn, nm) - side_cells(kind, side, nn, nm);
  // With N = 4 the counts for kinds 3, 4, 6 and 8 are 16, 10, 4 and 3. The 10 are 6 quadrilaterals
  // plus 4 triangles along the hypotenuse.
  if (g == TRIMAP) {
    int N = nn - 1;
    switch (kind) {
    case 3:
      return N * N;
    case 4:
      return N * (N + 1) / 2;
    case 6:
      return N * N / 4;
    default:
      return (N / 2) * (N / 2 + 1) / 2;
    }
  }
  // At the apex each column starts with a single triangle. Split cells therefore lose one element
  // per column: kind 3 on 5 x 7 nodes gives 4 + 2 * 4 * 5 = 44, not 48. For kinds 4 and 8 that
  // triangle replaces a quadrilateral, so the count stays the same.
  bool coll = g == TRSFNCOLL || g == LOFTCOLL;
  int a = nn - 1, b = nm - 1;
  switch (kind) {
  case 3:
    return coll ? a + 2 * a * (nm - 2) : 2 * a * b;
  case 4:
    return a * b;
  case 6:
    return coll ? a * (nm - 2) / 2 : a * b / 2;
  default:
    return a * b / 4;
  }
}

P2
lerp(P2 a, P2 b, float t)
{
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Runs one generator over a loop sampled from a straight-sided map and checks counts, layout,
// orientation, tiling, exact nodes, mid-side nodes and vertex pointers.
void
check_case(const Case &c)
{
  SCOPED_TRACE(testing::Message() << "gen " << c.gen << " kind " << c.kind << " opt " << c.opt
                                  << " side " << c.side);
  // The corners run counter-clockwise and no two opposite sides are parallel, so the bilinear map
  // is not merely affine and its cells differ in shape.
  const P2 q0{0, 0}, q1{4, 0.5f}, q2{5, 3}, q3{-0.5f, 2.5f};
  // Four and six segments are both even, as kinds 6 and 8 need, and they differ, so a mix-up of
  // rows and columns shows. The triangular map has one size for both directions and resets them to
  // 5.
  int nn = 5, nm = 7;
  Exact e;
  std::vector<JK> loop;
  std::vector<P2> outline;
  if (c.gen == TRIMAP) {
    nn = nm = 5;
    const int N = 4;
    e = [=](int j, int k) {
      return P2{q0.x + k * (q1.x - q0.x) / N + j * (q3.x - q0.x) / N,
                q0.y + k * (q1.y - q0.y) / N + j * (q3.y - q0.y) / N};
    };
    loop = tri_loop(N);
    outline = {q0, q1, q3};
  } else if (c.gen == TRSFNCOLL || c.gen == LOFTCOLL) {
    nn = 5;
    // At r = 0 this gives q0 for every k, so the whole of row 0 falls on the apex.
    e = [=](int j, int k) {
      float r = float(j) / (nm - 1), t = float(k) / (nn - 1);
      return lerp(q0, lerp(q3, q2, t), r);
    };
    loop = coll_loop(nn, nm);
    outline = {q0, q2, q3};
  } else {
    e = [=](int j, int k) {
      float r = float(j) / (nm - 1), t = float(k) / (nn - 1);
      return lerp(lerp(q0, q1, t), lerp(q3, q2, t), r);
    };
    loop = rect_loop(nn, nm);
    outline = {q0, q1, q2, q3};
  }
  std::vector<GeoPnt> d = sample(loop, e);
  // Fills the grid before the run, so that a slot the generator must leave alone can be recognised
  // afterwards by its tag.
  const GeoPnt poison{-777, -777, tag(-1)};
  std::vector<GeoPnt> pt(size_t(nn) * nm, poison);
  const int n_el = expected_elems(c.gen, c.kind, nn, nm, c.side);
  // Nine entries hold the longest record, a count and eight nodes. The spare 16 keep the -5 marker
  // behind the last record, where the layout check looks for it.
  std::vector<int> conn(size_t(n_el) * 9 + 16, -5);
  switch (c.gen) {
  case TRANSFIN:
    msh_transfin(d.data(), nn, nm, c.kind, c.opt, pt.data(), conn.data());
    break;
  case LOFT_ROWS:
    // The exact grid is evenly spaced, so the comparison holds only with a lofting weight of 1.
    // Direction 0 lofts along k, direction 1 along j.
    msh_lofting(d.data(), nn, nm, 0, 1.0f, c.kind, c.opt, pt.data(), conn.data());
    break;
  case LOFT_COLS:
    msh_lofting(d.data(), nn, nm, 1, 1.0f, c.kind, c.opt, pt.data(), conn.data());
    break;
  case TRSFNCOLL:
    msh_trsfncoll(d.data(), nn, nm, c.kind, c.opt, pt.data(), conn.data());
    break;
  case LOFTCOLL:
    msh_loftcoll(d.data(), nn, nm, 1.0f, c.kind, c.opt, pt.data(), conn.data());
    break;
  case TRIMAP:
    msh_trimap(d.data(), nn, c.kind, pt.data(), conn.data());
    break;
  case WHOLE_SIDE:
    EXPECT_EQ(
        msh_transfin_whole_side(d.data(), nn, nm, c.kind, c.opt, c.side, pt.data(), conn.data()),
        n_el);
    break;
  }

  // Layout: n_el records, nothing written after them.
  std::vector<Rec> recs = records(conn, n_el);
  // Each record takes one entry for its count plus its nodes. The entry just after the last
  // expected record must still be the marker.
  size_t used = 0;
  for (const Rec &r : recs)
    used += 1 + r.idx.size();
  EXPECT_EQ(conn[used], -5) << "more records than the formula";

  // Multiplying by this sign makes an element's area positive when it turns the same way as the
  // loop, whichever way that is.
  const double loop_sense = area2(outline) > 0 ? 1 : -1;
  // Sums the doubled element areas. With each one positive, no overlap can be cancelled by a
  // reversed element, so a total equal to the loop's area speaks for a tiling.
  double covered = 0;
  // Marks nodes that some element refers to. Quadratic quadrilaterals use no cell centre, and such
  // unused slots are exempt from the coordinate and pointer checks below.
  std::vector<bool> in_elem(pt.size(), false);
  // Whole cells: a quadrilateral has a side on the kept side, a triangle none.
  auto on_kept = [&](int i) {
    // Nodes are stored row by row, so with nn = 5 index 13 is j = 2, k = 3. For side -1 the test
    // below is false for every node.
    const int j = i / nn, k = i % nn;
    return c.side == 0   ? j == 0
           : c.side == 1 ? k == nn - 1
           : c.side == 2 ? j == nm - 1
                         : c.side == 3 && k == 0;
  };
  int whole = 0;
  for (const Rec &r : recs) {
    const int n = int(r.idx.size());
    const bool quadratic = c.kind == 6 || c.kind == 8;
    // Triangles are allowed for the quadrilateral kinds too, because the cells at a collapsed apex
    // and along the hypotenuse have only three corners.
    const bool n_ok = quadratic ? (n == 6 || n == 8) : (n == 3 || n == 4);
    ASSERT_TRUE(n_ok) << n;
    if (c.gen == WHOLE_SIDE) {
      int kept = 0;
      // Quadratic records alternate corners and mid-side nodes, starting with a corner, so a step
      // of 2 visits corners only. Counting mid-side nodes would give 3 on a kept side instead of
      // 2.
      for (int i = 0; i < n; i += quadratic ? 2 : 1)
        kept += on_kept(r.idx[size_t(i)]);
      EXPECT_EQ(kept, n == c.kind ? 0 : 2) << n << " nodes";
      whole += n != c.kind;
    } else if (c.kind == 3 || c.kind == 6) {
      EXPECT_EQ(n, c.kind);
    }
    std::vector<P2> corners;
    for (int i = 0; i < n; ++i) {
      ASSERT_GE(r.idx[i], 0);
      ASSERT_LT(r.idx[i], int(pt.size()));
      in_elem[r.idx[i]] = true;
      if (!quadratic || i % 2 == 0)
        corners.push_back({pt[r.idx[i]].x, pt[r.idx[i]].y});
    }
    if (quadratic)
      for (int i = 1; i < n; i += 2) {
        // A mid-side node sits between its neighbours in the record. The modulo closes the ring:
        // in a six-node triangle, node 5 lies between nodes 4 and 0.
        const GeoPnt &m = pt[r.idx[i]], &a = pt[r.idx[i - 1]], &b = pt[r.idx[(i + 1) % n]];
        EXPECT_NEAR(m.x, 0.5f * (a.x + b.x), 1e-5) << "mid-side node " << r.idx[i];
        EXPECT_NEAR(m.y, 0.5f * (a.y + b.y), 1e-5) << "mid-side node " << r.idx[i];
      }
    double a = area2(corners) * loop_sense;
    EXPECT_GT(a, 1e-6) << "element against the loop's sense";
    covered += a;
  }
  EXPECT_NEAR(covered, std::fabs(area2(outline)), 1e-3);
  if (c.gen == WHOLE_SIDE) {
    EXPECT_EQ(whole, side_cells(c.kind, c.side, nn, nm));
  }

  // Exact grid and vertex pointers: loop nodes keep theirs, generated nodes carry none.
  std::vector<int> loop_of(pt.size(), -1);
  // Inverts the loop: grid index to loop position, with -1 left for generated nodes. In a
  // collapsed grid only the last slot of row 0 gets an entry, which is why the apex row has its
  // own branch below.
  for (size_t i = 0; i < loop.size(); ++i)
    loop_of[loop[i].first * nn + loop[i].second] = int(i);
  const bool coll = c.gen == TRSFNCOLL || c.gen == LOFTCOLL;
  for (int j = 0; j < nm; ++j)
    for (int k = 0; k < nn; ++k) {
      const int i = j * nn + k;
      // A triangular map fills only the slots with j + k <= nn - 1 of its square array. With nn =
      // 5, slot (2, 3) is outside and must still carry the poison tag.
      if (c.gen == TRIMAP && j + k > nn - 1) {
        EXPECT_EQ(pt[i].vt, tag(-1)) << "slot beyond the hypotenuse touched";
        continue;
      }
      if (!in_elem[i])
        continue;
      // Cell centres used by quadratic triangles (and the first collapsed row's) are diagonal
      // midpoints, checked above as mid-side nodes.
      if (c.gen != TRIMAP && c.kind >= 6 && j % 2 == 1 && k % 2 == 1)
        continue;
      P2 want = e(j, k);
      EXPECT_NEAR(pt[i].x, want.x, 2e-5) << j << "," << k;
      EXPECT_NEAR(pt[i].y, want.y, 2e-5) << j << "," << k;
      // Every slot of row 0 stands for the same apex, so all of them must carry the vertex of the
      // first loop point.
      if (coll && j == 0)
        EXPECT_EQ(pt[i].vt, d[0].vt);
      else if (loop_of[i] >= 0)
        EXPECT_EQ(pt[i].vt, d[loop_of[i]].vt) << j << "," << k;
      else
        EXPECT_EQ(pt[i].vt, nullptr) << j << "," << k;
    }
}

TEST(MshGen2d, StraightSidedMapsAreExactAndTileTheLoop)
{
  for (Gen g : {TRANSFIN, LOFT_ROWS, LOFT_COLS, TRSFNCOLL, LOFTCOLL, TRIMAP})
    for (int kind : {3, 4, 6, 8})
      for (int opt = 1; opt <= 4; ++opt) {
        // msh_trimap takes no diagonal option, so further values would only repeat the same run.
        if (g == TRIMAP && opt > 1)
          continue;
        check_case({g, kind, opt});
      }
  for (int kind : {3, 6})
    for (int opt = 1; opt <= 4; ++opt)
      for (int side = -1; side <= 3; ++side)
        check_case({WHOLE_SIDE, kind, opt, side});
}

// Triangle maps keeping one side's cells whole: with no side kept the records are those of the
// plain map; with a fixed diagonal, the same face mapped from the next corner on (its sides
// renumbered) gives the same elements, so that faces side by side along one kept edge, whatever
// corner each map starts from, give every node behind it the same fan of triangles.
TEST(MshGen2d, WholeSideCellsAndDiagonalsFollowTheKeptSide)
{
  const P2 q0{0, 0}, q1{4, 0.5f}, q2{5, 3}, q3{-0.5f, 2.5f};
  const int nn = 5, nm = 7;
  const Exact e = [=](int j, int k) {
    return lerp(lerp(q0, q1, float(k) / (nn - 1)), lerp(q3, q2, float(k) / (nn - 1)),
                float(j) / (nm - 1));
  };
  // The same points with the loop starting at the corner (0, nn - 1): nm x nn.
  const Exact turned = [=](int j, int k) { return e(k, nn - 1 - j); };
  using Key = std::vector<std::pair<long, long>>;
  // Returns the elements in a form free of numbering, next to the raw connectivity. Each element
  // becomes its sorted node coordinates, rounded to 1e-4, and the elements are sorted too. Two
  // grids numbered differently then compare equal if they hold the same elements; the sense of
  // rotation is lost on the way.
  auto elements = [](const Exact &map, int q, int r, int kind, int opt, int side) {
    std::vector<GeoPnt> d = sample(rect_loop(q, r), map), pt(size_t(q) * size_t(r));
    std::vector<int> conn(size_t(9 * 2 * q * r), -5);
    const int n = msh_transfin_whole_side(d.data(), q, r, kind, opt, side, pt.data(), conn.data());
    std::vector<Key> out;
    for (const Rec &rec : records(conn, n)) {
      Key k;
      for (int i : rec.idx)
        k.push_back({std::lround(pt[size_t(i)].x * 1e4), std::lround(pt[size_t(i)].y * 1e4)});
      std::sort(k.begin(), k.end());
      out.push_back(k);
    }
    std::sort(out.begin(), out.end());
    return std::make_pair(out, std::vector<int>(conn.begin(), conn.end()));
  };
  for (int kind : {3, 6}) {
    for (int opt = 1; opt <= 4; ++opt) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " opt " << opt);
      std::vector<GeoPnt> d = sample(rect_loop(nn, nm), e), pt(size_t(nn * nm));
      // Same size and filler as the array inside the lambda, so comparing whole vectors also
      // covers the entries behind the last record.
      std::vector<int> plain(size_t(9 * 2 * nn * nm), -5);
      msh_transfin(d.data(), nn, nm, kind, opt, pt.data(), plain.data());
      EXPECT_EQ(elements(e, nn, nm, kind, opt, -1).second, plain);
    }
    for (int opt : {1, 2})
      for (int side : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " opt " << opt << " side " << side);
        // The turned loop starts one corner later, so side s of the first map is side (s + 3) % 4
        // of the turned one: side 1 becomes 0 and side 0 becomes 3. The node counts swap along
        // with it.
        EXPECT_EQ(elements(e, nn, nm, kind, opt, side).first,
                  elements(turned, nm, nn, kind, opt, (side + 3) % 4).first);
      }
  }
}

// Element lengths along the lofting direction: first twice the last, linear in between.
TEST(MshGen2d, LoftingWeightTwoGradesLinearly)
{
  // Number of segments along the lofting direction. With weight 2 their lengths stand as 2 : 1.75
  // : 1.5 : 1.25 : 1, so the "rows" case, 3 long, has 0.8, 0.7, 0.6, 0.5 and 0.4.
  const int S = 5;
  struct LCase {
    const char *name;
    int nn, nm;
    int idir; // -1: collapsed from the apex
  };
  for (LCase lc : {LCase{"rows", S + 1, 4, 0}, LCase{"columns", 4, S + 1, 1},
                   LCase{"from apex", 4, S + 1, -1}}) {
    SCOPED_TRACE(lc.name);
    const int nn = lc.nn, nm = lc.nm;
    Exact e = [=](int j, int k) { return P2{float(k) / (nn - 1) * 3, float(j) / (nm - 1) * 2}; };
    std::vector<JK> loop;
    Exact ee = e;
    if (lc.idir < 0) {
      ee = [=](int j, int k) {
        float r = float(j) / (nm - 1);
        return lerp(P2{0, 0}, P2{float(k), 2}, r);
      };
      loop = coll_loop(nn, nm);
    } else {
      loop = rect_loop(nn, nm);
    }
    // The loop itself is sampled at even spacing, so the grading has to be looked for on an
    // interior line, not on the sides.
    std::vector<GeoPnt> d = sample(loop, ee);
    std::vector<GeoPnt> pt(size_t(nn) * nm);
    std::vector<int> conn(size_t(nn) * nm * 10);
    if (lc.idir < 0)
      msh_loftcoll(d.data(), nn, nm, 2.0f, 4, 0, pt.data(), conn.data());
    else
      msh_lofting(d.data(), nn, nm, lc.idir, 2.0f, 4, 0, pt.data(), conn.data());
    // One interior line across the lofting direction.
    std::vector<double> len;
    for (int i = 0; i < S; ++i) {
      const GeoPnt *a, *b;
      // Row 1 is followed along k when lofting goes that way. Otherwise column 1 is followed along
      // j, which in the collapsed case starts at the apex.
      if (lc.idir == 0) {
        a = &pt[1 * nn + i];
        b = &pt[1 * nn + i + 1];
      } else {
        a = &pt[i * nn + 1];
        b = &pt[(i + 1) * nn + 1];
      }
      len.push_back(std::hypot(b->x - a->x, b->y - a->y));
    }
    EXPECT_NEAR(len.front() / len.back(), 2.0, 1e-4);
    for (int i = 1; i + 1 < S; ++i)
      EXPECT_NEAR(len[i + 1] - len[i], len[1] - len[0], 1e-5);
  }
}

TEST(MshGen2d, CollapsedQuadrilateralsStartEachColumnWithATriangle)
{
  const int nn = 4, nm = 3;
  Exact e = [=](int j, int k) { return lerp(P2{0, 0}, P2{float(k), 2}, float(j) / (nm - 1)); };
  std::vector<GeoPnt> d = sample(coll_loop(nn, nm), e);
  std::vector<GeoPnt> pt(nn * nm);
  std::vector<int> conn(64, -5);
  msh_trsfncoll(d.data(), nn, nm, 4, 0, pt.data(), conn.data());
  // Records go column by column, from the apex outwards. Column 0 is the triangle 0, 5, 4 and then
  // the quadrilateral 4, 5, 9, 8. Slots 0 to 3 are all the apex, and each column's triangle uses
  // its own slot. The closing -5 shows that nothing follows.
  const std::vector<int> want = {3, 0, 5,  4, 4, 4, 5, 9, 8, 3, 1, 6,  5,  4,
                                 5, 6, 10, 9, 3, 2, 7, 6, 4, 6, 7, 11, 10, -5};
  EXPECT_EQ(std::vector<int>(conn.begin(), conn.begin() + want.size()), want);
}

TEST(MshGen2d, TriangularMapOfTwoSegmentsInQuadrilaterals)
{
  Exact e = [](int j, int k) { return P2{float(k), float(j)}; };
  std::vector<GeoPnt> d = sample(tri_loop(2), e);
  std::vector<GeoPnt> pt(9);
  std::vector<int> conn(32, -5);
  msh_trimap(d.data(), 3, 4, pt.data(), conn.data());
  // Three nodes per side in a 3 x 3 array: one quadrilateral at the right-angled corner and two
  // triangles on the hypotenuse, 2 * 3 / 2 = 3 records. Slots 5, 7 and 8 lie beyond the hypotenuse
  // and do not appear.
  const std::vector<int> want = {4, 0, 1, 4, 3, 3, 3, 4, 6, 3, 1, 2, 4, -5};
  EXPECT_EQ(std::vector<int>(conn.begin(), conn.begin() + want.size()), want);
}

// Equal diagonals: the bilinear maps keep A-C, lofting from the apex takes B-D.
TEST(MshGen2d, ShorterDiagonalTiesBreakPerGenerator)
{
  {
    const int nn = 3, nm = 3;
    Exact e = [](int j, int k) { return P2{float(k), float(j)}; };
    std::vector<GeoPnt> d = sample(rect_loop(nn, nm), e);
    std::vector<GeoPnt> pt(9);
    std::vector<int> conn(64);
    msh_transfin(d.data(), nn, nm, 3, 4, pt.data(), conn.data());
    // First cell (A, B, C, D) = (0, 1, 4, 3) split along A-C.
    const std::vector<int> want = {3, 0, 4, 3, 3, 0, 1, 4};
    EXPECT_EQ(std::vector<int>(conn.begin(), conn.begin() + 8), want);
  }
  // A single symmetric column of a collapsed grid: every trapezoid has equal diagonals.
  const int nn = 2, nm = 4;
  // The two columns mirror each other about x = 0, so the diagonals are equal in floating point as
  // well. In the cell checked below they span (1, 2/3) and (-1, 2/3).
  Exact e = [=](int j, int k) {
    return lerp(P2{0, 0}, P2{k ? 1.0f : -1.0f, 2}, float(j) / (nm - 1));
  };
  std::vector<GeoPnt> d = sample(coll_loop(nn, nm), e);
  for (int gen = 0; gen < 2; ++gen) {
    std::vector<GeoPnt> pt(nn * nm);
    std::vector<int> conn(64);
    if (gen == 0)
      msh_trsfncoll(d.data(), nn, nm, 3, 4, pt.data(), conn.data());
    else
      msh_loftcoll(d.data(), nn, nm, 1.0f, 3, 4, pt.data(), conn.data());
    // After the apex triangle, the cell (A, B, C, D) = (2, 3, 5, 4).
    const std::vector<int> ac = {3, 2, 5, 4, 3, 2, 3, 5}, bd = {3, 2, 3, 4, 3, 3, 5, 4};
    // Skips the four entries of the apex triangle and compares the next two triangles, which
    // together make up one cell.
    EXPECT_EQ(std::vector<int>(conn.begin() + 4, conn.begin() + 12), gen == 0 ? ac : bd)
        << (gen == 0 ? "transfinite" : "lofted");
  }
}

} // namespace

namespace {

// Result of one unstructured run. Here conn holds three node indices per triangle with no leading
// count, unlike the records of the mapped generators.
struct TriRun {
  int ok, n_elem;
  std::vector<int> conn;
};

// Meshes the closed clockwise boundary 0..n_bdry-1 (plus any further points) with a list of
// the given capacity.
TriRun
tri_mesh(std::vector<GeoPnt> &pts, int n_bdry, int capacity, double maxside, int checkdist)
{
  imatrix list = imatalloc(capacity, 3);
  EXPECT_NE(list, nullptr);
  msh_el_init(capacity, list);
  // The modulo closes the ring: with five points the last edge runs from 4 to 0. Edges follow the
  // clockwise order, which puts the region on the right, the side where an apex is sought.
  for (int i = 0; i < n_bdry; ++i)
    msh_el_aedge(i, (i + 1) % n_bdry, 1, list);
  TriRun r;
  // A triangulation has fewer than twice as many triangles as points, so this is enough room for
  // any complete mesh.
  r.conn.assign(3 * (2 * pts.size() + 8), -1);
  r.ok =
      msh_tri_mesh(list, pts.data(), int(pts.size()), r.conn.data(), &r.n_elem, maxside, checkdist);
  // Cuts the array to the triangles reported. A run refused at its first edge reports 0 and leaves
  // it empty.
  r.conn.resize(3 * size_t(r.n_elem));
  imatfree(list, capacity);
  return r;
}

std::vector<GeoPnt>
clockwise_polygon(int n)
{
  std::vector<GeoPnt> p;
  for (int i = 0; i < n; ++i) {
    // The minus sign makes the polygon clockwise, starting at (1, 0).
    double a = -2 * M_PI * i / n;
    p.push_back({float(std::cos(a)), float(std::sin(a)), nullptr});
  }
  return p;
}

// Twice the signed area of one triangle, negative when it is clockwise like the boundaries used
// here.
double
tri_area2(const std::vector<GeoPnt> &p, const int *t)
{
  return area2({{p[t[0]].x, p[t[0]].y}, {p[t[1]].x, p[t[1]].y}, {p[t[2]].x, p[t[2]].y}});
}

} // namespace

TEST(MshTriList, ThreeEdgesCloseIntoOneTriangle)
{
  std::vector<GeoPnt> p = {{0, 0, nullptr}, {0, 1, nullptr}, {1, 0, nullptr}};
  imatrix list = imatalloc(8, 3);
  msh_el_init(8, list);
  for (int i = 0; i < 3; ++i)
    msh_el_aedge(i, (i + 1) % 3, 1, list);
  int conn[9], n = -1;
  ASSERT_EQ(msh_tri_mesh(list, p.data(), 3, conn, &n, 0, 0), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(std::vector<int>(conn, conn + 3), (std::vector<int>{0, 1, 2}));
  // Row 3 is the first one behind the three boundary edges. It stays -1 because the triangle
  // closes on edges already in the list.
  EXPECT_EQ(list[3][0], -1) << "no edge appended";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list[i][2], 0) << "row " << i << " left open";
  int I, J, idx = 77;
  // With no open edge left the query answers -1, -1 and leaves idx alone. Asking twice shows that
  // the answer does not change.
  for (int rep = 0; rep < 2; ++rep) {
    msh_el_gboun(&I, &J, &idx, list);
    EXPECT_EQ(I, -1);
    EXPECT_EQ(J, -1);
    EXPECT_EQ(idx, 77);
  }
  imatfree(list, 8);
}

TEST(MshTriList, ConvexPolygonsGiveNMinusTwoClockwiseTriangles)
{
  for (int n : {3, 4, 5, 8, 13, 24}) {
    SCOPED_TRACE(n);
    std::vector<GeoPnt> p = clockwise_polygon(n);
    TriRun r = tri_mesh(p, n, 4 * n, 0, 0);
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.n_elem, n - 2);
    // All terms must be negative, so the sum can match the polygon only if the triangles cover it
    // exactly once.
    double sum = 0;
    for (int e = 0; e < r.n_elem; ++e) {
      double a = tri_area2(p, &r.conn[3 * e]);
      EXPECT_LT(a, 0) << "triangle " << e << " not clockwise";
      sum += a;
    }
    std::vector<P2> outline;
    for (const GeoPnt &q : p)
      outline.push_back({q.x, q.y});
    EXPECT_NEAR(sum, area2(outline), 1e-4) << "triangles overlap or leave a gap";
  }
}

// Square of side 2 with points every 0.5 on the boundary and inside: with the distance cap no
// triangle side exceeds it; a cap below every candidate refuses the first front edge.
TEST(MshTriList, DistanceCapBoundsEverySideAndCanRefuse)
{
  // The first 16 points go clockwise round the square, 4 per side, and the 9 interior points
  // follow. Every complete triangulation of them has 2 * 25 - 16 - 2 = 32 triangles.
  std::vector<GeoPnt> p;
  const float h = 0.5f;
  for (int i = 0; i < 4; ++i)
    p.push_back({0, i * h, nullptr});
  for (int i = 0; i < 4; ++i)
    p.push_back({i * h, 2, nullptr});
  for (int i = 0; i < 4; ++i)
    p.push_back({2, 2 - i * h, nullptr});
  for (int i = 0; i < 4; ++i)
    p.push_back({2 - i * h, 0, nullptr});
  const int n_bdry = int(p.size());
  for (int j = 1; j < 4; ++j)
    for (int k = 1; k < 4; ++k)
      p.push_back({k * h, j * h, nullptr});
  // Lies between the diagonal of a grid square, about 0.707, and the next possible distance, 1.0,
  // so only sides and diagonals of single squares pass.
  const double cap = 0.75;
  std::vector<GeoPnt> q = p;
  TriRun r = tri_mesh(q, n_bdry, 200, cap, 1);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.n_elem, 2 * 16) << "a 4 x 4 grid of squares";
  for (int e = 0; e < r.n_elem; ++e)
    for (int s = 0; s < 3; ++s)
      EXPECT_LE(msh_dista(r.conn[3 * e + s], r.conn[3 * e + (s + 1) % 3], p.data()), cap + 1e-6);

  // Below the point spacing of 0.5, so no point is near enough to serve as an apex.
  TriRun refused = tri_mesh(q, n_bdry, 200, 0.4, 1);
  EXPECT_EQ(refused.ok, 0);
  EXPECT_EQ(refused.n_elem, 0);
}

// No apex on the right of the only open edge, and a list with no room for the new edges.
TEST(MshTriList, RefusesWithoutApexOrRoom)
{
  // The edge from point 0 to point 1 points upwards. Point 2 lies on its left and point 3 on its
  // extension, so neither can form a clockwise triangle with it.
  std::vector<GeoPnt> p = {{0, 0, nullptr}, {0, 1, nullptr}, {-1, 0.5f, nullptr}, {0, 2, nullptr}};
  imatrix list = imatalloc(4, 3);
  msh_el_init(4, list);
  msh_el_aedge(0, 1, 1, list);
  int conn[12], n = -1;
  EXPECT_EQ(msh_tri_mesh(list, p.data(), 4, conn, &n, 0, 0), 0) << "left and collinear points";
  EXPECT_EQ(n, 0);
  imatfree(list, 4);

  std::vector<GeoPnt> pent = clockwise_polygon(5);
  TriRun full = tri_mesh(pent, 5, 6, 0, 0);
  EXPECT_EQ(full.ok, 0) << "the first triangle needs a new edge";

  // One row always stays free as the end mark, so three rows take two edges and the third is
  // turned down. In the same way the five pentagon edges fill the list of six above.
  imatrix small = imatalloc(3, 3);
  msh_el_init(3, small);
  EXPECT_EQ(msh_el_aedge(0, 1, 1, small), 1);
  EXPECT_EQ(msh_el_aedge(1, 2, 1, small), 1);
  EXPECT_EQ(msh_el_aedge(2, 0, 1, small), 0);
  EXPECT_EQ(small[2][0], -1);
  imatfree(small, 3);
}

TEST(MshTriList, SmootherKeepsBoundaryAndCentresInteriorPoints)
{
  // Four fixed corners, one interior point well off centre, and point 5, which belongs to no
  // triangle and must not move.
  std::vector<GeoPnt> p = {{0, 0, nullptr}, {0, 2, nullptr},       {3, 2, nullptr},
                           {3, 0, nullptr}, {0.2f, 1.7f, nullptr}, {9, 9, nullptr}};
  const std::vector<GeoPnt> before = p;
  const int conn[] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
  msh_tri_smooth(6, 4, 4, p.data(), conn);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i].x, before[i].x);
    EXPECT_EQ(p[i].y, before[i].y);
  }
  // The mean of the four corners joined to point 4: x = (0 + 0 + 3 + 3) / 4 and y = (0 + 2 + 2 +
  // 0) / 4.
  EXPECT_FLOAT_EQ(p[4].x, 1.5f);
  EXPECT_FLOAT_EQ(p[4].y, 1.0f);
  EXPECT_EQ(p[5].x, 9);
  EXPECT_EQ(p[5].y, 9);
}

TEST(MshTriList, VectorPrimitives)
{
  std::vector<GeoPnt> p = {
      {0, 0, nullptr}, {1, 0, nullptr}, {0, 1, nullptr}, {2, 0, nullptr}, {1, 1, nullptr}};
  // The third index is the point where the angle is measured: the directions from point 0 to
  // points 1 and 2 are perpendicular.
  EXPECT_NEAR(msh_angle(1, 2, 0, p.data()), M_PI / 2, 1e-12);
  EXPECT_EQ(msh_angle(1, 3, 0, p.data()), 0.0) << "same direction";
  // Positive means to the right of the directed line, the opposite of the sign convention in
  // area2.
  EXPECT_GT(msh_xprod(0, 2, 1, p.data()), 0) << "right of an upward line";
  // The diagonals of the unit square meet at (0.5, 0.5), inside both segments. The next two cases
  // show that touching ends and collinear segments do not count as crossing.
  EXPECT_EQ(msh_cross(0, 4, 1, 2, p.data()), 1);
  EXPECT_EQ(msh_cross(0, 1, 1, 4, p.data()), 0) << "shared end";
  EXPECT_EQ(msh_cross(0, 1, 0, 3, p.data()), 0) << "on one line";
  EXPECT_EQ(msh_dprod(0, 1, 4, p.data()), 1.0);
}
