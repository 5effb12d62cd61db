// The holder classes of an IGES file's topology: lists, composite curves, curves on surfaces,
// edge and vertex lists, loops, faces, shells, solids, trimmed surfaces and surfaces of
// revolution.
#include "Iges/iges_holders.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Gives a new utl_calloc block of n elements, filled from src when there is one. A null src leaves
// the block zeroed, which the constructors below use both for work arrays and for absent caller
// data; n of 0 or less gives null and allocates nothing. The bytes are copied with memcpy, so T
// must be trivially copyable, and the holder that stores the block must release it through drop.
template <typename T>
T *
copy_of(const T *src, int n)
{
  if (n <= 0)
    return nullptr;
  auto *d = static_cast<T *>(utl_calloc(size_t(n), sizeof(T)));
  if (src)
    std::memcpy(d, src, sizeof(T) * size_t(n));
  return d;
}

// Takes the pointer by reference so that the owner's field becomes null after the release;
// dropping the same field again then does nothing.
template <typename T>
void
drop(T *&p)
{
  if (p)
    utl_free(p);
  p = nullptr;
}

// Views an object's instance block as record R. There is no check, so R must be the record type
// whose size the class was registered with in the HOLDER table at the end.
template <typename R>
R &
rec(OdcObject o)
{
  return *static_cast<R *>(OdcObjectInstance(o));
}

template <typename T>
T *
arg(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

// Writes one output of a getter, or nothing when the caller passed null for it. T comes from the
// stored value, so the caller's variable must have exactly the field's type: an int field writes
// sizeof(int) bytes, an OdcObject field sizeof(OdcObject).
template <typename T>
void
put(OdcArg a, const T &v)
{
  if (T *p = arg<T>(a))
    *p = v;
}

// Tests the index at the full width of the message argument, before any narrowing to int. With n =
// 3 it accepts 0, 1 and 2; with n = 0 it refuses everything, so the null array of an empty holder
// is never indexed.
bool
in_range(OdcArg i, int n)
{
  return i >= 0 && i < n;
}

// --- IgesTopology.

struct TopologyRec {
  OdcCorePart core;
  int num_objects;
  // Capacity of obj_list in elements; num_objects never exceeds it.
  int num_allocated;
  OdcObject *obj_list;
};

// Starts with room for 100 objects, so addObject can store at once without testing for a null
// list.
OdcReturnVal
top_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesTopologyFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<TopologyRec>(o);
  r.num_allocated = 100;
  r.obj_list = copy_of<OdcObject>(nullptr, 100);
  return o;
}
OdcReturnVal
top_add(ODC_METHOD_PARAMS)
{
  auto &r = rec<TopologyRec>(self);
  // Grows only when full: the 101st object raises the capacity from 100 to 200, then the store
  // below uses slot 100. The realloc may move the list, and its new tail is not zeroed, which is
  // harmless to readers because getObject stops at num_objects.
  if (r.num_objects == r.num_allocated) {
    r.num_allocated += 100;
    r.obj_list = static_cast<OdcObject *>(
        utl_realloc(r.obj_list, sizeof(OdcObject) * size_t(r.num_allocated)));
  }
  r.obj_list[r.num_objects++] = static_cast<OdcObject>(a1);
  return self;
}
OdcReturnVal
top_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<TopologyRec>(self).num_objects);
}
OdcReturnVal
top_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<TopologyRec>(self);
  // An index out of range answers 0, the same value as a stored 0 entry, so callers should loop up
  // to getNumberOfObjects rather than until 0.
  return in_range(a1, r.num_objects) ? r.obj_list[a1] : 0;
}
// Releases the list alone; the objects in it get no message. The drop comes before the super call
// because the record must still exist when its field is read.
OdcReturnVal
top_free(ODC_METHOD_PARAMS)
{
  drop(rec<TopologyRec>(self).obj_list);
  return OdcSendSuper(self, &IgesTopologyClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry top_sels[] = {{"addObject", top_add},
                                {"getNumberOfObjects", top_count},
                                {"getObject", top_get},
                                {"free", top_free}};
const OdcSelEntry top_fsels[] = {{"new", top_new}};

// --- IgesCompCrv.

struct CompCrvRec {
  OdcCorePart core;
  int num_entities;
  OdcObject *entities;
};
// The entity handles are copied, so the caller keeps its own array. A negative count becomes 0,
// and a null array with a positive count gives that many 0 entries.
OdcReturnVal
comp_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesCompCrvFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<CompCrvRec>(o);
  r.num_entities = a1 > 0 ? int(a1) : 0;
  r.entities = copy_of(arg<OdcObject>(a2), r.num_entities);
  return o;
}
OdcReturnVal
comp_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<CompCrvRec>(self).num_entities);
}
OdcReturnVal
comp_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<CompCrvRec>(self);
  return in_range(a1, r.num_entities) ? r.entities[a1] : 0;
}
OdcReturnVal
comp_free(ODC_METHOD_PARAMS)
{
  drop(rec<CompCrvRec>(self).entities);
  return OdcSendSuper(self, &IgesCompCrvClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry comp_sels[] = {
    {"getNumEntities", comp_count}, {"getEntity", comp_get}, {"free", comp_free}};
const OdcSelEntry comp_fsels[] = {{"new", comp_new}};

// --- IgesCrvOnParamSurf.

struct CopsRec {
  OdcCorePart core;
  int create_type;
  OdcObject surface, param_curve, curve;
  int pref_rep;
};
OdcReturnVal
cops_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesCrvOnParamSurfFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<CopsRec>(o);
  r.surface = OdcObject(a1);
  r.param_curve = OdcObject(a2);
  r.curve = OdcObject(a3);
  r.create_type = int(a4);
  r.pref_rep = int(a5);
  return o;
}
// Outputs come in the argument order of "new", which differs from the field order of the record.
// There is no index to refuse, so the answer is 1 in every case.
OdcReturnVal
cops_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<CopsRec>(self);
  put(a1, r.surface);
  put(a2, r.param_curve);
  put(a3, r.curve);
  put(a4, r.create_type);
  put(a5, r.pref_rep);
  return 1;
}
const OdcSelEntry cops_sels[] = {{"getCurve", cops_get}};
const OdcSelEntry cops_fsels[] = {{"new", cops_new}};

