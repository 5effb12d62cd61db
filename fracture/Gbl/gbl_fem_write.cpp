// The neutral FE file of the assembled FE model: section writers, the element conversion with
// the cohesive elements, the file's face numbering of each element kind, and the commands that
// write the solid file, the shell file and its crack-face normals.

#include "Gbl/gbl_fem_write.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_bc.h"
#include "Gbl/gbl_fem_bc.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

using namespace gbl_fem_detail;

// Turns the tables of gbl_fem into a text file of tagged sections. output_fem opens the file, has
// the model assembled if needed and passes a format writer to write_file, which closes the file
// and removes it after a failure. The format writers convert the elements first, because the
// opening count section needs the number of cohesive elements, and then call the section writers
// in file order. These return 1 or 0 and are chained with &&, so a failure skips the sections
// chained after it. Face numbers are derived from the node maps and the corner tables, so a change
// in either one also changes the face numbers.
const int vdx_fem_mapB8[8] = {4, 0, 7, 3, 5, 1, 6, 2};
// Entry k names the internal position of the node that the file lists at position k: file node 0
// of a B20 is internal node 12. A map must be a permutation, with the corners first, because the
// face tables below number corners from 0.
const int vdx_fem_mapB20[20] = {12, 0,  18, 6, 14, 2, 16, 4, 8,  11,
                                9,  10, 19, 7, 15, 3, 13, 1, 17, 5};
const int vdx_fem_mapW6[6] = {0, 1, 2, 3, 4, 5};
const int vdx_fem_mapW15[15] = {0, 2, 4, 9, 11, 13, 1, 3, 5, 10, 12, 14, 6, 7, 8};
const int vdx_fem_mapP5[5] = {0, 1, 2, 3, 4};
const int vdx_fem_mapP13[13] = {0, 2, 4, 6, 12, 1, 3, 5, 7, 8, 9, 10, 11};
const int vdx_fem_mapT4[4] = {0, 1, 3, 2};
const int vdx_fem_mapT10[10] = {0, 2, 9, 4, 1, 7, 6, 8, 3, 5};

namespace {

// The one definition of the file's faces: the corner positions (file node order) of each face
// of each kind. Tetrahedra: corners 0-3; bricks 0-7; wedges 0-5; pyramids: the base 0-3 and
// the apex 4, the sides in the natural order 01, 12, 23, 30.
struct KindFaces {
  // Rows from nfaces upward are filled with zeros, not -1, so a reader has to check the face
  // number against nfaces first.
  int nfaces;
  int corners[6][4]; // ascending, -1 pads a triangle
};
// The ascending order within a row matters: derive_face compares it entry by entry with a sorted
// list.
constexpr KindFaces tet_faces = {4, {{0, 1, 2, -1}, {1, 2, 3, -1}, {0, 2, 3, -1}, {0, 1, 3, -1}}};
constexpr KindFaces brick_faces = {
    6, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}}};
constexpr KindFaces wedge_faces = {
    5, {{0, 1, 3, 4}, {0, 2, 3, 5}, {1, 2, 4, 5}, {0, 1, 2, -1}, {3, 4, 5, -1}}};
constexpr KindFaces pyramid_faces = {
    5, {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {0, 3, 4, -1}}};

// Linear and quadratic kinds of one shape share a table, since corners alone identify a face. The
// cohesive kinds 5 and 6 and the shell kinds 10 and 11 have none and give null.
const KindFaces *
kind_faces(int kind)
{
  switch (kind) {
  case 0:
  case 1:
    return &tet_faces;
  case 2:
  case 7:
    return &brick_faces;
  case 3:
  case 8:
    return &wedge_faces;
  case 4:
  case 9:
    return &pyramid_faces;
  default:
    return nullptr;
  }
}

// Ties an internal element type to its kind number in the file, its node count and its node map; n
// must equal the length of map.
struct TypeMap {
  int type;
  int kind;
  int n;
  const int *map;
};
constexpr TypeMap type_maps[] = {
    {B8, 7, 8, vdx_fem_mapB8},    {B20, 2, 20, vdx_fem_mapB20}, {W6, 8, 6, vdx_fem_mapW6},
    {W15, 3, 15, vdx_fem_mapW15}, {P5, 9, 5, vdx_fem_mapP5},    {P13, 4, 13, vdx_fem_mapP13},
    {T4, 0, 4, vdx_fem_mapT4},    {T10, 1, 10, vdx_fem_mapT10},
};

const TypeMap *
type_map(int elm_type)
{
  for (const TypeMap &t : type_maps)
    if (t.type == elm_type)
      return &t;
  return nullptr;
}

// The file face of an internal face by its corner set; -1 when none matches.
int
derive_face(int elm_type, int internal_face)
{
  const TypeMap *t = type_map(elm_type);
  int corner[4];
  // The corners come back as internal node positions, and the loops below invert the node map to
  // find their file positions.
  const int nc = gbl_fem_face_corners(elm_type, internal_face, corner);
  if (!t || nc == 0)
    return -1;
  // For a B20 face with internal corners 0, 2, 4, 6 the map holds these at positions 1, 5, 7, 3.
  // Sorted, that is 1, 3, 5, 7, which is brick face 5.
  std::vector<int> set;
  for (int c = 0; c < nc; ++c)
    for (int k = 0; k < t->n; ++k)
      if (t->map[k] == corner[c])
        set.push_back(k);
  std::sort(set.begin(), set.end());
  const int nf = gbl_fem_kind_num_faces(t->kind);
  for (int f = 0; f < nf; ++f) {
    int fc[4];
    const int n = gbl_fem_kind_face_corners(t->kind, f, fc);
    // The size is compared first because fc is filled only up to n; it also keeps a triangle from
    // matching part of a quadrilateral.
    if (n == int(set.size()) && std::equal(set.begin(), set.end(), fc))
      return f;
  }
  return -1;
}

// Wraps the array so that a function can return it by value.
template <int N> struct Derived {
  int v[N];
};
template <int N>
Derived<N>
derived(int elm_type)
{
  Derived<N> d{};
  for (int f = 0; f < N; ++f)
    d.v[f] = derive_face(elm_type, f);
  return d;
}

