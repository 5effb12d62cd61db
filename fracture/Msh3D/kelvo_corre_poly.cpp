// Cavity back-tracking and cavity reshaping: cavities of front faces re-meshed around one new
// node each, enlarged by deleting elements or nodes when no node sees all of them.
#include "Msh3D/kelvo_corre_poly.h"

#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_front_update.h"
#include "Msh3D/kelvo_new_node.h"
#include "Msh3D/kelvo_poly.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using kelvo_cavity::NodeSet;

constexpr int kPolTrials = 9; // k = 0 (vertex mean) .. 8
constexpr int kAdjTrials = 8; // k = 1 .. 8
constexpr int kReshapeSteps = 4;
constexpr int kCorreNodeLimit = 1800;
constexpr long long kCavityBase = 64;    // cavities allowed whatever the front
constexpr long long kCavityPerFace = 16; // and for each face on the front at entry
constexpr int kAnchorSpan = 100;         // enlargements toward one anchor before the next

// The tetrahedra a reshaping step found in the band of its shapes, with the places of the
// nodes at the start of the step. The band widens from step to step, and the shape is a
// function of the four places: a later step finds a tetrahedron with the same nodes, each
// where it was, in its band without measuring it again (Msh3DElemPoly reads nothing else
// before it leaves such a tetrahedron alone). A tetrahedron is noted only when its nodes are
// where the step started with them.
struct BandMemo {
  int step = 0;                          // the step that wrote it
  std::vector<std::array<int, 4>> verts; // by tetrahedron; −1 first: not noted
  std::vector<std::array<double, 3>> at; // by node

  void release()
  {
    *this = BandMemo{};
  }

  void start(int s, Msh3DBdryNodeList nodes, int num_nodes, int num_elems)
  {
    release();
    step = s;
    at.resize(static_cast<size_t>(std::max(num_nodes, 0)));
    for (size_t v = 0; v < at.size(); v++)
      std::memcpy(at[v].data(), nodes[v].coord, sizeof(double) * 3);
    verts.assign(static_cast<size_t>(std::max(num_elems, 0)), {-1, -1, -1, -1});
  }

  bool in_place(const int *t, Msh3DBdryNodeList nodes) const
  {
    for (int k = 0; k < 4; k++) {
      const size_t u = static_cast<size_t>(t[k]);
      if (u >= at.size() || std::memcmp(at[u].data(), nodes[t[k]].coord, sizeof(double) * 3))
        return false;
    }
    return true;
  }

  bool holds(int e, const int *t, Msh3DBdryNodeList nodes) const
  {
    const size_t i = static_cast<size_t>(e);
    return i < verts.size() && verts[i][0] == t[0] && verts[i][1] == t[1] && verts[i][2] == t[2] &&
           verts[i][3] == t[3] && in_place(t, nodes);
  }

  void note(int e, const int *t, Msh3DBdryNodeList nodes)
  {
    const size_t i = static_cast<size_t>(e);
    if (i < verts.size() && in_place(t, nodes))
      verts[i] = {t[0], t[1], t[2], t[3]};
  }
};

BandMemo band_before, band_now;

bool
has_vertex(Msh3DBdryFace f, int v)
{
  return f->verts[0] == v || f->verts[1] == v || f->verts[2] == v;
}

bool
alive(const int *t)
{
  return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[3] >= 0;
}

bool
holds_all(const int *t, const int v[3])
{
  for (int k = 0; k < 3; k++)
    if (t[0] != v[k] && t[1] != v[k] && t[2] != v[k] && t[3] != v[k])
      return false;
  return true;
}

void
empty_cavity()
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DPolyFace p = run.poly_stack;
  while (p) {
    Msh3DPolyFace next = p->next;
    Msh3DPolyFree(p);
    p = next;
  }
  run.poly_stack = run.poly_tail = run.poly_cursor = nullptr;
}

// The cavity's faces in a fixed order, to tell two cavities apart.
std::vector<Msh3DBdryFace>
cavity_faces()
{
  std::vector<Msh3DBdryFace> faces;
  for (Msh3DPolyFace p = msh3d_run_state().poly_stack; p; p = p->next)
    faces.push_back(p->face);
  std::sort(faces.begin(), faces.end(), std::less<Msh3DBdryFace>());
  return faces;
}

