#ifndef ZR_IGES_ENTITIES_H
#define ZR_IGES_ENTITIES_H

// The typed records of the IGES entities the reader understands, their evaluators, the two
// transforms and the release routines. A record lives for its own parameter record only: the
// reader fills it, transforms it, hands it to the user handler and releases it; a handler that
// needs the data copies it. Pointers to other entities are entity indices (-1: no entity).
// Every array length agrees with the counts of its record; the parsers refuse records whose
// counts the file does not hold.

#include <vector>

struct IgesTransMatrix;

/// Fields every record begins with.
struct IgesEntityHead {
  int directory_entry; ///< entity index
  int intern_num;      ///< directory-entry sequence number
};

/// 100: circular arc in the plane z = ZT of its definition space.
struct IgesCircArcData : IgesEntityHead {
  double z;
  double p1[2], p2[2], p3[2]; ///< centre, start, end
  double t1[3], t2[3], t3[3]; ///< model space: centre, start, end or quarter point
  int flag;                   ///< 0 short arc, 1 long arc, 2 full circle, 180 half circle
};
inline constexpr int kIgesArcShort = 0, kIgesArcBig = 1, kIgesArcFull = 2, kIgesArcHalf = 180;

/// 102: composite curve.
struct IgesCompCrvData : IgesEntityHead {
  int num_entities;
  std::vector<int> entities;
};

/// 108: plane a x + b y + c z = d.
struct IgesPlaneData : IgesEntityHead {
  double a, b, c, d;
  int form;
};

/// 110: line.
struct IgesLineData : IgesEntityHead {
  double p1[3], p2[3];
  void (*evaluate)(const IgesLineData *, double t, double *x, double *y, double *z);
};

/// 112: parametric spline curve; x[c][i] is coefficient c of segment i (i = 0..n).
struct IgesParamSplCrvData : IgesEntityHead {
  int spline_type, continuity_deg, dimensions, n;
  std::vector<double> t;
  std::vector<double> x[4], y[4], z[4];
  void (*evaluate)(const IgesParamSplCrvData *, double u, double *x, double *y, double *z);
};

/// 114: parametric spline surface; x[c][i * (n + 1) + j] is coefficient c of patch (i, j).
struct IgesParamSplSurfData : IgesEntityHead {
  int spline_type, patch_type, m, n;
  std::vector<double> tu, tv;
  std::vector<double> x[16], y[16], z[16];
  void (*evaluate)(
      const IgesParamSplSurfData *, double u, double v, double *x, double *y, double *z);
};

/// 116: point.
struct IgesPointData : IgesEntityHead {
  double x, y, z;
  int pointer; ///< display symbol, as read
};

/// 120: surface of revolution.
struct IgesSurfRevData : IgesEntityHead {
  int line, curve;
  double start, finish;
  double r[3][3];
  double t[3];
};

/// 124: transformation matrix, model = r p + t.
struct IgesTransMatrix : IgesEntityHead {
  double r[3][3];
  double t[3];
};

/// 126: rational B-spline curve of K + 1 control points and degree M.
struct IgesBSplCrvData : IgesEntityHead {
  int form;
  int k, m, planar_flag, closed_flag, rational_flag, periodic_flag;
  std::vector<double> T;          ///< K + M + 2 knots
  std::vector<double> W, X, Y, Z; ///< K + 1 each
  double v_0, v_1;
  double xn, yn, zn;
  void (*evaluate)(const IgesBSplCrvData *, double v, double *x, double *y, double *z);
};

/// 128: rational B-spline surface; W, X, Y, Z indexed [v index * (k1 + 1) + u index].
struct IgesBSplSurfData : IgesEntityHead {
  int form;
  int k1, k2, m1, m2, prop1, prop2, prop3, prop4, prop5;
  std::vector<double> S, T;
  std::vector<double> W, X, Y, Z;
  double u_0, u_1, v_0, v_1;
  void (*evaluate)(const IgesBSplSurfData *, double u, double v, double *x, double *y, double *z);
};

/// 142: curve on a parametric surface.
struct IgesCrvOnParamSurfData : IgesEntityHead {
  int creation_type, surface, param_curve, curve, preferred_rep;
};

/// 144: trimmed parametric surface; bounds[0] is the outer boundary (-1: the surface's own).
struct IgesTrimParamSurfData : IgesEntityHead {
  int surface, out_bound_flag, num_in_bound;
  std::vector<int> bounds; ///< num_in_bound + 1
};

/// 186: manifold solid B-rep object.
struct IgesMsboData : IgesEntityHead {
  int shell, orientation, num_voids;
  std::vector<int> void_ptr, v_orient;
};

/// One value of an attribute table.
struct AttVal {
  int integer = 0;
  double real = 0;
  std::vector<char> string; ///< with terminator; empty when not a string
  int ptr = -1;
};

/// 322: attribute table definition (form 1 kept only).
struct IgesAttTblData : IgesEntityHead {
  int form;
  std::vector<char> name; ///< with terminator
  int list_type, num_attributes;
  std::vector<int> att_type, att_data_type, att_value_cnt;
  std::vector<std::vector<AttVal>> value;
};

/// 502: vertex list.
struct IgesVertexData : IgesEntityHead {
  int num_vert;
  std::vector<double> X, Y, Z;
};

/// 504: edge list; vertex numbers are 1-based as read.
struct IgesEdgeData : IgesEntityHead {
  int num_edges;
  std::vector<int> curves, start_vert_ptr, start_vert_indx, end_vert_ptr, end_vert_indx;
};

/// 508: loop; edge_indx is 1-based as read; per member num_space_curves parameter curves.
struct IgesLoopData : IgesEntityHead {
  int num_edges;
  std::vector<int> edge_type, edge_ptr, edge_indx, orientation, num_space_curves;
  std::vector<std::vector<int>> isoparam_flag, space_curve_ptr;
};

/// 510: face.
struct IgesFaceData : IgesEntityHead {
  int surface, num_loops, outer_loop;
  std::vector<int> loop_ptr;
};

/// 514: shell.
struct IgesShellData : IgesEntityHead {
  int num_faces;
  std::vector<int> face_ptr, orientation;
};

/// The value of the B-spline basis function of order k (degree k - 1) over the knots t[0..k]
/// at v: the recursive definition with closed intervals at order 1 and zero-denominator terms
/// counted 0, computed bottom up in O(k^2).
double BSplBasis(int k, double v, const double *t);

/// Transforms: the arc's model-space points and flag, and the surface of revolution's matrix;
/// a null matrix is the identity with zero translation.
void IgesCircArcTrans(void *record, const IgesTransMatrix *matrix);
void IgesSurfRevTrans(void *record, const IgesTransMatrix *matrix);

/// Release routines: the record's arrays, emptied.
void IgesCompCrvFree(void *record);
void IgesParamSplCrvFree(void *record);
void IgesParamSplSurfFree(void *record);
void IgesBSplCrvFree(void *record);
void IgesBSplSurfFree(void *record);
void IgesTrimParamSurfFree(void *record);
void IgesVertexFree(void *record);
void IgesEdgeFree(void *record);
void IgesLoopFree(void *record);
void IgesFaceFree(void *record);
void IgesShellFree(void *record);
void IgesMsboFree(void *record);
void IgesAttTblFree(void *record);

#endif