// A file being written: every write is checked; the first failure sticks.
struct Out {
  FILE *fd;
  bool ok = true;
  // After a failure nothing more is written, and a null file counts as one. The format attribute
  // counts the hidden this as argument 1, hence 2 and 3.
  void put(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
  {
    if (!ok || !fd)
      return void(ok = false);
    va_list ap;
    va_start(ap, fmt);
    if (std::vfprintf(fd, fmt, ap) < 0)
      ok = false;
    va_end(ap);
  }
  int done(void)
  {
    // Output is buffered, so a full disk may show up only at the flush. The section writers return
    // ok without flushing and leave this check to the end of the file.
    if (ok && (std::fflush(fd) != 0 || std::ferror(fd)))
      ok = false;
    return ok ? 1 : 0;
  }
};

void
tag(Out &o, const char *name)
{
  char line[41];
  std::snprintf(line, sizeof line, "#%s", name);
  size_t n = std::strlen(line);
  // Tag lines are 39 characters long: "#CNT" is padded with 34 dashes to 38, and the closing #
  // follows. A name longer than 37 characters would be cut by it.
  while (n < 38)
    line[n++] = '-';
  line[38] = '#';
  line[39] = '\0';
  o.put("%s\n", line);
}

} // namespace

// These tables are filled by calls during static initialization, so gbl_fem_face_corners must
// already work before main starts, and static initializers elsewhere must not rely on the values.
const int elc_fem_face_mapB20[6] = {derived<6>(B20).v[0], derived<6>(B20).v[1],
                                    derived<6>(B20).v[2], derived<6>(B20).v[3],
                                    derived<6>(B20).v[4], derived<6>(B20).v[5]};
const int elc_fem_face_mapW15[5] = {derived<5>(W15).v[0], derived<5>(W15).v[1],
                                    derived<5>(W15).v[2], derived<5>(W15).v[3],
                                    derived<5>(W15).v[4]};
const int elc_fem_face_mapP13[5] = {derived<5>(P13).v[0], derived<5>(P13).v[1],
                                    derived<5>(P13).v[2], derived<5>(P13).v[3],
                                    derived<5>(P13).v[4]};
const int elc_fem_face_mapT10[4] = {derived<4>(T10).v[0], derived<4>(T10).v[1],
                                    derived<4>(T10).v[2], derived<4>(T10).v[3]};

int
gbl_fem_kind_num_faces(int kind)
{
  const KindFaces *k = kind_faces(kind);
  return k ? k->nfaces : 0;
}

// Returns 3 or 4, or 0 for an unknown kind or a face out of range. Entries of corners beyond the
// returned count are left untouched.
int
gbl_fem_kind_face_corners(int kind, int face, int corners[4])
{
  const KindFaces *k = kind_faces(kind);
  if (!k || face < 0 || face >= k->nfaces)
    return 0;
  int n = 0;
  for (int c = 0; c < 4 && k->corners[face][c] >= 0; ++c)
    corners[n++] = k->corners[face][c];
  return n;
}

int
gbl_fem_kind_of_type(int elm_type)
{
  const TypeMap *t = type_map(elm_type);
  return t ? t->kind : -1;
}

int
gbl_fem_file_face(int elm_type, int internal_face)
{
  // Just the quadratic solids are accepted here; a B8 gives -1 although type_map knows it.
  if (elm_type != B20 && elm_type != W15 && elm_type != P13 && elm_type != T10) {
    utl_echo_printf("unhandled element type\n");
    return -1;
  }
  return derive_face(elm_type, internal_face);
}

// ---- Section writers ----

int
gbl_fem_write_count(FILE *fd, int num_nd, int num_el, int num_mp, int num_cs)
{
  Out o{fd};
  tag(o, "CNT");
  // The element count has to include the cohesive elements, and num_mp must be the number of
  // blocks gbl_fem_write_material will write.
  o.put("%d %d %d %d\n", num_nd, num_el, num_mp, num_cs);
  return o.ok;
}

int
gbl_fem_write_coordsys(FILE *fd, int num_cs, const CoordSys *cs)
{
  Out o{fd};
  tag(o, "CS");
  for (int i = 0; i < num_cs && cs; ++i) {
    const CoordSys &c = cs[i];
    // A type outside 0 to 2 is written as Cartesian, which also keeps the index into names in
    // range.
    const int t = c.cs_type >= 0 && c.cs_type <= 2 ? c.cs_type : 0;
    static const char *const names[3] = {"Cartesian", "Cylindrical", "Spherical"};
    o.put("%d  %s\n", i, names[t]);
    o.put("%12.6f %12.6f %12.6f\n%12.6f %12.6f %12.6f\n", c.origin[0], c.origin[1], c.origin[2],
          c.alpha, c.beta, c.gamma);
  }
  return o.ok;
}

int
gbl_fem_write_node(FILE *fd, int num_nodes, const gblElemNodes *nodes)
{
  Out o{fd};
  tag(o, "ND");
  // The number written is the array index, not node_index, so the order of nodes has to agree with
  // the node numbers held in the elements.
  for (int i = 0; i < num_nodes && nodes; ++i)
    o.put("%d  %12.6f %12.6f %12.6f\n", i, nodes[i].coord.x, nodes[i].coord.y, nodes[i].coord.z);
  return o.ok;
}

int
gbl_fem_write_element(FILE *fd, int num_elems, const mshEl3d *elems)
{
  Out o{fd};
  tag(o, "EL");
  for (int i = 0; i < num_elems && elems; ++i) {
    const mshEl3d &e = elems[i];
    // Elements without a node map carry type -1 and come out as "Unknown"; the upper bound relies
    // on elem_types having 12 names.
    const char *name = e.elm_type >= 0 && e.elm_type < 12 ? elem_types[e.elm_type] : "Unknown";
    // msh_num holds a material number by now: gbl_fem_process_elements or the shell writer has
    // replaced the mesh number.
    o.put("%d  %s  %d  %d\n", i, name, e.msh_num, e.num_nodes);
    for (int k = 0; k < e.num_nodes; ++k)
      o.put("%10d", e.vec_nodes[k]);
    o.put("\n");
  }
  return o.ok;
}

