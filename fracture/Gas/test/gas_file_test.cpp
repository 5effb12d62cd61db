/*
 * Tests saving and loading of the gas tables in binary and text form: round trips, byte layouts,
 * conversion of 2.0, 2.1 and 2.2 sections, and refusal of damaged records. section() writes the
 * tables to a string by way of a temporary file, and read_section() resets the tables and loads
 * such a string, after which a test compares bytes or inspects entries. populate() fills the
 * tables with recognisable values, while Bin assembles older or damaged records by hand. Groups
 * and cohesive surfaces save their entities as ids, which a fake geometry level turns into
 * pointers again on reading.
 */
#include "Gas/gas_file.h"

#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_int.h"
#include "Gas/gas_mrp.h"
#include "Gas/gas_rivet.h"
#include "Gas/gas_spring.h"
#include "Gas/test/test_crack.h"
#include "Utl/utl_mm.h"
#include "gas_test_util.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// --- A geometry level of the tests: entities are bare ids.

struct FakeEntity {
  // The id that is written to the file. Tests overwrite it to make an entity look deleted or
  // renumbered.
  int cnt;
};

FakeEntity fake_faces[4] = {{1}, {2}, {3}, {4}};
FakeEntity fake_edges[2] = {{1}, {2}};
FakeEntity fake_region = {1};

// The kind is ignored because entities of each kind share this one struct.
int
fake_id(int, const void *entity)
{
  return static_cast<const FakeEntity *>(entity)->cnt;
}

// Compares the current cnt, not the array position, so an entity whose id was changed is no longer
// found under the old one. Ids are separate for each kind: 1 names a face, an edge or the region.
void *
fake_find(int kind, int id)
{
  if (kind == gasGeoFace)
    for (FakeEntity &f : fake_faces)
      if (f.cnt == id)
        return &f;
  if (kind == gasGeoEdge)
    for (FakeEntity &e : fake_edges)
      if (e.cnt == id)
        return &e;
  if (kind == gasGeoRegion && fake_region.cnt == id)
    return &fake_region;
  return nullptr;
}

const gasGeoLevel fake_level{fake_id, fake_find};

template <class T>
T **
list_of(std::initializer_list<FakeEntity *> items)
{
  // The elements are really FakeEntity objects, so the resulting pointers may be compared or
  // handed to the fake level, but not dereferenced as T.
  auto **l = static_cast<T **>(utl_calloc(items.size(), sizeof(T *)));
  int i = 0;
  for (FakeEntity *e : items)
    l[i++] = reinterpret_cast<T *>(e);
  return l;
}

// Major and minor number given to the readers as the current version; the version of the data
// itself is passed separately.
int cur_vers[2] = {3, 2};

std::string
bytes_of(FILE *fp)
{
  // A stream that was just written must be flushed or repositioned before it is read.
  fflush(fp);
  std::string s;
  rewind(fp);
  // c is an int so that a byte of 0xFF is not taken for EOF, which matters in binary sections.
  for (int c; (c = fgetc(fp)) != EOF;)
    s.push_back(static_cast<char>(c));
  return s;
}

std::string
capture(const std::function<bool(FILE *)> &write)
{
  FILE *fp = tmpfile();
  // A failed write is reported but does not stop the helper, which still returns the bytes that
  // got out.
  EXPECT_TRUE(write(fp));
  std::string s = bytes_of(fp);
  fclose(fp);
  return s;
}

std::string
section(gasBoolean ascii)
{
  return capture([ascii](FILE *fp) { return gas_write(fp, ascii) == gasTrue; });
}

// Reads a section into freshly reset tables; true when it was read whole.
bool
read_section(const std::string &bytes, gasBoolean ascii, int major, int minor)
{
  gas_init();
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  int vers[2] = {major, minor};
  const bool ok = gas_read(fp, ascii, cur_vers, vers) == gasTrue;
  // The reader must end exactly at the last byte; taking a wrong record size for some version
  // would show up here. A refused section may stop anywhere, so the position counts only after
  // success.
  const bool whole = ftell(fp) == static_cast<long>(bytes.size());
  fclose(fp);
  EXPECT_TRUE(!ok || whole) << "the section was not read to its end";
  return ok;
}

uint32_t
u32_at(const std::string &s, size_t at)
{
  uint32_t u = 0;
  // Low byte first, whatever the host order. The cast to unsigned char prevents sign extension: a
  // byte 0x80 would otherwise set all the higher bits. The bytes 28 00 00 00 in hex give 40.
  for (int k = 0; k < 4; k++)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + k])) << (8 * k);
  return u;
}

int
int_at(const std::string &s, size_t at)
{
  return static_cast<int32_t>(u32_at(s, at));
}

float
float_at(const std::string &s, size_t at)
{
  uint32_t u = u32_at(s, at);
  float f;
  // Copies the bit pattern; a pointer cast would break the aliasing rules.
  std::memcpy(&f, &u, 4);
  return f;
}

