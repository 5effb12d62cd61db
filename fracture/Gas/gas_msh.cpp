// The volume-mesh table and the mesh records it owns: making, releasing and reading a mesh.
#include "Gas/gas_msh.h"

#include "Gas/gas_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstring>

namespace {

// The flag tells whether table holds a handle that tblFREE may be given. It starts false, so the
// first gas_InitMSH only creates the table.
struct MshState {
  tblHandle table;
  bool initialised;
};

constinit MshState msh{nullptr, false};

// Counts of a text mesh that a file of the given remaining size can hold: every value takes a
// character and a separator.
bool
counts_fit(FILE *fp, long ne, long nn)
{
  const long pos = ftell(fp);
  // This value stays in force when the stream cannot be positioned; the limit is then 2^30 / 8 =
  // 134217728 entries for either count.
  long left = 1L << 30;
  if (pos >= 0 && fseek(fp, 0, SEEK_END) == 0) {
    left = ftell(fp) - pos;
    // The caller goes on scanning the elements from here, so the position must be put back.
    fseek(fp, pos, SEEK_SET);
  }
  // With 800 bytes left, a count of 100 passes and 101 is refused, before anything is allocated
  // for it.
  return ne <= left / 8 && nn <= left / 8;
}

} // namespace

tblHandle *
gas_table_msh(void)
{
  return &msh.table;
}

void
gas_InitMSH(void)
{
  if (msh.initialised) {
    // An entry holds just a pointer to its mesh, so the meshes must be released before tblFREE
    // drops the entries.
    gas_tb_each<gasMsh>(msh.table, [](int, gasMsh &e) {
      mshFreeRep(e.msh_handle);
      return true;
    });
    tblFREE(&msh.table);
  } else {
    msh.initialised = true;
  }
  tblINIT(&msh.table, sizeof(gasMsh), gas_growth_msh);
}

void
gas_AddMSH(gasBoolean persistent, const char *fname, mshMesh3dHandle mesh, int *key)
{
  gas_mark_changed();
  gasMsh e{};
  // The pointer itself is stored, not a copy of the mesh: from here on the table releases it and
  // the caller must not.
  e.msh_handle = mesh;
  e.persistent = persistent ? 1 : 0;
  gas_copy_name(e.fname, fname);
  *key = gas_tb_add(msh.table, e);
}

void
gas_DeleteMSH(int key)
{
  // The mark is set before the lookup, so a key not in use marks the model changed too.
  gas_mark_changed();
  gasMsh *e = gas_tb_at<gasMsh>(msh.table, key);
  if (!e)
    return;
  // e points into the table, so the mesh is released while the entry still exists.
  mshFreeRep(e->msh_handle);
  tblDELETE(msh.table, key);
}

gasBoolean
gas_GetMSH(int key, mshMesh3dHandle *mesh)
{
  gasMsh *e = gas_tb_at<gasMsh>(msh.table, key);
  if (!e)
    return gasFalse;
  *mesh = e->msh_handle;
  return gasTrue;
}

gasBoolean
gas_GetMSHfname(int key, char **fname)
{
  gasMsh *e = gas_tb_at<gasMsh>(msh.table, key);
  if (!e)
    return gasFalse;
  *fname = e->fname;
  return gasTrue;
}

mshMesh3dHandle
mshNewRep(int nd, int el)
{
  auto *m = static_cast<mshMesh3dHandle>(utl_calloc(1, sizeof(mshMesh3d)));
  m->num_nodes = nd;
  m->num_elems = el;
  // For a count of 0 the pointer stays null from utl_calloc, which is what mshFreeRep tests for.
  if (nd > 0)
    m->coo_nodes =
        static_cast<mshMesh3dPt *>(utl_calloc(static_cast<size_t>(nd), sizeof(mshMesh3dPt)));
  if (el > 0)
    m->con_elems = static_cast<mshEl3d *>(utl_calloc(static_cast<size_t>(el), sizeof(mshEl3d)));
  return m;
}

void
mshFreeRep(mshMesh3dHandle mesh)
{
  if (!mesh)
    return;
  if (mesh->coo_nodes)
    utl_free(mesh->coo_nodes);
  if (mesh->con_elems)
    utl_free(mesh->con_elems);
  utl_free(mesh);
}

int
mshNewRepFromFile(FILE *fp, mshMesh3dHandle *mesh)
{
  char line[256];
  if (!fgets(line, sizeof line, fp) || strncmp(line, "%+", 2) != 0)
    return 0;
  int ne, nn;
  if (fscanf(fp, "%d %d", &ne, &nn) != 2 || ne < 0 || nn < 0 || !counts_fit(fp, ne, nn))
    return 0;
  // One spare entry each, as the meshers that fill such records expect.
  mshMesh3dHandle m = mshNewRep(nn + 1, ne + 1);
  // mshNewRep recorded the sizes with the spare entry; the counts of the file replace them, so
  // that loops over the mesh stop before the spares.
  m->num_nodes = nn;
  m->num_elems = ne;
  bool ok = true;
  for (int e = 0; ok && e < ne; e++) {
    mshEl3d &el = m->con_elems[e];
    // The node count is checked before the loop below uses it, because vec_nodes has a fixed size:
    // 20 passes, 21 ends the read.
    ok = fscanf(fp, "%d %d %d", &el.elm_type, &el.msh_num, &el.num_nodes) == 3 &&
         el.num_nodes >= 0 && el.num_nodes <= MSH_MAX_ELEM_NODES;
    // The nodes follow the elements in the file, so an index is checked against the announced
    // count: with nn = 8, 0 to 7 pass.
    for (int k = 0; ok && k < el.num_nodes; k++)
      ok = fscanf(fp, "%d", &el.vec_nodes[k]) == 1 && el.vec_nodes[k] >= 0 && el.vec_nodes[k] < nn;
  }
  for (int i = 0; ok && i < nn; i++) {
    mshMesh3dPt &p = m->coo_nodes[i];
    // The text form has no local_id; it keeps the 0 of the allocation.
    ok = fscanf(fp, "%d %g %g %g", &p.vt_cnt, &p.x, &p.y, &p.z) == 4;
  }
  // Both loops stop at the first failure and end up here, so the partly filled mesh is released
  // once and *mesh is left untouched.
  if (!ok) {
    mshFreeRep(m);
    return 0;
  }
  *mesh = m;
  return 1;
}

int
mshError(const char *routine, const char *message)
{
  utl_echo_printf("\nError occurred in msh-package, routine: %s().\n", routine);
  utl_echo_printf("\tFailing message: %s.\n", message);
  return 0;
}

void
mshFuncPause(void)
{
  printf("Type <return> to continue. . .");
  fflush(stdout);
  getchar();
}

void
mshDumpMesh(mshMesh3dHandle)
{}
