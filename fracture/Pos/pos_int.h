#ifndef POS_INT_H
#define POS_INT_H

// What the files of the response modules share.

#include "Geo/geo_defs.h"

/// w = u x v and u . v for vectors of three doubles.
inline void
pos_cross3(const double *u, const double *v, double *w)
{
  w[0] = u[1] * v[2] - u[2] * v[1];
  w[1] = u[2] * v[0] - u[0] * v[2];
  w[2] = u[0] * v[1] - u[1] * v[0];
}
inline double
pos_dot3(const double *u, const double *v)
{
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

/// Row of the descriptor tables for an analysis type; -1 for none of the four.
int pos_type_row(int anal_type);
/// The current analysis type when the analysis tables are valid, else -1.
int pos_valid_type();
/// pos_AvgNodeData after the vertex's node number is known; crack_face(elem) tells an element
/// on a crack face.
int pos_avg_node(int node, int (*crack_face)(int elem), float *nd_loc, float *val, int *codes);

#endif

/// PosLinePlotData with the face's evaluation eval(u, v, out point): 1 or 0 for no point.
int pos_line_samples(int (*eval)(void *data, float u, float v, GeoPoint *pt),
                     void *data,
                     const float *uv0,
                     const float *uv1,
                     int num_subdiv,
                     int layer,
                     float *x,
                     float (*y)[100],
                     int *resp_codes);
