// The mesh adjacency store: planar meshes of polygonal faces as vertex loops, the face across
// every edge and the faces around every vertex, with their adding, deleting and queries.
#include "Msh/mdb.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdio>
#include <initializer_list>
#include <tuple>
#include <vector>

// The bucket entry of every vertex by its key, so that a vertex is found without walking its
// bucket; the buckets keep their order, which the smoothing and the edge numbering follow.
struct mdbSlotIndex {
  std::vector<lstPos> entry; // the list entry holding the vertex's mdbSlotData, or null
  // Since the store was made or cleared, faces were only added, each under a key above the
  // one before: the face table in key order is then the order of adding, which fixes the
  // order of every vertex's faces and of every bucket.
  bool added_in_key_order = true;
  mdbFace last_added = -1;
  // A compact copy of the loop of every face of three or four vertices, by face key (0
  // vertices: none, the face's list holds the loop). The faces around a vertex are read from
  // here where their lists lie scattered over the heap.
  struct Loop {
    int n;
    int vt[4];
  };
  std::vector<Loop> loops;
  // A compact copy of the faces around every vertex, by vertex key, in the order of its list
  // (n -1: more than fit, the list alone holds them; 0: no faces).
  struct Faces {
    int n;
    int face[7];
  };
  std::vector<Faces> faces;
  // The room of the buckets, of every vertex's list of faces and of every face's loop: freeing
  // the store gives it back at once instead of entry by entry.
  lstPool pool = nullptr;
};

namespace {

// Scratch loops, kept for the life of the program and reused by every call.
struct Scratch {
  tblKey *keys[3];
  int room[3];
};
Scratch scratch = {};

tblKey *
scratch_keys(int which, int n)
{
  if (n > scratch.room[which]) {
    const int room = n < 16 ? 16 : 2 * n;
    scratch.keys[which] = static_cast<tblKey *>(
        utl_realloc(scratch.keys[which], static_cast<size_t>(room) * sizeof(tblKey)));
    scratch.room[which] = room;
  }
  return scratch.keys[which];
}

mdbFTBEntry *
face_entry(mdbMesh mesh, mdbFace face)
{
  if (face < 0 || !tblVALIDKEY(mesh->faceTB, face))
    return nullptr;
  tblPtr data;
  tblGET(mesh->faceTB, face, &data);
  return reinterpret_cast<mdbFTBEntry *>(data);
}

mdbFaceStruct *
loop_at(lstHandle loop, lstPos pos)
{
  lstPtr data;
  lstRETRIEVE(loop, pos, &data);
  return reinterpret_cast<mdbFaceStruct *>(data);
}

// The tails of a face's loop into scratch buffer `which`; the count.
int
loop_keys(const mdbFTBEntry *f, int which, tblKey **out)
{
  lstHandle loop = f->face_info;
  tblKey *k = scratch_keys(which, lstSIZE(loop));
  int n = 0;
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p))
    k[n++] = loop_at(loop, p)->tail;
  *out = k;
  return n;
}

lstPos
indexed_entry(mdbMesh mesh, mdbVt vt)
{
  const std::vector<lstPos> &e = mesh->slot_index->entry;
  return vt < static_cast<mdbVt>(e.size()) ? e[static_cast<size_t>(vt)] : nullptr;
}

void
set_indexed_entry(mdbMesh mesh, mdbVt vt, lstPos entry)
{
  std::vector<lstPos> &e = mesh->slot_index->entry;
  if (vt >= static_cast<mdbVt>(e.size()))
    e.resize(static_cast<size_t>(vt) + 1 + e.size() / 2, nullptr);
  e[static_cast<size_t>(vt)] = entry;
}

// Records (or, for n 0, forgets) the compact loop of a face; loops of other sizes, or with keys
// beyond 32 bits, are left to the face's list.
void
set_compact_loop(mdbMesh mesh, mdbFace face, int n, const tblKey *vt)
{
  std::vector<mdbSlotIndex::Loop> &loops = mesh->slot_index->loops;
  if (face < 0)
    return;
  if (static_cast<size_t>(face) >= loops.size()) {
    if (n == 0)
      return;
    loops.resize(static_cast<size_t>(face) + 1 + loops.size() / 2, {0, {0, 0, 0, 0}});
  }
  mdbSlotIndex::Loop &l = loops[static_cast<size_t>(face)];
  l.n = 0;
  if (n < 3 || n > 4)
    return;
  for (int i = 0; i < n; ++i) {
    if (vt[i] < 0 || vt[i] > 0x7fffffff)
      return;
    l.vt[i] = static_cast<int>(vt[i]);
  }
  l.n = n;
}

// The compact loop of a face, or null (then its list holds the loop).
const mdbSlotIndex::Loop *
compact_loop(mdbMesh mesh, mdbFace face)
{
  const std::vector<mdbSlotIndex::Loop> &loops = mesh->slot_index->loops;
  if (face < 0 || static_cast<size_t>(face) >= loops.size() ||
      loops[static_cast<size_t>(face)].n == 0)
    return nullptr;
  return &loops[static_cast<size_t>(face)];
}