namespace {

// Pairs a keyword with a member pointer, so one loop can write the properties of any material kind
// in table order.
struct Prop {
  const char *key;
  float mpHandle::*field;
};

const Prop lei_props[] = {{"EX", &mpHandle::E11},       {"NUXY", &mpHandle::v12},
                          {"DENS", &mpHandle::density}, {"KIC1", &mpHandle::kIc1},
                          {"ALPX", &mpHandle::alpha11}, {"KXX", &mpHandle::therm_cond11},
                          {"C", &mpHandle::spec_heat},  {"REFT", &mpHandle::ref_temp}};
const Prop epi_props[] = {{"EX", &mpHandle::E11},       {"NUXY", &mpHandle::v12},
                          {"DENS", &mpHandle::density}, {"SEFF", &mpHandle::sigma_eff},
                          {"KIC1", &mpHandle::kIc1},    {"CTOAC1", &mpHandle::CTOAc1},
                          {"ALPX", &mpHandle::alpha11}, {"KXX", &mpHandle::therm_cond11},
                          {"C", &mpHandle::spec_heat},  {"REFT", &mpHandle::ref_temp}};
const Prop leo_props[] = {
    {"EX", &mpHandle::E11},       {"EY", &mpHandle::E22},           {"EZ", &mpHandle::E33},
    {"NUXY", &mpHandle::v12},     {"NUYZ", &mpHandle::v23},         {"NUXZ", &mpHandle::v13},
    {"GXY", &mpHandle::G12},      {"GYZ", &mpHandle::G23},          {"GXZ", &mpHandle::G31},
    {"DENS", &mpHandle::density}, {"KIC1", &mpHandle::kIc1},        {"KIC2", &mpHandle::kIc2},
    {"ALPX", &mpHandle::alpha11}, {"KXX", &mpHandle::therm_cond11}, {"C", &mpHandle::spec_heat},
    {"REFT", &mpHandle::ref_temp}};
const Prop epo_props[] = {
    {"EX", &mpHandle::E11},         {"EY", &mpHandle::E22},           {"EZ", &mpHandle::E33},
    {"NUXY", &mpHandle::v12},       {"NUYZ", &mpHandle::v23},         {"NUXZ", &mpHandle::v13},
    {"GXY", &mpHandle::G12},        {"GYZ", &mpHandle::G23},          {"GXZ", &mpHandle::G31},
    {"SEFF", &mpHandle::sigma_eff}, {"DENS", &mpHandle::density},     {"KIC1", &mpHandle::kIc1},
    {"KIC2", &mpHandle::kIc2},      {"CTOAC1", &mpHandle::CTOAc1},    {"CTOAC2", &mpHandle::CTOAc2},
    {"ALPX", &mpHandle::alpha11},   {"KXX", &mpHandle::therm_cond11}, {"C", &mpHandle::spec_heat},
    {"REFT", &mpHandle::ref_temp}};
// The temperature tables have no REFT entry, because ref_temp is written as the second number on
// each of their lines.
const Prop lei_temp[] = {{"EX_temp", &mpHandle::E11},       {"NUXY_temp", &mpHandle::v12},
                         {"DENS_temp", &mpHandle::density}, {"KIC1_temp", &mpHandle::kIc1},
                         {"ALPX_temp", &mpHandle::alpha11}, {"KXX_temp", &mpHandle::therm_cond11},
                         {"C_temp", &mpHandle::spec_heat}};
const Prop epi_temp[] = {{"EX_temp", &mpHandle::E11},       {"NUXY_temp", &mpHandle::v12},
                         {"DENS_temp", &mpHandle::density}, {"Sigma_eff", &mpHandle::sigma_eff},
                         {"KIc1", &mpHandle::kIc1},         {"CTOAc1", &mpHandle::CTOAc1},
                         {"ALPX", &mpHandle::alpha11},      {"KXX", &mpHandle::therm_cond11},
                         {"C", &mpHandle::spec_heat}};

// n and ntemp are kept by hand and must equal the lengths of the two tables. They bound the loops
// and also go into the file as the line count of the block.
struct Form {
  const char *word;
  const Prop *props;
  int n;
  const Prop *temp;
  int ntemp;
};
// Indexed by mat_type, so the order here must follow its values 0 to 3. The last two kinds have no
// temperature table and are written in constant form.
const Form forms[4] = {{"LEI", lei_props, 8, lei_temp, 7},
                       {"EPI", epi_props, 10, epi_temp, 9},
                       {"LEO", leo_props, 16, nullptr, 0},
                       {"EPO", epo_props, 19, nullptr, 0}};

// Null means the file has no block for this material: its handle is missing or its type is outside
// 0 to 3.
const Form *
form_of(const gblMatList &m)
{
  const mpHandle *h = m.mat.mp_handle;
  return h && h->mat_type >= 0 && h->mat_type <= 3 ? &forms[h->mat_type] : nullptr;
}

bool
temp_form(const gblMatList &m, const Form &f)
{
  // One temperature is not enough for a table; such a material is written from its constant
  // handle.
  return f.temp && m.num_temp >= 2 && m.temp_mat;
}

} // namespace

int
gbl_fem_material_blocks(int num_mats, const gblMatList *mats, int num_coh)
{
  int n = 0;
  // The table has num_mats + 1 entries, 0 included. Materials with no mesh are not counted, by the
  // same test the writer uses: num_mats 2 with mesh counts 3, 0, 1 and one cohesive material gives
  // 3 blocks.
  for (int i = 0; mats && i <= num_mats; ++i)
    n += mats[i].num_msh > 0 ? 1 : 0;
  return n + num_coh;
}

