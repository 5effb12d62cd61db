// The sizing octree of the tetrahedral mesher: its cell pool, its build on the boundary
// triangulation with neighbours and level transitions, the size query and the nodes it places.
#include "Msh3D/kelvo_bdry_oct3d.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Utl/utl_mm.h"

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace {

constinit Msh3DOctState oct;

// Directions 0..5 are +x, +y, +z, −x, −y, −z.
struct DirTables {
  int direct[8][3]; // the three outward directions of octant k on its parent's faces
  int leaves[8][6]; // 1 when the step in direction d from octant k leaves the parent
  int mirror[8][6]; // the octant reached by that step, seen in the neighbouring cell
};

constexpr DirTables
make_tables()
{
  DirTables t{};
  for (int k = 0; k < 8; k++) {
    for (int a = 0; a < 3; a++)
      t.direct[k][a] = (k >> a) & 1 ? a : a + 3;
    for (int d = 0; d < 6; d++) {
      int bit = (k >> (d % 3)) & 1;
      t.leaves[k][d] = d < 3 ? bit : 1 - bit;
      t.mirror[k][d] = k ^ (1 << (d % 3));
    }
  }
  return t;
}

constexpr DirTables kTables = make_tables();
constexpr auto &direct_tbl = kTables.direct;
constexpr auto &dir_tbl = kTables.leaves;
constexpr auto &mirror_tbl = kTables.mirror;

static_assert(direct_tbl[0][0] == 3 && direct_tbl[7][2] == 2 && direct_tbl[5][1] == 4);
static_assert(dir_tbl[1][0] == 1 && dir_tbl[1][3] == 0 && dir_tbl[6][4] == 0);
static_assert(mirror_tbl[6][5] == 2 && mirror_tbl[0][1] == 2);

int
index_in_parent(Msh3DOctTree cell)
{
  for (int k = 0; k < 8; k++)
    if (cell->parent->child[k] == cell)
      return k;
  return -1; // not reached: a cell is always among its parent's children
}

// Half box of octant k of [min, max].
void
octant_box(int k, const double min[3], const double max[3], double lo[3], double hi[3])
{
  for (int a = 0; a < 3; a++) {
    double mid = (max[a] + min[a]) / 2.0;
    if ((k >> a) & 1) {
      lo[a] = mid;
      hi[a] = max[a];
    } else {
      lo[a] = min[a];
      hi[a] = mid;
    }
  }
}

bool
finite3(const double p[3])
{
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

void
drop_flat()
{
  if (!oct.flat)
    return;
  utl_free(oct.flat);
  oct.flat = nullptr;
  oct.flat_root = nullptr;
}

// The compact copy of the tree below oct.root, in breadth-first order.
void
make_flat()
{
  drop_flat();
  if (!oct.root)
    return;
  std::vector<Msh3DOctTree> order{oct.root};
  for (size_t i = 0; i < order.size(); i++)
    for (Msh3DOctTree c : order[i]->child)
      if (c)
        order.push_back(c);
  oct.flat = static_cast<Msh3DOctFlatCell *>(utl_malloc(sizeof(Msh3DOctFlatCell) * order.size()));
  unsigned next = 1;
  for (size_t i = 0; i < order.size(); i++) {
    Msh3DOctFlatCell &f = oct.flat[i];
    f.first = next;
    f.child = 0;
    f.flags = static_cast<unsigned char>(order[i]->flags);
    for (int k = 0; k < 8; k++)
      if (order[i]->child[k]) {
        f.child = static_cast<unsigned char>(f.child | 1u << k);
        next++;
      }
  }
  oct.flat_root = oct.root;
}

// The descent of a size query from cell (box [min, max], the given level) to the empty octant
// holding pt, over either form of the tree: child(cell, k) is the child in octant k or null,
// flags(cell) the cell's flags.
template <class Cell, class Child, class Flags>
double
size_descent(Cell cell,
             const double min[3],
             const double max[3],
             int level,
             const double pt[3],
             double tree_center[3],
             int *tree_level,
             Child child,
             Flags flags)
{
  double lo[3] = {min[0], min[1], min[2]}, hi[3] = {max[0], max[1], max[2]};
  for (;;) {
    int k = 0;
    for (int a = 0; a < 3; a++)
      if (pt[a] > (hi[a] + lo[a]) / 2.0)
        k |= 1 << a;
    double olo[3], ohi[3];
    octant_box(k, lo, hi, olo, ohi);
    if (Cell next = child(cell, k)) {
      cell = next;
      level++;
      for (int a = 0; a < 3; a++) {
        lo[a] = olo[a];
        hi[a] = ohi[a];
      }
      continue;
    }
    *tree_level = level;
    if ((flags(cell) >> k) & 1) {
      for (int a = 0; a < 3; a++)
        tree_center[a] = pt[a];
      return 0.0;
    }
    for (int a = 0; a < 3; a++)
      tree_center[a] = (olo[a] + ohi[a]) / 2.0;
    return ohi[0] - olo[0];
  }
}

// Msh3DOctSize over the compact copy from the root.
double
flat_size(const double pt[3], double tree_center[3], int *tree_level)
{
  return size_descent(
      static_cast<const Msh3DOctFlatCell *>(oct.flat), oct.gmin, oct.gmax, 1, pt, tree_center,
      tree_level,
      [](const Msh3DOctFlatCell *cell, int k) -> const Msh3DOctFlatCell * {
        if (!((cell->child >> k) & 1))
          return nullptr;
        return oct.flat + cell->first + std::popcount(cell->child & ((1u << k) - 1u));
      },
      [](const Msh3DOctFlatCell *cell) { return static_cast<int>(cell->flags); });
}

void
release_tree_and_boxes()
{
  Msh3DOctFreeAll();
  for (int a = 0; a < 3; a++)
    oct.gmin[a] = oct.gmax[a] = oct.bmin[a] = oct.bmax[a] = 0.0;
}

} // namespace

Msh3DOctState &
msh3d_oct_state(void)
{
  return oct;
}

// ---- Cell pool ----

Msh3DOctTree
Msh3DOctAlloc(void)
{
  if (!oct.oct_free) {
    auto *block = static_cast<Msh3DOctTree>(utl_malloc(sizeof(Msh3DOctTreeRec) * MSH3D_OCT_BLOCK));
    block[0].child[0] = oct.oct_block_ptr;
    oct.oct_block_ptr = block;
    for (int i = 1; i < MSH3D_OCT_BLOCK - 1; i++)
      block[i].child[0] = &block[i + 1];
    block[MSH3D_OCT_BLOCK - 1].child[0] = nullptr;
    oct.oct_free = &block[1];
  }
  Msh3DOctTree cell = oct.oct_free;
  oct.oct_free = cell->child[0];
  *cell = Msh3DOctTreeRec{};
  return cell;
}

void
Msh3DOctFree(Msh3DOctTree cell)
{
  if (!cell)
    return;
  drop_flat();
  cell->child[0] = oct.oct_free;
  oct.oct_free = cell;
}

void
Msh3DOctFreeAll(void)
{
  drop_flat();
  Msh3DOctTree block = oct.oct_block_ptr;
  while (block) {
    Msh3DOctTree older = block[0].child[0];
    utl_free(block);
    block = older;
  }
  oct.oct_block_ptr = nullptr;
  oct.oct_free = nullptr;
  oct.root = nullptr;
}

// ---- Build ----

// A face refines a cell while its area is at most side² × factor. The refinement test would
// never stop for a face of no area, hence the level bound beside it.
Msh3DOctTree
Msh3DBdryOct(Msh3DOctTree tree,
             Msh3DOctTree parent,
             int level,
             const double min[3],
             const double max[3],
             double area,
             const double centroid[3],
             double factor)
{
  double len = max[0] - min[0];
  if (area > len * len * factor || level > MSH3D_OCT_MAX_LEVEL)
    return tree;
  drop_flat();
  if (!tree) {
    tree = Msh3DOctAlloc();
    tree->parent = parent;
  }
  // A centroid on a mid-plane goes to both sides: the first target takes the upper half of
  // every tied axis, the second the lower half.
  int first = 0, second = 0;
  for (int a = 0; a < 3; a++) {
    double mid = (max[a] + min[a]) / 2.0;
    if (centroid[a] == mid)
      first |= 1 << a;
    else if (centroid[a] > mid) {
      first |= 1 << a;
      second |= 1 << a;
    }
  }
  int targets[2] = {first, second};
  int count = first == second ? 1 : 2;
  for (int i = 0; i < count; i++) {
    int k = targets[i];
    double lo[3], hi[3];
    octant_box(k, min, max, lo, hi);
    tree->child[k] = Msh3DBdryOct(tree->child[k], tree, level + 1, lo, hi, area, centroid, factor);
  }
  return tree;
}

Msh3DOctTree
Msh3DOctNeighbor(Msh3DOctTree tree, int level, int dir, int *c_level, int *octant)
{
  int path[MSH3D_OCT_MAX_LEVEL + 2];
  int climbed = 0;
  Msh3DOctTree x = tree;
  while (x->parent) {
    int k = index_in_parent(x);
    if (!dir_tbl[k][dir])
      break;
    path[climbed++] = k;
    x = x->parent;
  }
  if (!x->parent)
    return nullptr;
  Msh3DOctTree c = x->parent;
  int c_lvl = level - climbed - 1;
  int k = mirror_tbl[index_in_parent(x)][dir];
  for (;;) {
    Msh3DOctTree y = c->child[k];
    if (!y)
      break;
    c = y;
    c_lvl++;
    if (climbed == 0) {
      k = -1;
      break;
    }
    k = mirror_tbl[path[--climbed]][dir];
  }
  *c_level = c_lvl;
  *octant = k;
  return c;
}

// One depth-first sweep: an empty octant whose neighbour region across the cell's face is at
// least four times as wide gets that region split, and the new cell is balanced at once, so the
// splits cascade outward within the same sweep.
void
Msh3DTransOct(Msh3DOctTree tree, int level)
{
  drop_flat();
  for (int k = 0; k < 8; k++) {
    if (tree->child[k]) {
      Msh3DTransOct(tree->child[k], level + 1);
      continue;
    }
    for (int a = 0; a < 3; a++) {
      int c_level = 0, octant = -1;
      Msh3DOctTree c = Msh3DOctNeighbor(tree, level, direct_tbl[k][a], &c_level, &octant);
      if (!c || octant < 0 || level - c_level <= 1)
        continue;
      Msh3DOctTree cell = Msh3DOctAlloc();
      cell->parent = c;
      c->child[octant] = cell;
      Msh3DTransOct(cell, c_level + 1);
    }
  }
}

int
Msh3DInternalNodes(int num_node,
                   int num_face,
                   const double *const *nodes,
                   const int *const *faces,
                   int * /*num_gen_nodes*/,
                   double ** /*generated_nodes*/)
{
  // The replaced tree's cells go back first: repeated remeshing must not grow the pool.
  release_tree_and_boxes();
  oct.refused_faces = 0;
  if (num_node < 1 || !nodes || num_face < 0 || (num_face > 0 && !faces))
    return 0;

  // Root cube. Nodes that are not finite would make every size meaningless; they are left out
  // of the box (the faces using them are refused below).
  bool any = false;
  for (int i = 0; i < num_node; i++) {
    const double *p = nodes[i];
    if (!p || !finite3(p))
      continue;
    for (int a = 0; a < 3; a++) {
      if (!any || p[a] > oct.bmax[a])
        oct.bmax[a] = p[a];
      if (!any || p[a] < oct.bmin[a])
        oct.bmin[a] = p[a];
    }
    any = true;
  }
  if (!any)
    return 0;
  double centre[3], span[3];
  for (int a = 0; a < 3; a++) {
    centre[a] = (oct.bmax[a] + oct.bmin[a]) / 2.0;
    span[a] = oct.bmax[a] - oct.bmin[a];
  }
  int axis = 2;
  if (span[0] >= span[1] && span[0] >= span[2])
    axis = 0;
  else if (span[1] >= span[0] && span[1] >= span[2])
    axis = 1;
  double s = span[axis];
  for (int a = 0; a < 3; a++) {
    if (a == axis) {
      oct.gmin[a] = oct.bmin[a];
      oct.gmax[a] = oct.bmax[a];
    } else {
      oct.gmin[a] = centre[a] - s / 2.0;
      oct.gmax[a] = centre[a] + s / 2.0;
    }
  }

  double factor = msh3d_run_state().ref_factor;
  for (int j = 0; j < num_face; j++) {
    const int *f = faces[j];
    bool usable = f != nullptr;
    for (int v = 0; usable && v < 3; v++)
      usable = f[v] >= 0 && f[v] < num_node && nodes[f[v]] && finite3(nodes[f[v]]);
    if (!usable) {
      oct.refused_faces++;
      continue;
    }
    const double *c0 = nodes[f[0]], *c1 = nodes[f[1]], *c2 = nodes[f[2]];
    double centroid[3], sum[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a < 3; a++)
      centroid[a] = (c0[a] + c1[a] + c2[a]) / 3.0;
    const double *ring[4] = {c0, c1, c2, c0};
    for (int e = 0; e < 3; e++) {
      const double *p = ring[e], *q = ring[e + 1];
      sum[0] += p[1] * q[2] - p[2] * q[1];
      sum[1] += p[2] * q[0] - p[0] * q[2];
      sum[2] += p[0] * q[1] - p[1] * q[0];
    }
    double area = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / 2.0;
    if (!(area > 0.0) || !std::isfinite(area)) {
      oct.refused_faces++;
      continue;
    }
    oct.root = Msh3DBdryOct(oct.root, nullptr, 0, oct.gmin, oct.gmax, area, centroid, factor);
  }
  if (!oct.root)
    oct.root = Msh3DOctAlloc();
  Msh3DTransOct(oct.root, 0);
  make_flat();
  return oct.refused_faces == 0 ? 1 : 0;
}

// ---- Size query ----

double
Msh3DOctSize(Msh3DOctTree tree,
             const double min[3],
             const double max[3],
             int level,
             const double pt[3],
             double tree_center[3],
             int *tree_level)
{
  return size_descent(
      tree, min, max, level, pt, tree_center, tree_level,
      [](Msh3DOctTree cell, int k) { return cell->child[k]; },
      [](Msh3DOctTree cell) { return cell->flags; });
}

double
Msh3DOptimalNodes(const double face_center[3], double tree_center[3], int *tree_level)
{
  if (!oct.root)
    return 0.0;
  if (oct.flat && oct.flat_root == oct.root)
    return flat_size(face_center, tree_center, tree_level);
  return Msh3DOctSize(oct.root, oct.gmin, oct.gmax, 1, face_center, tree_center, tree_level);
}