// Builds binary records through chained calls, each appending to s and returning the object.
// Integers go out low byte first, the order u32_at() reads. s is open so that raw text can be
// appended between numbers.
struct Bin {
  std::string s;
  Bin &i(int v)
  {
    for (int k = 0; k < 4; k++)
      s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Bin &f(float v)
  {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return i(static_cast<int>(u));
  }
  Bin &name(const char *t)
  {
    char buf[32] = {};
    // At most 31 characters are copied into the zeroed buffer, so the 32-byte field always ends in
    // NUL and its padding is zero.
    std::strncpy(buf, t, 31);
    s.append(buf, 32);
    return *this;
  }
  Bin &zeros(int n)
  {
    s.append(static_cast<size_t>(n), '\0');
    return *this;
  }
};

// A raw result mesh of two L2 elements.
elcHandle *
result_mesh(float tol)
{
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = tol;
  m->num_nodes = 3;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(3, sizeof(elcNodeInfo)));
  for (int i = 0; i < 3; i++)
    m->node_info[i] = {10 + i, {float(i), 0, 0}};
  m->num_elems = 2;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(2, sizeof(elcElemInfo)));
  for (int e = 0; e < 2; e++) {
    m->elem_info[e] = {e + 1, L2, 0, 2, static_cast<int *>(utl_calloc(2, sizeof(int))), {}, {}};
    // Connectivity starts out as node ids: element 1 joins 10 and 11, element 2 joins 11 and 12.
    // gas_HashMRP later turns them into indices, so element 2 ends up with 1 and 2.
    m->elem_info[e].connectivity[0] = 10 + e;
    m->elem_info[e].connectivity[1] = 11 + e;
  }
  return m;
}

// Every table with entries of its own, the records of handle entries included.
void
populate(void)
{
  // Needed to turn the entity lists made below into ids when the tables are saved;
  // GasFile::TearDown takes it out again.
  gas_SetGeoLevel(&fake_level);
  gasMatProps mat;
  gas_DefaultMP(&mat);
  mat.mp_handle->E11 = 7.0e7f;
  mat.mp_handle->cs_num = 1;
  int key;
  // The reset's "steel" holds key 0, so this material gets key 1, where the round trip looks for
  // it.
  gas_AddMPs(&mat, 0, nullptr, &key);

  gas_NewGPs("plate", 2, &key);
  gasLP layer;
  // The layer is a copy: it is fetched, changed and put back. Layer 0 keeps its defaults, so a
  // mix-up of the two layers would show.
  gas_GetGPs(key, 1, &layer);
  layer.thickness = 0.5f;
  layer.num_rivet_rows = 3;
  gas_SetGPs(key, 1, &layer);

  elcHandle *m = result_mesh(0.25f);
  // Hashed before it is added, so the stored mesh already holds indices when it is saved.
  gas_HashMRP(&m);
  gas_AddMRP("loads.mrp", m, &key);

  mshMesh3dHandle vol = mshNewRep(4, 1);
  vol->con_elems[0] = {18, 2, 4, {0, 1, 2, 3}};
  // Each coordinate follows from the index, so a swapped field is noticed: node 3 has x 3 and y 9.
  // Only node 0 has a vt_cnt other than -1.
  for (int i = 0; i < 4; i++)
    vol->coo_nodes[i] = {0, i == 0 ? 5 : -1, float(i), float(i * i), 1.5f};
  gas_AddMSH(gasTrue, "vol 1", vol, &key);
  gas_AddMSH(gasFalse, "scratch", mshNewRep(1, 1), &key);

  gas_NewModelBCs("spin", &key);
  gas_NewFaceBCs("press", 2, &key);
  gasFaceBCs fl;
  gas_GetFaceBCs(key, 1, &fl);
  fl.unif_val[4] = -2.5f;
  // Refers to "loads.mrp", which took key 0 above because a reset leaves no result mesh.
  fl.mrp_num = 0;
  gas_SetFaceBCs(key, 1, &fl);
  gas_NewEdgeBCs("edge", 1, &key);
  gas_NewVertBCs("pin", 1, &key);

  gasRivet_ort r{};
  std::strcpy(r.name, "rivets");
  r.rivet_ort = 1;
  // The last element of the array and of the record, at byte 32 + 4 + 8 * 4 = 68, which the layout
  // test checks.
  r.rivet_ref[8] = 9;
  gas_AddRivet_orts(&r, &key);

  gasCoordSys cs;
  gas_DefaultCS(&cs);
  cs.cs_handle->type = 1;
  cs.cs_handle->rot[2] = 45;
  gas_AddCS(&cs, &key);

  gasBCSet set{};
  std::strcpy(set.name, "case 2");
  gas_AddBCSet(&set, &key);

  gasCohSurf coh;
  gas_NewCohSurf("glue", &coh, &key);
  // coh shares its record with the stored entry, so these writes reach the table without a set
  // call. The group below is filled in the same way.
  coh.cohsurf_handle->num_face = 2;
  coh.cohsurf_handle->faces = list_of<Face>({&fake_faces[1], &fake_faces[3]});
  coh.cohsurf_handle->mat.beta = 0.75f;
  coh.cohsurf_handle->mat.mat_type = 1;

  gasGroup g;
  gas_NewGroup("set A", &g, &key);
  g.handle->num_reg = 1;
  g.handle->regions = list_of<Region>({&fake_region});
  g.handle->num_face = 2;
  g.handle->faces = list_of<Face>({&fake_faces[0], &fake_faces[2]});
  g.handle->num_edge = 1;
  g.handle->edges = list_of<Edge>({&fake_edges[1]});
}