Msh3DBdryFace
cavity_face_like(const int v[3])
{
  for (Msh3DPolyFace p = msh3d_run_state().poly_stack; p; p = p->next)
    if (kelvo_cavity::same_vertices(p->face->verts, v))
      return p->face;
  return nullptr;
}

// A face of a deleted element that no cavity face cancels opens the cavity further.
void
open_face(const int f[3])
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryFace nf = Msh3DPushBdryFace(run.node_list, f[0], f[1], f[2], 2, 1);
  Msh3DPushPolyFace(nf);
  for (int k = 0; k < 3; k++) {
    kelvo_cavity::link_adj(f[k], nf);
    run.node_list[f[k]].active_flag = 1;
  }
}

void
drop_trial_node(int *nnodes, int *alloc)
{
  if (*alloc != 2)
    return;
  (*nnodes)--;
  msh3d_run_state().nintnode--;
  *alloc = 1;
}

// The visibility test decides with tolerances; where the front folds back over a cavity face
// at an angle below them, a node beyond the fold can still pass it, and the elements made from
// that node would overlap the ones behind the fold. The side of the node about every edge of
// every cavity face is therefore settled by exact signs too, once, when the node is chosen: the
// elements then made from it add only faces that hold the node, and none of those can lie
// between a cavity face and the node.
bool
clear_of_folds(int node)
{
  Msh3DRunState &run = msh3d_run_state();
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
    if (!Msh3DCheckWedge(p->face, run.node_list, node))
      return false;
  return true;
}

bool
trial_passes(int node, int nelems, int *elems, int pok, int dsp, Msh3DBdryFace *visi)
{
  Msh3DRunState &run = msh3d_run_state();
  return Msh3DCheckVisib(node, visi) &&
         Msh3DCheckPoly(run.node_list, node, -1, 1, elems, nelems, visi, dsp) &&
         Msh3DCheckPoint(node, pok) && clear_of_folds(node);
}

// The point a cavity of the front is enlarged toward. The means the trials take move with
// every element an enlargement deletes, and enlarging behind whichever face blocked them most
// grows the cavity in every direction by turns: the long faces that keep it from being seen
// whole stay, and the cavity only gets further from holding a point that sees all of it. So
// the centroid of the cavity where its first search failed is kept, and each
// enlargement deletes the element behind the face whose plane that point lies furthest behind,
// until the point sees every face; that point is then the first trial. A cavity whose first
// centroid lies where the enlargement cannot reach it (beside the input boundary, behind faces
// whose elements would bring an input face in) grows toward it up to the limit, so every
// kAnchorSpan enlargements without a node the centroid of the cavity as grown so far is taken
// in its place.
struct CavityAnchor {
  bool set = false;
  double at[3] = {0, 0, 0};
};

CavityAnchor anchor;

// The centroid of the cavity's volume: the cones from the mean of its vertices over its faces,
// weighted by their signed volumes (its faces look into it). A cavity of no volume about that
// mean keeps the mean.
void
set_anchor()
{
  Msh3DRunState &run = msh3d_run_state();
  double o[3] = {0, 0, 0};
  int count = 0;
  for (Msh3DPolyFace q = run.poly_stack; q; q = q->next)
    for (int v = 0; v < 3; v++, count++)
      for (int k = 0; k < 3; k++)
        o[k] += run.node_list[q->face->verts[v]].coord[k];
  if (count == 0)
    return;
  for (int k = 0; k < 3; k++)
    o[k] /= count;
  double sum[3] = {0, 0, 0}, volume = 0;
  for (Msh3DPolyFace q = run.poly_stack; q; q = q->next) {
    const Msh3DBdryFace f = q->face;
    double cone = 0;
    for (int k = 0; k < 3; k++)
      cone += (o[k] - f->center[k]) * f->r_x_s[k];
    for (int k = 0; k < 3; k++) {
      double centroid = o[k];
      for (int v = 0; v < 3; v++)
        centroid += run.node_list[f->verts[v]].coord[k];
      sum[k] += cone * centroid / 4;
    }
    volume += cone;
  }
  for (int k = 0; k < 3; k++)
    anchor.at[k] = volume > 0 ? sum[k] / volume : o[k];
  anchor.set = true;
}

