// The "OctTree" index of a model's points and curves by their centroids: cells, refinement and
// the searches for a cell, a point and the nearest curve.
#include "Gobj/OctTree.h"

#include "Gobj/gobj_int.h"

#include "Gobj/GeomComp.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Sorts objects into a tree of cubic cells by centroid, so that a lookup reads one leaf instead of
// the whole model. Adding, removing and finding reach their leaf through descend, which walks from
// the root by the cube that setSize stored, so they must see the same centroid to meet in the same
// leaf. setSize comes first, refine may then build cells ahead of need, and add_object divides
// leaves that grow too full. The search for the closest pair walks the cells itself and compares
// points within a leaf only.
constexpr int kMaxLevel = 3;
constexpr float kPad = 0.001f;
constexpr float kFar = 1e30f;
// Objects with one centroid would divide their leaf for ever: below this depth a full leaf
// grows its arrays instead.
constexpr int kMaxDepth = 24;

constexpr int kPoint = GeoTypePoint;
constexpr int kCurve = GeoTypeCurve;
constexpr int kRemoved = -1; // the kind of an entry whose object was removed

OctTreePart &
part_of(OdcObject obj)
{
  return static_cast<OctTreeRec *>(OdcObjectInstance(obj))->oct;
}

// The caller gives the edge length, normally half the parent's. With room 0 the cell gets no
// arrays here, and store makes them when the first object arrives.
ZarOctTree
new_cell(ZarOctTree parent, float size, int room)
{
  auto cell = static_cast<ZarOctTree>(utl_malloc(sizeof(_ZarOctTreeRec)));
  cell->parent = parent;
  cell->size = size;
  if (room > 0) {
    cell->objs = static_cast<OdcObject *>(utl_calloc(size_t(room), sizeof(OdcObject)));
    cell->objs_type = static_cast<int *>(utl_calloc(size_t(room), sizeof(int)));
    cell->alloc_objs = room;
  }
  return cell;
}

// Frees the children before the cell that points to them. Only the cells and their arrays go; the
// listed objects are left alone.
void
free_cell(ZarOctTree cell)
{
  if (!cell)
    return;
  for (ZarOctTree c : cell->child)
    free_cell(c);
  if (cell->objs)
    utl_free(cell->objs);
  if (cell->objs_type)
    utl_free(cell->objs_type);
  utl_free(cell);
}

// One pointer is enough to test because add_object and refine_below fill all eight children in one
// loop. Code that created only some of them would break descend, which follows any index without a
// check.
bool
has_children(ZarOctTree cell)
{
  return cell->child[0] != nullptr;
}

GeoCoord
centroid_of(OdcObject obj)
{
  GeoCoord c{0.0f, 0.0f, 0.0f};
  OdcSendMsg(obj, "getCentroid", OdcPtrToArg(&c), 0, 0, 0, 0, 0);
  return c;
}

// The leaf of a point: at each cell the child 4 [x < ox] + 2 [y < oy] + [z < oz] of the
// current comparison point, which then moves to that child's centre.
ZarOctTree
descend(const OctTreePart &t, const GeoCoord &p, float *edge, int *depth)
{
  // The walk takes its edge from root_cell_size, not from the size held in the cells. Example:
  // edge 8, centre (0, 0, 0) and point (3, -1, 1) give child 2, edge 4 and the next centre (2, -2,
  // 2).
  float s = t.root_cell_size;
  GeoCoord o = t.origin;
  ZarOctTree cell = t.root;
  int d = 0;
  while (has_children(cell)) {
    const int index = 4 * (p.x < o.x) + 2 * (p.y < o.y) + (p.z < o.z);
    s *= 0.5f;
    // A coordinate equal to the centre counts as the upper side, just as in the index above; the
    // two tests must agree or the centre would drift away from the chosen child. A point outside
    // the cube is not rejected but ends in a leaf at the border.
    o.x += p.x >= o.x ? s / 2.0f : -s / 2.0f;
    o.y += p.y >= o.y ? s / 2.0f : -s / 2.0f;
    o.z += p.z >= o.z ? s / 2.0f : -s / 2.0f;
    cell = cell->child[index];
    ++d;
  }
  if (edge)
    *edge = s;
  if (depth)
    *depth = d;
  return cell;
}

