// The crack-opening sample point behind a front point: through the chain of mesh edges one
// element behind the front, or by one step onto the crack face, with the opening read there and
// the frame turned to point ahead of the front.

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_utl.h"
#include "Gbl/gbl_map.h"
#include "Odcp/odc_object.h"

#include <cmath>

using namespace crksup;

namespace {

// A guess onto the crack face that lands on the point itself reads no opening: a guess ahead
// of the front is put back onto the front, where the face ends.
bool
apart(const GeoPoint &pt, const GeoPoint &s, float tol)
{
  return dist(pt, s) > tol;
}

// guess moved onto *face, kept only where it lands away from pt; *step follows it.
bool
onto_face(OdcObject obj,
          GeoPoint *pt,
          float *tol,
          float *step,
          Face **face,
          GeoPoint guess,
          GeoPoint *out)
{
  float s = *step;
  if (!PtOnCrkSurface(obj, pt, tol, &s, face, &guess) || !apart(*pt, guess, *tol))
    return false;
  *step = s;
  *out = guess;
  return true;
}

// The guesses on the crack faces through pt other than *face: a point on the edge between two
// crack faces belongs to both, and the mapping onto one of them can fail right on that edge.
bool
onto_neighbour(OdcObject obj,
               GeoPoint *pt,
               float *tol,
               float *step,
               Face **face,
               const GeoPoint (&guesses)[2],
               GeoPoint *out)
{
  Face *list[20];
  int len = 20;
  GeoPoint q = *pt;
  if (!gbl_clstpt_allgeofaces(tol, &q, list, &len))
    return false;
  for (int i = 0; i < len; i++) {
    Face *f = list[i];
    if (f == *face || !crack_face(f, obj))
      continue;
    for (const GeoPoint &g : guesses)
      if (onto_face(obj, pt, tol, step, &f, g, out)) {
        *face = f;
        return true;
      }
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

// The guesses shared by the two samplers: pt + step e1 and pt - step e1 moved onto the crack
// face, then onto the crack faces beside it at pt, the chord circle, another crack face. None
// that lands on pt itself. 1 with *guess and *face.
bool
crksup::sample_guess(OdcObject obj,
                     GeoPoint *pt,
                     float *tol,
                     float *step,
                     Face **face,
                     LocBasis *triad,
                     GeoPoint *guess)
{
  const GeoPoint guesses[2] = {add(*pt, scale(triad->e1, *step)),
                               sub(*pt, scale(triad->e1, *step))};
  for (const GeoPoint &g : guesses)
    if (onto_face(obj, pt, tol, step, face, g, guess))
      return true;
  if (onto_neighbour(obj, pt, tol, step, face, guesses, guess))
    return true;
  GeoPoint s;
  if (IntsctCrkSurf(obj, pt, tol, step, face, triad, &s) && apart(*pt, s, *tol)) {
    *guess = s;
    return true;
  }
  s = guesses[1];
  if (PtOnAnyCrkSurface(obj, pt, tol, step, face, triad, &s) && apart(*pt, s, *tol)) {
    *guess = s;
    return true;
  }
  return false;
}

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
  if (!sample_guess(obj, pt, tol, step_size, &face, triad, &s))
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
  if (sample_guess(obj, pt, tol, step_size, &face, triad, &s)) {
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