int
gbl_fem_write_material(
    FILE *fd, int num_mats, const gblMatList *mats, int num_coh, const cohsurfMat *coh_props)
{
  Out o{fd};
  // Refuse before writing anything: a material the file has no block for, a cohesive law
  // without one.
  for (int i = 0; mats && i <= num_mats; ++i)
    if (mats[i].num_msh > 0 && !form_of(mats[i])) {
      utl_echo_printf("gbl_fem_write_material: material %d (%s) is of a kind the FE file has no "
                      "block for\n",
                      i, mats[i].mat.name);
      return 0;
    }
  for (int c = 0; c < num_coh && coh_props; ++c)
    if (coh_props[c].mat_type != 0 && coh_props[c].mat_type != 1) {
      utl_echo_printf("gbl_fem_write_material: cohesive material %d has an unknown law %d\n",
                      coh_props[c].mat_id, coh_props[c].mat_type);
      return 0;
    }
  tag(o, "MP");
  for (int i = 0; mats && i <= num_mats; ++i) {
    const gblMatList &m = mats[i];
    if (m.num_msh <= 0)
      continue;
    // The dereference relies on the first loop, which has already refused a meshed material
    // without a form.
    const Form &f = *form_of(m);
    const bool by_temp = temp_form(m, f);
    // An LEI material with 3 temperatures announces 7 * 3 = 21 lines, one property at one
    // temperature on each; in constant form it announces 8.
    const int count = by_temp ? f.ntemp * m.num_temp : f.n;
    o.put("%d  %s  %d  %s\n", i, f.word, count, m.mat.name);
    if (by_temp) {
      for (int t = 0; t < m.num_temp; ++t) {
        // A temperature entry without a handle still writes its lines, with zeros, so that the
        // announced count holds.
        const mpHandle *h = m.temp_mat[t].mp_handle;
        for (int k = 0; k < f.ntemp; ++k)
          o.put(" %s %12.6g %12.6g\n", f.temp[k].key, h ? h->*(f.temp[k].field) : 0.0f,
                h ? h->ref_temp : 0.0f);
      }
    } else {
      const mpHandle *h = m.mat.mp_handle;
      for (int k = 0; k < f.n; ++k)
        o.put(" %s %12.6g\n", f.props[k].key, h->*(f.props[k].field));
    }
  }
  for (int c = 0; c < num_coh && coh_props; ++c) {
    const cohsurfMat &m = coh_props[c];
    if (m.mat_type == 0) {
      // Cohesive materials are numbered after the volume materials 0 to num_mats, which needs
      // mat_id to start at 1. gbl_fem_process_elements gives the cohesive elements the same sum,
      // and the two must stay in step. The 5 and the 3 are the numbers of property lines that
      // follow.
      o.put("%d CCZM_TH 5\n", num_mats + m.mat_id);
      o.put(" SCRIT %g\n DNORMCRIT %g\n DTANGCRIT %g\n INITK %g\n BETA %g\n", m.sigma_crit,
            m.delta_normal_crit, m.delta_tangent_crit, m.initial_k, m.beta);
    } else {
      o.put("%d SFCZM 3\n", num_mats + m.mat_id);
      o.put(" SCRIT %g\n DSOFTCRIT %g\n BETA %g\n", m.sigma_crit, m.delta_soft_crit, m.beta);
    }
  }
  return o.ok;
}

int
gbl_fem_write_kinematic_bc(FILE *fd,
                           int num_disp,
                           const int *disp_nodes,
                           const float *disp_values,
                           const char *disp_labels,
                           const GeoPoint *disp_normals,
                           const GeoPoint *disp_fvec)
{
  // Without conditions the section is left out entirely, which counts as success; the force,
  // pressure and temperature writers do likewise.
  if (num_disp <= 0)
    return 1;
  Out o{fd};
  tag(o, "DBC");
  o.put("D %d\n", num_disp);
  // Axis conditions come first and normal conditions second, though the count above covers both.
  // The arrays are parallel: entry i of each belongs to one condition.
  for (int i = 0; i < num_disp; ++i)
    if (disp_labels[i] != 'n')
      o.put("%d %c %f\n", disp_nodes[i], disp_labels[i], disp_values[i]);
  for (int i = 0; i < num_disp; ++i)
    if (disp_labels[i] == 'n')
      o.put("%d %c %f %f %f %f %f %f\n", disp_nodes[i], 'n', disp_normals[i].x, disp_normals[i].y,
            disp_normals[i].z, disp_fvec[i].x, disp_fvec[i].y, disp_fvec[i].z);
  return o.ok;
}

int
gbl_fem_write_node_force(FILE *fd)
{
  // The entries are collected first because their number precedes them in the file and an empty
  // section is not written.
  std::vector<int> nodes, comps;
  std::vector<float> values;
  for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
    NodeForceBC f;
    // -1 marks a component as unset before the query, so one that the query leaves alone is not
    // mistaken for a force. Code 2 marks a force, and just x, y and z are written.
    for (int k = 0; k < 6; ++k)
      f.comp[k] = -1, f.force[k] = 0;
    gbl_fem_node_force(i, &f, 0, 0);
    for (int k = 0; k < 3; ++k)
      if (f.comp[k] == 2)
        nodes.push_back(i), comps.push_back(k), values.push_back(f.force[k]);
  }
  if (nodes.empty())
    return 1;
  Out o{fd};
  tag(o, "FBC");
  o.put("F  %d\n", int(nodes.size()));
  for (size_t i = 0; i < nodes.size(); ++i)
    o.put("%d  %s  %12.6g\n", nodes[i], axes[comps[i]], values[i]);
  return o.ok;
}

int
gbl_fem_write_surface_pressure(FILE *fd,
                               int num_tract,
                               const int *tract_elems,
                               const int *tract_faces,
                               const int *tract_types,
                               const ThreeFloat *,
                               const ThreeFloat *tract_values)
{
  if (num_tract <= 0)
    return 1;
  Out o{fd};
  int np = 0, nt = 0;
  // Type 0 is a pressure with one value; other types are tractions with three. Both go under one
  // PBC tag, each with its own count, and a kind with no entries gets no count line.
  for (int i = 0; i < num_tract; ++i)
    (tract_types[i] == 0 ? np : nt)++;
  tag(o, "PBC");
  if (np > 0) {
    o.put("CP %d\n", np);
    for (int i = 0; i < num_tract; ++i)
      if (tract_types[i] == 0)
        o.put("%d %d %g\n", tract_elems[i], tract_faces[i], tract_values[i][0]);
  }
  if (nt > 0) {
    o.put("CT %d\n", nt);
    for (int i = 0; i < num_tract; ++i)
      if (tract_types[i] != 0)
        o.put("%d %d %g %g %g\n", tract_elems[i], tract_faces[i], tract_values[i][0],
              tract_values[i][1], tract_values[i][2]);
  }
  return o.ok;
}

namespace {

void
members(Out &o, int cnt, const int *id)
{
  for (int k = 0; k < cnt; ++k) {
    o.put("%10d", id[k]);
    // Eight numbers to a line. The closing newline is unconditional, so a count of 8 or 16 is
    // followed by an empty line.
    if ((k + 1) % 8 == 0)
      o.put("\n");
  }
  o.put("\n");
}

} // namespace