// The deletable cavity face (not an input face, with an element behind it whose other faces
// bring no input face in) whose plane the anchor lies furthest behind, measured against the
// face's longest edge; null when the anchor is in front of every such face by a margin.
Msh3DBdryFace
face_hiding_anchor(const int *elems, int nelems)
{
  constexpr double kMargin = 0.05; // of the face's longest edge
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryFace pick = nullptr;
  double least = kMargin;
  for (Msh3DPolyFace q = run.poly_stack; q; q = q->next) {
    Msh3DBdryFace f = q->face;
    const double *r = f->r_x_s;
    const double norm = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    double longest = 0;
    for (int k = 0; k < 3; k++) {
      const double *a = run.node_list[f->verts[k]].coord,
                   *b = run.node_list[f->verts[(k + 1) % 3]].coord;
      longest = std::fmax(longest,
                          std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                    (a[2] - b[2]) * (a[2] - b[2])));
    }
    if (!(norm > 0) || !(longest > 0))
      continue;
    double side = 0;
    for (int k = 0; k < 3; k++)
      side += (anchor.at[k] - f->center[k]) * r[k];
    const double behind = side / norm / longest;
    if (behind >= least)
      continue;
    if (Msh3DBoundaryFace(f, f->verts) || Msh3DNoElemFace(f, f->verts, elems, nelems) ||
        Msh3DCreationFace(f->verts, elems, nelems))
      continue;
    least = behind;
    pick = f;
  }
  return pick;
}

// One node that sees every cavity face: the anchor of an enlarged cavity first, then nine
// trials at cavity means, then eight at the mean of the ideal points around G. A trial node
// reuses one slot; a failed series gives it back.
int
search_node(
    Msh3DBdryFace G, int *nnodes, int nelems, int *elems, int pok, int dsp, Msh3DBdryFace *visi)
{
  int alloc = 1;
  if (anchor.set && Msh3DInsertNewNodeAt(G, nnodes, &alloc, anchor.at) &&
      trial_passes(*nnodes - 1, nelems, elems, pok, dsp, visi))
    return *nnodes - 1;
  for (int k = 0; k < kPolTrials; k++)
    if (Msh3DInsertNewNodesPol(G, nnodes, k, &alloc, nullptr, dsp) &&
        trial_passes(*nnodes - 1, nelems, elems, pok, dsp, visi))
      return *nnodes - 1;
  drop_trial_node(nnodes, &alloc);
  Msh3DBdryFace head = msh3d_run_state().poly_stack->face;
  for (int k = 1; k <= kAdjTrials; k++)
    if (Msh3DInsertNewNodesAdj(head, nnodes, k, &alloc, nullptr, dsp) &&
        trial_passes(*nnodes - 1, nelems, elems, pok, dsp, visi))
      return *nnodes - 1;
  drop_trial_node(nnodes, &alloc);
  return -1;
}

// Gives a reshaped hole up: every element made since the hole was opened goes, the recorded
// elements come back, and the front (which held only this hole) is emptied, so the mesh is
// exactly what it was before the hole was opened. 0 when a recorded element's slot is taken.
int
abandon_hole(int *nelems, int *elems)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DCavityState &cav = msh3d_cavity_state();
  empty_cavity();
  while (run.bdry_stack)
    kelvo_cavity::retire_face(run.bdry_stack);
  int ok = 1;
  int mark = cav.elem_mark <= *nelems ? cav.elem_mark : *nelems;
  for (int i = 0; i < cav.num_elem_deleted; i++) {
    const Msh3DAdjElemRec &row = cav.adj_elem_dele[i];
    if (row.elem < 0 || row.elem >= mark)
      continue; // made during the re-meshing: it goes with the rest below
    int *t = elems + 4 * static_cast<size_t>(row.elem);
    if (alive(t)) {
      ok = 0;
      continue;
    }
    for (int k = 0; k < 4; k++) {
      t[k] = row.verts[k];
      run.node_list[row.verts[k]].active_flag = 1;
    }
  }
  *nelems = mark;
  kelvo_cavity::elems_cut(mark);
  if (cav.adj_elem_dele)
    utl_free(cav.adj_elem_dele);
  cav.adj_elem_dele = nullptr;
  cav.adj_elem_room = 0;
  cav.num_elem_deleted = cav.num_elem_created = 0;
  return ok;
}

} // namespace

