/*
 * Supplies test blocks as lists of boundary faces, feeds them one at a time to red_a_gextf, and
 * then reads the resulting five-level model back for checking. Reading goes through
 * red_hier_model, which switches the current level just long enough to fetch that level's model,
 * after which the entity rings are walked from the returned pointer. The link report and the text
 * snapshot both loop over the levels this way and print entities by number. The message log is
 * separate: it swaps the global message hook and keeps its texts in file-level state, so its
 * objects share one log.
 */
#include "Red/test/red_hier_fixture.h"

#include "Red/red_addmanif.h"
#include "Red/red_locate.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// A plane face on corners given counter-clockwise seen from outside: stored clockwise, the
// order in which exterior faces are given.
RedBlockFace
quad(std::vector<float> c)
{
  // Whole points are copied from the back, so A, B, C, D becomes D, C, B, A while x, y, z keep
  // their order inside each point. With 12 floats, i takes 12, 9, 6 and 3; the test i >= 3 ends
  // the loop before the unsigned i - 3 could wrap.
  std::vector<float> cw;
  for (size_t i = c.size(); i >= 3; i -= 3)
    cw.insert(cw.end(), c.begin() + static_cast<long>(i - 3), c.begin() + static_cast<long>(i));
  return RedBlockFace{PLAN_FACE, std::move(cw), {}, 0, 0};
}

// The box [a, b] x [c, d] x [e, g]: bottom, y = c, x = a, x = b, y = d, top.
std::vector<RedBlockFace>
box(float a, float b, float c, float d, float e, float g)
{
  // red_block_faces picks walls by their position in this list (3 is x = b, 5 is the top), so the
  // order must not change.
  return {quad({a, c, e, a, d, e, b, d, e, b, c, e}), quad({a, c, e, b, c, e, b, c, g, a, c, g}),
          quad({a, c, e, a, c, g, a, d, g, a, d, e}), quad({b, c, e, b, d, e, b, d, g, b, c, g}),
          quad({a, d, e, a, d, g, b, d, g, b, d, e}), quad({a, c, g, b, c, g, b, d, g, a, d, g})};
}

std::vector<RedBlockFace>
box(float lx)
{
  return box(0, lx, 0, 1, 0, 1);
}

// Walks the entities of one ring of a model.
template <class T>
void
each(T *first, T *(*next)(T *), const std::function<void(T *)> &fn)
{
  T *x = first;
  // A ring ends on returning to its first entity or on a null link; the step limit ends a walk
  // over a damaged ring that does neither. The next link is read after fn has run, so fn must not
  // delete the entity it is given.
  for (int k = 0; x && k < (1 << 20); k++) {
    fn(x);
    x = next(x);
    if (x == first)
      break;
  }
}

Region *
r_next(Region *r)
{
  return r->mr_next;
}
Face *
f_next(Face *f)
{
  return f->f_next;
}
Edge *
e_next(Edge *e)
{
  return e->e_next;
}
Vertex *
v_next(Vertex *v)
{
  return v->v_next;
}

// Reads the entity number from the first 32 bits of the descriptor, so it fits only structures
// that begin with it. Null gives 0, which the snapshot prints for a missing link.
int
id(const void *d)
{
  return d ? static_cast<const int32_t *>(d)[0] : 0;
}

// The request returns the code itself in the pointer-typed result, hence the cast through
// intptr_t. Any kind other than FACE or EDGE is treated as a vertex, so regions must not be
// passed.
int
code_of(Desc_type kind, Attr_ptr at)
{
  char *r = kind == FACE   ? sas_face(GET_FRAC_CODE, a(at), 0, 0, 0)
            : kind == EDGE ? sas_edge(GET_FRAC_CODE, a(at), 0, 0, 0)
                           : sas_vertex(GET_FRAC_CODE, a(at), 0, 0, 0);
  return static_cast<int>(reinterpret_cast<intptr_t>(r));
}

// Remembers the level that is current on entry and selects it again on leaving the scope, on every
// return path. If that level was GEN_MODEL, nothing is selected again and the last level set stays
// current.
struct LevelGuard {
  M_sub_type saved;
  LevelGuard()
  {
    Model *m = nullptr;
    red_getcurrmodel(&m);
    saved = red_model_level(m);
  }
  ~LevelGuard()
  {
    if (saved != GEN_MODEL)
      red_setmodel(saved);
  }
};