// --- IgesEdge.

struct EdgeRec {
  OdcCorePart core;
  int num_edges;
  OdcObject *curves;
  OdcObject *start_verts;
  int *start_indx;
  OdcObject *finish_verts;
  int *finish_indx;
};
OdcReturnVal
edge_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesEdgeFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<EdgeRec>(o);
  const int n = a1 > 0 ? int(a1) : 0;
  r.num_edges = n;
  r.curves = copy_of(arg<OdcObject>(a2), n);
  r.start_verts = copy_of<OdcObject>(nullptr, n);
  r.finish_verts = copy_of<OdcObject>(nullptr, n);
  r.start_indx = copy_of<int>(nullptr, n);
  r.finish_indx = copy_of<int>(nullptr, n);
  // Both inputs are interleaved start/finish pairs and must hold 2 * n elements: edge 2 takes its
  // start from element 4 and its finish from element 5. If either input is null, its two arrays
  // keep the zeros from the allocation.
  const auto *lists = arg<OdcObject>(a3);
  const auto *nums = arg<int>(a4);
  for (int i = 0; i < n; ++i) {
    if (lists) {
      r.start_verts[i] = lists[2 * i];
      r.finish_verts[i] = lists[2 * i + 1];
    }
    if (nums) {
      r.start_indx[i] = nums[2 * i];
      r.finish_indx[i] = nums[2 * i + 1];
    }
  }
  return o;
}
OdcReturnVal
edge_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<EdgeRec>(self).num_edges);
}
// Joins the split arrays back into pairs, so a3 and a4 must each point to two elements, start
// first. A refused index returns 0 and leaves the outputs untouched.
OdcReturnVal
edge_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<EdgeRec>(self);
  if (!in_range(a1, r.num_edges))
    return 0;
  put(a2, r.curves[a1]);
  if (auto *l = arg<OdcObject>(a3)) {
    l[0] = r.start_verts[a1];
    l[1] = r.finish_verts[a1];
  }
  if (auto *nn = arg<int>(a4)) {
    nn[0] = r.start_indx[a1];
    nn[1] = r.finish_indx[a1];
  }
  return 1;
}
OdcReturnVal
edge_free(ODC_METHOD_PARAMS)
{
  auto &r = rec<EdgeRec>(self);
  drop(r.curves);
  drop(r.start_verts);
  drop(r.finish_verts);
  drop(r.start_indx);
  drop(r.finish_indx);
  return OdcSendSuper(self, &IgesEdgeClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry edge_sels[] = {
    {"getNumEdges", edge_count}, {"getEdge", edge_get}, {"free", edge_free}};
const OdcSelEntry edge_fsels[] = {{"new", edge_new}};

// --- IgesFace.

struct FaceRec {
  OdcCorePart core;
  int num_loops;
  OdcObject surface;
  OdcObject *loops;
  // One value for the whole face, not one per loop.
  int outer_loop;
};
OdcReturnVal
face_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesFaceFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<FaceRec>(o);
  r.num_loops = a1 > 0 ? int(a1) : 0;
  r.loops = copy_of(arg<OdcObject>(a2), r.num_loops);
  r.surface = OdcObject(a3);
  r.outer_loop = int(a4);
  return o;
}
OdcReturnVal
face_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<FaceRec>(self).num_loops);
}
OdcReturnVal
face_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<FaceRec>(self);
  if (!in_range(a1, r.num_loops))
    return 0;
  put(a2, r.surface);
  put(a3, r.loops[a1]);
  // The face's outer_loop value is reported with loop 0 only. For a face of three loops with
  // outer_loop 1, getLoop gives 1 for index 0 and 0 for indices 1 and 2.
  put(a4, a1 == 0 ? r.outer_loop : 0);
  return 1;
}
OdcReturnVal
face_free(ODC_METHOD_PARAMS)
{
  drop(rec<FaceRec>(self).loops);
  return OdcSendSuper(self, &IgesFaceClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry face_sels[] = {
    {"getNumLoops", face_count}, {"getLoop", face_get}, {"free", face_free}};
const OdcSelEntry face_fsels[] = {{"new", face_new}};

// --- IgesLoop.

struct LoopRec {
  OdcCorePart core;
  int num_edges;
  OdcClass *edge_type;
  OdcObject *edge;
  int *edge_indx;
  int *orientation;
};
OdcReturnVal
loop_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesLoopFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<LoopRec>(o);
  const int n = a1 > 0 ? int(a1) : 0;
  r.num_edges = n;
  r.edge_type = copy_of(arg<OdcClass>(a2), n);
  r.edge = copy_of(arg<OdcObject>(a3), n);
  // Edge numbers are kept exactly as passed; neither this nor getEdge shifts their base or
  // compares them with the edge list's size.
  r.edge_indx = copy_of(arg<int>(a4), n);
  r.orientation = copy_of(arg<int>(a5), n);
  return o;
}
OdcReturnVal
loop_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<LoopRec>(self).num_edges);
}
OdcReturnVal
loop_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<LoopRec>(self);
  if (!in_range(a1, r.num_edges))
    return 0;
  put(a2, r.edge_type[a1]);
  put(a3, r.edge[a1]);
  put(a4, r.edge_indx[a1]);
  put(a5, r.orientation[a1]);
  return 1;
}
OdcReturnVal
loop_free(ODC_METHOD_PARAMS)
{
  auto &r = rec<LoopRec>(self);
  drop(r.edge_type);
  drop(r.edge);
  drop(r.edge_indx);
  drop(r.orientation);
  return OdcSendSuper(self, &IgesLoopClassRec, "free", 0, 0, 0, 0, 0);
}
// "getEdge" is also a selector of IgesEdge, but with other outputs: here a3 and a4 receive single
// values, there they receive pairs.
const OdcSelEntry loop_sels[] = {
    {"getNumEdges", loop_count}, {"getEdge", loop_get}, {"free", loop_free}};