// Fixture for tests that use the fake geometry. The level and the fake entities are global, so
// both are put back after each test to keep one from affecting the next.
class GasFile : public GasTest {
protected:
  void TearDown() override
  {
    gas_SetGeoLevel(nullptr);
    // The id is rebuilt from the array position: element 2 gets 3 again after a test has set it to
    // 30.
    for (FakeEntity &f : fake_faces)
      f.cnt = static_cast<int>(&f - fake_faces) + 1;
  }
};

} // namespace

TEST_F(GasFile, FreshTablesRoundTripByteIdentical)
{
  // Both formats go through the same checks, each from a new reset so that nothing carries over.
  for (gasBoolean ascii : {gasFalse, gasTrue}) {
    gas_init();
    const std::string first = section(ascii);
    ASSERT_TRUE(read_section(first, ascii, 3, 2)) << ascii;
    // Writing again what was just read must give the same bytes, which covers fields that the
    // checks below do not name.
    EXPECT_EQ(section(ascii), first) << ascii;
    int n;
    EXPECT_EQ(gas_GetNumMPsTotal(&n), 1);
    gasMatProps steel;
    ASSERT_TRUE(gas_GetMPs(0, &steel));
    EXPECT_STREQ(steel.name, "steel");
    EXPECT_FLOAT_EQ(steel.mp_handle->E11, 29000000.0f);
    EXPECT_FLOAT_EQ(steel.mp_handle->alpha33, 1.3e-7f);
    EXPECT_STREQ(gas_GetGPName(0), "geom_set_1");
    EXPECT_EQ(gas_GetGPNumLayers(0), 1);
    gasCoordSys cs;
    ASSERT_TRUE(gas_GetCS(0, &cs));
    EXPECT_STREQ(cs.name, "default coord sys");
    EXPECT_EQ(cs.cs_handle->type, 0);
    EXPECT_EQ(gas_GetNumFaceBCs(&n), 0);
    EXPECT_EQ(gas_GetNumBCSet(&n), 1);
    EXPECT_EQ(gas_GetNumGroup(&n), 0);
    EXPECT_EQ(gas_GetNumMRP(&n), 0);
  }
}