// The compact copy of the faces around a vertex, or null when its list alone holds them.
mdbSlotIndex::Faces *
compact_faces(mdbMesh mesh, mdbVt vt)
{
  std::vector<mdbSlotIndex::Faces> &all = mesh->slot_index->faces;
  if (vt < 0 || static_cast<size_t>(vt) >= all.size() || all[static_cast<size_t>(vt)].n < 0)
    return nullptr;
  return &all[static_cast<size_t>(vt)];
}

// The copy of a vertex that has just got its first face.
void
start_compact_faces(mdbMesh mesh, mdbVt vt, mdbFace face)
{
  std::vector<mdbSlotIndex::Faces> &all = mesh->slot_index->faces;
  if (vt < 0)
    return;
  if (static_cast<size_t>(vt) >= all.size())
    all.resize(static_cast<size_t>(vt) + 1 + all.size() / 2, {0, {0, 0, 0, 0, 0, 0, 0}});
  mdbSlotIndex::Faces &f = all[static_cast<size_t>(vt)];
  f.n = face >= 0 && face <= 0x7fffffff ? 1 : -1;
  f.face[0] = static_cast<int>(face);
}

// The bucket entry of a vertex, with the position that designates it; null when unused.
mdbSlotData *
find_slot(mdbMesh mesh, mdbVt vt, lstPos *where)
{
  if (vt < 0)
    return nullptr;
  const lstPos entry = indexed_entry(mesh, vt);
  if (!entry)
    return nullptr;
  if (where) {
    // The position designating an entry is the one before it: only a deletion asks for it.
    lstHandle bucket = mesh->adjFace[vt % mesh->num_slots];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p))
      if (p->next == entry) {
        *where = p;
        break;
      }
  }
  return reinterpret_cast<mdbSlotData *>(entry->data);
}

mdbFace
face_at(lstHandle adj, lstPos p)
{
  lstPtr data;
  lstRETRIEVE(adj, p, &data);
  return *reinterpret_cast<mdbFace *>(data);
}

bool
has_directed_edge(const tblKey *loop, int n, tblKey a, tblKey b)
{
  for (int i = 0; i < n; ++i)
    if (loop[i] == a && loop[(i + 1) % n] == b)
      return true;
  return false;
}

lstBoolean
same_face(lstPtr a, lstPtr b)
{
  return *reinterpret_cast<mdbFace *>(a) == *reinterpret_cast<mdbFace *>(b) ? lstTrue : lstFalse;
}

bool
get_point(tblHandle vtTB, tblKey key, mdbPt **pt)
{
  if (!tblVALIDKEY(vtTB, key))
    return false;
  tblPtr data;
  tblGET(vtTB, key, &data);
  *pt = reinterpret_cast<mdbPt *>(data);
  return true;
}

bool
ccw(const mdbPt *a, const mdbPt *b, const mdbPt *c)
{
  return (b->u - a->u) * (c->v - a->v) - (b->v - a->v) * (c->u - a->u) > 0.0f;
}

void
free_buckets_content(mdbMesh mesh)
{
  for (int b = 0; b < mesh->num_slots; ++b) {
    lstHandle bucket = mesh->adjFace[b];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
      lstPtr data;
      lstRETRIEVE(bucket, p, &data);
      lstFREE(&reinterpret_cast<mdbSlotData *>(data)->adj_faces);
    }
    lstCLEAR(bucket);
  }
  mesh->slot_index->entry.clear();
}

void
free_faces_content(mdbMesh mesh)
{
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &data, &key); ok;
       ok = tblNEXT(mesh->faceTB, &data, &key))
    lstFREE(&reinterpret_cast<mdbFTBEntry *>(data)->face_info);
}

} // namespace

mdbBoolean
mdbError(const char *routine, const char *text)
{
  utl_echo_printf("\nError occurred in mdb file, routine: %s().\n", routine);
  utl_echo_printf("\tFailing message: %s\n", text);
  return mdbFalse;
}

mdbBoolean
mdbNewMesh(mdbMesh *mesh, int est_num_elems, int est_num_nodes)
{
  if (est_num_nodes < 1)
    return mdbError("mdbNewMesh", "A store needs at least one vertex bucket.");
  mdbState *m = static_cast<mdbState *>(utl_malloc(sizeof(mdbState)));
  tblINIT(&m->faceTB, sizeof(mdbFTBEntry), est_num_elems > 0 ? est_num_elems : 1);
  m->num_slots = est_num_nodes;
  m->adjFace =
      static_cast<lstHandle *>(utl_malloc(static_cast<size_t>(est_num_nodes) * sizeof(lstHandle)));
  m->slot_index = new mdbSlotIndex;
  lstPoolINIT(&m->slot_index->pool);
  for (int b = 0; b < est_num_nodes; ++b)
    lstINIT_IN(&m->adjFace[b], sizeof(mdbSlotData), m->slot_index->pool);
  *mesh = m;
  return mdbTrue;
}

void
mdbFreeMesh(mdbMesh *mesh)
{
  if (!mesh || !*mesh)
    return;
  mdbMesh m = *mesh;
  tblFREE(&m->faceTB);
  utl_free(m->adjFace);
  lstPoolFREE(&m->slot_index->pool); // every list of the store with it
  delete m->slot_index;
  utl_free(m);
  *mesh = nullptr;
}

void
mdbClearMesh(mdbMesh mesh)
{
  free_faces_content(mesh);
  tblCLEAR(mesh->faceTB);
  free_buckets_content(mesh);
  mesh->slot_index->added_in_key_order = true;
  mesh->slot_index->last_added = -1;
  mesh->slot_index->loops.clear();
  mesh->slot_index->faces.clear();
}