std::vector<std::string> g_log;
bool g_logging = false;
UikGblMessage g_saved = nullptr;

// Stands in for the user's message hook and does not pass messages on to the saved one. A null
// text is stored as an empty string, so each message still makes one entry.
void
log_message(MsgCode, const char *text)
{
  g_log.emplace_back(text ? text : "");
}

} // namespace

RedMessageLog::RedMessageLog()
{
  g_log.clear();
  // The flag keeps g_saved from being overwritten by log_message itself, which would leave no way
  // back to the original hook.
  if (!g_logging) {
    g_saved = uikglobal.gbl_message;
    uikglobal.gbl_message = log_message;
    g_logging = true;
  }
}

RedMessageLog::~RedMessageLog()
{
  uikglobal.gbl_message = g_saved;
  g_logging = false;
  g_log.clear();
}

void
RedMessageLog::clear()
{
  g_log.clear();
}

bool
RedMessageLog::has(const std::string &tag) const
{
  for (const std::string &m : g_log)
    if (m.find(tag) != std::string::npos)
      return true;
  return false;
}

bool
RedMessageLog::said(const std::string &text) const
{
  for (const std::string &m : g_log)
    if (m == text)
      return true;
  return false;
}

std::vector<RedBlockFace>
red_block_faces(RedBlock block)
{
  switch (block) {
  case RedBlock::Cube:
    return box(1);
  case RedBlock::Box2x1x1:
    return box(2);
  case RedBlock::InnerCube:
    return box(0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f);
  // The walls at x = 1, l[3] and r[2], are left out because they would lie inside the box: 5 + 5 =
  // 10 faces remain.
  case RedBlock::Box2x1x1Halves: {
    const std::vector<RedBlockFace> l = box(0, 1, 0, 1, 0, 1), r = box(1, 2, 0, 1, 0, 1);
    return {l[0], l[1], l[2], l[4], l[5], r[0], r[1], r[3], r[4], r[5]};
  }
  // Both inner planes are left out here: l[3] and m[2] at x = 1, m[3] and r[2] at x = 2. That
  // gives 5 + 4 + 5 = 14 faces.
  case RedBlock::Box3x1x1Thirds: {
    const std::vector<RedBlockFace> l = box(0, 1, 0, 1, 0, 1), m = box(1, 2, 0, 1, 0, 1),
                                    r = box(2, 3, 0, 1, 0, 1);
    return {l[0], l[1], l[2], l[4], l[5], m[0], m[1], m[4], m[5], r[0], r[1], r[3], r[4], r[5]};
  }
  case RedBlock::CubeBsplTop: {
    std::vector<RedBlockFace> f = box(1);
    // Two intervals each way make 3 x 3 = 9 net points, with i running fastest. The stored corners
    // of the top start at (0, 1, 1), which is grid point (0, 0).
    RedBlockFace top{BSPL_FACE, f[5].corners, {}, 2, 2};
    // Grid point (i, j) at x = j/2, y = 1 - i/2: the boundary walk from (0, 0) meets the
    // corners in their order, and the patch normal points up.
    for (int j = 0; j <= 2; j++)
      for (int i = 0; i <= 2; i++)
        top.net.insert(top.net.end(), {0.5f * j, 1.0f - 0.5f * i, 1.0f});
    f[5] = top;
    return f;
  }
  case RedBlock::WedgeBezierEnd: {
    // These corners are already clockwise seen from outside, so they do not go through quad. The
    // count 10 is the whole triangular net, 4 + 3 + 2 + 1 points; its tips (k, r) = (0, 0), (0, 3)
    // and (3, 0) fall on the three corners in order.
    RedBlockFace end{BZIE_FACE, {1, 0, 0, 1, 0, 1, 1, 1, 0}, {}, 10, 0};
    // Control point (r, k), row k holding 4 - k points: y = k/3, z = r/3.
    for (int k = 0; k <= 3; k++)
      for (int r = 0; r + k <= 3; r++)
        end.net.insert(end.net.end(), {1.0f, k / 3.0f, r / 3.0f});
    return {quad({0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}), quad({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}),
            quad({0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0}), quad({0, 0, 0, 0, 0, 1, 0, 1, 0}), end};
  }
  }
  return {};
}