TEST_F(GasFile, FilledTablesRoundTripByteIdenticalAndSavingChangesNothing)
{
  for (gasBoolean ascii : {gasFalse, gasTrue}) {
    gas_init();
    populate();
    // Kept to compare addresses after saving: the writer must not replace the stored mesh.
    elcHandle *before;
    ASSERT_TRUE(gas_GetMRP(0, &before));
    const std::string first = section(ascii);
    // Saving keeps the very mesh, its indices and its tolerance.
    elcHandle *after;
    ASSERT_TRUE(gas_GetMRP(0, &after));
    EXPECT_EQ(after, before);
    // An index, not an id: the second element ends at node id 12, which sits at index 2. Ids left
    // behind by the writer would show as 12.
    EXPECT_EQ(after->elem_info[1].connectivity[1], 2);
    EXPECT_FLOAT_EQ(after->tol, 0.25f);

    ASSERT_TRUE(read_section(first, ascii, 3, 2)) << ascii;
    EXPECT_EQ(section(ascii), first) << ascii;

    gasMatProps mat;
    ASSERT_TRUE(gas_GetMPs(1, &mat));
    EXPECT_FLOAT_EQ(mat.mp_handle->E11, 7.0e7f);
    gasLP layer;
    ASSERT_TRUE(gas_GetGPs(1, 1, &layer));
    EXPECT_FLOAT_EQ(layer.thickness, 0.5f);
    EXPECT_EQ(layer.num_rivet_rows, 3);
    elcHandle *mesh;
    ASSERT_TRUE(gas_GetMRP(0, &mesh));
    // The reader has hashed the mesh again, so the connectivity below is in indices as well.
    EXPECT_EQ(mesh->hash_created, 1);
    EXPECT_FLOAT_EQ(mesh->tol, 0.25f);
    EXPECT_EQ(mesh->elem_info[1].connectivity[0], 1);
    mshMesh3dHandle vol;
    ASSERT_TRUE(gas_GetMSH(0, &vol));
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->con_elems[0].vec_nodes[3], 3);
    EXPECT_FLOAT_EQ(vol->coo_nodes[3].y, 9);
    EXPECT_EQ(vol->coo_nodes[0].vt_cnt, 5);
    ASSERT_TRUE(gas_GetMSH(1, &vol));
    EXPECT_EQ(vol, nullptr); // not persistent: saved without its mesh
    gasFaceBCs fl;
    ASSERT_TRUE(gas_GetFaceBCs(0, 1, &fl));
    EXPECT_FLOAT_EQ(fl.unif_val[4], -2.5f);
    EXPECT_EQ(fl.mrp_num, 0);
    EXPECT_EQ(gas_GetFaceBCNumLayers(0), 2);
    gasCoordSys cs;
    ASSERT_TRUE(gas_GetCS(1, &cs));
    EXPECT_FLOAT_EQ(cs.cs_handle->rot[2], 45);
    gasCohSurf coh;
    ASSERT_TRUE(gas_GetCohSurf(0, &coh));
    ASSERT_EQ(coh.cohsurf_handle->num_face, 2);
    // The file holds id 4, which fake_find() resolves to the same object, so the address can be
    // compared.
    EXPECT_EQ(coh.cohsurf_handle->faces[1], reinterpret_cast<Face *>(&fake_faces[3]));
    EXPECT_FLOAT_EQ(coh.cohsurf_handle->mat.beta, 0.75f);
    gasGroup g;
    ASSERT_TRUE(gas_GetGroup(0, &g));
    EXPECT_STREQ(g.name, "set A");
    ASSERT_EQ(g.handle->num_face, 2);
    EXPECT_EQ(g.handle->faces[1], reinterpret_cast<Face *>(&fake_faces[2]));
    EXPECT_EQ(g.handle->regions[0], reinterpret_cast<Region *>(&fake_region));
    EXPECT_EQ(g.handle->edges[0], reinterpret_cast<Edge *>(&fake_edges[1]));
  }
}