namespace {

mdbBoolean add_face(mdbMesh mesh,
                    int num_vts,
                    const tblKey *vt_key,
                    mdbFace *newf_key,
                    bool orientation_test,
                    bool from_lists);

} // namespace

mdbBoolean
mdbAddFace(mdbMesh mesh, int num_vts, const tblKey *vt_key, mdbFace *newf_key)
{
  return add_face(mesh, num_vts, vt_key, newf_key, true, false);
}

namespace {

mdbBoolean
// from_lists: the loops around are read from the faces' lists, not from their compact copies
// (the merge reads the lists it merges, and so judges its result by them too).
add_face(mdbMesh mesh,
         int num_vts,
         const tblKey *vt_key,
         mdbFace *newf_key,
         bool orientation_test,
         bool from_lists)
{
  if (num_vts < 3)
    return mdbError("mdbAddFace", "A face needs at least three vertices.");
  for (int i = 0; i < num_vts; ++i)
    if (vt_key[i] < 0)
      return mdbError("mdbAddFace", "Vertex key out of range.");

  // The faces around each vertex of the loop, with their loops, gathered once for the steps
  // below (the store does not change before step 4).
  struct Around {
    mdbFace face;
    size_t first;
    int n;
  };
  static std::vector<Around> around;
  static std::vector<tblKey> around_keys;
  static std::vector<size_t> vt_first;
  around.clear();
  around_keys.clear();
  vt_first.assign(static_cast<size_t>(num_vts) + 1, 0);
  // The vertices' records lie apart in memory: they are all asked for before the first is used,
  // and a record is read only where the compact copy of its faces does not do.
  static std::vector<lstPos> entries;
  entries.assign(static_cast<size_t>(num_vts), nullptr);
  for (int i = 0; i < num_vts; ++i)
    if ((entries[static_cast<size_t>(i)] = indexed_entry(mesh, vt_key[i]))) {
      __builtin_prefetch(entries[static_cast<size_t>(i)]);
      if (static_cast<size_t>(vt_key[i]) < mesh->slot_index->faces.size())
        __builtin_prefetch(&mesh->slot_index->faces[static_cast<size_t>(vt_key[i])]);
    }
  static std::vector<mdbFace> faces_around;
  for (int i = 0; i < num_vts; ++i) {
    vt_first[static_cast<size_t>(i)] = around.size();
    if (!entries[static_cast<size_t>(i)])
      continue;
    faces_around.clear();
    const mdbSlotIndex::Faces *cf = from_lists ? nullptr : compact_faces(mesh, vt_key[i]);
    if (cf) {
      faces_around.assign(cf->face, cf->face + cf->n);
    } else {
      const mdbSlotData *s = find_slot(mesh, vt_key[i], nullptr);
      for (lstPos a = lstFIRST(s->adj_faces); a != lstEND(s->adj_faces);
           a = lstNEXT(s->adj_faces, a))
        faces_around.push_back(face_at(s->adj_faces, a));
    }
    for (const mdbFace g : faces_around) {
      const size_t first = around_keys.size();
      if (const mdbSlotIndex::Loop *l = from_lists ? nullptr : compact_loop(mesh, g)) {
        around_keys.insert(around_keys.end(), l->vt, l->vt + l->n);
      } else {
        mdbFTBEntry *ge = face_entry(mesh, g);
        if (!ge)
          continue;
        lstHandle loop = ge->face_info;
        for (lstPos q = lstFIRST(loop); q != lstEND(loop); q = lstNEXT(loop, q))
          around_keys.push_back(loop_at(loop, q)->tail);
      }
      around.push_back({g, first, static_cast<int>(around_keys.size() - first)});
    }
  }
  vt_first[static_cast<size_t>(num_vts)] = around.size();

  // 1. A face repeating a directed edge of a face around one of its vertices is refused.
  for (size_t f = 0; f < around.size() && orientation_test; ++f) {
    const tblKey *k = around_keys.data() + around[f].first;
    const int n = around[f].n;
    for (int j = 0; j < n; ++j)
      if (has_directed_edge(vt_key, num_vts, k[j], k[(j + 1) % n]))
        return mdbError("mdbAddFace", "Adding inconsistently oriented face.");
  }

  // 2.-3. The loop with the face across each edge: the face holding the reverse edge q -> p,
  // searched around p and then around q.
  mdbFTBEntry entry;
  lstINIT_IN(&entry.face_info, sizeof(mdbFaceStruct), mesh->slot_index->pool);
  tblKey *opp = scratch_keys(2, num_vts);
  for (int i = 0; i < num_vts; ++i) {
    const int next = (i + 1) % num_vts;
    const tblKey p = vt_key[i], q = vt_key[next];
    opp[i] = -1;
    for (int at : {i, next}) {
      for (size_t f = vt_first[static_cast<size_t>(at)];
           f < vt_first[static_cast<size_t>(at) + 1] && opp[i] < 0; ++f) {
        const tblKey *k = around_keys.data() + around[f].first;
        const int n = around[f].n;
        for (int j = 0; j < n; ++j)
          if (k[j] == q && k[(j + 1) % n] == p) {
            opp[i] = around[f].face;
            break;
          }
      }
      if (opp[i] >= 0)
        break;
    }
    mdbFaceStruct fs = {p, opp[i]};
    lstINSERT(entry.face_info, reinterpret_cast<lstPtr>(&fs), lstEND(entry.face_info));
  }
  mdbFace key;
  tblADD(mesh->faceTB, reinterpret_cast<tblPtr>(&entry), &key);
  if (key <= mesh->slot_index->last_added)
    mesh->slot_index->added_in_key_order = false;
  mesh->slot_index->last_added = key;
  set_compact_loop(mesh, key, num_vts, vt_key);

  // 4. The neighbours name the new face across the reverse edges.
  for (int i = 0; i < num_vts; ++i) {
    mdbFTBEntry *ge = face_entry(mesh, opp[i]);
    if (!ge)
      continue;
    const tblKey p = vt_key[i], q = vt_key[(i + 1) % num_vts];
    lstHandle loop = ge->face_info;
    for (lstPos pos = lstFIRST(loop); pos != lstEND(loop); pos = lstNEXT(loop, pos)) {
      mdbFaceStruct *fs = loop_at(loop, pos);
      // The successor of the entry pos designates is the entry after it, cyclically.
      const lstPos nx = lstNEXT(loop, pos) != lstEND(loop) ? lstNEXT(loop, pos) : lstFIRST(loop);
      if (fs->tail == q && loop_at(loop, nx)->tail == p) {
        fs->rt_face = key;
        break;
      }
    }
  }

  // 5. The vertices know the new face.
  for (int i = 0; i < num_vts; ++i) {
    mdbSlotData *s = find_slot(mesh, vt_key[i], nullptr);
    if (s) {
      mdbSlotIndex::Faces *cf = compact_faces(mesh, vt_key[i]);
      if (!cf) {
        lstINSERT_UNIQUE(s->adj_faces, reinterpret_cast<lstPtr>(&key), lstEND(s->adj_faces),
                         same_face);
        continue;
      }
      bool listed = false;
      for (int j = 0; j < cf->n && !listed; ++j)
        listed = cf->face[j] == key;
      if (listed)
        continue;
      lstINSERT(s->adj_faces, reinterpret_cast<lstPtr>(&key), lstEND(s->adj_faces));
      if (cf->n < 7 && key <= 0x7fffffff)
        cf->face[cf->n++] = static_cast<int>(key);
      else
        cf->n = -1;
    } else {
      mdbSlotData sd;
      sd.vt = vt_key[i];
      sd.private_number = -1;
      lstINIT_IN(&sd.adj_faces, sizeof(mdbFace), mesh->slot_index->pool);
      lstINSERT(sd.adj_faces, reinterpret_cast<lstPtr>(&key), lstEND(sd.adj_faces));
      lstHandle bucket = mesh->adjFace[vt_key[i] % mesh->num_slots];
      lstINSERT(bucket, reinterpret_cast<lstPtr>(&sd), lstEND(bucket));
      set_indexed_entry(mesh, vt_key[i], lstEND(bucket));
      start_compact_faces(mesh, vt_key[i], key);
    }
  }
  if (newf_key)
    *newf_key = key;
  return mdbTrue;
}

} // namespace

