#ifndef KELVO_CHECK_VOLUM_H
#define KELVO_CHECK_VOLUM_H

// Measures and acceptance tests of a candidate element (a face's three nodes in order, then the
// apex) or of a candidate cavity node. Volumes are positive when the apex lies on the side the
// face's r_x_s points to. The tests return 1 for accept and 0 for refuse.

#include "Msh3D/kelvo_advn_frt3d.h"

/// (1/6) · P[base_v] · Σ P[v[i]] × P[v[i+1]]: the cone from the origin over (v[0], v[1], v[2]).
double Msh3DVolumFace(Msh3DBdryNodeList node_list, int base_v, const int v[3]);
/// Signed volume of (face, node_indx) as the sum of four cones.
double Msh3DVolum(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
/// Signed volume of (face, node_indx) as one triple product.
double Msh3DVolumTetra(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
/// Squared length of the edge (v[0], v[1]) over 6.
double Msh3DSrmsEdge(Msh3DBdryNodeList node_list, const int v[2]);
/// Root-mean-square edge length of (face, node_indx).
double Msh3DSrms(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);

/// Minimum-volume test of a first attempt: faces of use 1 or 2 pass; otherwise the element
/// must be at least as large as the one with its apex at a tenth of the ideal height. The node
/// is moved and put back.
int Msh3DCheckVolum(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
/// Placeholders: always 1, nothing read.
int Msh3DCheckShape(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
int Msh3DCheckOptim(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);

/// 1 when no segment from node_indx to a cavity vertex passes through a cavity face. *visi null:
/// the faces' use fields count the blocks and the most blocking non-input face (or null) goes
/// to *visi; otherwise 0 at the first block with nothing changed.
int Msh3DCheckVisib(int node_indx, Msh3DBdryFace *visi);
/// Shape test of a cavity node: pok non-zero (or an empty cavity) passes; otherwise every
/// (cavity face, node) must have 8.5/60 < rms³/volume < 510.
int Msh3DCheckPoint(int node_indx, int pok);

/// 1 when v[3] lies strictly on the positive side of (v[0], v[1], v[2]).
int Msh3DConsiFace(Msh3DBdryNodeList node_list, const int v[4]);
/// The same test on the points themselves, for callers that keep positions of their own; in
/// the header so that loops over many tetrahedra run it without a call.
inline bool
Msh3DConsiPoints(const double p0[3], const double p1[3], const double p2[3], const double p3[3])
{
  double r[3], s[3], d[3];
  for (int k = 0; k < 3; k++) {
    double c = (p0[k] + p1[k] + p2[k]) / 3.0;
    r[k] = p1[k] - p0[k];
    s[k] = p2[k] - p0[k];
    d[k] = p3[k] - c;
  }
  const double n0 = r[1] * s[2] - r[2] * s[1], n1 = r[2] * s[0] - r[0] * s[2],
               n2 = r[0] * s[1] - r[1] * s[0];
  return n0 * d[0] + n1 * d[1] + n2 * d[2] > 0.0;
}
/// 1 when every node of (face, node_indx) lies on the positive side of its opposite face.
int Msh3DConsi(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
int Msh3DCheckConsi(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);

/// Creates six empty diagnostic files in the current directory ("diabdry.qelp" ...).
void Mesh3DDiaDelf(int *elem, int *nelem);
/// Walk the front and write nothing.
void Msh3DBdryDump(Msh3DBdryNodeList node_list);
void Msh3DBdryPrint(const char *text);

#endif
