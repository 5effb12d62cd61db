// Volume, edge-length and shape measures of a candidate element and the acceptance tests of
// candidate elements and cavity nodes.
#include "Msh3D/kelvo_check_volum.h"

#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_intersect.h"
#include "Msh3D/kelvo_poly.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kSixth = 0.16666666666666666;
// Slightly larger than kSixth, by about 2 parts in 10^10, so Msh3DVolum and Msh3DVolumTetra can
// differ in the last digits for the same element; compare them with a tolerance.
constexpr double kSixthShort = 0.1666666667;
// Band of rms³/volume for a cavity node: the regular tetrahedron gives 6√2 ≈ 8.5.
constexpr double kShapeRef = 8.5;
// Evaluates to 60, so Msh3DCheckPoint accepts ratios strictly between 8.5 / 60 ≈ 0.142 and 8.5 ·
// 60 = 510.
constexpr double kShapeBand = 5.0 * (7 - 1) + 30.0;

void
cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double
dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

// One face's term of the divergence-theorem volume: the summed cross products give twice the area
// vector, and base_v supplies a point on the face's plane. A single term depends on where the
// origin lies; only the sum over a closed, consistently oriented surface is a volume.
double
Msh3DVolumFace(Msh3DBdryNodeList node_list, int base_v, const int v[3])
{
  double sum[3] = {0.0, 0.0, 0.0}, c[3];
  for (int i = 0; i < 3; i++) {
    cross(node_list[v[i]].coord, node_list[v[(i + 1) % 3]].coord, c);
    for (int k = 0; k < 3; k++)
      sum[k] += c[k];
  }
  return kSixth * dot(node_list[base_v].coord, sum);
}

double
Msh3DVolum(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const int f0 = face->verts[0], f1 = face->verts[1], f2 = face->verts[2], n = node_indx;
  // The base is listed reversed so that all four faces turn outward. With f0 at the origin and f1,
  // f2, n at unit distance on x, y, z, only face c contributes and the sum is +1/6; a node behind
  // the face gives a negative volume.
  const int a[3] = {f0, f2, f1}, b[3] = {f0, f1, n}, c[3] = {f1, f2, n}, d[3] = {f2, f0, n};
  return Msh3DVolumFace(node_list, f0, a) + Msh3DVolumFace(node_list, f0, b) +
         Msh3DVolumFace(node_list, f1, c) + Msh3DVolumFace(node_list, f2, d);
}

// Same sign convention as Msh3DVolum, but a single triple product of edge vectors, so the distance
// to the origin does not enter.
double
Msh3DVolumTetra(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const double *p0 = node_list[face->verts[0]].coord, *p1 = node_list[face->verts[1]].coord,
               *p2 = node_list[face->verts[2]].coord, *pn = node_list[node_indx].coord;
  double a[3], u[3], w[3], c[3];
  for (int k = 0; k < 3; k++) {
    a[k] = (p1[k] - p0[k]) * kSixthShort;
    u[k] = p2[k] - p1[k];
    w[k] = pn[k] - p1[k];
  }
  cross(u, w, c);
  return dot(a, c);
}

// Squared edge length over six, not a length: Msh3DSrms adds six of these to get the mean square
// before taking the root.
double
Msh3DSrmsEdge(Msh3DBdryNodeList node_list, const int v[2])
{
  const double *p = node_list[v[0]].coord, *q = node_list[v[1]].coord;
  double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  return dot(d, d) * kSixthShort;
}

double
Msh3DSrms(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const int f0 = face->verts[0], f1 = face->verts[1], f2 = face->verts[2], n = node_indx;
  const int edges[6][2] = {{f0, f1}, {f0, f2}, {f0, n}, {f1, f2}, {f1, n}, {f2, n}};
  double sum = 0.0;
  for (const auto &e : edges)
    sum += Msh3DSrmsEdge(node_list, e);
  return std::sqrt(sum);
}

// Asks for at least the volume the element would have with its apex a tenth of the ideal height
// above the face's centre. For a face of side 1 that height is about 0.090 and the smallest volume
// about 0.013. Absolute values are compared, so the node's side of the face is not judged here.
int
Msh3DCheckVolum(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  if (face->use != 0)
    return 1;
  double vol = Msh3DVolumTetra(face, node_list, node_indx);
  double ref[3], keep[3];
  Msh3DFindNode(face, 10, ref);
  // Msh3DVolumTetra reads the apex from the node table, so the reference point is put there for
  // one call. The coordinates must be restored before any return, and nothing else may read this
  // node meanwhile.
  double *p = node_list[node_indx].coord;
  for (int k = 0; k < 3; k++) {
    keep[k] = p[k];
    p[k] = ref[k];
  }
  double vmin = Msh3DVolumTetra(face, node_list, node_indx);
  for (int k = 0; k < 3; k++)
    p[k] = keep[k];
  return std::fabs(vmin) <= std::fabs(vol) ? 1 : 0;
}

