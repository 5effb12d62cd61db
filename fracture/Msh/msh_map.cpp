// The three-dimensional transfinite grid (Gordon and Hall's transfinite interpolation: faces
// minus edges plus corners, linear blending in the grid index).

#include "Msh/msh_map.h"

#include "Utl/utl_mm.h"

namespace {

// Rows of a face net or the interior store, for counts that may leave them empty.
int
inner(int n)
{
  // A grid of 2 points per direction has boundary points only, so the count drops to 0 instead of
  // going negative; 5 points give 3.
  return n > 2 ? n - 2 : 0;
}

// The row array doesn't record its length, so n_rows must be the count it was allocated with: a
// smaller one leaks rows, a larger one reads past the array.
void
free_rows(Matrix2_xyz rows, int n_rows)
{
  if (!rows)
    return;
  for (int i = n_rows - 1; i >= 0; --i)
    if (rows[i])
      utl_free(rows[i]);
  utl_free(rows);
}

// Builds n_mats separate row sets. The row and column order differs by use: face pairs are
// [side][row][column], the interior store is [gs-1][gt-1][gu-1].
Matrix3_xyz
alloc_matrix3(int n_mats, int n_rows, int n_cols)
{
  // At least one slot is requested, so an empty store is still an allocated block that
  // free_matrix3 can release; that spare slot is never given rows.
  auto *m =
      static_cast<Matrix3_xyz>(utl_calloc(size_t(n_mats > 0 ? n_mats : 1), sizeof(Matrix2_xyz)));
  for (int k = 0; k < n_mats; ++k)
    m[k] = msh3d_alloc_matrix2_xyz(n_rows, n_cols);
  return m;
}

// Undoes alloc_matrix3 from the inside out: the rows of each set go before the array that holds
// their pointers.
void
free_matrix3(Matrix3_xyz m, int n_mats, int n_rows)
{
  if (!m)
    return;
  for (int k = n_mats - 1; k >= 0; --k)
    free_rows(m[k], n_rows);
  utl_free(m);
}

} // namespace

Matrix2_xyz
msh3d_alloc_matrix2_xyz(int n_rows, int n_cols)
{
  auto *rows =
      static_cast<Matrix2_xyz>(utl_calloc(size_t(n_rows > 0 ? n_rows : 1), sizeof(Pt_xyz *)));
  for (int i = 0; i < n_rows; ++i)
    rows[i] = static_cast<Pt_xyz *>(utl_calloc(size_t(n_cols > 0 ? n_cols : 1), sizeof(Pt_xyz)));
  return rows;
}

Matrix2_xyz
msh3d_alloc_edge(int n_points)
{
  return msh3d_alloc_matrix2_xyz(4, n_points);
}

void
msh3d_free_edge(Matrix2_xyz nets)
{
  free_rows(nets, 4);
}

// The caller's order of npts_m and npts_n must match how the grid code indexes the pair: s faces
// by (t, u), t faces by (u, s), u faces by (s, t).
Matrix3_xyz
msh3d_alloc_surf(int npts_m, int npts_n)
{
  return alloc_matrix3(2, inner(npts_m), inner(npts_n));
}

void
msh3d_free_surf(Matrix3_xyz nets, int npts_m)
{
  free_matrix3(nets, 2, inner(npts_m));
}

// With nt = 5 and nu = 4, the point gs = 1, gt = 2, gu = 3 lands at 1*4*5 + 3*5 + 2 = 37.
int
tf_os(const GrdPt *p, const NumGPts *n)
{
  return p->gs * n->nu * n->nt + p->gu * n->nt + p->gt;
}

void
AddVertex(const Pt_xyz *pt, Pt_xyz *mesh_xyz, int offset)
{
  mesh_xyz[offset] = *pt;
}