int
gbl_fem_write_group(FILE *fd)
{
  Out o{fd};
  const GblFemModel &g = gbl_fem;
  // Node groups are written first, then element groups; groups without members are left out.
  for (int pass = 0; pass < 2; ++pass) {
    const int n = pass == 0 ? g.num_node_groups : g.num_elem_groups;
    const gblGroup *grp = pass == 0 ? g.node_group : g.elem_group;
    for (int i = 0; grp && i < n; ++i) {
      if (grp[i].cnt <= 0)
        continue;
      tag(o, "GRP");
      o.put("%s  %s  %d\n", g_type[grp[i].type == 0 ? 0 : 1], grp[i].name, grp[i].cnt);
      members(o, grp[i].cnt, grp[i].id);
    }
  }
  return o.ok;
}

int
gbl_fem_write_shell_group(FILE *fd)
{
  Out o{fd};
  const GblFemModel &g = gbl_fem;
  for (int i = 0; g.shell_node_group && i < g.num_shell_node_groups; ++i) {
    const gblShellGroup &s = g.shell_node_group[i];
    if (s.cnt <= 0)
      continue;
    tag(o, "GRP");
    o.put("%s  %s  %d\n", g_type[s.type == 0 ? 0 : 1], s.name, s.cnt);
    members(o, s.cnt, s.id);
  }
  return o.ok;
}

int
gbl_fem_write_shell_crack_normals(FILE *fd)
{
  Out o{fd};
  const GblFemModel &g = gbl_fem;
  for (int i = 0; g.shell_node_group && i < g.num_shell_node_groups; ++i) {
    const gblShellGroup &s = g.shell_node_group[i];
    // The lines carry no group name or count, so a node in two crack groups appears twice, once
    // with each normal. A group without normals is written with zeros.
    for (int k = 0; k < s.cnt; ++k)
      o.put("%8d %+#16.8e %+#16.8e %+#16.8e\n", s.id[k], s.norm ? s.norm[k].x : 0.0,
            s.norm ? s.norm[k].y : 0.0, s.norm ? s.norm[k].z : 0.0);
  }
  return o.ok;
}

int
gbl_fem_write_rotation(FILE *fd, int axis, const float *rotation)
{
  Out o{fd};
  o.put("R  %d  %12.6g\n", axis, rotation ? *rotation : 0.0f);
  return o.ok;
}

int
gbl_fem_write_acceleration(FILE *fd, int axis, const float *acceleration)
{
  Out o{fd};
  o.put("A  %d  %12.6g\n", axis, acceleration ? *acceleration : 0.0f);
  return o.ok;
}

int
gbl_fem_write_body_force(FILE *fd)
{
  const int n = gbl_fem.num_global_nodes;
  if (n < 1)
    return 1;
  std::vector<float> temp(size_t(n), 0.0f);
  // A zero result means there are no temperatures to write, so the section is omitted and the call
  // succeeds. Otherwise a line is written for each node, including those at zero.
  if (!gbl_fem_model_bc(0, 0, temp.data()))
    return 1;
  Out o{fd};
  tag(o, "TBF");
  o.put("T %d\n", n);
  for (int i = 0; i < n; ++i)
    o.put("%d %12.6g\n", i, temp[size_t(i)]);
  return o.ok;
}

int
gbl_fem_write_cohesive_nodes(FILE *fd)
{
  Out o{fd};
  const GblFemModel &g = gbl_fem;
  for (int i = 0; g.cohesive_nodes && i < g.num_cohesive_nodes; ++i) {
    const gblCohesiveNodes &c = g.cohesive_nodes[i];
    // The members are records of node and mate, while the list writer wants plain numbers, so the
    // node numbers are copied out first.
    std::vector<int> ids;
    for (int k = 0; k < c.cnt; ++k)
      ids.push_back(c.coh_nodes[k].node);
    tag(o, "GRP");
    o.put("%s  %s  %d\n", g_type[0], c.name, c.cnt);
    members(o, c.cnt, ids.data());
  }
  return o.ok;
}

int
gbl_fem_write_bcgroup(FILE *fd)
{
  int nsets = 0;
  gas_GetNumBCSet(&nsets);
  // A single set gets no section here; the per-set blocks are written for other set counts.
  if (nsets == 1)
    return 1;
  Out o{fd};
  const GblFemModel &g = gbl_fem;
  int key = 0;
  bool have = gas_GetFirstBCSet(&key) == gasTrue;
  // The step count bounds the walk over the sets by their number, even if the iteration kept
  // returning keys.
  for (int step = 0; step < nsets && have; ++step) {
    gasBCSet set{};
    if (key != 0 && gas_GetBCSet(key, &set) == gasTrue) {
      o.put("L  %s \n", set.name);
      for (int i = 0; i < g.num_global_nodes; ++i) {
        KinBC k{};
        for (int c = 0; c < 6; ++c)
          k.comp[c] = -1;
        // The last argument selects the set. The general conditions of the file are queried with 0
        // instead, so here the values belong to this set alone.
        gbl_fem_node_kinbc(i, &k, 0, key);
        for (int c = 0; c < 3; ++c)
          if (k.comp[c] == 1)
            o.put("D  %d  %d %12.6g\n", i, c, k.disp[c]);
      }
      for (int i = 0; i < g.num_global_nodes; ++i) {
        NodeForceBC f;
        for (int c = 0; c < 6; ++c)
          f.comp[c] = -1, f.force[c] = 0;
        gbl_fem_node_force(i, &f, 0, key);
        for (int c = 0; c < 3; ++c)
          if (f.comp[c] == 2)
            o.put("F  %d  %d %12.6g\n", i, c, f.force[c]);
      }
      for (int i = 0; i < g.num_faces; ++i) {
        const gblElemFace &face = g.face_table[i];
        if (face.num_nodes <= 0 || face.face_bc_num == -1)
          continue;
        DistPress p{};
        for (int c = 0; c < 6; ++c)
          p.comp[c] = -1;
        gbl_fem_face_press(i, &p, 0, key);
        int top = -1;
        for (int c = 0; c < 3; ++c)
          if (p.comp[c] == 3 && p.press[0][c] != 0)
            top = c;
        if (top >= 0)
          o.put("P  %d  %d %12.6g\n", p.element, p.type_id, p.press[0][top]);
      }
      // Closes the block opened by the "L" line of the same set.
      o.put("$L  %s \n", set.name);
    }
    have = gas_GetNextBCSet(&key) == gasTrue;
  }
  return o.ok;
}

// ---- Element conversion ----

