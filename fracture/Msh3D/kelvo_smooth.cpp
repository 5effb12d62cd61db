// Laplacian smoothing of the nodes a mesher run created, with the tetrahedron lists of the
// nodes it reads.
#include "Msh3D/kelvo_smooth.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_tet_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kPasses = 4;

using Tet = std::array<int, 4>;

// Writes the tetrahedron lists of nodes 0 .. num_nodes − 1, newest tetrahedron first, walking
// the elements from the last. Each node's list keeps the records it has, rewritten in place,
// takes more from the pool when it grows and gives back those it no longer needs: the lists
// change little from one call to the next, so the records are met again in the order the
// first call took them, the four of a tetrahedron side by side, instead of going back to the
// pool and coming out all over it.
void
write_elem_lists(Msh3DBdryNodeList nodes, int num_nodes, int num_elems, const int *elements)
{
  // Of each node: the record of its list to be rewritten next, and the one written last, behind
  // which a record taken from the pool is linked. Kept here, so that the walk reads no record
  // but the one it writes (the link to follow lies in the record just written, where the list
  // itself would have to be read again at the node's next tetrahedron, long after).
  std::vector<Msh3DAdjElem> reuse(static_cast<size_t>(num_nodes)),
      last(static_cast<size_t>(num_nodes), nullptr);
  for (int q = 0; q < num_nodes; q++)
    reuse[static_cast<size_t>(q)] = nodes[q].elems;
  for (int e = num_elems; e-- > 0;) {
    const int *t = elements + 4 * static_cast<size_t>(e);
    if (t[0] < 0)
      continue;
    for (int j = 0; j < 4; j++) {
      if (t[j] < 0 || t[j] >= num_nodes)
        continue;
      const size_t q = static_cast<size_t>(t[j]);
      Msh3DAdjElem a = reuse[q];
      if (a) {
        reuse[q] = a->next;
      } else {
        a = Msh3DAdjElemAlloc();
        if (!a)
          continue;
        a->next = nullptr;
        if (last[q])
          last[q]->next = a;
        else
          nodes[t[j]].elems = a;
      }
      a->elem = e;
      for (int k = 0; k < 4; k++)
        a->verts[k] = t[k];
      last[q] = a;
    }
  }
  for (int q = 0; q < num_nodes; q++) {
    Msh3DAdjElem rest = reuse[static_cast<size_t>(q)];
    if (Msh3DAdjElem tail = last[static_cast<size_t>(q)])
      tail->next = nullptr;
    else
      nodes[q].elems = nullptr;
    while (rest) {
      Msh3DAdjElem next = rest->next;
      Msh3DAdjElemFree(rest);
      rest = next;
    }
  }
}

} // namespace