void
GenerateVolumeMesh(const NumGPts *n,
                   Matrix2_xyz s_edge,
                   Matrix2_xyz t_edge,
                   Matrix2_xyz u_edge,
                   Matrix3_xyz s_surf_mesh,
                   Matrix3_xyz t_surf_mesh,
                   Matrix3_xyz u_surf_mesh,
                   Matrix3_xyz interior)
{
  const int ns = n->ns, nt = n->nt, nu = n->nu;
  if (ns <= 2 || nt <= 2 || nu <= 2)
    return;
  for (int gs = 1; gs < ns - 1; ++gs)
    for (int gt = 1; gt < nt - 1; ++gt)
      for (int gu = 1; gu < nu - 1; ++gu) {
        // The casts come before the division, since an integer quotient would be 0 for every inner
        // index. With ns = 5, gs = 1 gives s = 0.25.
        const float s = float(gs) / float(ns - 1), t = float(gt) / float(nt - 1),
                    u = float(gu) / float(nu - 1);
        const float sb = 1 - s, tb = 1 - t, ub = 1 - u;
        // Each face point is the projection of the grid point onto that face along one direction.
        // The index pairs rotate (s,t), (u,s), (t,u), so swapping two would read the wrong point
        // or run off a net.
        const Pt_xyz *f[6] = {&u_surf_mesh[0][gs - 1][gt - 1], &u_surf_mesh[1][gs - 1][gt - 1],
                              &t_surf_mesh[0][gu - 1][gs - 1], &t_surf_mesh[1][gu - 1][gs - 1],
                              &s_surf_mesh[0][gt - 1][gu - 1], &s_surf_mesh[1][gt - 1][gu - 1]};
        const float fw[6] = {ub, u, tb, t, sb, s};
        // The edge order within each direction is the one TranslateIntoVertices places by its
        // tables, and ew lists its weights in the same order. Change all of them together.
        const Pt_xyz *e[12] = {&u_edge[0][gu], &u_edge[1][gu], &u_edge[2][gu], &u_edge[3][gu],
                               &t_edge[0][gt], &t_edge[1][gt], &t_edge[2][gt], &t_edge[3][gt],
                               &s_edge[0][gs], &s_edge[1][gs], &s_edge[2][gs], &s_edge[3][gs]};
        // An edge weighs more the nearer the point is to it: u_edge[1] runs along s = 1, t = 0 and
        // so gets s * tb.
        const float ew[12] = {sb * tb, s * tb, s * t,   sb * t, sb * ub, sb * u,
                              s * u,   s * ub, tb * ub, t * ub, t * u,   tb * u};
        const float cw[4] = {tb * ub, t * ub, t * u, tb * u};
        float x[3] = {0, 0, 0};
        auto add = [&x](float w, const Pt_xyz *p) {
          x[0] += w * p->x;
          x[1] += w * p->y;
          x[2] += w * p->z;
        };
        // The face weights sum to 3, the edge weights to 3 and the corner weights to 1, so faces
        // minus edges plus corners totals 1. At the centre that is 6*0.5 - 12*0.25 + 8*0.125, and
        // a constant coordinate is reproduced.
        for (int k = 0; k < 6; ++k)
          add(fw[k], f[k]);
        for (int k = 0; k < 12; ++k)
          add(-ew[k], e[k]);
        // The eight corners are read from the ends of the four s edges, so those ends must hold
        // valid coordinates and agree with the t and u rows meeting there.
        for (int k = 0; k < 4; ++k) {
          add(sb * cw[k], &s_edge[k][0]);
          add(s * cw[k], &s_edge[k][ns - 1]);
        }
        interior[gs - 1][gt - 1][gu - 1] = Pt_xyz{-1, x[0], x[1], x[2]};
      }
}

void
TranslateIntoVertices(Pt_xyz *mesh_xyz,
                      const NumGPts *n,
                      Matrix2_xyz s_edge,
                      Matrix2_xyz t_edge,
                      Matrix2_xyz u_edge,
                      Matrix3_xyz s_surf_mesh,
                      Matrix3_xyz t_surf_mesh,
                      Matrix3_xyz u_surf_mesh,
                      Matrix3_xyz interior)
{
  const int ns = n->ns, nt = n->nt, nu = n->nu, S = ns - 1, T = nt - 1, U = nu - 1;
  auto at = [&](int gs, int gt, int gu) {
    const GrdPt p{gs, gt, gu};
    return tf_os(&p, n);
  };
  // Fixed grid indices of each edge row, going round the corners of the plane across it: t_edge[2]
  // runs at gs = S, gu = U.
  const int t_edge_s[4] = {0, 0, S, S}, t_edge_u[4] = {0, U, U, 0};
  const int u_edge_s[4] = {0, S, S, 0}, u_edge_t[4] = {0, 0, T, T};
  const int s_edge_t[4] = {0, T, T, 0}, s_edge_u[4] = {0, 0, U, U};
  // The t rows run over their full length and so place all eight corners, ids included. The u and
  // s rows below skip their ends to avoid writing a corner twice.
  for (int e = 0; e < 4; ++e)
    for (int gt = 0; gt < nt; ++gt)
      AddVertex(&t_edge[e][gt], mesh_xyz, at(t_edge_s[e], gt, t_edge_u[e]));
  for (int e = 0; e < 4; ++e)
    for (int gu = 1; gu < nu - 1; ++gu)
      AddVertex(&u_edge[e][gu], mesh_xyz, at(u_edge_s[e], u_edge_t[e], gu));
  for (int e = 0; e < 4; ++e)
    for (int gs = 1; gs < ns - 1; ++gs)
      AddVertex(&s_edge[e][gs], mesh_xyz, at(gs, s_edge_t[e], s_edge_u[e]));
  for (int f = 0; f < 2; ++f) {
    for (int gt = 1; gt < nt - 1; ++gt)
      for (int gu = 1; gu < nu - 1; ++gu)
        AddVertex(&s_surf_mesh[f][gt - 1][gu - 1], mesh_xyz, at(f ? S : 0, gt, gu));
    for (int gu = 1; gu < nu - 1; ++gu)
      for (int gs = 1; gs < ns - 1; ++gs)
        AddVertex(&t_surf_mesh[f][gu - 1][gs - 1], mesh_xyz, at(gs, f ? T : 0, gu));
    for (int gs = 1; gs < ns - 1; ++gs)
      for (int gt = 1; gt < nt - 1; ++gt)
        AddVertex(&u_surf_mesh[f][gs - 1][gt - 1], mesh_xyz, at(gs, gt, f ? U : 0));
  }
  // A count of 2 leaves no interior: for ns = 2, nt = nu = 3 the 12 t-row, 4 u-row and 2 s-face
  // points already make up all 18.
  if (ns > 2 && nt > 2 && nu > 2)
    for (int gs = 1; gs < ns - 1; ++gs)
      for (int gt = 1; gt < nt - 1; ++gt)
        for (int gu = 1; gu < nu - 1; ++gu)
          AddVertex(&interior[gs - 1][gt - 1][gu - 1], mesh_xyz, at(gs, gt, gu));
}