namespace {

// The surface of the first cohesive surface whose face hash holds mesh face f, or -1.
int
cohesive_surface_of(Face *f)
{
  const GblFemModel &g = gbl_fem;
  // The hash is keyed by cnt, and the pointer comparison makes sure that the entry really is this
  // face and not another with the same number.
  for (int s = 0; s < g.num_cohesive_surface; ++s)
    if (HashPtrRetrieve(g.cohesive_surface[s].fhash, f->cnt) == reinterpret_cast<char *>(f))
      return s;
  return -1;
}

// face_0 and face_1 index face_table, with face_0 the smaller; surface indexes cohesive_surface.
struct CohesivePair {
  int face_0, face_1, surface;
};

std::vector<CohesivePair>
cohesive_pairs(void)
{
  const GblFemModel &g = gbl_fem;
  std::vector<CohesivePair> pairs;
  if (g.num_cohesive_surface <= 0)
    return pairs;
  for (int i = 0; i < g.num_faces; ++i) {
    char *mf = g.face_table[i].msh_face_ptr;
    if (!mf)
      continue;
    // The two sides of a cohesive face are separate table entries that point to the same mesh
    // face. Each entry is compared with the later ones, so the cost grows with the square of the
    // face count; models without cohesive surfaces return before this.
    for (int k = i + 1; k < g.num_faces; ++k)
      if (g.face_table[k].msh_face_ptr == mf) {
        const int s = cohesive_surface_of(reinterpret_cast<Face *>(mf));
        if (s >= 0)
          pairs.push_back({i, k, s});
      }
  }
  return pairs;
}

std::vector<cohsurfMat>
distinct_cohesive_materials(void)
{
  const GblFemModel &g = gbl_fem;
  std::vector<cohsurfMat> mats;
  for (int s = 0; s < g.num_cohesive_surface; ++s) {
    const cohsurfMat &m = g.cohesive_surface[s].mat;
    // Surfaces may share a material. The first one with a given mat_id supplies the block, and
    // later ones are taken to agree with it.
    if (std::none_of(mats.begin(), mats.end(),
                     [&](const cohsurfMat &x) { return x.mat_id == m.mat_id; }))
      mats.push_back(m);
  }
  return mats;
}

int
element_material(int msh_num)
{
  const GblFemModel &g = gbl_fem;
  // A mesh number found in no list gives material 0. If it is in several lists the last one wins,
  // since the search does not stop at a hit.
  int mat = 0;
  for (int i = 0; g.mat_table && i <= g.num_mats; ++i)
    for (int k = 0; k < g.mat_table[i].num_msh; ++k)
      if (g.mat_table[i].msh[k] == msh_num)
        mat = i;
  return mat;
}

} // namespace

// Fills all_elems with the volume elements and appends the cohesive ones after them, returning how
// many were appended. The caller provides room for both.
int
gbl_fem_process_elements(mshEl3d *all_elems)
{
  const GblFemModel &g = gbl_fem;
  for (int i = 0; i < g.num_elems; ++i) {
    const mshEl3d &e = g.elem_table[i];
    mshEl3d &w = all_elems[i];
    w = mshEl3d{};
    const TypeMap *t = type_map(e.elm_type);
    w.msh_num = element_material(e.msh_num);
    // A type without a map keeps its internal node order, and its type -1 makes the element writer
    // print "Unknown".
    if (!t) {
      w.elm_type = -1;
      w.num_nodes = e.num_nodes;
      std::memcpy(w.vec_nodes, e.vec_nodes, sizeof w.vec_nodes);
      continue;
    }
    w.elm_type = t->kind;
    w.num_nodes = t->n;
    // For a T10, file node 2 takes internal node 9, since vdx_fem_mapT10[2] is 9.
    for (int k = 0; k < t->n; ++k)
      w.vec_nodes[k] = e.vec_nodes[t->map[k]];
  }
  const std::vector<CohesivePair> pairs = cohesive_pairs();
  int n = 0;
  for (const CohesivePair &p : pairs) {
    const gblElemFace &f0 = g.face_table[p.face_0], &f1 = g.face_table[p.face_1];
    int nodes_0[9], nodes_1[9];
    const int nn = std::min(f0.num_nodes, 9);
    // Copies nine entries whatever the face's node count, so nodes must have at least nine in both
    // face records; those past nn are not used.
    std::memcpy(nodes_0, f0.nodes, sizeof nodes_0);
    std::memcpy(nodes_1, f1.nodes, sizeof nodes_1);
    // nodes_1 must hold at j the node opposite nodes_0[j], but the second face may list its nodes
    // in another order. The pairs decide instead: with node 12 and mate 40, a 12 in nodes_0 puts
    // 40 in nodes_1 and a 40 puts 12. A node found in no pair keeps the second face's own entry.
    for (int j = 0; j < nn; ++j)
      for (int c = 0; c < g.num_cohesive_nodes; ++c)
        for (int m = 0; m < g.cohesive_nodes[c].cnt; ++m) {
          const gblCohNode &cn = g.cohesive_nodes[c].coh_nodes[m];
          if (cn.node == nodes_0[j] && cn.mate != -1)
            nodes_1[j] = cn.mate;
          else if (cn.mate == nodes_0[j] && cn.node != -1)
            nodes_1[j] = cn.node;
        }
    mshEl3d &w = all_elems[g.num_elems + n];
    w = mshEl3d{};
    w.elm_type = nn == 8 ? 6 : 5;
    w.msh_num = g.num_mats + g.cohesive_surface[p.surface].mat.mat_id;
    int k = 0;
    // Even positions are corners, odd ones midsides. The element lists the corners of side 1,
    // those of side 0, then the midsides in the same order of sides: two 6-node faces give 3 + 3 +
    // 3 + 3 = 12 nodes, two 8-node faces 16.
    for (const int *src : {nodes_1, nodes_0})
      for (int j = 0; j < nn; j += 2)
        w.vec_nodes[k++] = src[j];
    for (const int *src : {nodes_1, nodes_0})
      for (int j = 1; j < nn; j += 2)
        w.vec_nodes[k++] = src[j];
    w.num_nodes = k;
    ++n;
  }
  return n;
}

// ---- The files ----