mdbBoolean
mdbDeleteFace(mdbMesh mesh, mdbFace face)
{
  mdbFTBEntry *fe = face_entry(mesh, face);
  if (!fe)
    return mdbError("mdbDeleteFace", "Given face not in fTB.");
  mesh->slot_index->added_in_key_order = false;
  set_compact_loop(mesh, face, 0, nullptr);
  lstHandle loop = fe->face_info;
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p)) {
    mdbFTBEntry *ge = face_entry(mesh, loop_at(loop, p)->rt_face);
    if (!ge || ge == fe)
      continue;
    lstHandle gl = ge->face_info;
    for (lstPos q = lstFIRST(gl); q != lstEND(gl); q = lstNEXT(gl, q))
      if (loop_at(gl, q)->rt_face == face)
        loop_at(gl, q)->rt_face = -1;
  }
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p)) {
    mdbSlotData *s = find_slot(mesh, loop_at(loop, p)->tail, nullptr);
    if (!s)
      continue;
    lstPos at;
    if (lstINLIST(s->adj_faces, reinterpret_cast<lstPtr>(&face), same_face, &at))
      lstDELETE(s->adj_faces, at);
    if (mdbSlotIndex::Faces *cf = compact_faces(mesh, s->vt)) {
      int kept = 0;
      bool gone = false; // the first entry of the face only, as in the list
      for (int j = 0; j < cf->n; ++j) {
        if (!gone && cf->face[j] == face) {
          gone = true;
          continue;
        }
        cf->face[kept++] = cf->face[j];
      }
      cf->n = kept;
    }
    if (lstSIZE(s->adj_faces) == 0) {
      const mdbVt vt = s->vt;
      lstPos where = nullptr;
      find_slot(mesh, vt, &where);
      lstFREE(&s->adj_faces);
      set_indexed_entry(mesh, vt, nullptr);
      if (static_cast<size_t>(vt) < mesh->slot_index->faces.size())
        mesh->slot_index->faces[static_cast<size_t>(vt)].n = 0;
      lstDELETE(mesh->adjFace[vt % mesh->num_slots], where);
    }
  }
  lstFREE(&fe->face_info);
  tblDELETE(mesh->faceTB, face);
  return mdbTrue;
}

