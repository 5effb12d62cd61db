// Local crack-front frames: building one, the rotations between it and the global frame, and the
// repair of null tangents and normals along a front.
#include "CrkObj/crk_basis.h"

namespace {

// Size limit handed to GeoNullVec. Tangents and normals are about unit length, so 0.01 only
// catches vectors that carry no usable direction.
constexpr float kNullTol = 0.01f;

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool
is_null(const GeoPoint &v)
{
  return GeoNullVec(&v, &kNullTol) == GeoTrue;
}

GeoPoint
neg(const GeoPoint &v)
{
  return {-v.x, -v.y, -v.z};
}

GeoPoint
mean(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  CrkUtlAverage2Vecs(&a, &b, &c);
  return c;
}

// One side that has no non-null vector takes the other's; both averaged.
GeoPoint
repair(GeoPoint p, GeoPoint n)
{
  // When both sides are null the mean is null too, and so is the mean of two opposite vectors such
  // as (1,0,0) and (-1,0,0). The callers therefore test the result again.
  if (is_null(p))
    p = n;
  if (is_null(n))
    n = p;
  return mean(p, n);
}

} // namespace

int
Crk_LocBasis(const GeoPoint *dir, const GeoPoint *ref, const GeoPoint *tang, LocBasis *basis)
{
  GeoVecNormalize(dir, &basis->e1);
  GeoVecNormalize(tang, &basis->e3);
  GeoCrossProd(&basis->e3, &basis->e1, &basis->e2);
  // Negating e2 and e3 together keeps e2 = e3 x e1 true. With dir (1,0,0), tang (0,0,1) and ref
  // (0,-1,0), e2 turns from (0,1,0) to (0,-1,0) and e3 becomes (0,0,-1), while e1 stays.
  if (dot(basis->e2, *ref) < 0.0f) {
    basis->e2 = neg(basis->e2);
    basis->e3 = neg(basis->e3);
  }
  return 1;
}

void
Crk_RotToLocBasis(const LocBasis *loc_basis, const GeoPoint *in_vec, GeoPoint *out_vec)
{
  out_vec->x = dot(loc_basis->e1, *in_vec);
  out_vec->y = dot(loc_basis->e2, *in_vec);
  out_vec->z = dot(loc_basis->e3, *in_vec);
}

void
Crk_RotToGlobalBasis(const LocBasis *loc_basis,
                     const GeoPoint *loc_origin,
                     const GeoPoint *in_vec,
                     GeoPoint *out_vec)
{
  const GeoPoint o = loc_origin ? *loc_origin : GeoPoint{0, 0, 0};
  const LocBasis &b = *loc_basis;
  const GeoPoint &v = *in_vec;
  out_vec->x = v.x * b.e1.x + v.y * b.e2.x + v.z * b.e3.x + o.x;
  out_vec->y = v.x * b.e1.y + v.y * b.e2.y + v.z * b.e3.y + o.y;
  out_vec->z = v.x * b.e1.z + v.y * b.e2.z + v.z * b.e3.z + o.z;
}

void
CrkUtlAverage2Vecs(const GeoPoint *a, const GeoPoint *b, GeoPoint *c)
{
  const GeoPoint s{(a->x + b->x) / 2.0f, (a->y + b->y) / 2.0f, (a->z + b->z) / 2.0f};
  *c = s;
}

int
Crk_ChkNullTang(int n_pts, const GeoPoint *, GeoPoint *tang_list)
{
  // Repairs are made in place from the front's start, so a later gap sees the earlier repair as
  // its left neighbour. For (1,0,0), null, null, (0,1,0) the gaps become (0.5,0.5,0) and
  // (0.25,0.75,0). The means are not normalised.
  for (int i = 0; i < n_pts; i++) {
    if (!is_null(tang_list[i]))
      continue;
    GeoPoint p{0, 0, 0}, n{0, 0, 0};
    for (int j = i - 1; j >= 0; j--)
      if (!is_null(tang_list[j])) {
        p = tang_list[j];
        break;
      }
    for (int j = i + 1; j < n_pts; j++)
      if (!is_null(tang_list[j])) {
        n = tang_list[j];
        break;
      }
    tang_list[i] = repair(p, n);
    if (is_null(tang_list[i]))
      return 0;
  }
  return 1;
}

int
Crk_ChkNullNormal(int n_pts, const GeoPoint *, LocBasis *triad)
{
  for (int i = 0; i < n_pts; i++) {
    if (!is_null(triad[i].e2))
      continue;
    // The outermost non-null normals on either side, not the nearest.
    GeoPoint p{0, 0, 0}, n{0, 0, 0};
    // Point 0 is either non-null or repaired by the time i passes it, so for every later i this
    // search stops at j = 0.
    for (int j = 0; j < i; j++)
      if (!is_null(triad[j].e2)) {
        p = triad[j].e2;
        break;
      }
    for (int j = n_pts - 1; j > i; j--)
      if (!is_null(triad[j].e2)) {
        n = triad[j].e2;
        break;
      }
    triad[i].e2 = repair(p, n);
    if (is_null(triad[i].e2))
      return 0;
  }
  // Every case of the flip repair needs a reference two points away.
  if (n_pts < 3)
    return 1;
  // The flip pass needs the null pass finished, because a null normal gives no usable sign. It
  // changes e2 only; e1 and e3 stay as they were.
  for (int i = 0; i + 1 < n_pts; i++) {
    auto n_at = [&](int k) -> GeoPoint & { return triad[k].e2; };
    if (dot(n_at(i), n_at(i + 1)) >= 0.0f)
      continue;
    if (i == 0) {
      const GeoPoint r = n_at(2);
      const float a = dot(n_at(0), r), b = dot(n_at(1), r);
      if (a < b)
        n_at(0) = neg(n_at(0));
      else if (a > b)
        n_at(1) = mean(n_at(0), n_at(2));
    } else if (i == n_pts - 2) {
      const GeoPoint r = n_at(n_pts - 3);
      const float a = dot(r, n_at(n_pts - 1)), b = dot(r, n_at(n_pts - 2));
      if (a > b)
        n_at(n_pts - 2) = mean(n_at(n_pts - 3), n_at(n_pts - 1));
      else if (a < b)
        n_at(n_pts - 1) = neg(n_at(n_pts - 1));
    } else {
      // Here i + 2 is at most n_pts - 1. The normal agreeing less with the one before the pair is
      // replaced by its neighbours' mean: for up, up, down, up at i = 1, a = -1 and b = 1, so
      // point 2 becomes up. Equal dots change nothing.
      const GeoPoint r = n_at(i - 1);
      const float a = dot(r, n_at(i + 1)), b = dot(r, n_at(i));
      if (a > b)
        n_at(i) = mean(n_at(i - 1), n_at(i + 1));
      else if (a < b)
        n_at(i + 1) = mean(n_at(i), n_at(i + 2));
    }
  }
  return 1;
}
