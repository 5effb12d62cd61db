// Placement of a new node for a front face that no existing node closes: at the ideal points of
// the face, of its neighbours or of its cavity, written into the last slot of the node table.
#include "Msh3D/kelvo_new_node.h"

#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_poly.h"
#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

// Writes p into the slot of the node table (opening one when *a is 1) and reports whether p
// lies in front of face.
int
store_node(Msh3DBdryFace face, int *n, int *a, const double p[3])
{
  Msh3DRunState &run = msh3d_run_state();
  int count = *n;
  // A rewrite needs a record to rewrite; with none the slot is opened after all.
  if (*a == 1 || count < 1) {
    *a = 2;
    count++;
    run.nintnode++;
    if (count >= run.node_alloc) {
      run.node_alloc = msh3d_grown_room(run.node_alloc, run.node_quantum);
      run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_realloc(
          run.node_list, sizeof(Msh3DBdryNodeRec) * static_cast<size_t>(run.node_alloc)));
    }
  }
  Msh3DBdryNodeRec &rec = run.node_list[count - 1];
  rec.real_id = run.int_offset + count - 1;
  for (int k = 0; k < 3; k++)
    rec.coord[k] = p[k];
  rec.active_flag = 1;
  rec.faces = nullptr;
  rec.ifaces = nullptr;
  rec.elems = nullptr;
  *n = count;
  double side = 0.0;
  for (int k = 0; k < 3; k++)
    side += (p[k] - face->center[k]) * face->r_x_s[k];
  return side > 0.0 ? 1 : 0;
}

} // namespace

Msh3DBdryFace
Msh3DFindFace(Msh3DBdryFace face, int fid, int sid)
{
  Msh3DBdryNodeList node_list = msh3d_run_state().node_list;
  for (Msh3DAdjFace f = node_list[fid].faces; f; f = f->next) {
    if (f->face == face)
      continue;
    for (Msh3DAdjFace s = node_list[sid].faces; s; s = s->next) {
      if (s->face != f->face)
        continue;
      Msh3DBdryFace g = f->face;
      int third = -1;
      for (int k = 0; k < 3; k++)
        if (g->verts[k] != fid && g->verts[k] != sid)
          third = g->verts[k];
      if (third < 0)
        return nullptr;
      double side = 0.0;
      for (int k = 0; k < 3; k++)
        side += (node_list[third].coord[k] - face->center[k]) * face->r_x_s[k];
      return side >= 0.0 ? g : nullptr;
    }
  }
  return nullptr;
}

int
Msh3DInsertNewNodesBar(Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace /*face_pop*/)
{
  double p[3];
  Msh3DTreeNode(face, debug, p);
  return store_node(face, n, a, p);
}

int
Msh3DInsertNewNodesAdj(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace /*face_pop*/, int /*dsp*/)
{
  double p[3], q[3];
  Msh3DFindNode(face, debug, p);
  int count = 1;
  for (int k = 0; k < 3; k++) {
    Msh3DBdryFace g = Msh3DFindFace(face, face->verts[k], face->verts[(k + 1) % 3]);
    if (!g)
      continue;
    Msh3DFindNode(g, debug, q);
    for (int c = 0; c < 3; c++)
      p[c] += q[c];
    count++;
  }
  for (int c = 0; c < 3; c++)
    p[c] /= count;
  return store_node(face, n, a, p);
}

int
Msh3DInsertNewNodesPol(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace /*face_pop*/, int /*dsp*/)
{
  Msh3DRunState &run = msh3d_run_state();
  double p[3] = {0.0, 0.0, 0.0}, q[3];
  int count = 0;
  for (Msh3DPolyFace poly = run.poly_stack; poly; poly = poly->next) {
    Msh3DBdryFace g = poly->face;
    if (debug != 0) {
      Msh3DFindNode(g, debug, q);
      for (int c = 0; c < 3; c++)
        p[c] += q[c];
      count++;
    } else {
      for (int v = 0; v < 3; v++) {
        for (int c = 0; c < 3; c++)
          p[c] += run.node_list[g->verts[v]].coord[c];
        count++;
      }
    }
  }
  if (count > 0) {
    for (int c = 0; c < 3; c++)
      p[c] /= count;
  } else {
    Msh3DFindNode(face, debug != 0 ? debug : 1, p);
  }
  store_node(face, n, a, p);
  return 1;
}

int
Msh3DInsertNewNodeAt(Msh3DBdryFace face, int *n, int *a, const double p[3])
{
  return store_node(face, n, a, p);
}

int
Msh3DInsertNewNodesCen(Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace /*face_pop*/)
{
  double p[3];
  Msh3DFindNode(face, debug, p);
  return store_node(face, n, a, p);
}

// With no input face in the cavity there is no mean to take; the face's own ideal point stands
// in, as it does for an empty cavity in Msh3DInsertNewNodesPol.
int
Msh3DInsertNewNodesBdr(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace /*face_pop*/, int /*dsp*/)
{
  Msh3DRunState &run = msh3d_run_state();
  double p[3] = {0.0, 0.0, 0.0}, q[3];
  int count = 0;
  for (Msh3DPolyFace poly = run.poly_stack; poly; poly = poly->next) {
    Msh3DBdryFace g = poly->face;
    if (!Msh3DBoundaryFace(g, g->verts))
      continue;
    Msh3DFindNode(g, debug, q);
    for (int c = 0; c < 3; c++)
      p[c] += q[c];
    count++;
  }
  if (count > 0) {
    for (int c = 0; c < 3; c++)
      p[c] /= count;
  } else {
    Msh3DFindNode(face, debug, p);
  }
  store_node(face, n, a, p);
  return 1;
}

// The front's nodes are gathered into a compact list as the octree node generator expects; that
// generator makes no nodes, so nothing is appended to the node table.
int
Msh3DInsertNewNodesOct(int * /*n*/)
{
  Msh3DRunState &run = msh3d_run_state();
  int faces = 0;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    faces++;
  if (faces == 0)
    return 1;
  size_t room = 3 * static_cast<size_t>(faces);
  auto *ids = static_cast<Msh3DId *>(utl_malloc(sizeof(Msh3DId) * room));
  auto *coords = static_cast<double *>(utl_malloc(sizeof(double) * 3 * room));
  auto *tri = static_cast<int *>(utl_malloc(sizeof(int) * room));
  int count = 0, i = 0;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next, i++)
    for (int k = 0; k < 3; k++)
      Msh3DPushNode(ids, coords, tri, &count, i, f->verts[k], k);
  utl_free(tri);
  utl_free(coords);
  utl_free(ids);
  return 1;
}

int
Msh3DInsertNewNodesKer(int * /*nl*/)
{
  return msh3d_run_state().bdry_stack ? 1 : 0;
}