int
Msh3DCorrePoly(int *nnodes, int *nelems, int **elems, int /*gdb*/, int pok, int shp, int dsp)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DCavityState &cav = msh3d_cavity_state();
  if (!run.bdry_stack)
    return 1;
  Msh3DPolyWork work;
  empty_cavity();
  anchor = CavityAnchor{};
  int result = 1;
  // A cavity that stops short pushes its side faces back, so the front need not shrink with
  // every cavity; the number of cavities is bounded by the size of the front met on entry.
  int front = 0;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    front++;
  const long long cavity_limit = kCavityBase + kCavityPerFace * static_cast<long long>(front);
  long long cavities = 0;
  while (run.bdry_stack && result) {
    if (++cavities > cavity_limit) {
      result = 0;
      break;
    }
    Msh3DBdryFace F = run.bdry_stack;
    if (shp)
      Msh3DRecoPoly(F, &work, shp);
    else
      Msh3DFindPoly(F, &work, 0);
    cav.node_poly = -1;
    cav.corre = 0;
    anchor = CavityAnchor{};

    while (run.poly_stack) {
      Msh3DPolyFace P = run.poly_stack;
      Msh3DBdryFace G = P->face;
      Msh3DBdryFace visi = nullptr;
      int n;
      if (cav.node_poly == -1) {
        n = search_node(G, nnodes, *nelems, *elems, pok, dsp, &visi);
      } else {
        n = cav.node_poly;
        if (has_vertex(G, n)) {
          // Closed as far as it goes: the side faces left go behind the rest of the front.
          for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
            Msh3DBdryPush(Msh3DBdryPopCorre(p->face));
          empty_cavity();
          break;
        }
      }
      if (n >= 0) {
        cav.node_poly = n;
        cav.corre = 0;
        Msh3DAddElem(nelems, elems, G, n);
        Msh3DAddPolyFaces(P, G, run.node_list, n, nelems);
        continue;
      }

      if (!shp) {
        if (!anchor.set || (cav.corre > 0 && cav.corre % kAnchorSpan == 0))
          set_anchor();
        if (anchor.set)
          if (Msh3DBdryFace hiding = face_hiding_anchor(*elems, *nelems))
            visi = hiding;
      }
      int grown = Msh3DCrtnFDelF(visi, *elems, nelems, cav.corre, shp);
      cav.corre++;
      if (!shp) {
        if (!grown || cav.corre > MSH3D_CORRE_LIMIT) {
          result = 0;
          break;
        }
        continue;
      }
      if (cav.num_elem_created > MSH3D_RESHAPE_DELETE_LIMIT) {
        abandon_hole(nelems, *elems);
        break;
      }
      // A hole that cannot be enlarged, or that keeps growing, is reported to the caller.
      if (!grown || cav.corre > MSH3D_CORRE_LIMIT) {
        result = 0;
        break;
      }
    }
  }
  empty_cavity();
  msh3d_poly_work_free(&work);
  return result;
}