mdbBoolean
mdbMerge2Faces(mdbMesh mesh, mdbFace f1, mdbFace f2, mdbFace *newf_key)
{
  mdbFTBEntry *e1 = face_entry(mesh, f1);
  mdbFTBEntry *e2 = face_entry(mesh, f2);
  if (!e1 || !e2)
    return mdbError("mdbMerge2Faces", "Given faces not both in fTB.");
  lstPos s1, s2;
  if (!mdbFaceAdjFace(mesh, f2, f1, &s1) || !mdbFaceAdjFace(mesh, f1, f2, &s2))
    return mdbError("mdbMerge2Faces", "Given faces not adjacent.");

  // The union: each face's tails after its first shared edge's entry, cyclically, up to it.
  const int n1 = lstSIZE(e1->face_info), n2 = lstSIZE(e2->face_info);
  const int n = n1 + n2 - 2;
  tblKey *merged = static_cast<tblKey *>(utl_malloc(sizeof(tblKey) * (n1 + n2 + n)));
  tblKey *old1 = merged + n, *old2 = old1 + n1;
  int m = 0;
  for (auto [loop, start, old, cnt] :
       {std::tuple{e1->face_info, s1, old1, n1}, std::tuple{e2->face_info, s2, old2, n2}}) {
    int k = 0;
    for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p))
      old[k++] = loop_at(loop, p)->tail;
    const int at = lstSLOT(loop, start) - 1; // index of the shared edge's entry
    for (int j = 1; j < cnt; ++j)
      merged[m++] = old[(at + j) % cnt];
  }

  mdbDeleteFace(mesh, f1);
  mdbDeleteFace(mesh, f2);
  mdbFace key;
  if (!add_face(mesh, n, merged, &key, true, true)) {
    // Put both faces back as they were, under their own keys: f2's slot was freed last, so it
    // comes first. They held these loops a moment ago, so they are not tested again.
    mdbFace k2, k1;
    add_face(mesh, n2, old2, &k2, false, true);
    add_face(mesh, n1, old1, &k1, false, true);
    utl_free(merged);
    return mdbError("mdbMerge2Faces", "Merged face refused; both faces restored.");
  }
  utl_free(merged);
  if (newf_key)
    *newf_key = key;
  return mdbTrue;
}

mdbBoolean
mdbVtAdjFace(mdbMesh mesh, mdbVt vt, mdbFace face, lstPos *pos)
{
  mdbFTBEntry *fe = face_entry(mesh, face);
  if (!fe)
    return mdbError("mdbVtAdjFace", "Given face not in fTB.");
  lstHandle loop = fe->face_info;
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p))
    if (loop_at(loop, p)->tail == vt) {
      if (pos)
        *pos = p;
      return mdbTrue;
    }
  return mdbFalse;
}

mdbBoolean
mdbFaceAdjFace(mdbMesh mesh, mdbFace adj_face, mdbFace face, lstPos *pos)
{
  mdbFTBEntry *fe = face_entry(mesh, face);
  if (!fe)
    return mdbError("mdbFaceAdjFace", "Given face not in fTB.");
  if (adj_face < 0)
    return mdbFalse;
  lstHandle loop = fe->face_info;
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p))
    if (loop_at(loop, p)->rt_face == adj_face) {
      if (pos)
        *pos = p;
      return mdbTrue;
    }
  return mdbFalse;
}

mdbBoolean
mdbVtPresent(mdbMesh mesh, mdbVt vt, lstHandle *adj)
{
  mdbSlotData *s = find_slot(mesh, vt, nullptr);
  if (!s)
    return mdbFalse;
  if (adj)
    *adj = s->adj_faces;
  return mdbTrue;
}

mdbBoolean
mdbInternalVt(mdbMesh mesh, mdbVt vt)
{
  mdbSlotData *s = find_slot(mesh, vt, nullptr);
  if (!s)
    return mdbTrue;
  for (lstPos a = lstFIRST(s->adj_faces); a != lstEND(s->adj_faces); a = lstNEXT(s->adj_faces, a)) {
    mdbFTBEntry *fe = face_entry(mesh, face_at(s->adj_faces, a));
    if (!fe)
      continue;
    lstHandle loop = fe->face_info;
    for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p)) {
      const mdbFaceStruct *fs = loop_at(loop, p);
      if (fs->tail == vt && fs->rt_face == -1)
        return mdbFalse;
    }
  }
  return mdbTrue;
}

int
mdbNumFaces(mdbMesh mesh)
{
  return tblSIZE(mesh->faceTB);
}

int
mdbNumVts(mdbMesh mesh)
{
  int n = 0;
  for (int b = 0; b < mesh->num_slots; ++b)
    n += lstSIZE(mesh->adjFace[b]);
  return n;
}

int
mdbNumVtsOnFace(mdbMesh mesh, mdbFace face)
{
  if (face == -1)
    return 0;
  mdbFTBEntry *fe = face_entry(mesh, face);
  if (!fe) {
    mdbError("mdbNumVtsOnFace", "Given face not in fTB.");
    return 0;
  }
  return lstSIZE(fe->face_info);
}

int
mdbNumFacesAdjVt(mdbMesh mesh, mdbVt vt)
{
  mdbSlotData *s = find_slot(mesh, vt, nullptr);
  return s ? lstSIZE(s->adj_faces) : 0;
}

