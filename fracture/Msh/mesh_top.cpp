// The all-quadrilateral steps of the planar mesher: triangles are merged with a neighbour
// into quadrilaterals or pentagons where the union is well shaped, then every polygon of n
// sides is split into n quadrilaterals around its centroid, through the mid points of its
// sides. Mid points are shared between neighbouring polygons and with the coarse boundary.

#include "Geo/geo_defs.h"
#include "Msh/mdb.h"
#include "Msh/mesh_geom.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_loops.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

struct mshseEntry {
  tblKey far_vt;
  tblKey split_vt;
};

std::vector<tblKey>
loop_of(mdbMesh mesh, mdbFace f, std::vector<tblKey> *rt = nullptr)
{
  return msh_store_face_loop(mesh, f, rt);
}

// The neighbour a triangle merges with, or -1 (mtpMergeOneTriangle's choice of side).
mdbFace
merge_partner(mdbMesh mesh, mdbFace tri)
{
  std::vector<tblKey> rt;
  const std::vector<tblKey> P = loop_of(mesh, tri, &rt);
  if (P.size() != 3)
    return -1;
  float best = 10.0f;
  mdbFace partner = -1;
  for (int r = 0; r < 3; ++r) {
    const mdbFace nb = rt[r];
    const int nv = mdbNumVtsOnFace(mesh, nb);
    if (nb < 0 || nv > 4 || nv == 0)
      continue;
    // P[r-1], then the neighbour's loop from P[r] on.
    const std::vector<tblKey> N = loop_of(mesh, nb);
    std::vector<tblKey> poly = {P[(r + 2) % 3]};
    size_t start = 0;
    while (start < N.size() && N[start] != P[r])
      ++start;
    if (start == N.size())
      continue;
    for (size_t j = 0; j < N.size(); ++j)
      poly.push_back(N[(start + j) % N.size()]);
    const float m = mgmPolygonShapeMeasure(poly.data(), static_cast<int>(poly.size()));
    if (m < best) {
      best = m;
      partner = nb;
    }
  }
  if (partner >= 0 && mgmPolygonAcceptable(best))
    return partner;
  return -1;
}

bool
is_triangle(mdbMesh mesh, mdbFace f)
{
  return f >= 0 && tblVALIDKEY(mesh->faceTB, f) && mdbNumVtsOnFace(mesh, f) == 3;
}

tblKey
add_point(tblHandle vtTB, float u, float v)
{
  mshVtTBEntry e = {{u, v, nullptr, MSH_PT_INTERIOR}};
  tblKey k;
  tblADD(vtTB, reinterpret_cast<tblPtr>(&e), &k);
  return k;
}

const mshPt &
point(tblHandle vtTB, tblKey k)
{
  tblPtr d;
  tblGET(vtTB, k, &d);
  return reinterpret_cast<mshVtTBEntry *>(d)->vt;
}

// The mid vertex of the side a-b, made at the midpoint when no polygon or boundary has it yet.
bool
mid_vertex(tblHandle vtTB, tblHandle setb, tblKey a, tblKey b, tblKey *mid)
{
  const tblKey lo = a < b ? a : b, hi = a < b ? b : a;
  if (!tblVALIDKEY(setb, lo))
    return false;
  tblPtr d;
  tblGET(setb, lo, &d);
  lstHandle splits = *reinterpret_cast<lstHandle *>(d);
  for (lstPos p = lstFIRST(splits); p != lstEND(splits); p = lstNEXT(splits, p)) {
    lstPtr e;
    lstRETRIEVE(splits, p, &e);
    const mshseEntry *s = reinterpret_cast<mshseEntry *>(e);
    if (s->far_vt == hi) {
      *mid = s->split_vt;
      return true;
    }
  }
  const mshPt &A = point(vtTB, a), &B = point(vtTB, b);
  mshseEntry s = {hi, add_point(vtTB, 0.5f * (A.u + B.u), 0.5f * (A.v + B.v))};
  lstINSERT(splits, reinterpret_cast<lstPtr>(&s), lstEND(splits));
  *mid = s.split_vt;
  return true;
}

} // namespace

mshBoolean
mtpMergePolygons(tblHandle, mdbMesh mesh)
{
  // Repeatedly the first mergeable triangle in table order is merged. Only triangles next to a
  // merged face can change their answer, so those that come before the scan position are
  // kept aside and looked at again first; the result is that of restarting every scan.
  std::set<mdbFace> again;
  mdbFace pos = 0;
  for (;;) {
    mdbFace tri = -1;
    while (!again.empty() && *again.begin() < pos && tri < 0) {
      const mdbFace t = *again.begin();
      again.erase(again.begin());
      if (is_triangle(mesh, t) && merge_partner(mesh, t) >= 0)
        tri = t;
    }
    if (tri < 0) {
      const int alloc = mesh->faceTB->cur_alloc;
      for (; pos < alloc && tri < 0; ++pos)
        if (is_triangle(mesh, pos) && merge_partner(mesh, pos) >= 0)
          tri = pos;
      if (tri < 0)
        return mshTrue;
      --pos; // the scan resumes at the merged triangle's key
    }
    const mdbFace partner = merge_partner(mesh, tri);
    mdbFace merged;
    if (!mdbMerge2Faces(mesh, tri, partner, &merged)) {
      if (tri == pos)
        ++pos;
      continue;
    }
    std::vector<tblKey> rt;
    loop_of(mesh, merged, &rt);
    for (tblKey nb : rt)
      if (nb < pos && is_triangle(mesh, nb))
        again.insert(nb);
  }
}