int
Msh3DCrtnFDelF(Msh3DBdryFace visi, int *elem, int *nelem, int /*corre*/, int shp)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DCavityState &cav = msh3d_cavity_state();
  if (!visi)
    visi = run.poly_stack ? run.poly_stack->face : nullptr;
  if (!visi)
    return shp ? 0 : 1;
  int V[3] = {visi->verts[0], visi->verts[1], visi->verts[2]};

  // A face whose element would bring an input face into the cavity is passed over for one
  // that blocked the node and has an element behind it.
  if (!shp && Msh3DCreationFace(V, elem, *nelem)) {
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next) {
      Msh3DBdryFace f = p->face;
      if (f->use >= 1 && f != visi && !Msh3DBoundaryFace(f, f->verts) &&
          !Msh3DNoElemFace(f, f->verts, elem, *nelem) &&
          !Msh3DCreationFace(f->verts, elem, *nelem)) {
        visi = f;
        for (int k = 0; k < 3; k++)
          V[k] = f->verts[k];
        break;
      }
    }
  }

  Msh3DPolyWork work;
  while (Msh3DNoElemFace(visi, V, elem, *nelem)) {
    const std::vector<Msh3DBdryFace> before = shp ? std::vector<Msh3DBdryFace>() : cavity_faces();
    empty_cavity();
    Msh3DRecoPoly(visi, &work, 1);
    if (!shp) {
      Msh3DDelRepeatedFace();
      // The cavity gathered about the blocking face is the next one tried. Where that is the
      // cavity already tried (the face is one of its own, on the input boundary or on the
      // front with nothing meshed behind it), searching again would find the same: the
      // element behind another of its faces goes instead, and with none to delete the
      // back-tracking has failed.
      if (cavity_faces() != before) {
        msh3d_poly_work_free(&work);
        return 1;
      }
      Msh3DBdryFace other = nullptr;
      for (Msh3DPolyFace p = run.poly_stack; p && !other; p = p->next) {
        Msh3DBdryFace f = p->face;
        if (!Msh3DBoundaryFace(f, f->verts) && !Msh3DNoElemFace(f, f->verts, elem, *nelem) &&
            !Msh3DCreationFace(f->verts, elem, *nelem))
          other = f;
      }
      if (!other) {
        msh3d_poly_work_free(&work);
        return 0;
      }
      visi = other;
      for (int k = 0; k < 3; k++)
        V[k] = other->verts[k];
      continue;
    }
    Msh3DBdryFace chosen = nullptr;
    for (Msh3DPolyFace p = run.poly_stack; p && !chosen; p = p->next)
      if (!Msh3DNoElemFace(p->face, p->face->verts, elem, *nelem) &&
          !Msh3DBoundaryFace(p->face, p->face->verts))
        chosen = p->face;
    if (!chosen) {
      msh3d_poly_work_free(&work);
      return 0;
    }
    visi = chosen;
    for (int k = 0; k < 3; k++)
      V[k] = chosen->verts[k];
  }
  msh3d_poly_work_free(&work);

  kelvo_cavity::retire_face(visi);
  kelvo_cavity::IntList found{nullptr, 0, 0};
  kelvo_cavity::elems_holding(elem, *nelem, V, 3, &found);
  for (int i = 0; i < found.count; i++) {
    const int j = found.data[i];
    int *t = elem + 4 * static_cast<size_t>(j);
    if (!alive(t) || !holds_all(t, V))
      continue;
    const int e0 = t[0], e1 = t[1], e2 = t[2], e3 = t[3];
    const int tri[4][3] = {{e1, e3, e2}, {e2, e3, e0}, {e3, e1, e0}, {e0, e1, e2}};
    for (const auto &f : tri) {
      if (kelvo_cavity::same_vertices(f, V))
        continue;
      if (Msh3DBdryFace opposite = cavity_face_like(f)) {
        if (!Msh3DBoundaryFace(opposite, opposite->verts))
          kelvo_cavity::retire_face(opposite);
      } else {
        open_face(f);
      }
    }
    // Every element an enlargement deletes is recorded, so that a hole given up gets all of
    // them back.
    if (shp) {
      msh3d_cavity_record(j, t);
      cav.num_elem_created++;
    }
    t[0] = t[1] = t[2] = t[3] = -1;
  }
  found.release();
  if (!shp)
    Msh3DDelRepeatedFace();
  for (int k = 0; k < 3; k++)
    if (!run.node_list[V[k]].faces)
      run.node_list[V[k]].active_flag = 0;
  return 1;
}

int
Msh3DShapePoly(int *nnodes, int *nelems, int **elems, int *shape, int *step, int /*gdb*/, int dsp)
{
  Msh3DRunState &run = msh3d_run_state();
  *shape = 0;
  (*step)++;
  if (*step > kReshapeSteps) {
    band_before.release();
    band_now.release();
    return 1;
  }
  // What an earlier step noted holds at this one; a memo of this step or a later one (a run
  // that started again) does not.
  if (band_now.step < *step)
    std::swap(band_before, band_now);
  else
    band_before.release();
  band_now.start(*step, run.node_list, *nnodes, *nelems);
  const int entry = *nelems;
  double min_edge = 10000000.0;
  int *table = static_cast<int *>(utl_malloc(sizeof(int) * 3 * MSH3D_ELEM_POLY_FACES));
  // The cavity searches walk the tetrahedra of a node, not the whole array.
  kelvo_cavity::ElemScope scope;
  for (int l = 0; l < entry; l++) {
    // What Msh3DElemPoly would find of a tetrahedron that is gone or in the band: nothing to do.
    const int *t = *elems + 4 * static_cast<size_t>(l);
    if (!alive(t))
      continue;
    if (band_before.holds(l, t, run.node_list) || kelvo_cavity::in_shape_band(t, *step)) {
      band_now.note(l, t, run.node_list);
      continue;
    }
    int nf = 0;
    if (!Msh3DElemPoly(l, *nelems, *elems, &nf, table, *step))
      continue;
    *shape = 1;
    Msh3DTestFreeAll();
    run.push_version = 0;
    for (int i = 0; i < nf; i++)
      Msh3DPushBdryFace(run.node_list, table[3 * i], table[3 * i + 1], table[3 * i + 2], 0, 0);
    for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
      f->rgn[0] = f->rgn[1] = -1;
    run.push_version = 1;
    for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
      for (int k = 0; k < 3; k++) {
        int v = f->verts[k];
        kelvo_cavity::link_adj(v, f);
        run.node_list[v].active_flag = 1;
        const double *p = run.node_list[v].coord, *q = run.node_list[f->verts[(k + 1) % 3]].coord;
        double d = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                             (q[2] - p[2]) * (q[2] - p[2]));
        min_edge = std::fmin(min_edge, d);
      }
    run.tol_inters = min_edge * 0.001;
    if (Msh3DCorrePoly(nnodes, nelems, elems, 0, 1, 1, dsp))
      continue;
    // The hole could not be re-meshed: it gets its old elements back and the pass goes on.
    if (!abandon_hole(nelems, *elems)) {
      run.Msh3D_errno = 3;
      std::snprintf(run.Msh3D_err_msg, sizeof run.Msh3D_err_msg, "%s",
                    "Msh3DBdryContraction : Insertion of new nodes wasn't enough");
      utl_free(table);
      return 0;
    }
  }
  utl_free(table);
  // With nothing reshaped the steps are over; the memos are not needed again.
  if (!*shape) {
    band_before.release();
    band_now.release();
  }
  return 1;
}