namespace {

// Surface loads as parallel lists, one entry of each per load, which add keeps at equal length.
struct Loads {
  std::vector<int> elems, faces, types;
  std::vector<std::array<float, 3>> values;
  void add(int e, int f, int t, float a, float b, float c)
  {
    elems.push_back(e), faces.push_back(f), types.push_back(t), values.push_back({a, b, c});
  }
  int write(FILE *fd) const
  {
    // The values are copied into ThreeFloat, the type the section writer takes. It ignores the
    // first of its two value arguments, so the same array serves for both.
    std::vector<ThreeFloat> v(values.size());
    for (size_t i = 0; i < values.size(); ++i)
      for (int k = 0; k < 3; ++k)
        v[i][k] = values[i][size_t(k)];
    return gbl_fem_write_surface_pressure(fd, int(elems.size()), elems.data(), faces.data(),
                                          types.data(), v.data(), v.data());
  }
};

// Both adders append to all five lists, with zeros where a kind has no value, because the section
// writer reads them by one common index.
struct Disp {
  std::vector<int> nodes;
  std::vector<float> values;
  std::vector<char> labels;
  std::vector<GeoPoint> normals, fvec;
  void axis(int n, char c, float v)
  {
    nodes.push_back(n), values.push_back(v), labels.push_back(c), normals.push_back({0, 0, 0}),
        fvec.push_back({0, 0, 0});
  }
  void normal(int n, const float *nrm, const float *f)
  {
    nodes.push_back(n), values.push_back(0), labels.push_back('n');
    normals.push_back({nrm[0], nrm[1], nrm[2]});
    fvec.push_back({f[0], f[1], f[2]});
  }
  int write(FILE *fd) const
  {
    return gbl_fem_write_kinematic_bc(fd, int(nodes.size()), nodes.data(), values.data(),
                                      labels.data(), normals.data(), fvec.data());
  }
};

void
collect_displacements(Disp *d, int num_nodes, bool shell, int n_cstrnt, const Constraint *cstrnt)
{
  for (int i = 0; i < num_nodes; ++i) {
    KinBC k{};
    for (int c = 0; c < 6; ++c)
      k.comp[c] = -1;
    if (shell)
      gbl_fem_shell_node_kinbc(i, &k, 0, 0);
    else
      gbl_fem_node_kinbc(i, &k, 0, 0);
    bool present = k.defined > 0;
    // A constraint on the node holds x, y and z at zero, replacing axis values from the model, and
    // makes the node count as present even if the model defines nothing there.
    for (int c = 0; c < n_cstrnt && cstrnt; ++c)
      if (cstrnt[c].node_id == i) {
        present = true;
        for (int a = 0; a < 3; ++a)
          k.comp[a] = 1, k.disp[a] = 0;
        k.defined = 1;
      }
    if (!present)
      continue;
    // Conditions in a local system are written as up to three normals with their vectors; the
    // others give one entry for each axis whose code is 1, such as 'y' for axis 1.
    if (k.local == 1) {
      for (int q = 0; q < k.num_normal && q < 3; ++q)
        d->normal(i, k.normal[q], k.fvec[q]);
    } else {
      for (int a = 0; a < 3; ++a)
        if (k.comp[a] == 1)
          d->axis(i, "xyz"[a], k.disp[a]);
    }
  }
}

void
collect_face_loads(Loads *l, bool shell)
{
  const GblFemModel &g = gbl_fem;
  for (int i = 0; i < g.num_faces; ++i) {
    const gblElemFace &f = g.face_table[i];
    if (f.num_nodes <= 0 || f.face_bc_num == -1)
      continue;
    DistPress p{};
    for (int c = 0; c < 6; ++c)
      p.comp[c] = -1;
    if (shell)
      gbl_fem_shell_face_press(i, &p, 0, 0);
    else
      gbl_fem_face_press(i, &p, 0, 0);
    bool loaded = false;
    // A pressure component set to zero does not count as a load, so faces with nothing but zeros
    // add no line.
    for (int c = 0; c < 3; ++c)
      loaded = loaded || (p.comp[c] == 3 && p.press[0][c] != 0);
    if (!loaded)
      continue;
    const int elem = f.incid_elems[0].elem;
    // Shell loads use face 0. A solid face is identified by its first incident element, whose
    // internal face number is translated to the file's numbering.
    int face = 0;
    if (!shell) {
      if (elem < 0 || elem >= g.num_elems)
        continue;
      face = gbl_fem_file_face(g.elem_table[elem].elm_type, f.incid_elems[0].type_id);
    }
    // A local load acts as a pressure, with one value, and goes to the CP list; a global one is a
    // traction with three components for CT.
    if (p.local)
      l->add(elem, face, 0, p.press[0][0], 0, 0);
    else
      l->add(elem, face, 1, p.press[0][0], p.press[0][1], p.press[0][2]);
  }
}

void
collect_residuals(Loads *l, bool shell, int ncrk_res, const CrackResid *crk_res)
{
  const GblFemModel &g = gbl_fem;
  for (int i = 0; i < ncrk_res && crk_res; ++i) {
    const CrackResid &r = crk_res[i];
    const bool volume = r.elem_id >= 0 && r.elem_id < g.num_elems;
    // Ids within the volume element range belong to the solid file and the rest to the shell file,
    // so each residual is used by one of the two.
    if (volume == shell)
      continue;
    // The residual becomes a uniform pressure, the mean over at most four nodes: tractions 2, 4
    // and 6 give 4. Without nodes the mean is 0 and the entry is dropped.
    const int nn = std::clamp(r.num_node, 0, 4);
    double sum = 0;
    for (int k = 0; k < nn; ++k)
      sum += r.face_tract[k];
    const float mean = nn > 0 ? static_cast<float>(sum / nn) : 0.0f;
    if (mean == 0)
      continue;
    const int face = shell ? 0 : gbl_fem_file_face(g.elem_table[r.elem_id].elm_type, r.face);
    l->add(r.elem_id, face, 0, mean, 0, 0);
  }
}

// The kinematic conditions, nodal forces and surface loads of the solid or shell model.
int
write_conditions(FILE *fd,
                 int num_nodes,
                 bool shell,
                 int ncrk_res,
                 const CrackResid *crk_res,
                 int n_cstrnt,
                 const Constraint *cstrnt)
{
  Disp d;
  collect_displacements(&d, num_nodes, shell, n_cstrnt, cstrnt);
  // Displacements, nodal forces and surface loads are written in this order, and a failure in one
  // leaves out those after it.
  int ok = d.write(fd);
  ok = ok && gbl_fem_write_node_force(fd);
  Loads l;
  collect_face_loads(&l, shell);
  collect_residuals(&l, shell, ncrk_res, crk_res);
  return ok && l.write(fd);
}

} // namespace