void
store(ZarOctTree cell, OdcObject obj, int obj_type)
{
  // Both arrays grow together, since alloc_objs describes the two of them. The room goes from 0 to
  // 4 and doubles from there.
  if (cell->num_objs >= cell->alloc_objs) {
    const int grown = cell->alloc_objs > 0 ? 2 * cell->alloc_objs : 4;
    cell->objs =
        static_cast<OdcObject *>(utl_realloc(cell->objs, size_t(grown) * sizeof(OdcObject)));
    cell->objs_type = static_cast<int *>(utl_realloc(cell->objs_type, size_t(grown) * sizeof(int)));
    cell->alloc_objs = grown;
  }
  cell->objs[cell->num_objs] = obj;
  cell->objs_type[cell->num_objs] = obj_type;
  ++cell->num_objs;
}

// Stores first and divides afterwards: with num 2 the third entry makes the leaf divide. The
// position must equal the object's own centroid, because later divisions and removals ask the
// object for it. The result is the cell that first took the object; after a division that cell is
// an inner one.
ZarOctTree
add_object(OctTreePart &t, OdcObject obj, const GeoCoord &at, int obj_type, int num)
{
  int depth = 0;
  const ZarOctTree leaf = descend(t, at, nullptr, &depth);
  store(leaf, obj, obj_type);
  // Removed entries count here too, so they can bring on a division, which then drops them.
  if (leaf->num_objs <= num || depth >= kMaxDepth)
    return leaf;
  // Room for num + 1 lets a child take the entry that exceeds the limit before it divides in its
  // turn.
  for (ZarOctTree &c : leaf->child)
    c = new_cell(leaf, leaf->size / 2.0f, num + 1);
  // The leaf is now inner: its entries go down again from the root. Removed entries stay
  // behind.
  const int count = leaf->num_objs;
  // The count must be cleared before the entries go down again, as nearest_in takes a cell with
  // entries for a leaf. The old arrays can be read during the loop because descend now passes
  // through this cell and no longer stores into it.
  leaf->num_objs = 0;
  for (int i = 0; i < count; ++i)
    if (leaf->objs_type[i] != kRemoved)
      add_object(t, leaf->objs[i], centroid_of(leaf->objs[i]), leaf->objs_type[i], num);
  return leaf;
}

// The root has depth 1, so level 3 gives the root, 8 cells and 64 below them. Existing children
// are kept and only the missing ones are made, which lets a second call deepen the tree.
void
refine_below(ZarOctTree cell, int depth, int level, int room)
{
  if (depth >= level)
    return;
  for (ZarOctTree &c : cell->child) {
    if (!c)
      c = new_cell(cell, cell->size / 2.0f, room);
    refine_below(c, depth + 1, level, room);
  }
}

// The comparison is exact, without a tolerance, so a coordinate that was rounded on the way is not
// found. Of several matches the first one stored wins. The test of the kind comes before the
// centroid request and so keeps removed entries, whose handle is 0, from being sent a message.
OdcObject
find_kind(const OctTreePart &t, const GeoCoord &at, int kind)
{
  const ZarOctTree leaf = descend(t, at, nullptr, nullptr);
  for (int i = 0; i < leaf->num_objs; ++i) {
    if (leaf->objs_type[i] != kind)
      continue;
    const GeoCoord c = centroid_of(leaf->objs[i]);
    if (c.x == at.x && c.y == at.y && c.z == at.z)
      return leaf->objs[i];
  }
  return 0;
}