void
Msh3DCrtnFDelV(Msh3DBdryFace visi, int *elem, int *nelem, int corre)
{
  Msh3DRunState &run = msh3d_run_state();
  if (corre > kCorreNodeLimit)
    visi = nullptr;
  NodeSet nodes;
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
    for (int k = 0; k < 3; k++)
      nodes.add(p->face->verts[k]);
  if (nodes.count() == 0)
    return;

  Msh3DHeapInit(nodes.count());
  for (int i = 0; i < nodes.count(); i++) {
    int m = nodes.at(i);
    double sum = 0.0;
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
      if (!has_vertex(p->face, m))
        sum += Msh3DHeapSolidAngleTria(p->face->verts[0], p->face->verts[1], p->face->verts[2], m);
    Msh3DHeapInsert(-sum, m);
  }
  int m = -1;
  double key = 0.0;
  for (int c; (c = Msh3DHeapExtract(&key)) >= 0;) {
    if (c >= run.nbdrynode && run.node_list[c].active_flag && (!visi || has_vertex(visi, c))) {
      m = c;
      break;
    }
  }
  if (m < 0)
    return;

  while (run.node_list[m].faces)
    kelvo_cavity::retire_face(run.node_list[m].faces->face);
  kelvo_cavity::IntList found{nullptr, 0, 0};
  kelvo_cavity::elems_holding(elem, *nelem, &m, 1, &found);
  for (int i = 0; i < found.count; i++) {
    int *t = elem + 4 * static_cast<size_t>(found.data[i]);
    if (!alive(t) || (t[0] != m && t[1] != m && t[2] != m && t[3] != m))
      continue;
    const int e0 = t[0], e1 = t[1], e2 = t[2], e3 = t[3];
    const int tri[4][3] = {{e1, e3, e2}, {e2, e3, e0}, {e3, e1, e0}, {e0, e1, e2}};
    const int opposite[4] = {e0, e1, e2, e3};
    for (int s = 0; s < 4; s++) {
      if (opposite[s] != m)
        continue;
      const int *f = tri[s];
      Msh3DBdryFace existing = nullptr;
      if (Msh3DBdryFace same = cavity_face_like(f)) {
        if (!Msh3DBoundaryFace(same, same->verts))
          kelvo_cavity::retire_face(same);
      } else if (Msh3DVerifFace(f, &existing)) {
        Msh3DPushPolyFace(existing);
      } else {
        open_face(f);
      }
    }
    t[0] = t[1] = t[2] = t[3] = -1;
  }
  found.release();
  run.node_list[m].active_flag = 0;

  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next) {
    if (!nodes.has(f->verts[0]) || !nodes.has(f->verts[1]) || !nodes.has(f->verts[2]))
      continue;
    bool listed = false;
    for (Msh3DPolyFace p = run.poly_stack; p && !listed; p = p->next)
      listed = p->face == f;
    if (!listed)
      Msh3DPushPolyFace(f);
  }
}