mdbBoolean
mdbConsistent(mdbMesh mesh, tblHandle vtTB)
{
  mdbBoolean all = mdbTrue;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &data, &key); ok;
       ok = tblNEXT(mesh->faceTB, &data, &key)) {
    tblKey compact[4];
    tblKey *k = compact;
    int n;
    if (const mdbSlotIndex::Loop *l = compact_loop(mesh, key)) {
      n = l->n;
      for (int i = 0; i < n; ++i)
        compact[i] = l->vt[i];
    } else {
      n = loop_keys(reinterpret_cast<mdbFTBEntry *>(data), 0, &k);
    }
    if (n != 3 && n != 4)
      continue;
    mdbPt *p[4];
    bool found = true;
    for (int i = 0; i < n; ++i)
      found = get_point(vtTB, k[i], &p[i]) && found;
    if (!found) {
      all = mdbFalse;
      continue;
    }
    bool pass;
    if (n == 3)
      pass = ccw(p[0], p[1], p[2]);
    else
      pass = (ccw(p[0], p[1], p[3]) && ccw(p[1], p[2], p[3])) ||
             (ccw(p[0], p[1], p[2]) && ccw(p[2], p[3], p[0]));
    if (!pass)
      all = mdbFalse;
  }
  return all;
}

namespace {

// What the smoothing moves: the vertices to move, in bucket order, and the neighbours of each
// (every other vertex of every face around, each once, in the order met), by key.
struct SmoothPlan {
  struct Mover {
    mdbPt *pt;
    tblKey vt;
    size_t first, count;
  };
  std::vector<Mover> movers;
  std::vector<tblKey> around;
  bool unknown_kind = false; // the first pass ends after the movers gathered, and so does all
};

// The vertex's part of the plan: mdbFalse for a vertex of an unknown kind (the gathering ends).
bool
plan_vertex(SmoothPlan *plan, tblHandle vtTB, int semiflag, tblKey vt)
{
  mdbPt *pt;
  if (!get_point(vtTB, vt, &pt))
    return true;
  const int kind = pt->m_type_mdb;
  if (kind < 0 || kind > 3) {
    plan->unknown_kind = true;
    return false;
  }
  if (kind == 1 || kind == 3 || (kind == 2 && !semiflag))
    return true;
  plan->movers.push_back({pt, vt, plan->around.size(), 0});
  return true;
}

void
plan_neighbour(SmoothPlan *plan, tblHandle vtTB, tblKey k)
{
  SmoothPlan::Mover &m = plan->movers.back();
  if (k == m.vt)
    return;
  for (size_t j = m.first; j < m.first + m.count; ++j)
    if (plan->around[j] == k)
      return;
  if (!tblVALIDKEY(vtTB, k))
    return;
  plan->around.push_back(k);
  ++m.count;
}

// The plan from the buckets and the lists of faces around each vertex.
void
plan_from_lists(SmoothPlan *plan, mdbMesh mesh, tblHandle vtTB, int semiflag)
{
  for (int b = 0; b < mesh->num_slots; ++b) {
    lstHandle bucket = mesh->adjFace[b];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
      lstPtr data;
      lstRETRIEVE(bucket, p, &data);
      const mdbSlotData *s = reinterpret_cast<mdbSlotData *>(data);
      const size_t had = plan->movers.size();
      if (!plan_vertex(plan, vtTB, semiflag, s->vt))
        return;
      if (plan->movers.size() == had)
        continue;
      for (lstPos a = lstFIRST(s->adj_faces); a != lstEND(s->adj_faces);
           a = lstNEXT(s->adj_faces, a)) {
        mdbFTBEntry *fe = face_entry(mesh, face_at(s->adj_faces, a));
        if (!fe)
          continue;
        lstHandle loop = fe->face_info;
        for (lstPos q = lstFIRST(loop); q != lstEND(loop); q = lstNEXT(loop, q))
          plan_neighbour(plan, vtTB, loop_at(loop, q)->tail);
      }
    }
  }
}