// Golden layout of one entry of every table: the stored entry size (the record rounded up to
// 8 bytes) and the fields at their byte offsets.
TEST_F(GasFile, EveryTableEntryHasItsBinaryLayout)
{
  populate();
  gasSpring s{};
  std::strcpy(s.name, "spring_x");
  s.elem_type = 1;
  s.rg_scale = 2.5f;
  // Setting the last of an array and the first of the next pins both: spring_type starts at 40, so
  // element 5 is at 60, and sheet_table follows at 64.
  s.spring_type[5] = 4;
  s.sheet_table[0] = 6;
  int key;
  gas_AddSprings(&s, &key);
  gasSpdSheet sheet{};
  std::strcpy(sheet.name, "curve");
  sheet.num_vals = 2;
  // stress starts at 36, so element 11 is at 36 + 44 = 80 and strain begins right after it, at 84.
  sheet.stress[11] = 7.5f;
  sheet.strain[0] = 0.125f;
  gas_AddSpdSheets(&sheet, &key);

  // One expected number inside an entry. The offset counts from the start of the entry, and
  // is_float selects how the four bytes are decoded; the double holds either kind exactly for the
  // values used.
  struct Field {
    int offset;
    bool is_float;
    double value;
  };
  // One table to write alone and the entry to look at in it. slot is 1 where a reset entry or an
  // earlier one comes first, and name_at is above 0 where other data precedes the name.
  struct Case {
    const char *table;
    std::function<gasBoolean(FILE *)> write;
    int stored, slot;
    const char *name;
    int name_at;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"materials", [](FILE *f) { return gas_WriteMPs(f, gasFalse); }, 40, 1, "mat_#", 4, {}},
      {"group properties",
       [](FILE *f) { return gas_WriteGPs(f, gasFalse); },
       40,
       1,
       "plate",
       0,
       {{32, false, 2}}},
      {"result meshes",
       [](FILE *f) { return gas_WriteMRP(f, gasFalse); },
       40,
       0,
       "loads.mrp",
       4,
       {}},
      {"volume meshes",
       [](FILE *f) { return gas_WriteMSH(f, gasFalse); },
       40,
       1,
       "scratch",
       8,
       {{4, false, 0}}},
      {"model conditions",
       [](FILE *f) { return gas_WriteModelBC(f, gasFalse); },
       40,
       0,
       "spin",
       0,
       {}},
      {"face conditions",
       [](FILE *f) { return gas_WriteFaceBC(f, gasFalse); },
       40,
       0,
       "press",
       0,
       {{32, false, 2}}},
      {"vertex conditions",
       [](FILE *f) { return gas_WriteVertBC(f, gasFalse); },
       40,
       0,
       "pin",
       0,
       {{32, false, 1}}},
      {"rivet orientations",
       [](FILE *f) { return gas_WriteRivet_orts(f, gasFalse); },
       72,
       0,
       "rivets",
       0,
       {{32, false, 1}, {68, true, 9}}},
      {"springs",
       [](FILE *f) { return gas_WriteSprings(f, gasFalse); },
       88,
       1,
       "spring_x",
       0,
       {{32, false, 1}, {36, true, 2.5}, {60, false, 4}, {64, false, 6}}},
      {"stress-strain sheets",
       [](FILE *f) { return gas_WriteSpdSheets(f, gasFalse); },
       136,
       1,
       "curve",
       0,
       {{32, false, 2}, {80, true, 7.5}, {84, true, 0.125}}},
      {"coordinate systems",
       [](FILE *f) { return gas_WriteCS(f, gasFalse); },
       40,
       1,
       "local coord sys",
       4,
       {}},
      {"sets", [](FILE *f) { return gas_WriteBCSet(f, gasFalse); }, 32, 1, "case 2", 0, {}},
      {"cohesive surfaces",
       [](FILE *f) { return gas_WriteCohSurf(f, gasFalse); },
       40,
       0,
       "glue",
       4,
       {}},
      {"groups", [](FILE *f) { return gas_WriteGroup(f, gasFalse); }, 40, 0, "set A", 4, {}},
  };
  for (const Case &c : cases) {
    const std::string s = capture([&](FILE *f) { return c.write(f) == gasTrue; });
    ASSERT_GE(s.size(), 20u) << c.table;
    EXPECT_EQ(int_at(s, 4), c.stored) << c.table;
    // Entries follow a header of five ints, 20 bytes. The sheet in slot 1 thus starts at 20 + 136
    // = 156, and its stress[11] lies at 236.
    const size_t at = 20 + static_cast<size_t>(c.slot) * c.stored;
    ASSERT_GE(s.size(), at + c.stored) << c.table;
    // The name with its NUL and zero padding to 32 bytes.
    std::string expect_name(c.name);
    // Comparing all 32 bytes also catches stray data behind the NUL, which would make equal tables
    // save differently.
    expect_name.resize(32, '\0');
    EXPECT_EQ(s.substr(at + c.name_at, 32), expect_name) << c.table;
    for (const Field &f : c.fields) {
      if (f.is_float)
        EXPECT_FLOAT_EQ(float_at(s, at + f.offset), float(f.value)) << c.table << " @" << f.offset;
      else
        EXPECT_EQ(int_at(s, at + f.offset), int(f.value)) << c.table << " @" << f.offset;
    }
  }

  // Layer records of the nested tables: a group-property layer (52 bytes stored as 56), a face
  // condition layer (64) and a vertex layer (60 stored as 64).
  const std::string gp = capture([](FILE *f) { return gas_WriteGPs(f, gasFalse) == gasTrue; });
  // After the table (20 + 10 * 40 + 10 * 4 bytes) come the layer tables of keys 0 and 1.
  size_t at = 20 + 400 + 40;
  EXPECT_EQ(int_at(gp, at + 4), 56);
  // Skips header, entry and the 4-byte link of the slot: 460 + 80 = 540, where the layer table of
  // "plate" begins.
  at += 20 + 1 * 56 + 1 * 4;        // key 0: one slot
  EXPECT_EQ(int_at(gp, at + 8), 2); // two slots
  // Past the header and layer 0: 540 + 20 + 56 = 616.
  const size_t layer1 = at + 20 + 56;
  EXPECT_FLOAT_EQ(float_at(gp, layer1 + 4), 0.5f);
  EXPECT_EQ(int_at(gp, layer1 + 36), 3);

  const std::string fb = capture([](FILE *f) { return gas_WriteFaceBC(f, gasFalse) == gasTrue; });
  at = 20 + 40 + 4;
  EXPECT_EQ(int_at(fb, at + 4), 64);
  // This table has a single slot, so the layer header is at 64 and layer 1 at 64 + 20 + 64 = 148.
  const size_t fl1 = at + 20 + 64;
  EXPECT_EQ(int_at(fb, fl1 + 8), -1);                  // cs_num
  EXPECT_EQ(int_at(fb, fl1 + 12), 1);                  // force[0]
  EXPECT_FLOAT_EQ(float_at(fb, fl1 + 36 + 16), -2.5f); // unif_val[4]
  EXPECT_EQ(int_at(fb, fl1 + 60), 0);                  // mrp_num

  const std::string vb = capture([](FILE *f) { return gas_WriteVertBC(f, gasFalse) == gasTrue; });
  EXPECT_EQ(int_at(vb, 20 + 40 + 4 + 4), 64);

  const std::string mb = capture([](FILE *f) { return gas_WriteModelBC(f, gasFalse) == gasTrue; });
  EXPECT_EQ(int_at(mb, 20 + 40 + 4 + 4), 40);
  EXPECT_EQ(int_at(mb, 20 + 40 + 4 + 20 + 32), -1); // mrp_num of the model layer
}