int
red_block_add(const RedBlockFace &face, Face **f)
{
  // The point structures take non-const pointers, so the constant face is copied first. The copies
  // live only until this function returns.
  std::vector<float> corners = face.corners, net = face.net;
  Tplgy_pts vts{static_cast<int>(corners.size() / 3), corners.data()};
  Intrp_pts pts{face.n, face.m, net.empty() ? nullptr : net.data()};
  return red_a_gextf(1e-4f, face.type, &vts, &pts, f);
}

// Stops at the first face whose answer is not 1, leaving the faces added before it in the model
// and in the list. Both faces and check may be null; check runs after the face has been listed.
int
red_block_build(RedBlock block, std::vector<Face *> *faces, void (*check)(const char *))
{
  for (const RedBlockFace &bf : red_block_faces(block)) {
    Face *f = nullptr;
    if (red_block_add(bf, &f) != 1)
      return 0;
    if (faces)
      faces->push_back(f);
    if (check)
      check("face");
  }
  return 1;
}

Model *
red_hier_model(M_sub_type level)
{
  LevelGuard g;
  red_setmodel(level);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  // The level is read back because selecting it may not have taken effect; a different current
  // model then gives null. The guard restores the old level after this value is computed, so the
  // caller gets the pointer without a level change.
  return red_model_level(m) == level ? m : nullptr;
}

namespace {

// Collects the ring before the caller does anything with it, so later additions are not in the
// list and later deletions leave stale pointers.
template <class T>
std::vector<T *>
ring_of(T *first, T *(*next)(T *))
{
  std::vector<T *> out;
  each<T>(first, next, [&](T *x) { out.push_back(x); });
  return out;
}

} // namespace

// A level without a model gives an empty list, just like a level with an empty ring; the three
// functions below do the same.
std::vector<Region *>
red_hier_regions(M_sub_type level)
{
  Model *m = red_hier_model(level);
  return m ? ring_of<Region>(m->mr_ptr, r_next) : std::vector<Region *>{};
}

std::vector<Face *>
red_hier_faces(M_sub_type level)
{
  Model *m = red_hier_model(level);
  return m ? ring_of<Face>(m->mf_ptr, f_next) : std::vector<Face *>{};
}

std::vector<Edge *>
red_hier_edges(M_sub_type level)
{
  Model *m = red_hier_model(level);
  return m ? ring_of<Edge>(m->me_ptr, e_next) : std::vector<Edge *>{};
}

std::vector<Vertex *>
red_hier_vertices(M_sub_type level)
{
  Model *m = red_hier_model(level);
  return m ? ring_of<Vertex>(m->mv_ptr, v_next) : std::vector<Vertex *>{};
}

std::string
red_file_bytes(const std::string &path)
{
  std::string out;
  FILE *fp = fopen(path.c_str(), "rb");
  if (!fp)
    return out;
  char buf[4096];
  size_t n;
  // A zero count means either the end of the file or a read error, so after an error the bytes
  // read so far are returned.
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    out.append(buf, n);
  fclose(fp);
  return out;
}

