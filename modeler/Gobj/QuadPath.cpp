// Loops of boundary curves and the patches blended from them. What the four-sided and the
// three-sided loop share lives here; TriPath.cpp adds the triangle's blends.

#include "Gobj/QuadPath.h"

#include "Gobj/SplPatch.h"
#include "Gobj/TriPath.h"
#include "Gobj/gobj_int.h"

#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Collects boundary curves into a closed loop and blends a spline patch from it. Curves enter one
// at a time through addCurve, which finds how each is turned and checks that the loop closes, or
// all at once from a PatchData, where a side may consist of several curves. Blending samples the
// loop in walking order into one boundary list, from which a grid and then a SplPatch are made.
// The gobj_path functions serve both loop classes and use the instance's class to pick texts,
// capacity and superclass calls. A path owns its name and its two arrays, but not the curves they
// refer to.
int
ComparePt(const GeoCoord *pta, const GeoCoord *ptb, float tol)
{
  return gobj_within(*pta, *ptb, tol) ? 1 : 0;
}

namespace {

QuadPathPart &
part_of(OdcObject obj)
{
  // Both loop classes lay out their instance alike.
  return static_cast<QuadPathRec *>(OdcObjectInstance(obj))->path;
}

bool
is_tri(OdcObject self)
{
  // Compares the class record itself, so the test holds for direct instances of TriPath and not
  // for a class derived from it.
  return static_cast<OdcCorePart *>(OdcObjectInstance(self))->klass == &TriPathClassRec;
}

// How the two loop classes differ in their texts and their size.
struct PathKind {
  // Number of curves addCurve accepts; blendPatchData may reserve room for more.
  unsigned capacity;
  const char *cls;
  const char *full;
};
constexpr PathKind kQuad = {4, "QuadPath",
                            "QuadPath:addCurve: the quadpath has four curves already"};
constexpr PathKind kTri = {3, "TriPath", "TriPath:addCurve: the tripath has three curves already"};

const PathKind &
kind_of(OdcObject self)
{
  return is_tri(self) ? kTri : kQuad;
}

float
tolerance_of(OdcObject curve)
{
  // Starts at 0, so a curve that writes nothing counts as having no tolerance.
  float tol = 0.0f;
  gobj_send(curve, "tolerance", OdcPtrToArg(&tol));
  return tol;
}

// The end of an entered curve where the loop leaves it (at_end) or enters it.
GeoCoord
loop_end(const QuadPathPart &p, unsigned i, bool at_end)
{
  // The end lies at u = 1 when the curve runs along the loop and at u = 0 when it runs against it;
  // the entry is the opposite. For a curve against the loop with at_end true, along is false, the
  // two differ, and u = 0 is taken.
  const bool along = p.orient[i] == OrientAlong;
  return gobj_curve_at(p.curves[i], along == at_end ? 1.0f : 0.0f);
}

void
append_curve(QuadPathPart &p, OdcObject curve, Orientation o)
{
  // There is no room check here: callers must have reserved space for the entry.
  p.curves[p.num_crv] = curve;
  p.orient[p.num_crv] = o;
  ++p.num_crv;
}

// --- The four-sided blends.

int
segments_of(OdcObject curve)
{
  const int n = static_cast<int>(gobj_send(curve, "getNumSegments"));
  // At least 1, so that no side is left without a division.
  return n > 0 ? n : 1;
}

// The Coons grid of n + 1 rows of m + 1 points around the boundary, as a spline patch.
OdcObject
quad_patch(int m, int n, std::vector<GeoCoord> &bdry, const char *name)
{
  // The boundary must hold 2 * (m + n) points in walking order, each corner once, which is what
  // four sides sampled by gobj_path_sample give. The casts rely on GeoCoord being three
  // consecutive floats.
  std::vector<GeoCoord> grid(size_t(m + 1) * size_t(n + 1));
  spl_gen_bimap(&m, &n, reinterpret_cast<float(*)[3]>(bdry.data()),
                reinterpret_cast<float(*)[3]>(grid.data()));
  return OdcSendFactoryMsg(SplPatchClass, "new", m + 1, n + 1, OdcPtrToArg(grid.data()),
                           OdcPtrToArg(name), 0);
}

OdcReturnVal
qp_blend_patch(ODC_METHOD_PARAMS)
{
  const QuadPathPart &p = part_of(self);
  if (p.num_crv < 4)
    return 0;
  const int s[4] = {segments_of(p.curves[0]), segments_of(p.curves[1]), segments_of(p.curves[2]),
                    segments_of(p.curves[3])};
  // Opposite sides need equal divisions, so the finer one decides for both. Segments 3, 5, 4, 2
  // give n = 4 and m = 5, and the boundary gets 18 points.
  const int n = s[0] > s[2] ? s[0] : s[2];
  const int m = s[1] > s[3] ? s[1] : s[3];
  std::vector<GeoCoord> bdry;
  for (unsigned i = 0; i < 4; ++i)
    gobj_path_sample(p.curves[i], p.orient[i], i % 2 == 0 ? n : m, &bdry);
  return quad_patch(m, n, bdry, gobj_arg<const char>(a1));
}

// Shares num divisions among the curves of a side by their lengths, each keeping at least one.
bool
share_divisions(std::span<const float> len, int num, std::vector<int> *ndiv)
{
  float length = 0.0f;
  for (const float l : len)
    length += l;
  ndiv->clear();
  int sum = 0;
  for (const float l : len) {
    // A side without length is shared evenly.
    const double share = length > 0.0f ? double(num) * l / length : double(num) / len.size();
    // Rounds to the nearest count. Lengths 3 and 1 sharing 6 divisions have shares 4.5 and 1.5,
    // which round to 5 and 2, one too many.
    int d = static_cast<int>(share + 0.5);
    d = d < 1 ? 1 : d;
    ndiv->push_back(d);
    sum += d;
  }
  // Takes one division from each curve in turn until the sum fits, but never a curve's last one.
  // In the example 5 becomes 4, leaving 4 and 2.
  if (sum > num)
    for (int &d : *ndiv)
      if (sum > num && d > 1)
        --d, --sum;
  if (sum < num)
    for (int &d : *ndiv)
      if (sum < num)
        ++d, ++sum;
  // Each pass changes a count by at most one, so a large excess, as from one long curve beside
  // many tiny ones, can remain and is reported as false.
  return sum == num;
}

OdcReturnVal
qp_blend_patch_data(ODC_METHOD_PARAMS)
{
  const auto *data = gobj_arg<const PatchData>(a1);
  // On success the path's earlier curves have been replaced by those of the data, and they stay
  // replaced even if the blend fails later.
  if (!gobj_path_take_data(self, data, 4))
    return 0;
  const QuadPathPart &p = part_of(self);
  int tmp[4] = {0, 0, 0, 0};
  std::vector<float> len(p.num_crv);
  // The index c runs on across the sides, because the curves of all four lie one after another in
  // a single array.
  for (int side = 0, c = 0; side < 4; ++side)
    for (int k = 0; k < data->nseg[side]; ++k, ++c) {
      tmp[side] += segments_of(p.curves[c]);
      len[size_t(c)] = gobj_path_length(p.curves[c]);
    }
  // A side's sum counts at least one segment per curve, so n and m always exceed the number of
  // curves on any side they serve, and each curve can keep a division.
  const int n = (tmp[0] > tmp[2] ? tmp[0] : tmp[2]) + 2;
  const int m = (tmp[1] > tmp[3] ? tmp[1] : tmp[3]) + 2;
  // Where each side starts on the grid (column, row) and which way it walks.
  const int start[4][2] = {{0, 0}, {0, n}, {m, n}, {m, 0}};
  // Side 0 walks up the rows at column 0, side 1 along the columns at row n, and sides 2 and 3
  // come back, so that each ends where the next starts.
  const int step[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  std::vector<GeoCoord> bdry;
  std::vector<int> extra, ndiv;
  for (int side = 0, first = 0; side < 4; first += data->nseg[side], ++side) {
    const int count = data->nseg[side];
    if (!share_divisions(std::span<const float>(len).subspan(size_t(first), size_t(count)),
                         side % 2 == 0 ? n : m, &ndiv)) {
      std::puts("Incorrect number of points on opposing edges!");
      return 0;
    }
    int col = start[side][0], row = start[side][1];
    for (int k = 0; k < count; ++k) {
      const int c = first + k;
      gobj_path_sample(p.curves[c], p.orient[c], ndiv[size_t(k)], &bdry);
      col += step[side][0] * ndiv[size_t(k)];
      row += step[side][1] * ndiv[size_t(k)];
      // Records the joints between curves of one side as grid positions; the corner at the side's
      // end is left out. With n = 6 and divisions 4 and 2, side 0 yields the joint (0, 4).
      if (k + 1 < count) {
        extra.push_back(col);
        extra.push_back(row);
      }
    }
  }
  for (const GeoCoord &b : bdry)
    std::printf("%f %f %f\n", static_cast<double>(b.x), static_cast<double>(b.y),
                static_cast<double>(b.z));
  const OdcObject patch = quad_patch(m, n, bdry, gobj_arg<const char>(a2));
  // The list holds column and row in pairs, so half its size is the number of points.
  if (patch && !extra.empty())
    gobj_send(patch, "insertExtraPoints", static_cast<OdcArg>(extra.size() / 2),
              OdcPtrToArg(extra.data()));
  return patch;
}

OdcReturnVal
qp_new(ODC_METHOD_PARAMS)
{
  return gobj_path_make(self, &QuadPathFactoryRec, gobj_arg<const char>(a1), kQuad.capacity);
}

const OdcSelEntry qp_sels[] = {
    {"addCurve", gobj_path_add_curve},
    {"blendPatch", qp_blend_patch},
    {"blendPatchData", qp_blend_patch_data},
    {"duplicate", gobj_path_duplicate},
    {"reverseOrder", gobj_path_reverse_order},
    {"free", gobj_path_free},
    {"script", gobj_path_script},
    {"name", gobj_path_name},
};
// A selector added to or dropped from the table must be matched here.
static_assert(std::size(qp_sels) == 8);

constexpr int kPart = static_cast<int>(offsetof(QuadPathRec, path));
const OdcInstItem qp_items[] = {
    {"name", kPart + static_cast<int>(offsetof(QuadPathPart, name))},
    {"num_crv", kPart + static_cast<int>(offsetof(QuadPathPart, num_crv))},
    {"curves", kPart + static_cast<int>(offsetof(QuadPathPart, curves))},
    {"orient", kPart + static_cast<int>(offsetof(QuadPathPart, orient))},
};

const OdcSelEntry qp_factory_sels[] = {{"new", qp_new}};

} // namespace

// The methods TriPath takes from here (declared in gobj_int.h).

OdcReturnVal
gobj_path_add_curve(ODC_METHOD_PARAMS)
{
  QuadPathPart &p = part_of(self);
  const PathKind &kind = kind_of(self);
  const auto curve = static_cast<OdcObject>(a1);
  // The first curve has nothing to meet, so it is taken as running along the loop until the second
  // one settles its direction.
  if (p.num_crv == 0) {
    append_curve(p, curve, OrientAlong);
    return self;
  }
  if (p.num_crv >= kind.capacity) {
    std::puts(kind.full);
    return 0;
  }
  // The looser tolerance of the two neighbours decides, so a coarse curve can still join a fine
  // one.
  const float t_new = tolerance_of(curve), t_last = tolerance_of(p.curves[p.num_crv - 1]);
  const float tol = t_new > t_last ? t_new : t_last;
  const GeoCoord n0 = gobj_curve_at(curve, 0.0f), n1 = gobj_curve_at(curve, 1.0f);
  Orientation o = OrientAlong;
  Orientation first = p.orient[0];
  bool joins = false;
  if (p.num_crv == 1) {
    // The first curve may still be turned by the one that meets its start.
    const GeoCoord f0 = gobj_curve_at(p.curves[0], 0.0f), f1 = gobj_curve_at(p.curves[0], 1.0f);
    // The first match wins, so the order matters when several ends coincide. If both curves start
    // at the same point, f0 meets n0: the first is turned against the loop and the new one runs
    // along it.
    const struct {
      const GeoCoord &f, &n;
      Orientation first, o;
    } tries[] = {{f1, n0, OrientAlong, OrientAlong},
                 {f0, n0, OrientAgainst, OrientAlong},
                 {f1, n1, OrientAlong, OrientAgainst},
                 {f0, n1, OrientAgainst, OrientAgainst}};
    for (const auto &t : tries)
      if (ComparePt(&t.f, &t.n, tol)) {
        first = t.first;
        o = t.o;
        joins = true;
        break;
      }
  } else {
    // From the third curve on the earlier directions are fixed, so just the open end of the last
    // curve is compared with both ends of the new one.
    const GeoCoord e = loop_end(p, p.num_crv - 1, true);
    if (ComparePt(&e, &n0, tol))
      joins = true;
    else if (ComparePt(&e, &n1, tol))
      joins = true, o = OrientAgainst;
  }
  if (!joins) {
    std::printf("%s:addCurve: new curve not adjacent to previous curve (%d)\n", kind.cls,
                static_cast<int>(p.num_crv) + 1);
    return 0;
  }
  // The curve that fills the loop must also return to its start, the fourth for a QuadPath and the
  // third for a TriPath. The start is taken with first, the direction found above, as orient[0] is
  // not yet updated.
  if (p.num_crv + 1 == kind.capacity) {
    const GeoCoord far_end = o == OrientAlong ? n1 : n0;
    const GeoCoord start = gobj_curve_at(p.curves[0], first == OrientAlong ? 0.0f : 1.0f);
    if (!ComparePt(&far_end, &start, tol)) {
      std::printf("%s:addCurve: the new curve does not close the path\n", kind.cls);
      return 0;
    }
  }
  // The path is written only after all tests have passed, so a refused curve leaves it as it was.
  p.orient[0] = first;
  append_curve(p, curve, o);
  return self;
}

OdcReturnVal
gobj_path_duplicate(ODC_METHOD_PARAMS)
{
  const QuadPathPart &p = part_of(self);
  const OdcObject copy =
      OdcSendFactoryMsg(is_tri(self) ? TriPathClass : QuadPathClass, "new", a1, 0, 0, 0, 0);
  if (!copy)
    return 0;
  // The source may hold more curves than the factory's capacity after blendPatchData, and
  // append_curve does not check, so the room must be made first. The copy refers to the same
  // curves as its source.
  gobj_path_reserve(copy, p.room);
  QuadPathPart &c = part_of(copy);
  for (unsigned i = 0; i < p.num_crv; ++i)
    append_curve(c, p.curves[i], p.orient[i]);
  return copy;
}

OdcReturnVal
gobj_path_reverse_order(ODC_METHOD_PARAMS)
{
  QuadPathPart &p = part_of(self);
  // Walking the loop backwards needs both steps: each curve is turned here, and their sequence is
  // reversed below. A along, B against, C along becomes C against, B along, A against.
  for (unsigned i = 0; i < p.num_crv; ++i)
    p.orient[i] = p.orient[i] == OrientAlong ? OrientAgainst : OrientAlong;
  // Here j is one past the partner of i, which keeps the unsigned indices from wrapping for an
  // empty path; a middle entry stays in place.
  for (unsigned i = 0, j = p.num_crv; i + 1 < j; ++i, --j) {
    std::swap(p.curves[i], p.curves[j - 1]);
    std::swap(p.orient[i], p.orient[j - 1]);
  }
  return self;
}

OdcReturnVal
gobj_path_free(ODC_METHOD_PARAMS)
{
  QuadPathPart &p = part_of(self);
  utl_free(p.name);
  // Releases the array of handles and not the curves themselves.
  utl_free(p.curves);
  utl_free(p.orient);
  // Clears only the path part; the core part with the class pointer stays intact for the is_tri
  // test that follows.
  p = QuadPathPart{};
  return OdcSendSuper(self, is_tri(self) ? &TriPathClassRec : &QuadPathClassRec, "free", 0, 0, 0, 0,
                      0);
}

OdcReturnVal
gobj_path_script(ODC_METHOD_PARAMS)
{
  const QuadPathPart &p = part_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  std::fprintf(fd, "define path %s = {", p.name);
  // Writes the curves by name in loop order; their directions are not written.
  for (unsigned i = 0; i < p.num_crv; ++i) {
    const auto *name = reinterpret_cast<const char *>(gobj_send(p.curves[i], "name"));
    std::fprintf(fd, "%s %s", i ? "," : "", name ? name : "");
  }
  std::fputs(" } ;\n", fd);
  return self;
}

OdcReturnVal
gobj_path_name(ODC_METHOD_PARAMS)
{
  // Returns the path's own string, which gobj_path_free releases, so it must not be used after
  // that or freed by the caller.
  return OdcPtrToRet(part_of(self).name);
}

OdcObject
gobj_path_make(OdcObject factory, OdcClass factory_rec, const char *name, unsigned capacity)
{
  const OdcObject obj = OdcSendSuper(factory, factory_rec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  QuadPathPart &p = part_of(obj);
  // Must come before the reserve, which reads room and passes the old array pointers to
  // utl_realloc.
  p = QuadPathPart{};
  p.name = gobj_copy_string(name);
  gobj_path_reserve(obj, capacity);
  return obj;
}

void
gobj_path_reserve(OdcObject path, unsigned room)
{
  QuadPathPart &p = part_of(path);
  // Room only grows; a smaller request changes nothing, and the entries already held are kept.
  if (room <= p.room)
    return;
  p.curves = static_cast<OdcObject *>(utl_realloc(p.curves, room * sizeof(OdcObject)));
  p.orient = static_cast<Orientation *>(utl_realloc(p.orient, room * sizeof(Orientation)));
  p.room = room;
}

void
gobj_path_sample(OdcObject curve, Orientation o, int k, std::vector<GeoCoord> *out)
{
  // Leaves out the far end, since the next curve of the loop supplies that point. With k = 4 a
  // curve along the loop is taken at 0, 0.25, 0.5, 0.75 and one against it at 1, 0.75, 0.5, 0.25.
  for (int j = 0; j < k; ++j) {
    const float u = static_cast<float>(j) / static_cast<float>(k);
    out->push_back(gobj_curve_at(curve, o == OrientAlong ? u : 1.0f - u));
  }
}

// A polynomial curve has no "length" of its own: its chords are summed instead.
float
gobj_path_length(OdcObject curve)
{
  float len = 0.0f;
  if (gobj_send(curve, "respondsTo", OdcPtrToArg("length"))) {
    gobj_send(curve, "length", OdcPtrToArg(&len));
    return len;
  }
  constexpr int kChords = 100;
  GeoCoord prev = gobj_curve_at(curve, 0.0f);
  for (int i = 1; i <= kChords; ++i) {
    const GeoCoord next = gobj_curve_at(curve, static_cast<float>(i) / kChords);
    len += GeoDist(&prev, &next);
    prev = next;
  }
  return len;
}

// Checks the whole description before touching the path, so that a refusal leaves the earlier loop
// in place. The tests cover the counts, the arrays and null handles; whether the curves meet is
// not tested here, unlike in addCurve.
int
gobj_path_take_data(OdcObject path, const PatchData *data, int sides)
{
  bool ok = data && data->ncorner == sides && data->ncrv > 0 && data->curves && data->orient;
  int sum = 0;
  // The ok in each loop condition keeps data from being read once a test has failed, including
  // when data itself is null.
  for (int i = 0; ok && i < sides; ++i) {
    ok = data->nseg[i] > 0;
    sum += data->nseg[i];
  }
  for (int c = 0; ok && c < data->ncrv; ++c)
    ok = data->curves[c] != 0;
  if (!ok || sum != data->ncrv) {
    std::printf("%s:blendPatchData: the patch data does not describe a loop of %d sides\n",
                kind_of(path).cls, sides);
    return 0;
  }
  // A side may have several curves, so the total can exceed the capacity the path was made with.
  gobj_path_reserve(path, static_cast<unsigned>(data->ncrv));
  QuadPathPart &p = part_of(path);
  // Resetting the count makes the new curves overwrite the old entries instead of following them.
  p.num_crv = 0;
  for (int c = 0; c < data->ncrv; ++c)
    append_curve(p, data->curves[c], data->orient[c] == OrientAlong ? OrientAlong : OrientAgainst);
  return 1;
}

ODC_DEFINE_CLASS(QuadPath,
                 "QuadPath",
                 OdcObject,
                 sizeof(QuadPathRec),
                 qp_sels,
                 std::size(qp_sels),
                 qp_items,
                 std::size(qp_items),
                 qp_factory_sels,
                 std::size(qp_factory_sels));