TEST_F(GasFile, AsciiConditionLayerPutsSetAndSystemLast)
{
  int key;
  gas_NewFaceBCs("f", 1, &key);
  gasFaceBCs l;
  gas_GetFaceBCs(key, 0, &l);
  // These four values differ from one another, so their places in the text show the order: local
  // first, then at the end mrp_num, cs_num and bc_setid. In binary, cs_num sits at byte 8, ahead
  // of the forces.
  l.local = 2;
  l.bc_setid = 4;
  l.cs_num = 3;
  l.mrp_num = 8;
  l.unif_val[5] = 1;
  gas_SetFaceBCs(key, 0, &l);
  const std::string s = capture([](FILE *f) { return gas_WriteFaceBC(f, gasTrue) == gasTrue; });
  const std::string layer = "2\n1\n1\n1\n1\n1\n1\n0.00000000e+00\n0.00000000e+00\n0.00000000e+00\n"
                            "0.00000000e+00\n0.00000000e+00\n1.00000000e+00\n8\n3\n4\n";
  EXPECT_NE(s.find(layer), std::string::npos);
  // With one condition of one layer, the layer must also be the very last thing written.
  EXPECT_EQ(s.substr(s.size() - layer.size()), layer);
}

TEST_F(GasFile, Version20SectionKeepsTheResetMaterials)
{
  gas_init();
  gasMatProps extra;
  gas_DefaultMP(&extra);
  int key;
  // A second material, so that the count of 1 at the end proves the reset; a 2.0 section brings no
  // materials that could replace it.
  gas_AddMPs(&extra, 0, nullptr, &key);
  // 2.0: group properties, result meshes (old layout) and cracks only.
  std::string s = capture([](FILE *f) { return gas_WriteGPs(f, gasFalse) == gasTrue; });
  Bin mrp_table;
  // Header: stored entry size 40, ten slots, one in use, first free slot 1.
  mrp_table.i(10).i(40).i(10).i(1).i(1);
  mrp_table.zeros(4).name("old.mrp").zeros(4);
  mrp_table.zeros(9 * 40);
  // Links follow the entries. -2 marks a slot in use; the free ones form a chain from 1 to 9 that
  // ends with -1.
  mrp_table.i(-2);
  for (int i = 1; i < 10; i++)
    mrp_table.i(i + 1 < 10 ? i + 1 : -1);
  Bin mesh;
  // The creator text is preceded by its length, here the two characters "%+".
  mesh.i(2).s += "%+";
  mesh.i(1).i(2).i(1).i(0);
  // Element 5 joins nodes 7 and 8, which lie 4 apart on x; their responses are 0.5 and 0.25.
  mesh.i(5).i(0).i(L2).i(2).i(7).i(8);
  mesh.i(7).f(0).f(0).f(0).i(8).f(4).f(0).f(0);
  mesh.i(7).i(1).i(1).f(0.5f).i(8).i(1).i(1).f(0.25f);
  s += mrp_table.s + mesh.s;
  s += capture([](FILE *f) { return gas_WriteCRK(f, gasFalse) == gasTrue; });
  ASSERT_TRUE(read_section(s, gasFalse, 2, 0));
  int n;
  EXPECT_EQ(gas_GetNumMPs(&n), 1); // the reset's "steel" only
  elcHandle *m;
  ASSERT_TRUE(gas_GetMRP(0, &m));
  EXPECT_EQ(m->hash_created, 1);
  // The old record has no tolerance in it, so this value comes from the reader.
  EXPECT_FLOAT_EQ(m->tol, 0.4f);
  EXPECT_FLOAT_EQ(m->node_resp[1].resp_value[0], 0.25f);
  char *name;
  gas_GetMRPfname(0, &name);
  EXPECT_STREQ(name, "old.mrp");
}

