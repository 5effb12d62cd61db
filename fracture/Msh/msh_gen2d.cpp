// Mapped grid generators. Transfinite maps are the bilinearly blended (Coons) patches; the
// triangular map is the mean of the three side-parallel interpolations less the corner term.

#include "Msh/msh_gen2d.h"

#include "Utl/utl_mm.h"

#include <cmath>

namespace {

// Fills structured grids from a boundary loop and, separately, triangulates given points with an
// advancing front. The grid generators share one order: copy the loop, place the interior corner
// nodes, put mid-side nodes between them, then write elements as records that start with their
// node count. Each step reads nodes set by the one before, and writing six-node triangles may
// still place cell centres. The front mesher keeps its edges in the caller's row list, but the
// cursors into that list are file state, so one list can be active at a time. Its triangles are
// plain index triples, the form msh_tri_smooth reads.
struct Grid {
  GeoPnt *pt;
  int nn; // row length (index = j * nn + k)
  int at(int j, int k) const
  {
    return j * nn + k;
  }
  GeoPnt &p(int j, int k) const
  {
    return pt[at(j, k)];
  }
};

enum : int { DIAG_AC = 1, DIAG_BD = 2 };

// Six- and eight-node elements span two grid intervals, with corners on even indices and mid-side
// nodes on odd ones. Their node counts per side must therefore be odd: 5 nodes give 2 elements.
int
step_of(int elem_type)
{
  return (elem_type == 6 || elem_type == 8) ? 2 : 1;
}

void
set_mid(GeoPnt &m, const GeoPnt &a, const GeoPnt &b)
{
  m.x = 0.5f * (a.x + b.x);
  m.y = 0.5f * (a.y + b.y);
  // A computed midpoint stands for no given vertex, even when both its neighbours do.
  m.vt = nullptr;
}

float
dist(const GeoPnt &a, const GeoPnt &b)
{
  float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void
copy_node(GeoPnt &to, const GeoPnt &from)
{
  to = from;
}

// Rectangular loop: row 0, column nn-1, row nm-1 backwards, column 0 backwards.
void
copy_rect_boundary(const GeoPnt *d, int nn, int nm, const Grid &g)
{
  // Clearing vt everywhere first leaves it set only where the loop supplies it, also for cell
  // centres that no later step touches.
  for (int j = 0; j < nm; ++j)
    for (int k = 0; k < nn; ++k)
      g.p(j, k).vt = nullptr;
  for (int k = 0; k < nn; ++k)
    copy_node(g.p(0, k), d[k]);
  for (int j = 1; j < nm; ++j)
    copy_node(g.p(j, nn - 1), d[nn - 1 + j]);
  // The loop has 2 * nn + 2 * nm - 4 nodes and each corner appears once. With nn = 4 and nm = 3,
  // row 0 takes d[0] to d[3], the last column d[4] and d[5], this row d[6] to d[8] from right to
  // left, and column 0 takes d[9].
  for (int k = 0; k < nn - 1; ++k)
    copy_node(g.p(nm - 1, k), d[nn + nm - 2 + (nn - 1 - k)]);
  for (int j = 1; j < nm - 1; ++j)
    copy_node(g.p(j, 0), d[2 * nn + 2 * nm - 4 - j]);
}

// Collapsed loop: the apex, column nn-1, row nm-1 backwards, column 0 backwards; row 0 = apex.
void
copy_coll_boundary(const GeoPnt *d, int nn, int nm, const Grid &g)
{
  for (int j = 0; j < nm; ++j)
    for (int k = 0; k < nn; ++k)
      g.p(j, k).vt = nullptr;
  // Row 0 becomes nn copies of the apex, so the index arithmetic and the blending formula of a
  // rectangle also work here.
  for (int k = 0; k < nn; ++k)
    copy_node(g.p(0, k), d[0]);
  for (int j = 1; j < nm; ++j)
    copy_node(g.p(j, nn - 1), d[j]);
  // With nn = 4 and nm = 3 the loop has 7 nodes: d[0] is the apex, d[1] and d[2] go down the last
  // column, d[3] to d[5] fill this row from right to left, and d[6] goes to column 0.
  for (int k = 0; k < nn - 1; ++k)
    copy_node(g.p(nm - 1, k), d[nm - 1 + (nn - 1 - k)]);
  for (int j = 1; j < nm - 1; ++j)
    copy_node(g.p(j, 0), d[2 * nm + nn - 3 - j]);
}

// Adds the blend between the two side columns to the blend between the two end rows, then
// subtracts the bilinear corner part that both contain. At the centre of a unit square x is 0.5 +
// 0.5 - 0.5 = 0.5. Only boundary nodes are read, so the order of the loops does not matter.
void
coons_interior(int nn, int nm, int s, const Grid &g)
{
  const GeoPnt &p00 = g.p(0, 0), &p0n = g.p(0, nn - 1);
  const GeoPnt &pm0 = g.p(nm - 1, 0), &pmn = g.p(nm - 1, nn - 1);
  for (int j = s; j < nm - s; j += s) {
    float r = static_cast<float>(j) / static_cast<float>(nm - 1);
    for (int k = s; k < nn - s; k += s) {
      float t = static_cast<float>(k) / static_cast<float>(nn - 1);
      const GeoPnt &a = g.p(j, 0), &b = g.p(j, nn - 1), &c = g.p(0, k), &d = g.p(nm - 1, k);
      GeoPnt &q = g.p(j, k);
      q.x = (1 - t) * a.x + t * b.x + (1 - r) * c.x + r * d.x - (1 - r) * (1 - t) * p00.x -
            r * (1 - t) * pm0.x - r * t * pmn.x - (1 - r) * t * p0n.x;
      q.y = (1 - t) * a.y + t * b.y + (1 - r) * c.y + r * d.y - (1 - r) * (1 - t) * p00.y -
            r * (1 - t) * pm0.y - r * t * pmn.y - (1 - r) * t * p0n.y;
      q.vt = nullptr;
    }
  }
}

// Fraction of the way at step i of n_steps, the first element weight times the last.
struct Grading {
  float a, b;
  float at(int i) const
  {
    return a * i + b * i * (i - 1);
  }
};

// Step lengths change linearly and add up to 1. For 4 steps and w = 2, a is 1/3 and b is -1/36,
// which puts the nodes at 0.333, 0.611, 0.833 and 1; the first step, 0.333, is twice the last,
// 0.167. n_steps must exceed 1 and w must not be 0, as both end up in a divisor.
Grading
grading(int n_steps, float w)
{
  Grading gr;
  gr.a = 2 * w / (n_steps * (w + 1));
  gr.b = (1 - w) * gr.a / ((n_steps - 1) * 2 * w);
  return gr;
}

void
blend(GeoPnt &q, const GeoPnt &a, const GeoPnt &b, float f)
{
  q.x = (1 - f) * a.x + f * b.x;
  q.y = (1 - f) * a.y + f * b.y;
  q.vt = nullptr;
}

// Mid-side nodes of a rectangular or collapsed grid with step 2; cell centres are left to the
// elements that need them.
void
rect_mid_sides(int nn, int nm, const Grid &g)
{
  // Both loops stay off the boundary lines, whose mid-side nodes came with the loop and may lie on
  // a curve. The interior corner nodes must already be in place.
  for (int k = 2; k <= nn - 3; k += 2)
    for (int j = 1; j < nm - 1; j += 2)
      set_mid(g.p(j, k), g.p(j - 1, k), g.p(j + 1, k));
  for (int k = 1; k < nn - 1; k += 2)
    for (int j = 2; j <= nm - 3; j += 2)
      set_mid(g.p(j, k), g.p(j, k - 1), g.p(j, k + 1));
}

// Returns the place after the record, so nested calls write records back to back.
int *
put(int *c, int n, const int *idx)
{
  *c++ = n;
  for (int i = 0; i < n; ++i)
    *c++ = idx[i];
  return c;
}

// Which diagonal splits the cell at (r, c); collapsed grids swap the fixed options and break
// option 4's ties towards B-D when tie_bd is set.
int
diagonal(int opt, bool collapsed, bool tie_bd, int r, int c, int s, const Grid &g)
{
  switch (opt) {
  case 1:
    return collapsed ? DIAG_BD : DIAG_AC;
  case 2:
    return collapsed ? DIAG_AC : DIAG_BD;
  case 3:
    // The options form a checkerboard for either step. With s = 1 the cell at (0, 0) gives 4 and
    // takes A-C, and its neighbour gives 6 and takes B-D; with s = 2 the first cell gives 2 and
    // takes B-D, the next gives 4 and takes A-C.
    return ((2 / s) * (r + 1 + c + 1)) % 4 == 0 ? DIAG_AC : DIAG_BD;
  case 4: {
    // d1 is A-C and d2 is B-D. The shorter one splits the cell, so tie_bd matters only for equal
    // lengths, as in a square cell.
    float d1 = dist(g.p(r, c), g.p(r + s, c + s));
    float d2 = dist(g.p(r, c + s), g.p(r + s, c));
    if (tie_bd)
      return d2 > d1 ? DIAG_AC : DIAG_BD;
    return d2 < d1 ? DIAG_BD : DIAG_AC;
  }
  default:
    return DIAG_AC;
  }
}

int *
emit_cell(int *c, int elem_type, int diag, int r, int col, const Grid &g)
{
  int s = step_of(elem_type);
  // A, B, C and D run around the cell, and every record below keeps that sense of rotation.
  int A = g.at(r, col), B = g.at(r, col + s), C = g.at(r + s, col + s), D = g.at(r + s, col);
  if (elem_type == 4) {
    int q[4] = {A, B, C, D};
    return put(c, 4, q);
  }
  if (elem_type == 3) {
    if (diag == DIAG_BD) {
      int t1[3] = {A, B, D}, t2[3] = {B, C, D};
      return put(put(c, 3, t1), 3, t2);
    }
    int t1[3] = {A, C, D}, t2[3] = {A, B, C};
    return put(put(c, 3, t1), 3, t2);
  }
  // These offsets of 1 and 2 fit only cells of step 2, which is why the linear types have returned
  // by now.
  int AB = g.at(r, col + 1), BC = g.at(r + 1, col + 2), CD = g.at(r + 2, col + 1),
      DA = g.at(r + 1, col), M = g.at(r + 1, col + 1);
  if (elem_type == 8) {
    int q[8] = {A, AB, B, BC, C, CD, D, DA};
    return put(c, 8, q);
  }
  if (diag == DIAG_BD) {
    // The centre can be placed only now that the diagonal is known, because it becomes the
    // mid-side node shared by the two triangles.
    set_mid(g.pt[M], g.pt[B], g.pt[D]);
    int t1[6] = {A, AB, B, M, D, DA}, t2[6] = {D, M, B, BC, C, CD};
    return put(put(c, 6, t1), 6, t2);
  }
  set_mid(g.pt[M], g.pt[A], g.pt[C]);
  int t1[6] = {A, M, C, CD, D, DA}, t2[6] = {A, AB, B, BC, C, M};
  return put(put(c, 6, t1), 6, t2);
}

// Whether the cell at (r, col) of a rectangular grid lies along side (0 row 0, 1 column nn-1,
// 2 row nm-1, 3 column 0); no cell does for any other side.
bool
along_side(int side, int r, int col, int s, int nn, int nm)
{
  switch (side) {
  case 0:
    return r == 0;
  case 1:
    return col + s == nn - 1;
  case 2:
    return r + s == nm - 1;
  case 3:
    return col == 0;
  default:
    return false;
  }
}

// The cells of a rectangular grid in records; triangles keep the cells along whole_side whole
// as quadrilaterals of their order. The number of records.
int
rect_elements(int nn, int nm, int elem_type, int opt, const Grid &g, int *c, int whole_side = -1)
{
  int s = step_of(elem_type), n = 0;
  const bool tris = elem_type == 3 || elem_type == 6;
  for (int col = 0; col + s < nn; col += s)
    for (int r = 0; r + s < nm; r += s) {
      const bool whole = tris && along_side(whole_side, r, col, s, nn, nm);
      // A kept cell takes the quadrilateral with the same nodes per side, so it still matches its
      // neighbours. emit_cell ignores the diagonal for such a cell.
      const int kind = whole ? (s == 2 ? 8 : 4) : elem_type;
      int diag = diagonal(opt, false, false, r, col, s, g);
      // A fixed diagonal is taken from the kept side's start (in the loop's order) across the
      // cell: faces side by side along one front, whatever corner their maps start from, then
      // give every node the same fan of triangles, the nodes where two faces meet included.
      if ((whole_side == 1 || whole_side == 3) && (opt == 1 || opt == 2))
        diag = diag == DIAG_AC ? DIAG_BD : DIAG_AC;
      c = emit_cell(c, kind, diag, r, col, g);
      // With 3 by 3 nodes, linear triangles and side 0 kept, two cells count once and two count
      // twice, which gives 6 records.
      n += tris && !whole ? 2 : 1;
    }
  return n;
}

void
coll_elements(int nn, int nm, int elem_type, int opt, bool tie_bd, const Grid &g, int *c)
{
  int s = step_of(elem_type);
  // In the first row A and B coincide at the apex, so each cell shrinks to the one triangle A, C,
  // D, whatever elem_type is. A quadrilateral grid therefore begins each column with a triangle
  // record.
  for (int col = 0; col + s < nn; col += s) {
    if (s == 1) {
      int t[3] = {g.at(0, col), g.at(1, col + 1), g.at(1, col)};
      c = put(c, 3, t);
    } else {
      set_mid(g.p(1, col + 1), g.p(2, col + 2), g.p(0, col));
      int t[6] = {g.at(0, col),     g.at(1, col + 1), g.at(2, col + 2),
                  g.at(2, col + 1), g.at(2, col),     g.at(1, col)};
      c = put(c, 6, t);
    }
    for (int r = s; r + s < nm; r += s)
      c = emit_cell(c, elem_type, diagonal(opt, true, tie_bd, r, col, s, g), r, col, g);
  }
}

void
loft_columns(int nn, int nm, int s, float weight, bool from_apex, const Grid &g)
{
  int n_steps = (nm - 1) / s;
  // A single step has no interior rows, and grading would divide by n_steps - 1 = 0.
  if (n_steps <= 1)
    return;
  Grading gr = grading(n_steps, weight);
  // Each node lies on the straight line between the two ends of its column; the side columns have
  // no influence on the interior.
  for (int k = s; k < nn - s; k += s)
    for (int j = s; j < nm - s; j += s)
      blend(g.p(j, k), from_apex ? g.p(0, 0) : g.p(0, k), g.p(nm - 1, k), gr.at(j / s));
}

// Transfinite grid of a four-sided loop, or of a three-sided one whose row 0 is the apex.
void
coons_grid(
    const GeoPnt *d, int nn, int nm, int elem_type, int opt, GeoPnt *pt, int *Conn, bool collapsed)
{
  Grid g{pt, nn};
  int s = step_of(elem_type);
  if (collapsed)
    copy_coll_boundary(d, nn, nm, g);
  else
    copy_rect_boundary(d, nn, nm, g);
  coons_interior(nn, nm, s, g);
  if (s == 2)
    rect_mid_sides(nn, nm, g);
  if (collapsed)
    coll_elements(nn, nm, elem_type, opt, false, g, Conn);
  else
    rect_elements(nn, nm, elem_type, opt, g, Conn);
}

} // namespace

int
msh_transfin_whole_side(const GeoPnt *def_nds,
                        int nn,
                        int nm,
                        int elem_type,
                        int itri_opt,
                        int whole_side,
                        GeoPnt *pt,
                        int *Conn)
{
  Grid g{pt, nn};
  const int s = step_of(elem_type);
  copy_rect_boundary(def_nds, nn, nm, g);
  coons_interior(nn, nm, s, g);
  if (s == 2)
    rect_mid_sides(nn, nm, g);
  // Kept quadrilaterals and triangles have records of different lengths, so the caller needs this
  // count to know where Conn ends.
  return rect_elements(nn, nm, elem_type, itri_opt, g, Conn, whole_side);
}

void
msh_transfin(
    const GeoPnt *def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt *pt, int *Conn)
{
  coons_grid(def_nds, nn, nm, elem_type, itri_opt, pt, Conn, false);
}

void
msh_lofting(const GeoPnt *def_nds,
            int nn,
            int nm,
            int idir,
            float weight,
            int elem_type,
            int itri_opt,
            GeoPnt *pt,
            int *Conn)
{
  Grid g{pt, nn};
  int s = step_of(elem_type);
  copy_rect_boundary(def_nds, nn, nm, g);
  // Direction 0 blends along each row from column 0 to column nn-1; any other value blends along
  // the columns from row 0 to the last row.
  if (idir == 0) {
    int n_steps = (nn - 1) / s;
    if (n_steps > 1) {
      Grading gr = grading(n_steps, weight);
      for (int j = s; j < nm - s; j += s)
        for (int k = s; k < nn - s; k += s)
          blend(g.p(j, k), g.p(j, 0), g.p(j, nn - 1), gr.at(k / s));
    }
  } else {
    loft_columns(nn, nm, s, weight, false, g);
  }
  if (s == 2)
    rect_mid_sides(nn, nm, g);
  rect_elements(nn, nm, elem_type, itri_opt, g, Conn);
}

void
msh_trsfncoll(
    const GeoPnt *def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt *pt, int *Conn)
{
  coons_grid(def_nds, nn, nm, elem_type, itri_opt, pt, Conn, true);
}

void
msh_loftcoll(const GeoPnt *def_nds,
             int nn,
             int nm,
             float weight,
             int elem_type,
             int itri_opt,
             GeoPnt *pt,
             int *Conn)
{
  Grid g{pt, nn};
  int s = step_of(elem_type);
  copy_coll_boundary(def_nds, nn, nm, g);
  loft_columns(nn, nm, s, weight, true, g);
  if (s == 2)
    rect_mid_sides(nn, nm, g);
  // Passing true sends equal diagonals to B-D for option 4, whereas msh_trsfncoll gives them to
  // A-C.
  coll_elements(nn, nm, elem_type, itri_opt, true, g, Conn);
}

void
msh_trimap(const GeoPnt *def_nds, int no_node, int elem_type, GeoPnt *pt, int *Conn)
{
  Grid g{pt, no_node};
  const int N = no_node - 1;
  const int s = step_of(elem_type);
  // The triangle occupies only the entries with j + k <= N of a square array; the others are never
  // written or referred to.
  for (int j = 0; j <= N; ++j)
    for (int k = 0; j + k <= N; ++k)
      g.p(j, k).vt = nullptr;
  for (int k = 0; k <= N; ++k)
    copy_node(g.p(0, k), def_nds[k]);
  // For N = 3 the loop has 9 nodes: row 0 takes d[0] to d[3], the slanted side d[4] to d[6] ending
  // at (3, 0), and column 0 takes d[7] at j = 2 and d[8] at j = 1.
  for (int k = 0; k < N; ++k)
    copy_node(g.p(N - k, k), def_nds[2 * N - k]);
  for (int j = 1; j < N; ++j)
    copy_node(g.p(j, 0), def_nds[3 * N - j]);

  const GeoPnt &c0 = g.p(0, 0), &c1 = g.p(0, N), &c2 = g.p(N, 0);
  for (int k = s; k <= N - 2 * s; k += s)
    for (int j = s; j + k <= N - s; j += s) {
      // i, j and k are the node's weights towards c0, c2 and c1 and add up to N. The loop bounds
      // keep all three at s or more, so no divisor below can be 0.
      const int i = N - j - k;
      const GeoPnt &p1 = g.p(N - k, k), &p2 = g.p(0, k), &p3 = g.p(0, k + j), &p4 = g.p(k + j, 0);
      const GeoPnt &p5 = g.p(j, 0), &p6 = g.p(j, N - j);
      const float fN = static_cast<float>(N);
      auto comb = [&](float GeoPnt::*m) {
        // Each of the three side blends has total weight 1 and the corner term takes 1 away; the
        // factor 0.5 brings the remaining 2 back to 1.
        return 0.5f *
               ((j * (p1.*m) + i * (p2.*m)) / (N - k) + (k * (p3.*m) + j * (p4.*m)) / (k + j) +
                (i * (p5.*m) + k * (p6.*m)) / (N - j) -
                (i * (c0.*m) + k * (c1.*m) + j * (c2.*m)) / fN);
      };
      GeoPnt &q = g.p(j, k);
      q.x = comb(&GeoPnt::x);
      q.y = comb(&GeoPnt::y);
      q.vt = nullptr;
    }

  if (s == 2) {
    for (int k = 2; k < N; k += 2)
      for (int j = 1; j + k < N; j += 2)
        set_mid(g.p(j, k), g.p(j - 1, k), g.p(j + 1, k));
    for (int k = 1; k < N; k += 2)
      for (int j = 2; j + k < N; j += 2)
        set_mid(g.p(j, k), g.p(j, k - 1), g.p(j, k + 1));
    // Nodes with both indices odd lie on the B-D diagonals. Six-node triangles use them as
    // mid-side nodes, while eight-node cells leave them out.
    for (int k = 1; k < N; k += 2)
      for (int j = 1; j + k < N; j += 2)
        set_mid(g.p(j, k), g.p(j + 1, k - 1), g.p(j - 1, k + 1));
  }

  int *c = Conn;
  // Each strip holds whole cells and ends in one triangle at the slanted side, also for
  // quadrilateral types. For N = 3 and s = 1 the strips have 2, 1 and 0 cells plus a triangle
  // each, which makes 9 linear triangles in all.
  for (int k = 0; k < N; k += s) {
    for (int j = 0; j + k + 2 * s <= N; j += s) {
      int A = g.at(j, k), B = g.at(j, k + s), C = g.at(j + s, k + s), D = g.at(j + s, k);
      if (elem_type == 3) {
        int t1[3] = {A, B, D}, t2[3] = {D, B, C};
        c = put(put(c, 3, t1), 3, t2);
      } else if (elem_type == 4) {
        int q[4] = {A, B, C, D};
        c = put(c, 4, q);
      } else {
        int AB = g.at(j, k + 1), BC = g.at(j + 1, k + 2), CD = g.at(j + 2, k + 1),
            DA = g.at(j + 1, k), M = g.at(j + 1, k + 1);
        if (elem_type == 6) {
          int t1[6] = {A, AB, B, M, D, DA}, t2[6] = {D, M, B, BC, C, CD};
          c = put(put(c, 6, t1), 6, t2);
        } else {
          int q[8] = {A, AB, B, BC, C, CD, D, DA};
          c = put(c, 8, q);
        }
      }
    }
    const int j = N - k - s;
    int A = g.at(j, k), B = g.at(j, k + s), D = g.at(j + s, k);
    if (s == 1) {
      int t[3] = {A, B, D};
      c = put(c, 3, t);
    } else {
      int t[6] = {A, g.at(j, k + 1), B, g.at(j + 1, k + 1), D, g.at(j + 1, k)};
      c = put(c, 6, t);
    }
  }
}

namespace {

// The cursors of the one edge list in use.
struct EdgeListState {
  // Free is the row that holds the end mark -1. Eptr and Bptr are separate so that msh_tri_mesh
  // can rescan all edges for each candidate without losing its place on the front.
  int MaxE, Free, Eptr, Bptr;
};
constinit EdgeListState el_state = {0, 0, 0, 0};

struct Adj_node {
  int idx;
  Adj_node *adj_node;
};
// The count always equals the length of the list, since it is the divisor of the mean in
// msh_tri_smooth.
struct Node {
  int n_adj_nodes;
  Adj_node *adj_node;
};

} // namespace

imatrix
imatalloc(int m, int n)
{
  imatrix mat = static_cast<imatrix>(utl_calloc(size_t(m), sizeof(ivector)));
  if (!mat)
    return nullptr;
  for (int i = 0; i < m; ++i) {
    mat[i] = static_cast<ivector>(utl_calloc(size_t(n), sizeof(int)));
    if (!mat[i]) {
      // Row i could not be made, so exactly the i rows before it are released along with the row
      // array.
      imatfree(mat, i);
      return nullptr;
    }
  }
  return mat;
}

void
imatfree(imatrix mat, int m)
{
  if (!mat)
    return;
  for (int i = 0; i < m; ++i)
    utl_free(mat[i]);
  utl_free(mat);
}

void
msh_el_init(int Maxsize, imatrix List)
{
  el_state = {Maxsize, 0, 0, 0};
  List[0][0] = -1;
}

int
msh_el_aedge(int I, int J, int Bflg, imatrix List)
{
  // One row must stay free for the end mark: a list of 10 rows takes 9 edges and refuses the
  // tenth.
  if (el_state.Free >= el_state.MaxE - 1)
    return 0;
  int *row = List[el_state.Free];
  row[0] = I;
  row[1] = J;
  row[2] = Bflg;
  ++el_state.Free;
  List[el_state.Free][0] = -1;
  return 1;
}

void
msh_el_top(void)
{
  el_state.Eptr = 0;
}

void
msh_boun_top(imatrix List)
{
  int b = 0;
  while (List[b][0] != -1 && List[b][2] != 1 && List[b][2] != 3)
    ++b;
  el_state.Bptr = b;
}

void
msh_el_gboun(int *I, int *J, int *Indx, imatrix List)
{
  int b = el_state.Bptr;
  while (List[b][0] != -1 && List[b][2] != 1)
    ++b;
  el_state.Bptr = b;
  if (List[b][0] == -1) {
    *I = *J = -1;
    return;
  }
  *I = List[b][0];
  *J = List[b][1];
  *Indx = b;
  el_state.Bptr = b + 1;
}

void
msh_el_gedge(int *I, int *J, int *Indx, int *Bflg, imatrix List)
{
  int *row = List[el_state.Eptr];
  if (row[0] == -1) {
    *I = *J = -1;
    return;
  }
  *I = row[0];
  *J = row[1];
  *Bflg = row[2];
  *Indx = el_state.Eptr++;
}

// Takes the edge off the front but keeps its row, because finished edges must still block crossing
// ones. Flags other than 1 stay as they are.
void
msh_el_kboun(int Indx, imatrix List)
{
  if (List[Indx][2] == 1)
    List[Indx][2] = 0;
}

double
msh_xprod(int I, int J, int K, const GeoPnt *Coords)
{
  const GeoPnt &a = Coords[I], &b = Coords[J], &c = Coords[K];
  return (double(b.y) - a.y) * (double(c.x) - a.x) - (double(b.x) - a.x) * (double(c.y) - a.y);
}

double
msh_dprod(int I, int J, int K, const GeoPnt *Coords)
{
  const GeoPnt &a = Coords[I], &b = Coords[J], &c = Coords[K];
  return (double(b.x) - a.x) * (double(c.x) - a.x) + (double(b.y) - a.y) * (double(c.y) - a.y);
}

double
msh_dista(int I, int J, const GeoPnt *Coords)
{
  double dx = double(Coords[J].x) - Coords[I].x, dy = double(Coords[J].y) - Coords[I].y;
  return std::sqrt(dx * dx + dy * dy);
}

double
msh_angle(int I, int J, int K, const GeoPnt *Coords)
{
  const GeoPnt &a = Coords[I], &b = Coords[J], &k = Coords[K];
  double ix = double(a.x) - k.x, iy = double(a.y) - k.y;
  double jx = double(b.x) - k.x, jy = double(b.y) - k.y;
  double cs = (ix * jx + iy * jy) / (msh_dista(J, K, Coords) * msh_dista(I, K, Coords));
  // Rounding can push the cosine of a tiny angle just above 1, where acos yields NaN.
  if (cs > 1)
    cs = 1;
  return std::acos(cs);
}

int
msh_cross(int I1, int I2, int J1, int J2, const GeoPnt *Coords)
{
  const GeoPnt &a = Coords[I1], &b = Coords[I2], &c = Coords[J1], &d = Coords[J2];
  if (std::fmin(a.x, b.x) > std::fmax(c.x, d.x))
    return 0;
  if (std::fmin(a.y, b.y) > std::fmax(c.y, d.y))
    return 0;
  // A product of 0 means an end lies on the other line, so segments that merely share an endpoint
  // do not cross. The front mesher depends on this, as new sides start at ends of listed edges.
  if (msh_xprod(I1, I2, J1, Coords) * msh_xprod(I1, I2, J2, Coords) >= 0)
    return 0;
  if (msh_xprod(J1, J2, I1, Coords) * msh_xprod(J1, J2, I2, Coords) >= 0)
    return 0;
  return 1;
}

// Advancing front by largest angle: each open edge takes the point that sees it widest and
// joins it without crossing any listed edge. An edge with no such point, or a full list, ends
// the run with 0 instead of leaving a triangle without apex or a front edge never meshed.
int
msh_tri_mesh(
    imatrix Elist, GeoPnt *Coords, int Nnodes, int *Conn, int *Nelem, double Maxside, int Checkdist)
{
  int I, J, B = -1;
  *Nelem = 0;
  msh_boun_top(Elist);
  msh_el_gboun(&I, &J, &B, Elist);
  while (I >= 0) {
    double best = 0;
    int apex = -1, i_row = -1, j_row = -1;
    for (int K = 0; K < Nnodes; ++K) {
      if (K == I || K == J || !(msh_xprod(I, J, K, Coords) > 0))
        continue;
      if (Checkdist == 1 &&
          (msh_dista(I, K, Coords) > Maxside || msh_dista(J, K, Coords) > Maxside))
        continue;
      double A = msh_angle(I, J, K, Coords);
      // Of equally wide angles the first found stays, and the negated test also rejects a NaN.
      if (!(A > best))
        continue;
      int e1, e2, idx = -1, flg, ir = -1, jr = -1;
      bool crossed = false;
      msh_el_top();
      for (msh_el_gedge(&e1, &e2, &idx, &flg, Elist); e1 >= 0;
           msh_el_gedge(&e1, &e2, &idx, &flg, Elist)) {
        if (e1 == I && e2 == J)
          continue;
        if (msh_cross(I, K, e1, e2, Coords) || msh_cross(J, K, e1, e2, Coords)) {
          crossed = true;
          break;
        }
        // A side that is already listed, in either direction, is remembered by its row, so it can
        // be closed below instead of being added twice.
        if ((e1 == I && e2 == K) || (e1 == K && e2 == I))
          ir = idx;
        if ((e1 == J && e2 == K) || (e1 == K && e2 == J))
          jr = idx;
      }
      if (crossed)
        continue;
      apex = K;
      best = A;
      i_row = ir;
      j_row = jr;
    }
    if (apex < 0)
      return 0;
    int *t = Conn + 3 * *Nelem;
    t[0] = I;
    t[1] = J;
    t[2] = apex;
    ++*Nelem;
    msh_el_kboun(B, Elist);
    if (i_row >= 0)
      msh_el_kboun(i_row, Elist);
    else if (!msh_el_aedge(I, apex, 1, Elist))
      return 0;
    if (j_row >= 0)
      msh_el_kboun(j_row, Elist);
    else if (!msh_el_aedge(apex, J, 1, Elist))
      return 0;
    msh_el_gboun(&I, &J, &B, Elist);
  }
  return 1;
}

// Points before n_segs stay fixed; each later one moves to the mean of its neighbours.
void
msh_tri_smooth(int n_node, int n_elem, int n_segs, GeoPnt *coords, const int *conn)
{
  const int n_in = n_node - n_segs;
  if (n_in <= 0)
    return;
  Node *nodes = static_cast<Node *>(utl_calloc(size_t(n_in), sizeof(Node)));
  if (!nodes)
    return;
  for (int i = 0; i < n_elem; ++i)
    for (int j = 0; j < 3; ++j) {
      int p = conn[3 * i + j];
      if (p < n_segs || p >= n_node)
        continue;
      Adj_node *a = static_cast<Adj_node *>(utl_calloc(1, sizeof(Adj_node)));
      if (!a)
        continue;
      // Taking only the next corner lists each neighbour once around an interior point when all
      // triangles turn the same way: (p, a, b) adds a and (p, b, c) adds b.
      a->idx = conn[3 * i + (j + 1) % 3];
      a->adj_node = nodes[p - n_segs].adj_node;
      nodes[p - n_segs].adj_node = a;
      ++nodes[p - n_segs].n_adj_nodes;
    }
  // Points move in place, so later points in a pass already see the new positions of earlier ones.
  for (int pass = 0; pass < 5; ++pass)
    for (int i = 0; i < n_in; ++i) {
      if (nodes[i].n_adj_nodes == 0)
        continue;
      double sx = 0, sy = 0;
      for (Adj_node *a = nodes[i].adj_node; a; a = a->adj_node) {
        sx += coords[a->idx].x;
        sy += coords[a->idx].y;
      }
      coords[n_segs + i].x = static_cast<float>(sx / nodes[i].n_adj_nodes);
      coords[n_segs + i].y = static_cast<float>(sy / nodes[i].n_adj_nodes);
    }
  for (int i = 0; i < n_in; ++i)
    for (Adj_node *a = nodes[i].adj_node; a;) {
      Adj_node *next = a->adj_node;
      utl_free(a);
      a = next;
    }
  utl_free(nodes);
}