// The caller must set the distance beforehand, as only a smaller squared distance replaces it; of
// equal pairs the first stays. Two close points on either side of a cell border are not compared.
void
nearest_in(ZarOctTree cell, OdcObject objs[2], float *dist)
{
  if (!cell)
    return;
  if (cell->num_objs == 0) {
    for (ZarOctTree c : cell->child)
      nearest_in(c, objs, dist);
    return;
  }
  for (int i = 0; i < cell->num_objs; ++i) {
    if (cell->objs_type[i] != kPoint)
      continue;
    const GeoCoord a = centroid_of(cell->objs[i]);
    for (int j = i + 1; j < cell->num_objs; ++j) {
      if (cell->objs_type[j] != kPoint)
        continue;
      const GeoCoord b = centroid_of(cell->objs[j]);
      const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (d2 < *dist) {
        *dist = d2;
        objs[0] = cell->objs[i];
        objs[1] = cell->objs[j];
      }
    }
  }
}

// --- Messages.

OdcReturnVal
oct_new(ODC_METHOD_PARAMS)
{
  // Here self is the factory, so the super message goes through OctTreeFactoryRec; the instance
  // methods use OctTreeClassRec.
  const OdcObject obj = OdcSendSuper(self, &OctTreeFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  OctTreePart &t = part_of(obj);
  t.root = new_cell(nullptr, 0.0f, 0);
  // This level is only reported by maxLevel; neither refine nor add_object is limited by it.
  t.max_level = kMaxLevel;
  return obj;
}

OdcReturnVal
oct_max_level(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(part_of(self).max_level);
}

// One range has to serve all three axes, so the lowest minimum and the highest maximum are taken.
// Example: the box 0, 0, 0 to 10, 4, 2 gives the range 0 to 10, padded to -0.01 and 10.01, with
// edge 10.02 and centre (5, 5, 5). Only the root's size is updated, so this must precede the
// making of children, which halve their parent's size.
OdcReturnVal
oct_set_size(ODC_METHOD_PARAMS)
{
  OctTreePart &t = part_of(self);
  const float *box = gobj_arg<const float>(a1);
  float lo = box[0], hi = box[3];
  for (int i = 1; i < 3; ++i) {
    lo = box[i] < lo ? box[i] : lo;
    hi = box[3 + i] > hi ? box[3 + i] : hi;
  }
  t.bnd_min = lo - kPad * (hi - lo);
  t.bnd_max = hi + kPad * (hi - lo);
  t.root_cell_size = t.bnd_max - t.bnd_min;
  const float mid = (hi + lo) / 2.0f;
  t.origin = {mid, mid, mid};
  t.root->size = t.root_cell_size;
  return self;
}

OdcReturnVal
oct_check_bnd_box(ODC_METHOD_PARAMS)
{
  const OctTreePart &t = part_of(self);
  const float *box = gobj_arg<const float>(a1);
  for (int i = 0; i < 3; ++i)
    if (t.bnd_min >= box[i] || box[3 + i] >= t.bnd_max)
      return 0;
  return 1;
}

OdcReturnVal
oct_refine(ODC_METHOD_PARAMS)
{
  OctTreePart &t = part_of(self);
  const int level = static_cast<int>(a1);
  const int n = static_cast<int>(a2) + 1;
  // Level 1 starts the root afresh: its entries are forgotten even when its arrays are large
  // enough to be kept.
  if (level == 1) {
    if (t.root->alloc_objs < n) {
      if (t.root->objs)
        utl_free(t.root->objs);
      if (t.root->objs_type)
        utl_free(t.root->objs_type);
      t.root->objs = static_cast<OdcObject *>(utl_calloc(size_t(n), sizeof(OdcObject)));
      t.root->objs_type = static_cast<int *>(utl_calloc(size_t(n), sizeof(int)));
      t.root->alloc_objs = n;
    }
    t.root->num_objs = 0;
  }
  refine_below(t.root, 1, level, n + 1);
  return 0;
}

OdcReturnVal
oct_find_cell(ODC_METHOD_PARAMS)
{
  float edge = 0.0f;
  const ZarOctTree leaf = descend(part_of(self), *gobj_arg<const GeoCoord>(a1), &edge, nullptr);
  if (float *s = gobj_arg<float>(a2))
    *s = edge;
  return OdcPtrToRet(leaf);
}

OdcReturnVal
oct_locate_point(ODC_METHOD_PARAMS)
{
  return find_kind(part_of(self), *gobj_arg<const GeoCoord>(a1), kPoint);
}

OdcReturnVal
oct_find_curve(ODC_METHOD_PARAMS)
{
  return find_kind(part_of(self), *gobj_arg<const GeoCoord>(a1), kCurve);
}

OdcReturnVal
oct_add_zar_obj(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(add_object(part_of(self), static_cast<OdcObject>(a1),
                                *gobj_arg<const GeoCoord>(a2), static_cast<int>(a3),
                                static_cast<int>(a4)));
}

OdcReturnVal
oct_nearest_points(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a1);
  float *dist = gobj_arg<float>(a2);
  objs[0] = objs[1] = 0;
  *dist = kFar;
  nearest_in(part_of(self).root, objs, dist);
  return 0;
}