// The same plan from one walk of the face table, for a store whose faces were added in key
// order and never deleted: a vertex's faces are then its faces in key order, and a bucket
// holds its vertices in the order they first appear in the faces in key order. The face loops
// are read one after the other, the neighbours of every vertex are gathered in key order
// (where neighbours lie near in memory), and only the copying of the movers' lists follows
// the buckets. mdbFalse, with nothing planned, for keys beyond the 32-bit range.
bool
plan_from_faces(SmoothPlan *plan, mdbMesh mesh, tblHandle vtTB, int semiflag)
{
  std::vector<int> loops;           // every face's loop, face after face
  std::vector<unsigned> loop_first; // per face (in key order): where its loop starts
  tblKey top = -1;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &data, &key); ok;
       ok = tblNEXT(mesh->faceTB, &data, &key)) {
    loop_first.push_back(static_cast<unsigned>(loops.size()));
    lstHandle loop = reinterpret_cast<mdbFTBEntry *>(data)->face_info;
    for (lstPos q = lstFIRST(loop); q != lstEND(loop); q = lstNEXT(loop, q)) {
      const tblKey vt = loop_at(loop, q)->tail;
      if (vt >= 0x7fffffff || loops.size() >= 0x7fffffffu)
        return false;
      loops.push_back(static_cast<int>(vt));
      top = vt > top ? vt : top;
    }
  }
  loop_first.push_back(static_cast<unsigned>(loops.size()));
  const size_t faces = loop_first.size() - 1, vts = static_cast<size_t>(top + 1);
  // The faces of every vertex (each once, in key order) and the vertices by first appearance.
  std::vector<unsigned> face_first(vts + 1, 0);
  std::vector<int> appearance;
  std::vector<int> last_face(vts, -1);
  for (size_t f = 0; f < faces; ++f)
    for (size_t i = loop_first[f]; i < loop_first[f + 1]; ++i) {
      const int vt = loops[i];
      if (last_face[static_cast<size_t>(vt)] == static_cast<int>(f))
        continue;
      if (last_face[static_cast<size_t>(vt)] < 0)
        appearance.push_back(vt);
      last_face[static_cast<size_t>(vt)] = static_cast<int>(f);
      ++face_first[static_cast<size_t>(vt) + 1];
    }
  for (size_t v = 0; v < vts; ++v)
    face_first[v + 1] += face_first[v];
  std::vector<int> faces_of(face_first[vts]);
  {
    std::vector<unsigned> fill(face_first.begin(), face_first.end() - 1);
    last_face.assign(vts, -1);
    for (size_t f = 0; f < faces; ++f)
      for (size_t i = loop_first[f]; i < loop_first[f + 1]; ++i) {
        const size_t vt = static_cast<size_t>(loops[i]);
        if (last_face[vt] == static_cast<int>(f))
          continue;
        last_face[vt] = static_cast<int>(f);
        faces_of[fill[vt]++] = static_cast<int>(f);
      }
  }
  // In key order: what each vertex is (0 not in the table, 1 staying, 2 moving, 3 of an
  // unknown kind) and the neighbours of each one that moves.
  std::vector<char> role(vts, 0);
  std::vector<mdbPt *> pts(vts, nullptr);
  std::vector<size_t> near_first(vts + 1, 0);
  std::vector<int> nears;
  for (size_t v = 0; v < vts; ++v) {
    near_first[v] = nears.size();
    if (face_first[v] == face_first[v + 1] || !get_point(vtTB, static_cast<tblKey>(v), &pts[v]))
      continue;
    const int kind = pts[v]->m_type_mdb;
    if (kind < 0 || kind > 3) {
      role[v] = 3;
      continue;
    }
    if (kind == 1 || kind == 3 || (kind == 2 && !semiflag)) {
      role[v] = 1;
      continue;
    }
    role[v] = 2;
    const size_t first = nears.size();
    for (size_t n = face_first[v]; n < face_first[v + 1]; ++n) {
      const size_t f = static_cast<size_t>(faces_of[n]);
      for (size_t i = loop_first[f]; i < loop_first[f + 1]; ++i) {
        const int k = loops[i];
        if (static_cast<size_t>(k) == v)
          continue;
        bool dup = false;
        for (size_t j = first; j < nears.size() && !dup; ++j)
          dup = nears[j] == k;
        if (!dup && tblVALIDKEY(vtTB, k))
          nears.push_back(k);
      }
    }
  }
  near_first[vts] = nears.size();
  // The buckets' order: by bucket, and within one by first appearance.
  const size_t slots = static_cast<size_t>(mesh->num_slots);
  std::vector<size_t> bucket_first(slots + 1, 0);
  for (int vt : appearance)
    ++bucket_first[static_cast<size_t>(vt % mesh->num_slots) + 1];
  for (size_t b = 0; b < slots; ++b)
    bucket_first[b + 1] += bucket_first[b];
  std::vector<int> order(appearance.size());
  for (int vt : appearance)
    order[bucket_first[static_cast<size_t>(vt % mesh->num_slots)]++] = vt;
  plan->around.reserve(nears.size());
  constexpr size_t kAhead = 8;
  for (size_t n = 0; n < order.size(); ++n) {
    if (n + 2 * kAhead < order.size()) {
      __builtin_prefetch(&role[static_cast<size_t>(order[n + 2 * kAhead])]);
      __builtin_prefetch(&near_first[static_cast<size_t>(order[n + 2 * kAhead])]);
      __builtin_prefetch(&pts[static_cast<size_t>(order[n + 2 * kAhead])]);
    }
    if (n + kAhead < order.size())
      __builtin_prefetch(nears.data() + near_first[static_cast<size_t>(order[n + kAhead])]);
    const size_t v = static_cast<size_t>(order[n]);
    if (role[v] == 3) {
      plan->unknown_kind = true;
      return true;
    }
    if (role[v] != 2)
      continue;
    plan->movers.push_back(
        {pts[v], static_cast<tblKey>(v), plan->around.size(), near_first[v + 1] - near_first[v]});
    plan->around.insert(plan->around.end(), nears.begin() + static_cast<long>(near_first[v]),
                        nears.begin() + static_cast<long>(near_first[v + 1]));
  }
  return true;
}

} // namespace