const OdcSelEntry loop_fsels[] = {{"new", loop_new}};

// --- IgesMsbo and IgesShell: a list of objects with one flag each.

struct FlaggedRec {
  OdcCorePart core;
  int mat; // IgesMsbo only
  int num;
  OdcObject *objs;
  int *orient;
};
// Fills an object that the calling class has already created, since each class must send "new" to
// super with its own factory record. A null orient array gives flag 0 for every object.
OdcObject
flagged_new(OdcObject o, OdcArg n, OdcArg objs, OdcArg orient)
{
  auto &r = rec<FlaggedRec>(o);
  r.num = n > 0 ? int(n) : 0;
  r.objs = copy_of(arg<OdcObject>(objs), r.num);
  r.orient = copy_of(arg<int>(orient), r.num);
  return o;
}
OdcReturnVal
flagged_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<FlaggedRec>(self).num);
}
OdcReturnVal
flagged_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<FlaggedRec>(self);
  if (!in_range(a1, r.num))
    return 0;
  put(a2, r.objs[a1]);
  put(a3, r.orient[a1]);
  return 1;
}
// Releases the arrays but not the object; the class's own "free" must follow with the super call.
void
flagged_drop(OdcObject self)
{
  auto &r = rec<FlaggedRec>(self);
  drop(r.objs);
  drop(r.orient);
}
// The material comes last, as a4, so that a1 to a3 match the arguments of IgesShell and can go to
// flagged_new unchanged.
OdcReturnVal
msbo_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesMsboFactoryRec, "new", 0, 0, 0, 0, 0);
  rec<FlaggedRec>(o).mat = int(a4);
  return flagged_new(o, a1, a2, a3);
}
OdcReturnVal
msbo_material(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<FlaggedRec>(self).mat);
}
OdcReturnVal
msbo_free(ODC_METHOD_PARAMS)
{
  flagged_drop(self);
  return OdcSendSuper(self, &IgesMsboClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry msbo_sels[] = {{"getNumShells", flagged_count},
                                 {"getShell", flagged_get},
                                 {"getMaterial", msbo_material},
                                 {"free", msbo_free}};
const OdcSelEntry msbo_fsels[] = {{"new", msbo_new}};
OdcReturnVal
shell_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesShellFactoryRec, "new", 0, 0, 0, 0, 0);
  return flagged_new(o, a1, a2, a3);
}
OdcReturnVal
shell_free(ODC_METHOD_PARAMS)
{
  flagged_drop(self);
  return OdcSendSuper(self, &IgesShellClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry shell_sels[] = {
    {"getNumFaces", flagged_count}, {"getFace", flagged_get}, {"free", shell_free}};
const OdcSelEntry shell_fsels[] = {{"new", shell_new}};

// --- IgesTrimParamSurf.

struct TrimRec {
  OdcCorePart core;
  int surface;
  int num_bounds;
  OdcObject *bounds;
};
// Only the bounds are an owned copy; the surface is kept as an int and returned as such by
// getSurface.
OdcReturnVal
trim_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesTrimParamSurfFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<TrimRec>(o);
  r.surface = int(a1);
  r.num_bounds = a2 > 0 ? int(a2) : 0;
  r.bounds = copy_of(arg<OdcObject>(a3), r.num_bounds);
  return o;
}
OdcReturnVal
trim_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<TrimRec>(self).num_bounds);
}
OdcReturnVal
trim_surface(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<TrimRec>(self).surface);
}
OdcReturnVal
trim_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<TrimRec>(self);
  return in_range(a1, r.num_bounds) ? r.bounds[a1] : 0;
}
OdcReturnVal
trim_free(ODC_METHOD_PARAMS)
{
  drop(rec<TrimRec>(self).bounds);
  return OdcSendSuper(self, &IgesTrimParamSurfClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry trim_sels[] = {{"getNumBounds", trim_count},
                                 {"getSurface", trim_surface},
                                 {"getBound", trim_get},
                                 {"free", trim_free}};
const OdcSelEntry trim_fsels[] = {{"new", trim_new}};

// --- IgesVertex.

struct VertexRec {
  OdcCorePart core;
  int num_points;
  double *x, *y, *z;
};
// Coordinates arrive as three separate arrays of a1 doubles. A null one makes that coordinate 0
// for all points, so vert_get can index x, y and z without testing them.
OdcReturnVal
vert_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &IgesVertexFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &r = rec<VertexRec>(o);
  r.num_points = a1 > 0 ? int(a1) : 0;
  r.x = copy_of(arg<double>(a2), r.num_points);
  r.y = copy_of(arg<double>(a3), r.num_points);
  r.z = copy_of(arg<double>(a4), r.num_points);
  return o;
}
OdcReturnVal
vert_count(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec<VertexRec>(self).num_points);
}
OdcReturnVal
vert_get(ODC_METHOD_PARAMS)
{
  const auto &r = rec<VertexRec>(self);
  if (!in_range(a1, r.num_points))
    return 0;
  put(a2, r.x[a1]);
  put(a3, r.y[a1]);
  put(a4, r.z[a1]);
  return 1;
}
OdcReturnVal
vert_free(ODC_METHOD_PARAMS)
{
  auto &r = rec<VertexRec>(self);
  drop(r.x);
  drop(r.y);
  drop(r.z);
  return OdcSendSuper(self, &IgesVertexClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry vert_sels[] = {
    {"getNumVertex", vert_count}, {"getVertex", vert_get}, {"free", vert_free}};
const OdcSelEntry vert_fsels[] = {{"new", vert_new}};

// --- SurfRev.

struct SurfRevRec {
  OdcCorePart core;
  int num_objects;
  OdcObject line;
  OdcObject *objects;
  double start, finish;
  double *r;
  double *t;
};
OdcReturnVal
srev_new(ODC_METHOD_PARAMS)
{
  const OdcObject o = OdcSendSuper(self, &SurfRevFactoryRec, "new", 0, 0, 0, 0, 0);
  auto &s = rec<SurfRevRec>(o);
  s.num_objects = a1 > 0 ? int(a1) : 0;
  s.line = OdcObject(a2);
  s.objects = copy_of(arg<OdcObject>(a3), s.num_objects);
  // The two limits are passed by address, as message arguments are OdcArg values and not doubles.
  // A null address means 0.0.
  s.start = arg<double>(a4) ? *arg<double>(a4) : 0.0;
  s.finish = arg<double>(a5) ? *arg<double>(a5) : 0.0;
  s.r = copy_of<double>(nullptr, 9);
  s.t = copy_of<double>(nullptr, 3);
  // Elements 0, 4 and 8 are the diagonal, so with the zeroed rest the object starts with the
  // identity and no translation until setTrans is sent.
  s.r[0] = s.r[4] = s.r[8] = 1.0;
  return o;
}
OdcReturnVal
srev_get(ODC_METHOD_PARAMS)
{
  const auto &s = rec<SurfRevRec>(self);
  put(a1, s.num_objects);
  put(a2, s.line);
  // Hands out the holder's own array, not a copy: the caller must not release it or use it after
  // "free". It is null when the count is 0.
  put(a3, s.objects);
  put(a4, s.start);
  put(a5, s.finish);
  return 1;
}
// Overwrites the existing blocks, and a null argument keeps that part as it was. Pointers obtained
// earlier from getTrans therefore stay valid and show the new values.
OdcReturnVal
srev_set_trans(ODC_METHOD_PARAMS)
{
  auto &s = rec<SurfRevRec>(self);
  if (arg<double>(a1))
    std::memcpy(s.r, arg<double>(a1), 9 * sizeof(double));
  if (arg<double>(a2))
    std::memcpy(s.t, arg<double>(a2), 3 * sizeof(double));
  return self;
}
OdcReturnVal
srev_get_trans(ODC_METHOD_PARAMS)
{
  const auto &s = rec<SurfRevRec>(self);
  // The outputs are pointers to the nine and three doubles inside the holder, so the caller passes
  // the address of a double pointer and writes through it change the holder.
  put(a1, s.r);
  put(a2, s.t);
  return 1;
}
OdcReturnVal
srev_free(ODC_METHOD_PARAMS)
{
  auto &s = rec<SurfRevRec>(self);
  drop(s.objects);
  drop(s.r);
  drop(s.t);
  return OdcSendSuper(self, &SurfRevClassRec, "free", 0, 0, 0, 0, 0);
}
const OdcSelEntry srev_sels[] = {{"getSurf", srev_get},
                                 {"setTrans", srev_set_trans},
                                 {"getTrans", srev_get_trans},
                                 {"free", srev_free}};
const OdcSelEntry srev_fsels[] = {{"new", srev_new}};

} // namespace

// Registers a class under OdcObject with its instance size, instance selectors and factory
// selectors. Stem serves as both the symbol and, through #Stem, the class name. std::size counts
// the tables, so a new selector needs only its table entry.
#define HOLDER(Stem, Rec, sels, fsels)                                                             \
  ODC_DEFINE_CLASS(Stem, #Stem, OdcObject, sizeof(Rec), sels, std::size(sels), nullptr, 0, fsels,  \
                   std::size(fsels))
HOLDER(IgesTopology, TopologyRec, top_sels, top_fsels);
HOLDER(IgesCompCrv, CompCrvRec, comp_sels, comp_fsels);
HOLDER(IgesCrvOnParamSurf, CopsRec, cops_sels, cops_fsels);
HOLDER(IgesEdge, EdgeRec, edge_sels, edge_fsels);
HOLDER(IgesFace, FaceRec, face_sels, face_fsels);
HOLDER(IgesLoop, LoopRec, loop_sels, loop_fsels);
// IgesMsbo and IgesShell register the same record, which lets the flagged_ methods serve both
// selector tables.
HOLDER(IgesMsbo, FlaggedRec, msbo_sels, msbo_fsels);
HOLDER(IgesShell, FlaggedRec, shell_sels, shell_fsels);
HOLDER(IgesTrimParamSurf, TrimRec, trim_sels, trim_fsels);
HOLDER(IgesVertex, VertexRec, vert_sels, vert_fsels);
HOLDER(SurfRev, SurfRevRec, srev_sels, srev_fsels);
#undef HOLDER