int
gbl_write_femFmt(FILE *fd,
                 const char *,
                 int,
                 int ncrk_res,
                 const CrackResid *crk_res,
                 int n_cstrnt,
                 const Constraint *cstrnt)
{
  const GblFemModel &g = gbl_fem;
  if (!fd)
    return 0;
  const std::vector<cohsurfMat> coh = distinct_cohesive_materials();
  // Room for twice the volume elements, the second half for the cohesive ones; at least one entry
  // keeps data() usable for an empty model.
  std::vector<mshEl3d> all(size_t(std::max(1, 2 * g.num_elems)));
  const int ncoh_elems = gbl_fem_process_elements(all.data());
  // The count must come from the same material table and cohesive list that the material section
  // receives below, or the header would disagree with the blocks.
  const int blocks = gbl_fem_material_blocks(g.num_mats, g.mat_table, int(coh.size()));
  int ok =
      gbl_fem_write_count(fd, g.num_global_nodes, g.num_elems + ncoh_elems, blocks, g.num_coords);
  ok = ok && gbl_fem_write_coordsys(fd, g.num_coords, g.cs_table);
  ok = ok && gbl_fem_write_node(fd, g.num_global_nodes, g.global_nodes);
  ok = ok && gbl_fem_write_element(fd, g.num_elems + ncoh_elems, all.data());
  ok = ok && gbl_fem_write_material(fd, g.num_mats, g.mat_table, int(coh.size()), coh.data());
  if (!ok)
    return 0;
  ok = write_conditions(fd, g.num_global_nodes, false, ncrk_res, crk_res, n_cstrnt, cstrnt);
  ok = ok && gbl_fem_write_group(fd);
  Out o{fd};
  tag(o, "END");
  return ok && o.done();
}

int
gbl_write_femShellFmt(FILE *fd,
                      const char *fname,
                      int,
                      int ncrk_res,
                      const CrackResid *crk_res,
                      int n_cstrnt,
                      const Constraint *cstrnt)
{
  const GblFemModel &g = gbl_fem;
  if (!fd)
    return 0;
  const int blocks = gbl_fem_material_blocks(g.num_mats, g.mat_table, 0);
  // A shell element names the material of the shell region, the entry whose mesh list holds
  // the region's mesh number (-1: it has no volume mesh), as a volume element names its own:
  // the number stored with the element is no material number.
  std::vector<mshEl3d> shells(g.shell_elems, g.shell_elems + std::max(0, g.num_shell_elems));
  const int shell_mat = element_material(-1);
  // The change is made in the copy, so the elements in gbl_fem keep their stored number.
  for (mshEl3d &e : shells)
    e.msh_num = shell_mat;
  // Shell files announce no coordinate systems, and the CS section is left out to match.
  int ok = gbl_fem_write_count(fd, g.num_shell_nodes, g.num_shell_elems, blocks, 0);
  ok = ok && gbl_fem_write_node(fd, g.num_shell_nodes, g.shell_nodes);
  ok = ok && gbl_fem_write_element(fd, int(shells.size()), shells.data());
  ok = ok && gbl_fem_write_material(fd, g.num_mats, g.mat_table, 0, nullptr);
  if (!ok)
    return 0;
  ok = write_conditions(fd, g.num_shell_nodes, true, ncrk_res, crk_res, n_cstrnt, cstrnt);
  ok = ok && gbl_fem_write_shell_group(fd);
  Out o{fd};
  tag(o, "END");
  ok = ok && o.done();
  if (!ok)
    return 0;
  const std::string nrm = std::string(fname ? fname : "") + ".nrm";
  // With such a long name the normals are skipped and the shell file still counts as written. The
  // same holds when the file cannot be opened.
  if (nrm.size() > 255)
    return ok;
  if (FILE *fp = std::fopen(nrm.c_str(), "w")) {
    int n_ok = gbl_fem_write_shell_crack_normals(fp);
    // The close is the first operand, so it happens even after a failed write, and its result
    // matters because buffered data may be written out only then.
    n_ok = (std::fclose(fp) == 0) && n_ok;
    if (!n_ok) {
      std::remove(nrm.c_str());
      // The 0 makes write_file remove the shell file too, so it is not left without normals after
      // their writing failed.
      return 0;
    }
  }
  return ok;
}

namespace {

// Writes name with writer and closes it; a failed write removes the file.
int
write_file(
    FILE *fp,
    const char *name,
    const char *base,
    int (*writer)(FILE *, const char *, int, int, const CrackResid *, int, const Constraint *))
{
  int ok = writer(fp, base, 1, 0, nullptr, 0, nullptr);
  // Closing comes before the test of ok so that a failed writer does not leak the file, and before
  // remove, which some platforms refuse for an open file.
  ok = (std::fclose(fp) == 0) && ok;
  if (!ok) {
    utl_echo_printf("Failed writing %s\n", name);
    std::remove(name);
  }
  return ok;
}

int
output_fem(int shell_flag)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  // The solid file and its base name keep to 79 characters, as the commands of the ABAQUS menu
  // that take them do.
  const int longest = shell_flag ? GBL_FILE_NAME_ROOM - 1 : 79;
  if (gbl_getopen_outputfile_within("fem", &fp, fname, 1, longest) != 1 || !fp)
    return 0;
  // An assembly made before the latest changes is stale; discarding it makes the next step build a
  // new one.
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1)
    gbl_fem_done();
  if (gbl_fem_initialized != 1 && gbl_fem_initialize(1, shell_flag) != 1) {
    // The output file was opened before the assembly was attempted, so a failed assembly has to
    // close and remove the empty file.
    std::fclose(fp);
    std::remove(fname);
    return 0;
  }
  const std::string base = gbl_output_basename(fname, ".", "fem");
  int result = write_file(fp, fname, base.c_str(), gbl_write_femFmt);
  if (!shell_flag)
    return result;
  const std::string sname = base + ".sfem";
  FILE *sp = std::fopen(sname.c_str(), "w");
  if (!sp)
    return 0;
  // write_file stands first, so the shell file is written even when the solid one failed. The
  // result is 1 only if both succeeded.
  return write_file(sp, sname.c_str(), base.c_str(), gbl_write_femShellFmt) && result;
}

} // namespace

int
gbl_output_fem(void)
{
  return output_fem(0);
}

int
gbl_output_fem_shell(void)
{
  return output_fem(1);
}