mshBoolean
mtpSplitPolygons(tblHandle vtTB, tblHandle setb, int num_nodes, mdbMesh in_mesh, mdbMesh mesh)
{
  tblRESERVE(setb, num_nodes);
  for (int k = tblSIZE(setb); k < num_nodes; ++k) {
    lstHandle splits;
    lstINIT(&splits, sizeof(mshseEntry));
    tblKey key;
    tblADD(setb, reinterpret_cast<tblPtr>(&splits), &key);
    if (key != k)
      return mshFalse;
  }
  mdbClearMesh(mesh);
  tblPtr d;
  tblKey f;
  // One quadrilateral per side of every polygon, and one centre and at most one mid point
  // per side: the tables grow once.
  int sides = 0;
  for (tblBoolean ok = tblFIRST(in_mesh->faceTB, &d, &f); ok; ok = tblNEXT(in_mesh->faceTB, &d, &f))
    sides += lstSIZE(reinterpret_cast<mdbFTBEntry *>(d)->face_info);
  tblRESERVE(mesh->faceTB, tblSIZE(mesh->faceTB) + sides);
  tblRESERVE(vtTB, tblSIZE(vtTB) + tblSIZE(in_mesh->faceTB) + sides);
  for (tblBoolean ok = tblFIRST(in_mesh->faceTB, &d, &f); ok;
       ok = tblNEXT(in_mesh->faceTB, &d, &f)) {
    const std::vector<tblKey> P = loop_of(in_mesh, f);
    const int n = static_cast<int>(P.size());
    std::vector<g2dPt> uv(n);
    for (int i = 0; i < n; ++i)
      uv[i] = {point(vtTB, P[i]).u, point(vtTB, P[i]).v};
    g2dPt c;
    g2dCentroid(uv.data(), n, &c);
    const tblKey centre = add_point(vtTB, c.x, c.y);
    std::vector<tblKey> mid(n);
    for (int i = 0; i < n; ++i)
      if (!mid_vertex(vtTB, setb, P[i], P[(i + 1) % n], &mid[i]))
        return mshFalse;
    for (int i = 0; i < n; ++i) {
      const tblKey q[4] = {mid[i], P[(i + 1) % n], mid[(i + 1) % n], centre};
      if (!mdbAddFace(mesh, 4, q, nullptr))
        return mshFalse;
    }
  }
  return mshTrue;
}

mshBoolean
mtpSplitFlatQuads(tblHandle vtTB, mdbMesh mesh, float max_corner)
{
  const float limit = std::cos(max_corner * 3.14159265f / 180.0f);
  std::vector<mdbFace> faces;
  tblPtr d;
  tblKey f;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &d, &f); ok; ok = tblNEXT(mesh->faceTB, &d, &f))
    faces.push_back(f);
  for (const mdbFace face : faces) {
    const std::vector<tblKey> P = loop_of(mesh, face);
    if (P.size() != 4)
      continue;
    // The corner whose sides are closest to a straight line, if it is beyond the limit: a
    // corner with a cosine below the limit's and on the inner side of the loop.
    int flat = -1;
    float worst = limit;
    for (int i = 0; i < 4; ++i) {
      const mshPt &a = point(vtTB, P[(i + 3) % 4]), &b = point(vtTB, P[i]),
                  &c = point(vtTB, P[(i + 1) % 4]);
      const float ux = a.u - b.u, uy = a.v - b.v, vx = c.u - b.u, vy = c.v - b.v;
      const float lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
      if (!(lu > 0) || !(lv > 0))
        continue;
      // A reflex corner counts as flatter than any convex one.
      const float cross = vx * uy - vy * ux;
      const float cosine = cross >= 0 ? (ux * vx + uy * vy) / (lu * lv) : -2.0f;
      if (cosine < worst) {
        worst = cosine;
        flat = i;
      }
    }
    if (flat < 0)
      continue;
    const tblKey t0[3] = {P[flat], P[(flat + 1) % 4], P[(flat + 2) % 4]};
    const tblKey t1[3] = {P[flat], P[(flat + 2) % 4], P[(flat + 3) % 4]};
    if (!mdbDeleteFace(mesh, face) || !mdbAddFace(mesh, 3, t0, nullptr) ||
        !mdbAddFace(mesh, 3, t1, nullptr))
      return mshFalse;
  }
  return mshTrue;
}