int
Msh3DCheckShape(Msh3DBdryFace /*face*/, Msh3DBdryNodeList /*node_list*/, int /*node_indx*/)
{
  return 1;
}

int
Msh3DCheckOptim(Msh3DBdryFace /*face*/, Msh3DBdryNodeList /*node_list*/, int /*node_indx*/)
{
  return 1;
}

// Tests the segments from the node to each cavity vertex against each cavity face. A non-null
// *visi on entry asks for a plain yes or no and is left unchanged; a null one asks for the
// non-boundary face that blocks most segments. It can still be null after a 0 return, when only
// boundary faces block.
int
Msh3DCheckVisib(int node_indx, Msh3DBdryFace *visi)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryNodeList nodes = run.node_list;
  const bool report = *visi == nullptr;

  // The cavity's vertices, each once, in cavity order; the set grows with the cavity.
  kelvo_cavity::NodeSet verts;
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
    for (int k = 0; k < 3; k++)
      verts.add(p->face->verts[k]);
  // In report mode the use fields serve as blocking counters: their former values are lost and the
  // counts remain after the return.
  if (report)
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
      p->face->use = 0;

  const double *from = nodes[node_indx].coord;
  bool blocked = false;
  int most = 0;
  Msh3DBdryFace worst = nullptr;
  for (int i = 0; i < verts.count(); i++) {
    const double *to = nodes[verts.at(i)].coord;
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next) {
      Msh3DBdryFace c = p->face;
      const double *a = nodes[c->verts[0]].coord, *b = nodes[c->verts[1]].coord,
                   *d = nodes[c->verts[2]].coord;
      double n[3];
      msh3d::GeoCrossNorm(a, b, d, n);
      // A nonzero result means the segment and the face are apart.
      if (msh3d::GeoTriSegIntersect(1, n, a, b, d, from, to))
        continue;
      if (!report)
        return 0;
      blocked = true;
      c->use++;
      // The strict comparison keeps the face that reached the highest count first when others tie
      // with it.
      if (!Msh3DBoundaryFace(c, c->verts) && c->use > most) {
        most = c->use;
        worst = c;
      }
    }
  }
  if (!blocked)
    return 1;
  *visi = worst;
  return 0;
}

int
Msh3DCheckPoint(int node_indx, int pok)
{
  if (pok)
    return 1;
  Msh3DRunState &run = msh3d_run_state();
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next) {
    double vol = Msh3DVolum(p->face, run.node_list, node_indx);
    double rms = Msh3DSrms(p->face, run.node_list, node_indx);
    // Independent of scale but signed: an inverted element gives a negative ratio and a flat one
    // an infinite ratio, and both fall outside the band.
    double q = rms * rms * rms / vol;
    if (!(kShapeRef / kShapeBand < q && q < kShapeBand * kShapeRef))
      return 0;
  }
  return 1;
}

int
Msh3DConsiFace(Msh3DBdryNodeList node_list, const int v[4])
{
  return Msh3DConsiPoints(node_list[v[0]].coord, node_list[v[1]].coord, node_list[v[2]].coord,
                          node_list[v[3]].coord)
             ? 1
             : 0;
}

int
Msh3DConsi(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const int f0 = face->verts[0], f1 = face->verts[1], f2 = face->verts[2], n = node_indx;
  // Each row is a face followed by its opposite vertex, ordered so that this vertex lies on the
  // face's normal side when n is in front of face. Swapping two entries would flip the orientation
  // passed on.
  const int quads[4][4] = {{f1, n, f2, f0}, {f0, f2, n, f1}, {f0, n, f1, f2}, {f0, f1, f2, n}};
  for (const auto &q : quads)
    if (!Msh3DConsiFace(node_list, q))
      return 0;
  return 1;
}

int
Msh3DCheckConsi(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  return Msh3DConsi(face, node_list, node_indx);
}

// The dump files are opened and closed in turn and left empty; the walks between them touch
// each list the way the files would be filled.
void
Mesh3DDiaDelf(int *elem, int *nelem)
{
  static const char *const kNames[6] = {"diabdry.qelp", "diabdry.tavo", "diapoly.qelp",
                                        "diapoly.tavo", "diaelem.qelp", "diaelem.tavo"};
  Msh3DRunState &run = msh3d_run_state();
  int walked = 0;
  for (int i = 0; i < 6; i++) {
    // Mode "w" empties an existing file of that name in the working directory; a name that cannot
    // be opened is skipped.
    std::FILE *fp = std::fopen(kNames[i], "w");
    if (!fp)
      continue;
    if (i < 2) {
      for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
        walked++;
    } else if (i < 4) {
      for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
        walked++;
    } else if (elem && nelem) {
      walked += *nelem;
    }
    std::fclose(fp);
  }
  (void)walked;
}

void
Msh3DBdryDump(Msh3DBdryNodeList /*node_list*/)
{
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next) {
  }
}

void
Msh3DBdryPrint(const char * /*text*/)
{
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next) {
  }
}