namespace {

// A 2.1 material table of three entries under keys 0, 2 and 5.
std::string
v21_materials(void)
{
  Bin b;
  // An entry is 32 + 4 + 40 + 4 + 36 + 4 = 120 bytes. There are six slots, three in use, and the
  // first free one is 1.
  b.i(1).i(120).i(6).i(3).i(1);
  // Empty names belong to free slots. They still take up a full entry, so the reader has to go by
  // the links to leave them out.
  const char *names[6] = {"alu", "", "ti", "", "", "cu"};
  for (int k = 0; k < 6; k++) {
    b.name(names[k]).i(k == 5 ? 3 : 0);
    // The value tells slot and position: 501 is the second number of slot 5 and must arrive as E22
    // of "cu".
    for (int i = 0; i < 10; i++)
      b.f(float(k * 100 + i));
    b.i(k);
    // Position 6 becomes the density and position 7 supplies alpha22 and alpha33. The 99 at
    // position 8 must not turn up as ref_temp, which is expected to be 70.
    for (int i = 0; i < 9; i++)
      b.f(i == 7 ? 2.0e-5f : i == 8 ? 99.0f : float(i));
    b.i(1);
  }
  // Slots 0, 2 and 5 are in use; the free chain runs 1, 3, 4 and ends.
  for (int v : {-2, 3, -2, 4, -1, -2})
    b.i(v);
  return b.s;
}

std::string
later_parts(bool to_22)
{
  std::string s;
  // The parts must be appended in the order the reader takes them, as a section is read straight
  // through. They are written from the current tables, so callers reset first.
  s += capture([](FILE *f) { return gas_WriteGPs(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteMRP(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteCRK(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteMSH(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteBCs(f, gasFalse) == gasTrue; });
  // Rivet orientations, springs and sheets are part of a 2.2 section but not of a 2.1 one.
  if (to_22) {
    s += capture([](FILE *f) { return gas_WriteRivet_orts(f, gasFalse) == gasTrue; });
    s += capture([](FILE *f) { return gas_WriteSprings(f, gasFalse) == gasTrue; });
    s += capture([](FILE *f) { return gas_WriteSpdSheets(f, gasFalse) == gasTrue; });
  }
  return s;
}

} // namespace

TEST_F(GasFile, Version21MaterialsAreConverted)
{
  gas_init();
  const std::string s = v21_materials() + later_parts(false);
  ASSERT_TRUE(read_section(s, gasFalse, 2, 1));
  const char *names[3] = {"alu", "ti", "cu"};
  // The gaps are closed on reading: file slots 0, 2 and 5 become keys 0, 1 and 2.
  for (int key = 0; key < 3; key++) {
    gasMatProps m;
    ASSERT_TRUE(gas_GetMPs(key, &m)) << key;
    EXPECT_STREQ(m.name, names[key]);
    EXPECT_FLOAT_EQ(m.mp_handle->alpha22, 2.0e-5f);
    EXPECT_FLOAT_EQ(m.mp_handle->alpha33, 2.0e-5f);
    EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 70.0f);
    EXPECT_EQ(m.mp_handle->ref_mat, 0);
    EXPECT_EQ(m.mp_handle->therm_cond22, 0);
  }
  gasMatProps cu;
  gas_GetMPs(2, &cu);
  EXPECT_EQ(cu.mp_handle->mat_type, 3);
  EXPECT_FLOAT_EQ(cu.mp_handle->E22, 501);
  EXPECT_EQ(cu.mp_handle->harden_num, 5);
  EXPECT_FLOAT_EQ(cu.mp_handle->density, 6);
}

TEST_F(GasFile, Version22MaterialsAndCoordinateSystemsAreConverted)
{
  gas_init();
  Bin mats;
  // Entry size 32 + 4 + 40 + 4 + 64 + 4 + 4 = 152; the single slot is in use, so the free chain is
  // empty, -1.
  mats.i(1).i(152).i(1).i(1).i(-1);
  mats.name("steel2").i(1);
  for (int i = 0; i < 10; i++)
    mats.f(float(i + 1));
  mats.i(2);
  // Sixteen running values: the thirteenth, 112, must arrive as therm_cond33 and the last, 115, as
  // ref_temp.
  for (int i = 0; i < 16; i++)
    mats.f(float(100 + i));
  mats.i(1).zeros(4);
  mats.i(-2);
  Bin cs;
  cs.i(1).i(72).i(2).i(2).i(-1);
  for (int k = 0; k < 2; k++) {
    cs.name(k ? "tilted" : "default coord sys").i(k);
    // The first three numbers are the origin and the other six go to local, so local[5] of
    // "tilted" is 10 + 8 = 18.
    for (int i = 0; i < 9; i++)
      cs.f(float(10 * k + i));
  }
  cs.i(-2).i(-2);
  // Coordinate systems come after the sheets, followed by sets, cohesive surfaces and groups.
  std::string s = mats.s + later_parts(true) + cs.s;
  s += capture([](FILE *f) { return gas_WriteBCSet(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteCohSurf(f, gasFalse) == gasTrue; });
  s += capture([](FILE *f) { return gas_WriteGroup(f, gasFalse) == gasTrue; });
  ASSERT_TRUE(read_section(s, gasFalse, 2, 2));
  gasMatProps m;
  ASSERT_TRUE(gas_GetMPs(0, &m));
  EXPECT_STREQ(m.name, "steel2");
  EXPECT_FLOAT_EQ(m.mp_handle->therm_cond33, 112);
  EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 115);
  EXPECT_EQ(m.mp_handle->ref_mat, 1);
  EXPECT_EQ(m.mp_handle->cs_num, 0);
  gasCoordSys c;
  ASSERT_TRUE(gas_GetCS(1, &c));
  EXPECT_STREQ(c.name, "tilted");
  EXPECT_EQ(c.cs_handle->type, 1);
  EXPECT_FLOAT_EQ(c.cs_handle->origin[1], 11);
  EXPECT_FLOAT_EQ(c.cs_handle->local[5], 18);
  // rot and vec_rot have no place in the 72-byte entry and must come out as zero.
  EXPECT_EQ(c.cs_handle->rot[0], 0);
  EXPECT_EQ(c.cs_handle->vec_rot, 0);
}

TEST_F(GasFile, DeletedEntitiesLeaveTheGroupsAndUnknownIdsReadAsNull)
{
  populate();
  fake_faces[0].cnt = -1; // given back to its pool before saving
  const std::string s = section(gasFalse);
  gasGroup g;
  gas_GetGroup(0, &g);
  // Saving also drops the deleted face from the group in memory, leaving the one with id 3.
  ASSERT_EQ(g.handle->num_face, 1);
  EXPECT_EQ(g.handle->faces[0], reinterpret_cast<Face *>(&fake_faces[2]));
  // Valid again, so that id 3 is the only one that cannot be resolved during the read.
  fake_faces[0].cnt = 1;
  fake_faces[2].cnt = 30; // the entity of id 3 is gone when the file is read
  ASSERT_TRUE(read_section(s, gasFalse, 3, 2));
  gas_GetGroup(0, &g);
  // An id that is not found keeps its place as a null pointer, unlike a deleted entity, which is
  // removed on saving.
  ASSERT_EQ(g.handle->num_face, 1);
  EXPECT_EQ(g.handle->faces[0], nullptr);
}

TEST_F(GasFile, RefusedRecordsFailTheSection)
{
  gas_init();
  std::string s = section(gasFalse);
  const size_t creator = s.find("%+ Creator: mpWrite()");
  ASSERT_NE(creator, std::string::npos);
  std::string bad = s;
  // Spoils the "%+" mark at the start of the text while its length stays right.
  bad[creator] = '#';
  EXPECT_FALSE(read_section(bad, gasFalse, 3, 2));
  // A creator line longer than 80 characters.
  std::string longer = s;
  // The length is the int just before the text, low byte first, so this changes it to 81 without
  // adding a character.
  longer[creator - 4] = 81;
  EXPECT_FALSE(read_section(longer, gasFalse, 3, 2));
  // The tables hold no entry of a stale record: a reset after the failure is safe.
  gas_init();
}

TEST_F(GasFile, VolumeMeshRecordsAreChecked)
{
  struct Case {
    const char *what;
    int nodes_at, value;
  } cases[] = {{"node count above 20", 2, 21}, {"node index beyond the nodes", 4, 9}};
  for (const Case &c : cases) {
    Bin b;
    b.i(int(strlen("%+ Creator: mshWrite()"))).s += "%+ Creator: mshWrite()";
    b.i(1).i(2);
    // A valid two-node element to begin with; each case spoils one number, either the count at
    // position 2 or the second node index at position 4.
    std::vector<int> el = {18, 0, 2, 0, 1};
    el[c.nodes_at] = c.value;
    for (int v : el)
      b.i(v);
    b.i(-1).f(0).f(0).f(0).i(-1).f(1).f(0).f(0);
    FILE *fp = tmpfile();
    fwrite(b.s.data(), 1, b.s.size(), fp);
    rewind(fp);
    mshMesh3dHandle m = nullptr;
    EXPECT_EQ(mshRead(fp, 0, &m), 0) << c.what;
    // The caller's pointer must stay null, so no partly read mesh is handed out.
    EXPECT_EQ(m, nullptr);
    fclose(fp);
  }
}

// A crack entry of an unknown type, or of a type whose class was never registered, refuses the
// table with a message naming the type, and leaves no entry behind.
TEST_F(GasFile, CrackEntriesNeedAKnownType)
{
  const struct {
    int type;
    bool classes;
    const char *said;
  } cases[] = {{5, true, "unknown crack type 5"},
               {-1, true, "unknown crack type -1"},
               {1, false, "no crack class reads crack type 1"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.said);
    // Cleared in each round, so that the last case finds no class although the earlier ones
    // registered some.
    gas_SetCrkClasses(nullptr);
    if (c.classes)
      test_crack_register_reader();
    Bin b;
    // Five slots of 8 bytes, one in use, first free slot 1. The entry in slot 0 carries the type
    // as its second int.
    b.i(5).i(8).i(5).i(1).i(1);
    b.i(0).i(c.type).zeros(4 * 8);
    for (int v : {-2, 2, 3, 4, -1})
      b.i(v);
    FILE *fp = tmpfile();
    fwrite(b.s.data(), 1, b.s.size(), fp);
    rewind(fp);
    int vers[2] = {3, 2};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(gas_ReadCRK(fp, gasFalse, cur_vers, vers));
    // Pushes out buffered text before the captured output is collected.
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.said), std::string::npos);
    fclose(fp);
    int n;
    gas_GetNumCRKs(&n);
    EXPECT_EQ(n, 0); // no entry without its object is left
    gas_init();
  }
  gas_SetCrkClasses(nullptr);
}
