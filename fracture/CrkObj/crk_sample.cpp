// The crack-opening sample point behind a front point: through the chain of mesh edges one
// element behind the front, or by one step onto the crack face, with the opening read there and
// the frame turned to point ahead of the front.

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_utl.h"
#include "Odcp/odc_object.h"

#include <cmath>

using namespace crksup;

namespace {

// The guesses shared by the two samplers: pt + step e1 and pt - step e1 moved onto the crack
// face, the chord circle, another crack face. 1 with *guess and *face.
bool
first_guess(OdcObject obj,
            GeoPoint *pt,
            float *tol,
            float *step,
            Face **face,
            LocBasis *triad,
            GeoPoint *guess)
{
  GeoPoint s = add(*pt, scale(triad->e1, *step));
  if (PtOnCrkSurface(obj, pt, tol, step, face, &s)) {
    *guess = s;
    return true;
  }
  s = sub(*pt, scale(triad->e1, *step));
  if (PtOnCrkSurface(obj, pt, tol, step, face, &s)) {
    *guess = s;
    return true;
  }
  if (IntsctCrkSurf(obj, pt, tol, step, face, triad, &s)) {
    *guess = s;
    return true;
  }
  if (PtOnAnyCrkSurface(obj, pt, tol, step, face, triad, &s)) {
    *guess = s;
    return true;
  }
  return false;
}

int
orient(const GeoPoint &pt, const GeoPoint &s, LocBasis *triad)
{
  const GeoPoint d = unit(sub(s, pt));
  if (dot(d, triad->e1) > 0) {
    triad->e1 = scale(triad->e1, -1);
    triad->e3 = scale(triad->e3, -1);
    return 1;
  }
  return 0;
}

Face *
face_at(OdcObject obj, GeoPoint *pt, Edge *edge, float *tol)
{
  Face *f = nullptr;
  if (!OdcSendMsg(obj, "getCrkFaceFromPt", OdcPtrToArg(pt), OdcPtrToArg(edge), OdcPtrToArg(tol),
                  OdcPtrToArg(&f), 0, 0))
    return nullptr;
  return f;
}

} // namespace

int
TakeStepOnFace(OdcObject obj,
               GeoPoint *pt,
               Edge *edge,
               float *tol,
               int *num_steps,
               float *step_size,
               GeoPoint *new_points,
               LocPoint *pt_displ,
               LocBasis *triad)
{
  Face *face = face_at(obj, pt, edge, tol);
  *num_steps = 0;
  if (!face)
    return 0;
  GeoPoint s;
  if (!first_guess(obj, pt, tol, step_size, &face, triad, &s))
    return 0;
  const int reversed = orient(*pt, s, triad);
  if (Crk_GetPointCds(face, &s, triad, pt_displ)) {
    new_points[0] = s;
    *step_size = dist(*pt, s);
    *num_steps = 1;
  }
  return reversed;
}

int
IntersectMeshEdges(OdcObject obj,
                   GeoPoint *pt,
                   Edge *edge,
                   int nme,
                   Edge **mesh_edges,
                   float *tol,
                   int *num_steps,
                   float *step_size,
                   GeoPoint *new_points,
                   LocPoint *pt_displ,
                   LocBasis *triad)
{
  Face *face = face_at(obj, pt, edge, tol);
  if (!face) {
    *num_steps = 0;
    return 0;
  }
  GeoPoint s;
  int reversed = 0;
  if (first_guess(obj, pt, tol, step_size, &face, triad, &s)) {
    // The ray runs in the plane normal to the front. A crack face that only approximates a
    // curved front (a cubic patch over a finely fitted front edge falls short of it in places)
    // moves the guess along the front as well when the guess is put onto it; a ray through
    // that point would cross the rows of elements obliquely and sample the opening nearer to
    // the front than its distance along the ray says. A guess that is already in that plane
    // keeps its direction as it is.
    const GeoPoint off = sub(s, *pt);
    const float along = dot(off, triad->e3);
    const GeoPoint across = sub(off, scale(triad->e3, along));
    const bool slid = std::fabs(along) > 1e-3f * norm(off) && norm(across) >= 0.5f * norm(off);
    const GeoPoint d = unit(slid ? across : off);
    const GeoPoint far_end = add(*pt, scale(d, 20 * *step_size));
    GeoLine ray;
    GeoGenLine(pt, &far_end, &ray);
    bool found = false;
    float best = 1e30f;
    GeoPoint hit{0, 0, 0};
    for (int i = 0; i < nme && mesh_edges; i++) {
      Vertex *a, *b;
      ends(mesh_edges[i], &a, &b);
      const GeoPoint pa = xyz(a), pb = xyz(b);
      GeoLine seg;
      GeoGenLine(&pa, &pb, &seg);
      GeoPoint x;
      if (crk_lib_IntersectLines(&ray, &seg, *tol, &x) && dist(x, *pt) < best) {
        best = dist(x, *pt);
        hit = x;
        found = true;
      }
    }
    if (found) {
      reversed = orient(*pt, hit, triad);
      if (Crk_GetPointCds(face, &hit, triad, pt_displ)) {
        new_points[0] = hit;
        *step_size = dist(*pt, hit);
        *num_steps = 1;
        return reversed;
      }
    }
  }
  // No opening through the chain: one step onto the face, with the frame as it now stands.
  const int turned =
      TakeStepOnFace(obj, pt, edge, tol, num_steps, step_size, new_points, pt_displ, triad);
  return reversed || turned ? 1 : 0;
}