namespace {

// A piece of an edge p of the level above that was split on this level (SDM, SRG) or
// subdivided (SDV): p links down to one piece only, which names p as its parent too.
bool
subdivision_piece(Hchy_level lv, Desc_type kind, char *ent, char *p)
{
  // The caller has already found that ent names p as parent. If p was split into e1, e2 and e3 and
  // links down to e3, then e1 and e2 are accepted here, while e3 passes the caller's direct
  // comparison.
  if (lv < SDM || lv > SDV || kind != EDGE)
    return false;
  const Hchy_level up = static_cast<Hchy_level>(lv - 1);
  char *last = red_lvl_child(up, EDGE, p);
  return last && last != ent && red_lvl_parent(lv, EDGE, last) == p;
}

// A face of an area: the level (SDM, SRG, MSH) drew edges inside the face p above, which links
// down to one of the faces between them only, also a child of p.
bool
area_face(Hchy_level lv, Desc_type kind, char *ent, char *p)
{
  // SDV is left out, so a second face under one parent on that level is reported as a differing
  // link.
  if (kind != FACE || lv == SDV || lv < SDM)
    return false;
  const Hchy_level up = static_cast<Hchy_level>(lv - 1);
  char *one = red_lvl_child(up, FACE, p);
  return one && one != ent && red_lvl_parent(lv, FACE, one) == p;
}

// A region that one parent holds beside the one it links down to: a subdomain cut of a GEO
// region (SDM) or a volume element of an SDV region (MSH).
bool
sibling_region(Hchy_level lv, Desc_type kind, char *ent, char *p)
{
  // On SRG and SDV a parent region is expected to have a single copy, so an extra one there is
  // reported.
  if (kind != REGION || (lv != SDM && lv != MSH))
    return false;
  char *first = red_lvl_child(static_cast<Hchy_level>(lv - 1), REGION, p);
  return first && first != ent && red_lvl_parent(lv, REGION, first) == p;
}

} // namespace

std::string
red_hier_report(void)
{
  std::string out;
  auto fail = [&](const char *what, int lv, int ent) {
    char line[128];
    snprintf(line, sizeof line, "%s: level %d entity %d\n", what, lv, ent);
    out += line;
  };
  for (int lv = GEO; lv <= MSH; lv++) {
    // M_sub_type runs one ahead of Hchy_level, so GEO + 1 selects GEO_MODEL.
    Model *m = red_hier_model(static_cast<M_sub_type>(lv + 1));
    if (!m) {
      fail("no model", lv, 0);
      continue;
    }
    const Hchy_level L = static_cast<Hchy_level>(lv);
    auto test = [&](Desc_type kind, char *ent) {
      if (lv > GEO) {
        // A parent of the entity's own kind is its copy and links back down to it; a parent
        // of another kind (the face or region it refines) need only be alive.
        const Desc_type up = red_lvl_parent_kind(L, kind, ent);
        char *p = red_lvl_parent(L, kind, ent);
        // The tests run from null to deleted to mismatched, so links are followed only from a live
        // parent, and each entity adds at most one line for this direction.
        if (!p)
          fail("no parent", lv, id(ent));
        else if (red_chk_deldesc(reinterpret_cast<Gendesc *>(p)))
          fail("killed parent", lv, id(ent));
        else if (up == kind && red_lvl_child(static_cast<Hchy_level>(lv - 1), kind, p) != ent &&
                 !subdivision_piece(L, kind, ent, p) && !area_face(L, kind, ent, p) &&
                 !sibling_region(L, kind, ent, p))
          fail("parent's child differs", lv, id(ent));
      }
      // Downward no exception for split entities is needed: whichever piece the entity links to
      // must name it as parent. MSH has no level below to ask.
      if (lv < MSH) {
        char *c = red_lvl_child(L, kind, ent);
        if (!c)
          fail("no child", lv, id(ent));
        else if (red_chk_deldesc(reinterpret_cast<Gendesc *>(c)))
          fail("killed child", lv, id(ent));
        else if (red_lvl_parent(static_cast<Hchy_level>(lv + 1), kind, c) != ent)
          fail("child's parent differs", lv, id(ent));
      }
    };
    each<Region>(m->mr_ptr, r_next, [&](Region *r) { test(REGION, reinterpret_cast<char *>(r)); });
    each<Face>(m->mf_ptr, f_next, [&](Face *f) { test(FACE, reinterpret_cast<char *>(f)); });
    each<Edge>(m->me_ptr, e_next, [&](Edge *e) { test(EDGE, reinterpret_cast<char *>(e)); });
    each<Vertex>(m->mv_ptr, v_next, [&](Vertex *v) { test(VERTEX, reinterpret_cast<char *>(v)); });
  }
  return out;
}