// The leaf is found by the object's present centroid, so this must be sent before the object
// moves. The loop runs on after a match to mark an object that was added twice. The slots are not
// reused until a division or a level 1 refine clears the leaf.
OdcReturnVal
oct_remove_zar_obj(ODC_METHOD_PARAMS)
{
  const auto obj = static_cast<OdcObject>(a1);
  const ZarOctTree leaf = descend(part_of(self), centroid_of(obj), nullptr, nullptr);
  for (int i = 0; i < leaf->num_objs; ++i)
    if (leaf->objs[i] == obj) {
      leaf->objs[i] = 0;
      leaf->objs_type[i] = kRemoved;
    }
  return self;
}

// The bounds in the part keep their old values, but the new root has size 0, and children made
// from it would have size 0 as well until setSize runs.
OdcReturnVal
oct_remove_all_cells(ODC_METHOD_PARAMS)
{
  OctTreePart &t = part_of(self);
  free_cell(t.root);
  t.root = new_cell(nullptr, 0.0f, 0);
  return self;
}

OdcReturnVal
oct_free(ODC_METHOD_PARAMS)
{
  OctTreePart &t = part_of(self);
  free_cell(t.root);
  t.root = nullptr;
  return OdcSendSuper(self, &OctTreeClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry oct_sels[] = {
    {"maxLevel", oct_max_level},
    {"setSize", oct_set_size},
    {"checkBndBox", oct_check_bnd_box},
    {"refine", oct_refine},
    {"findCell", oct_find_cell},
    {"locatePoint", oct_locate_point},
    {"findCurve", oct_find_curve},
    {"addZarObj", oct_add_zar_obj},
    {"nearestPoints", oct_nearest_points},
    {"removeZarObj", oct_remove_zar_obj},
    {"removeAllCells", oct_remove_all_cells},
    {"free", oct_free},
};
static_assert(std::size(oct_sels) == 12);

#define OCT_ITEM(field)                                                                            \
  {                                                                                                \
#field, static_cast < int>(offsetof(OctTreeRec, oct) + offsetof(OctTreePart, field))           \
  }
// Offsets count from the start of the whole record, so the place of the part is added to that of
// the field.
const OdcInstItem oct_items[] = {
    OCT_ITEM(bnd_min),        OCT_ITEM(bnd_max), OCT_ITEM(root),
    OCT_ITEM(root_cell_size), OCT_ITEM(origin),  OCT_ITEM(max_level),
};
#undef OCT_ITEM

const OdcSelEntry oct_factory_sels[] = {{"new", oct_new}};

} // namespace

ODC_DEFINE_CLASS(OctTree,
                 "OctTree",
                 OdcObject,
                 sizeof(OctTreeRec),
                 oct_sels,
                 std::size(oct_sels),
                 oct_items,
                 std::size(oct_items),
                 oct_factory_sels,
                 std::size(oct_factory_sels));