// Interior points pass through a temporary store, which must be filled before the copy and freed
// after it. The edge rows stay with the caller whatever gen_surf is.
void
msh3d_transfin3d(int gen_surf,
                 const NumGPts *n,
                 Matrix2_xyz s_edge,
                 Matrix2_xyz t_edge,
                 Matrix2_xyz u_edge,
                 Matrix3_xyz s_surf_mesh,
                 Matrix3_xyz t_surf_mesh,
                 Matrix3_xyz u_surf_mesh,
                 Pt_xyz *mesh_xyz)
{
  const int m = inner(n->ns), r = inner(n->nt), c = inner(n->nu);
  Matrix3_xyz interior = alloc_matrix3(m, r, c);
  GenerateVolumeMesh(n, s_edge, t_edge, u_edge, s_surf_mesh, t_surf_mesh, u_surf_mesh, interior);
  TranslateIntoVertices(mesh_xyz, n, s_edge, t_edge, u_edge, s_surf_mesh, t_surf_mesh, u_surf_mesh,
                        interior);
  free_matrix3(interior, m, r);
  if (gen_surf == 1) {
    // Each pair is freed by the count of its row direction, nt, nu and ns in turn, matching the
    // first net index used above.
    msh3d_free_surf(s_surf_mesh, n->nt);
    msh3d_free_surf(t_surf_mesh, n->nu);
    msh3d_free_surf(u_surf_mesh, n->ns);
  }
}

// Adds the blends between the two pairs of opposite sides, then subtracts the four corners, which
// both blends contain. Only coordinates are written; vt_cnt in the net keeps its value.
void
GenerateSurfaceMesh(int nv,
                    int nw,
                    const Pt_xyz *v0_edge,
                    const Pt_xyz *v1_edge,
                    const Pt_xyz *w0_edge,
                    const Pt_xyz *w1_edge,
                    Matrix2_xyz surf_mesh)
{
  if (nv <= 2 || nw <= 2)
    return;
  for (int gv = 1; gv < nv - 1; ++gv)
    for (int gw = 1; gw < nw - 1; ++gw) {
      const float v = float(gv) / float(nv - 1), w = float(gw) / float(nw - 1);
      const float vb = 1 - v, wb = 1 - w;
      Pt_xyz &p = surf_mesh[gv - 1][gw - 1];
      auto mix = [&](float Pt_xyz::*c) {
        // The v sides are indexed along w and the w sides along v. Each corner is taken from one
        // side only, so sides that meet must agree there.
        return vb * v0_edge[gw].*c + v * v1_edge[gw].*c + wb * w0_edge[gv].*c + w * w1_edge[gv].*c -
               vb * wb * w0_edge[0].*c - vb * w * w1_edge[0].*c - v * wb * v1_edge[0].*c -
               v * w * v1_edge[nw - 1].*c;
      };
      p.x = mix(&Pt_xyz::x);
      p.y = mix(&Pt_xyz::y);
      p.z = mix(&Pt_xyz::z);
    }
}