// Numbers and ring order are part of the text, so renumbering or reordering shows up as a change.
// Values are printed with %g to six significant digits, so a shift from 0.3 to 0.3000001 does not
// show.
std::string
red_hier_snapshot(void)
{
  std::string out;
  char line[256];
  for (int lv = GEO; lv <= MSH; lv++) {
    Model *m = red_hier_model(static_cast<M_sub_type>(lv + 1));
    snprintf(line, sizeof line, "level %d\n", lv);
    out += line;
    if (!m)
      continue;
    const Hchy_level L = static_cast<Hchy_level>(lv);
    // Prints 0 both for a missing link and for the outer ends, up from GEO and down from MSH,
    // where no level is asked. It writes into the shared line buffer, so callers must append their
    // own text before calling it.
    auto links = [&](Desc_type kind, char *ent) {
      snprintf(line, sizeof line, " up %d down %d", lv > GEO ? id(red_lvl_parent(L, kind, ent)) : 0,
               lv < MSH ? id(red_lvl_child(L, kind, ent)) : 0);
      out += line;
    };
    each<Region>(m->mr_ptr, r_next, [&](Region *r) {
      float b[6];
      sas_region(GET_REGION_BOX, a(r->a_ptr), a(b), 0, 0);
      snprintf(line, sizeof line, "R%d box %g %g %g %g %g %g", id(r), b[0], b[1], b[2], b[3], b[4],
               b[5]);
      out += line;
      links(REGION, reinterpret_cast<char *>(r));
      out += "\n";
    });
    each<Face>(m->mf_ptr, f_next, [&](Face *f) {
      float b[4];
      sas_face(GET_FACE_BOX, a(f->a_ptr), a(b), 0, 0);
      snprintf(line, sizeof line, "F%d box %g %g %g %g code %d", id(f), b[0], b[1], b[2], b[3],
               code_of(FACE, f->a_ptr));
      out += line;
      links(FACE, reinterpret_cast<char *>(f));
      // (u, v) around every loop of the first face use.
      Loopuse *lu0 = f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
      each<Loopuse>(
          lu0, +[](Loopuse *x) { return x->fulu_next; },
          [&](Loopuse *lu) {
            out += " |";
            // Without a vertex use this prints V0(0,0); a vertex use without an attribute keeps
            // its number and also shows (0,0).
            auto uv = [&](Vertexuse *vu) {
              GeoSurfPar p{0, 0};
              if (vu && vu->a_ptr)
                sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
              snprintf(line, sizeof line, " V%d(%g,%g)", vu ? id(vu->vuv_ptr) : 0, p.u, p.v);
              out += line;
            };
            // downptr tells which member of dwn is valid: a single vertex use, for a loop that is
            // just a point, or a ring of edge uses. A four-sided loop prints four vertices, one
            // for each edge use.
            if (lu->downptr == VERTEXUSE)
              uv(lu->dwn.luvu_ptr);
            else
              each<Edgeuse>(
                  lu->dwn.lueu_ptr, +[](Edgeuse *x) { return x->fwd.lueu_cw; },
                  [&](Edgeuse *eu) { uv(eu->euvu_ptr); });
          });
      out += "\n";
    });
    // An edge use carries one vertex, so the second end is taken from its mate. An end that cannot
    // be reached prints as V0, and a closed edge prints the same number twice.
    each<Edge>(m->me_ptr, e_next, [&](Edge *e) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      Edgeuse *eu = e->eeu_ptr;
      if (eu && eu->euvu_ptr)
        v1 = eu->euvu_ptr->vuv_ptr;
      if (eu && eu->eueu_mate_ptr && eu->eueu_mate_ptr->euvu_ptr)
        v2 = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
      snprintf(line, sizeof line, "E%d V%d V%d code %d", id(e), id(v1), id(v2),
               code_of(EDGE, e->a_ptr));
      out += line;
      links(EDGE, reinterpret_cast<char *>(e));
      out += "\n";
    });
    each<Vertex>(m->mv_ptr, v_next, [&](Vertex *v) {
      GeoPoint p{0, 0, 0};
      sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
      snprintf(line, sizeof line, "V%d %g %g %g code %d", id(v), p.x, p.y, p.z,
               code_of(VERTEX, v->a_ptr));
      out += line;
      links(VERTEX, reinterpret_cast<char *>(v));
      out += "\n";
    });
  }
  return out;
}
