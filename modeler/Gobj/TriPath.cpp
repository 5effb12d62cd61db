// The three-sided loop: its blends into triangular Bezier patches. Entering curves, copies,
// reversal and the script line come from QuadPath.cpp.

#include "Gobj/TriPath.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/gobj_int.h"

#include "Spl/spl_defs.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr unsigned kCapacity = 3;
// The grid numbers of the three boundary points of each side, in loop order.
constexpr int kSideGrid[3][3] = {{0, 1, 2}, {3, 6, 8}, {9, 7, 4}};

TriPathPart &
part_of(OdcObject obj)
{
  return static_cast<TriPathRec *>(OdcObjectInstance(obj))->path;
}

// The ten-point triangle grid from its nine boundary points, as a Bezier patch.
OdcObject
tri_patch(std::vector<GeoCoord> &bdry, const char *name)
{
  // bdry must hold exactly nine points in loop order, three to a side; the tenth point of the net
  // is the inner one.
  GeoCoord net[10] = {};
  spl_gen_trimap(reinterpret_cast<float(*)[3]>(bdry.data()), reinterpret_cast<float(*)[3]>(net));
  return OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrToArg(net), OdcPtrToArg(name), 0, 0, 0);
}

OdcReturnVal
tp_blend_patch(ODC_METHOD_PARAMS)
{
  const TriPathPart &p = part_of(self);
  // Fewer than three curves cannot close the triangle, so no patch is made.
  if (p.num_crv < kCapacity)
    return 0;
  std::vector<GeoCoord> bdry;
  // Each side gives three points and leaves its end corner to the next side, which makes nine
  // points without repeats.
  for (unsigned i = 0; i < kCapacity; ++i)
    gobj_path_sample(p.curves[i], p.orient[i], 3, &bdry);
  return tri_patch(bdry, gobj_arg<const char>(a1));
}

OdcReturnVal
tp_blend_patch_data(ODC_METHOD_PARAMS)
{
  const auto *data = gobj_arg<const PatchData>(a1);
  if (data)
    for (int side = 0; side < 3; ++side)
      if (data->nseg[side] > 3) {
        std::puts("Cannot create Bezier with more than 3 segments per side");
        return 0;
      }
  if (!gobj_path_take_data(self, data, 3))
    return 0;
  const TriPathPart &p = part_of(self);
  std::vector<GeoCoord> bdry;
  std::vector<int> extra;
  // c is the index of the side's first curve: sides of 1, 2 and 1 curves start at 0, 1 and 3.
  for (int side = 0, c = 0; side < 3; c += data->nseg[side], ++side) {
    const int *grid = kSideGrid[side];
    auto sample = [&](int k, int points) {
      gobj_path_sample(p.curves[k], p.orient[k], points, &bdry);
    };
    // Collects the grid numbers where two curves meet inside a side; they become extra points of
    // the patch.
    std::vector<int> inner;
    switch (data->nseg[side]) {
    case 1:
      sample(c, 3);
      break;
    case 2:
      // The longer curve takes two of the side's three points.
      if (gobj_path_length(p.curves[c]) > gobj_path_length(p.curves[c + 1])) {
        // The second curve starts at the side's third point, so the joint is there: grid number 8
        // on side 1.
        sample(c, 2);
        sample(c + 1, 1);
        inner = {grid[2]};
      } else {
        // The joint is now the second point, 6 on side 1. Curves of equal length also come here.
        sample(c, 1);
        sample(c + 1, 2);
        inner = {grid[1]};
      }
      break;
    default:
      for (int k = 0; k < 3; ++k)
        sample(c + k, 1);
      inner = {grid[1], grid[2]};
      break;
    }
    // The third side runs through falling grid numbers: with three curves its joints 7 and 4
    // become 4 and 7. Sorting is within a side only.
    std::sort(inner.begin(), inner.end());
    extra.insert(extra.end(), inner.begin(), inner.end());
  }
  const OdcObject patch = tri_patch(bdry, gobj_arg<const char>(a2));
  // The count is of single grid numbers, not of index pairs as for SplPatch.
  if (patch && !extra.empty())
    gobj_send(patch, "insertExtraPoints", static_cast<OdcArg>(extra.size()),
              OdcPtrToArg(extra.data()));
  return patch;
}

OdcReturnVal
tp_new(ODC_METHOD_PARAMS)
{
  return gobj_path_make(self, &TriPathFactoryRec, gobj_arg<const char>(a1), kCapacity);
}

const OdcSelEntry tp_sels[] = {
    {"addCurve", gobj_path_add_curve},
    {"blendPatch", tp_blend_patch},
    {"blendPatchData", tp_blend_patch_data},
    {"duplicate", gobj_path_duplicate},
    {"reverseOrder", gobj_path_reverse_order},
    {"free", gobj_path_free},
    {"script", gobj_path_script},
    {"name", gobj_path_name},
};
// The number must change along with the table.
static_assert(std::size(tp_sels) == 8);

// Item offsets count from the start of the record, so the path part's position is added to each.
constexpr int kPart = static_cast<int>(offsetof(TriPathRec, path));
const OdcInstItem tp_items[] = {
    {"name", kPart + static_cast<int>(offsetof(TriPathPart, name))},
    {"num_crv", kPart + static_cast<int>(offsetof(TriPathPart, num_crv))},
    {"curves", kPart + static_cast<int>(offsetof(TriPathPart, curves))},
    {"orient", kPart + static_cast<int>(offsetof(TriPathPart, orient))},
};

const OdcSelEntry tp_factory_sels[] = {{"new", tp_new}};

} // namespace

ODC_DEFINE_CLASS(TriPath,
                 "TriPath",
                 OdcObject,
                 sizeof(TriPathRec),
                 tp_sels,
                 std::size(tp_sels),
                 tp_items,
                 std::size(tp_items),
                 tp_factory_sels,
                 std::size(tp_factory_sels));