int
Msh3DSmooth(int num_nodes, int bdr_nodes, int num_elems, const int *elements)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryNodeList nodes = run.node_list;
  if (num_nodes <= 0 || !nodes)
    return 1;
  if (bdr_nodes < 0)
    bdr_nodes = 0;
  write_elem_lists(nodes, num_nodes, num_elems, elements);

  // The tetrahedra of each node that may move in one array, node after node, each in its
  // list's order (the newest tetrahedron first, one entry for each place of the node in it):
  // the passes walk them many times and find them in one place. Node q's are those from
  // first[q − bdr_nodes] on. Each entry keeps its tetrahedron's number, for the shapes at the
  // start of a pass, which every node around it shares. After the first call of a run only a
  // few nodes move, and the array holds only theirs.
  const size_t moving = bdr_nodes < num_nodes ? static_cast<size_t>(num_nodes - bdr_nodes) : 0;
  std::vector<size_t> first(moving + 1, 0);
  auto listed = [&](const int *t, int j) { return t[j] >= bdr_nodes && t[j] < num_nodes; };
  auto slot = [&](int q) { return static_cast<size_t>(q - bdr_nodes); };
  for (int e = 0; e < num_elems; e++) {
    const int *t = elements + 4 * static_cast<size_t>(e);
    if (t[0] < 0)
      continue;
    for (int j = 0; j < 4; j++)
      if (listed(t, j))
        first[slot(t[j]) + 1]++;
  }
  for (size_t i = 0; i < moving; i++)
    first[i + 1] += first[i];
  std::vector<Tet> tets(first.back());
  std::vector<int> tet_of(first.back());
  {
    std::vector<size_t> fill(first.begin(), first.end() - 1);
    for (int e = num_elems; e-- > 0;) {
      const int *t = elements + 4 * static_cast<size_t>(e);
      if (t[0] < 0)
        continue;
      for (int j = 0; j < 4; j++)
        if (listed(t, j)) {
          size_t at = fill[slot(t[j])]++;
          tets[at] = {t[0], t[1], t[2], t[3]};
          tet_of[at] = e;
        }
    }
  }
  // The tetrahedra are numbered anew in the order the walk of the nodes first meets them: the
  // shapes below are read and written by that walk, and by element index they would lie all
  // over an array as long as the mesh.
  int counted = 0;
  {
    std::vector<int> renumber(static_cast<size_t>(num_elems > 0 ? num_elems : 0), -1);
    for (int &e : tet_of) {
      int &r = renumber[static_cast<size_t>(e)];
      if (r < 0)
        r = counted++;
      e = r;
    }
  }

  // The positions at the start of the pass, packed, and the shape of each tetrahedron at them,
  // found once per pass when a node first needs it (stamped with the pass). The positions as
  // the pass has left them so far, packed too, are the ones a move is tried against.
  std::vector<std::array<double, 3>> start(static_cast<size_t>(num_nodes));
  for (int i = 0; i < num_nodes; i++)
    start[static_cast<size_t>(i)] = {nodes[i].coord[0], nodes[i].coord[1], nodes[i].coord[2]};
  std::vector<std::array<double, 3>> cur(start);
  // A move that stands has measured every tetrahedron around the node where the pass leaves
  // the node; the last such move among a tetrahedron's nodes in a pass measured it where the
  // pass leaves all four, which is where the next pass starts: that shape is kept, with the
  // pass it holds for. A node moves only by a move that stands, so a tetrahedron has its shape
  // at the start of a pass without a new measure: the kept one when some move came after the
  // last start shape, else that start shape itself. The four fields of a tetrahedron lie
  // together, since the tetrahedra of a node are all over the element array.
  struct Shapes {
    double start = 0.0, moved = 0.0;
    int start_pass = -1, moved_pass = -1;
  };
  std::vector<Shapes> shapes(static_cast<size_t>(counted));
  std::vector<double> trial;
  // Of each node, the place in its list of the tetrahedron that last refused its move (none
  // yet: ~0). A move stands only when no tetrahedron refuses it, whichever is asked first; the
  // one that refused last time is the likeliest to refuse again, and before any has, the one
  // with the worst shape at the start of the pass, which refuses at any loss: it is asked
  // first.
  constexpr unsigned kNone = ~0u;
  std::vector<unsigned> lead(moving, kNone);

  for (int pass = 0; pass < kPasses; pass++) {
    for (int q = bdr_nodes; q < num_nodes; q++) {
      const size_t lo = first[slot(q)], hi = first[slot(q) + 1];
      if (lo == hi)
        continue;
      const double *pq = start[static_cast<size_t>(q)].data();
      double sum[3] = {0.0, 0.0, 0.0};
      int n = 0;
      double old_min = 1.0;
      size_t worst_at = 0;
      for (size_t i = lo; i < hi; i++) {
        const Tet &a = tets[i];
        for (int k = 0; k < 4; k++) {
          int r = a[k];
          if (r == q)
            continue;
          const double *pr = start[static_cast<size_t>(r)].data();
          for (int c = 0; c < 3; c++)
            sum[c] += pr[c] - pq[c];
          n++;
        }
        Shapes &h = shapes[static_cast<size_t>(tet_of[i])];
        if (h.start_pass != pass) {
          if (h.moved_pass > h.start_pass) {
            h.start = h.moved;
          } else if (h.start_pass < 0) {
            double vol = 0.0, shp = 0.0;
            if (!Msh3DTetShapeMeasure(start[static_cast<size_t>(a[0])].data(),
                                      start[static_cast<size_t>(a[1])].data(),
                                      start[static_cast<size_t>(a[2])].data(),
                                      start[static_cast<size_t>(a[3])].data(), &vol, &shp))
              shp = 0.0;
            h.start = shp;
          }
          h.start_pass = pass;
        }
        // fmin, but for the sign it gives a zero, which no comparison with old_min sees; a NaN
        // is passed over as fmin would.
        if (h.start < old_min) {
          old_min = h.start;
          worst_at = i - lo;
        }
      }
      if (n == 0)
        continue;
      double *pc = cur[static_cast<size_t>(q)].data();
      for (int c = 0; c < 3; c++)
        pc[c] = pq[c] + sum[c] / n;

      // The move is refused when a tetrahedron around the node turns over or when the worst of
      // their shapes (1 to begin with, 0 for a degenerate one) falls below old_min; the worst
      // falls below it as soon as one shape does, since a minimum only goes down (a NaN, which
      // fmin passes over, refuses nothing either way).
      const size_t m = hi - lo;
      if (trial.size() < m)
        trial.resize(m);
      size_t ask = lead[slot(q)] < m ? lead[slot(q)] : worst_at;
      bool refused = false;
      for (size_t left = m; left > 0 && !refused; left--) {
        const Tet &a = tets[lo + ask];
        const double *p0 = cur[static_cast<size_t>(a[0])].data(),
                     *p1 = cur[static_cast<size_t>(a[1])].data(),
                     *p2 = cur[static_cast<size_t>(a[2])].data(),
                     *p3 = cur[static_cast<size_t>(a[3])].data();
        // The four tests of Msh3DConsi, in its order.
        refused = !Msh3DConsiPoints(p1, p3, p2, p0) || !Msh3DConsiPoints(p0, p2, p3, p1) ||
                  !Msh3DConsiPoints(p0, p3, p1, p2) || !Msh3DConsiPoints(p0, p1, p2, p3);
        if (!refused) {
          double vol = 0.0, shp = 0.0;
          if (!Msh3DTetShapeMeasure(p0, p1, p2, p3, &vol, &shp))
            shp = 0.0;
          trial[ask] = shp;
          refused = shp < old_min;
        }
        if (refused)
          lead[slot(q)] = static_cast<unsigned>(ask);
        else if (++ask == m)
          ask = 0;
      }
      if (refused) {
        for (int c = 0; c < 3; c++)
          pc[c] = pq[c];
        continue;
      }
      for (size_t i = 0; i < m; i++) {
        Shapes &h = shapes[static_cast<size_t>(tet_of[lo + i])];
        h.moved = trial[i];
        h.moved_pass = pass + 1;
      }
    }
    // Only the nodes from bdr_nodes on can have moved.
    for (int i = bdr_nodes; i < num_nodes; i++)
      for (int k = 0; k < 3; k++) {
        nodes[i].coord[k] = cur[static_cast<size_t>(i)][k];
        start[static_cast<size_t>(i)][k] = cur[static_cast<size_t>(i)][k];
      }
  }
  return 1;
}