void
mdbCentroidSmooth(mdbMesh mesh, tblHandle vtTB, int semiflag)
{
  // The faces stay as they are while the points move: the plan is made once for the five
  // passes, which work on a compact copy of the points they touch (by key) and write the
  // moved points back at the end. Every point moves exactly as it would in place.
  SmoothPlan plan;
  if (!mesh->slot_index->added_in_key_order || !plan_from_faces(&plan, mesh, vtTB, semiflag))
    plan_from_lists(&plan, mesh, vtTB, semiflag);
  tblKey top = -1;
  for (const SmoothPlan::Mover &m : plan.movers)
    top = m.vt > top ? m.vt : top;
  for (tblKey k : plan.around)
    top = k > top ? k : top;
  struct UV {
    float u, v;
  };
  // The copy holds every point of the table up to the largest key planned, read in key order.
  std::vector<UV> uv(static_cast<size_t>(top + 1));
  for (tblKey k = 0; k <= top; ++k) {
    mdbPt *q = nullptr;
    if (get_point(vtTB, k, &q))
      uv[static_cast<size_t>(k)] = {q->u, q->v};
  }
  // The neighbours in the copy, in the plan's order.
  std::vector<UV *> near(plan.around.size());
  for (size_t i = 0; i < plan.around.size(); ++i)
    near[i] = &uv[static_cast<size_t>(plan.around[i])];
  // The points a mover reads are scattered over the copy: those of the mover some places
  // ahead are fetched while this one is summed.
  constexpr size_t kAhead = 8;
  const size_t movers = plan.movers.size();
  for (int pass = 0; pass < 5; ++pass) {
    for (size_t n = 0; n < movers; ++n) {
      if (n + kAhead < movers) {
        const SmoothPlan::Mover &ahead = plan.movers[n + kAhead];
        for (size_t i = ahead.first; i < ahead.first + ahead.count; ++i)
          __builtin_prefetch(near[i]);
        __builtin_prefetch(&uv[static_cast<size_t>(ahead.vt)], 1);
      }
      const SmoothPlan::Mover &m = plan.movers[n];
      if (m.count == 0)
        continue;
      float su = 0.0f, sv = 0.0f;
      for (size_t i = m.first; i < m.first + m.count; ++i) {
        su += near[i]->u;
        sv += near[i]->v;
      }
      UV &p = uv[static_cast<size_t>(m.vt)];
      p.u = su / static_cast<float>(m.count);
      p.v = sv / static_cast<float>(m.count);
    }
    if (plan.unknown_kind)
      break;
  }
  for (const SmoothPlan::Mover &m : plan.movers) {
    m.pt->u = uv[static_cast<size_t>(m.vt)].u;
    m.pt->v = uv[static_cast<size_t>(m.vt)].v;
  }
}

void
mdbEdgeTable(mdbMesh mesh, tblHandle *edge_table)
{
  int total = 0;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &data, &key); ok;
       ok = tblNEXT(mesh->faceTB, &data, &key))
    total += lstSIZE(reinterpret_cast<mdbFTBEntry *>(data)->face_info);
  tblINIT(edge_table, sizeof(mdbEdge), total > 0 ? total : 1);

  int num = 0;
  for (int b = 0; b < mesh->num_slots; ++b) {
    lstHandle bucket = mesh->adjFace[b];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
      lstPtr sd;
      lstRETRIEVE(bucket, p, &sd);
      reinterpret_cast<mdbSlotData *>(sd)->private_number = num++;
    }
  }
  // Pairs seen, one list of larger numbers per smaller number.
  lstHandle *seen = static_cast<lstHandle *>(utl_malloc(sizeof(lstHandle) * (num > 0 ? num : 1)));
  for (int i = 0; i < num; ++i)
    lstINIT(&seen[i], sizeof(int));
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &data, &key); ok;
       ok = tblNEXT(mesh->faceTB, &data, &key)) {
    tblKey *k;
    const int n = loop_keys(reinterpret_cast<mdbFTBEntry *>(data), 0, &k);
    for (int i = 0; i < n; ++i) {
      const tblKey a = k[i], c = k[(i + 1) % n];
      int ka = find_slot(mesh, a, nullptr)->private_number;
      int kc = find_slot(mesh, c, nullptr)->private_number;
      const int lo = ka < kc ? ka : kc, hi = ka < kc ? kc : ka;
      bool dup = false;
      for (lstPos q = lstFIRST(seen[lo]); q != lstEND(seen[lo]) && !dup; q = lstNEXT(seen[lo], q)) {
        lstPtr d;
        lstRETRIEVE(seen[lo], q, &d);
        dup = *reinterpret_cast<int *>(d) == hi;
      }
      if (dup)
        continue;
      int hv = hi;
      lstINSERT(seen[lo], reinterpret_cast<lstPtr>(&hv), lstEND(seen[lo]));
      mdbEdge e = {a, c};
      tblKey ek;
      tblADD(*edge_table, reinterpret_cast<tblPtr>(&e), &ek);
    }
  }
  for (int i = 0; i < num; ++i)
    lstFREE(&seen[i]);
  utl_free(seen);
}

void
mdbDumpFaceInfo(mdbMesh mesh, mdbFace face)
{
  mdbFTBEntry *fe = face_entry(mesh, face);
  if (!fe) {
    mdbError("mdbDumpFaceInfo", "Given face not in fTB.");
    return;
  }
  lstHandle loop = fe->face_info;
  std::printf("Info for face[key=%ld]   (%d verts)\n", face, lstSIZE(loop));
  for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p))
    std::printf("\ttail : %ld   rt_face : %ld\n", loop_at(loop, p)->tail,
                loop_at(loop, p)->rt_face);
}
