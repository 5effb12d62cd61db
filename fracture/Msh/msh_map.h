#ifndef MSH_MAP_H
#define MSH_MAP_H

// The structured point grid of a six-sided region: node rows along its twelve edges, node nets
// inside its six faces, and the interior filled by trilinear transfinite interpolation into one
// flat array, point (gs, gt, gu) at tf_os (t fastest, then u, then s).

/// One grid point: the id of the mesh-level vertex it stands on (-1 for a point made inside),
/// and its coordinates.
struct Pt_xyz {
  int vt_cnt;
  float x, y, z;
};
typedef Pt_xyz **Matrix2_xyz;     ///< rows of points
typedef Matrix2_xyz *Matrix3_xyz; ///< a pair of row sets

/// Points along the three grid directions (each at least 2).
struct NumGPts {
  int ns, nt, nu;
};
/// A grid position.
struct GrdPt {
  int gs, gt, gu;
};

/// n_rows rows of n_cols zero-filled points; free with msh3d_free_edge when n_rows is 4.
Matrix2_xyz msh3d_alloc_matrix2_xyz(int n_rows, int n_cols);
/// The four edge rows of one direction, n_points each (corners included).
Matrix2_xyz msh3d_alloc_edge(int n_points);
/// Frees the four rows and the row array; null is ignored.
void msh3d_free_edge(Matrix2_xyz nets);
/// The two face nets of one direction, each (npts_m - 2) x (npts_n - 2) interior points.
Matrix3_xyz msh3d_alloc_surf(int npts_m, int npts_n);
/// Frees a face pair made with the same npts_m; null is ignored.
void msh3d_free_surf(Matrix3_xyz nets, int npts_m);

/// The flat offset gs*nu*nt + gu*nt + gt.
int tf_os(const GrdPt *p, const NumGPts *n);

/// Fills all ns*nt*nu points of mesh_xyz: boundary points from the edge rows and face nets with
/// their ids, interior points by the transfinite map with vt_cnt -1. gen_surf 1 also frees the
/// three face pairs (the caller must not free them again); 0 leaves them to the caller.
void msh3d_transfin3d(int gen_surf,
                      const NumGPts *n,
                      Matrix2_xyz s_edge,
                      Matrix2_xyz t_edge,
                      Matrix2_xyz u_edge,
                      Matrix3_xyz s_surf_mesh,
                      Matrix3_xyz t_surf_mesh,
                      Matrix3_xyz u_surf_mesh,
                      Pt_xyz *mesh_xyz);
/// The interior points into interior[gs-1][gt-1][gu-1] (nothing unless all counts exceed 2).
void GenerateVolumeMesh(const NumGPts *n,
                        Matrix2_xyz s_edge,
                        Matrix2_xyz t_edge,
                        Matrix2_xyz u_edge,
                        Matrix3_xyz s_surf_mesh,
                        Matrix3_xyz t_surf_mesh,
                        Matrix3_xyz u_surf_mesh,
                        Matrix3_xyz interior);
/// Writes every grid point once into mesh_xyz from the nets and the interior store.
void TranslateIntoVertices(Pt_xyz *mesh_xyz,
                           const NumGPts *n,
                           Matrix2_xyz s_edge,
                           Matrix2_xyz t_edge,
                           Matrix2_xyz u_edge,
                           Matrix3_xyz s_surf_mesh,
                           Matrix3_xyz t_surf_mesh,
                           Matrix3_xyz u_surf_mesh,
                           Matrix3_xyz interior);
/// Copies the point (coordinates and id) to mesh_xyz[offset].
void AddVertex(const Pt_xyz *pt, Pt_xyz *mesh_xyz, int offset);
/// Coons interpolation of one face net's interior from its four sides (sides gv = 0, nv - 1 of
/// nw points, sides gw = 0, nw - 1 of nv points); nothing unless nv and nw exceed 2.
void GenerateSurfaceMesh(int nv,
                         int nw,
                         const Pt_xyz *v0_edge,
                         const Pt_xyz *v1_edge,
                         const Pt_xyz *w0_edge,
                         const Pt_xyz *w1_edge,
                         Matrix2_xyz surf_mesh);

#endif
