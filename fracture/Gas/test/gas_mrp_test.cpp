/*
 * Checks result meshes and volume meshes: renumbering of connectivity, the search tree, the tables
 * that hold the meshes, and reading a volume mesh from text. raw_mesh builds an unhashed mesh by
 * hand, gas_HashMRP turns its node numbers into indices, and gas_KDTreeMRP then works on the
 * hashed mesh. A mesh given to a table is left to that table, and the others are freed with
 * mrpFreeRep or mshFreeRep. The GasMsh tests use no tables and run without the reset.
 */
#include "Gas/gas_mrp.h"
#include "Gas/gas_msh.h"

#include "Gas/gas_int.h"
#include "Utl/hash.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"
#include "gas_test_util.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Nodes 101, 105, 103 and one L2 element over 105 and 101.
elcHandle *
raw_mesh(float tol)
{
  // Each array is a block of its own from utl_calloc, because mrpFreeRep later releases the mesh
  // piece by piece. Members not set here stay zero, hash_created among them, which marks the mesh
  // as raw.
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = tol;
  m->num_nodes = 3;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(3, sizeof(elcNodeInfo)));
  // The numbers have gaps and are out of order, so an index can be confused neither with a node
  // number nor with its rank.
  m->node_info[0] = {101, {0, 0, 0}};
  m->node_info[1] = {105, {2, 0, 0}};
  m->node_info[2] = {103, {5, 5, 5}};
  m->num_fvs_per_node = 1;
  m->node_resp_code = static_cast<int *>(utl_calloc(1, sizeof(int)));
  m->node_resp_code[0] = 1;
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(3, sizeof(elcNodeResp)));
  for (int i = 0; i < 3; i++) {
    m->node_resp[i].node_num = m->node_info[i].node_num;
    m->node_resp[i].resp_value = static_cast<float *>(utl_calloc(1, sizeof(float)));
    m->node_resp[i].resp_value[0] = float(i + 1);
  }
  m->num_elems = 1;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(1, sizeof(elcElemInfo)));
  m->elem_info[0] = {17, L2, 1, 2, static_cast<int *>(utl_calloc(2, sizeof(int))), {}, {}};
  m->elem_info[0].connectivity[0] = 105;
  m->elem_info[0].connectivity[1] = 101;
  return m;
}

} // namespace

using GasMrp = GasTest;

// Hashing replaces node numbers by positions in node_info: connectivity 105, 101 becomes 1, 0.
// Unhashing restores the numbers.
TEST_F(GasMrp, HashingRenumbersDenselyAndBoxesElements)
{
  elcHandle *m = raw_mesh(0);
  ASSERT_TRUE(gas_HashMRP(&m));
  EXPECT_EQ(m->hash_created, 1);
  EXPECT_EQ(HashRetrieve(m->hash, 101), 0);
  EXPECT_EQ(HashRetrieve(m->hash, 105), 1);
  EXPECT_EQ(HashRetrieve(m->hash, 103), 2);
  EXPECT_EQ(m->elem_info[0].connectivity[0], 1);
  EXPECT_EQ(m->elem_info[0].connectivity[1], 0);
  // The box covers the element's own nodes at x 0 and 2. Node 103 at x 5 belongs to no element and
  // does not widen it.
  EXPECT_EQ(m->elem_info[0].max.x, 2);
  EXPECT_EQ(m->elem_info[0].min.x, 0);
  EXPECT_FLOAT_EQ(m->tol, 0.2f); // 0.1 times the diagonal 2
  EXPECT_EQ(m->node_resp[2].resp_value[0], 3);
  ASSERT_TRUE(gas_UnHashMRP(&m));
  EXPECT_EQ(m->elem_info[0].connectivity[0], 105);
  EXPECT_EQ(m->elem_info[0].connectivity[1], 101);
  // The flag stays 1 after unhashing. It says that the hash exists, not that connectivity
  // currently holds indices.
  EXPECT_EQ(m->hash_created, 1);
  mrpFreeRep(m);
}

TEST_F(GasMrp, AToleranceOfItsOwnIsKept)
{
  elcHandle *m = raw_mesh(0.5f);
  ASSERT_TRUE(gas_HashMRP(&m));
  EXPECT_FLOAT_EQ(m->tol, 0.5f);
  mrpFreeRep(m);
}

// Unhashing needs an earlier hash. Hashing fails on node 999, which the mesh lacks, and leaves the
// pointer and the flag alone, so the mesh can still be freed as a raw one.
TEST_F(GasMrp, RawMeshesAndUnknownNodesAreRefused)
{
  elcHandle *m = raw_mesh(0);
  EXPECT_FALSE(gas_UnHashMRP(&m));
  EXPECT_EQ(m->elem_info[0].connectivity[0], 105);
  m->elem_info[0].connectivity[1] = 999;
  elcHandle *before = m;
  EXPECT_FALSE(gas_HashMRP(&m));
  EXPECT_EQ(m, before);
  EXPECT_EQ(m->hash_created, 0);
  mrpFreeRep(m);
}

TEST_F(GasMrp, KdTreeFindsTheElementOfAPoint)
{
  elcHandle *m = raw_mesh(0);
  ASSERT_TRUE(gas_HashMRP(&m));
  gas_KDTreeMRP(m);
  ASSERT_EQ(m->kdtree_created, 1);
  int n;
  KDTreeData *found;
  float tol = 0.01f;
  // The point is the middle of the element. The query allocates the result array, which the caller
  // frees, and its id is the element number 17 rather than the index 0.
  kdtree_point_query(m->kdtree, GeoPoint{1, 0, 0}, &tol, &n, &found);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0].id, 17);
  utl_free(found);
  mrpFreeRep(m);
}

// The table stores the pointer itself, so the mesh is not freed here after the delete. Names are
// cut to 31 characters.
TEST_F(GasMrp, TableOwnsItsMeshes)
{
  elcHandle *m = raw_mesh(0);
  gas_HashMRP(&m);
  int key;
  gas_AddMRP(std::string(40, 'f').c_str(), m, &key);
  char *name;
  ASSERT_TRUE(gas_GetMRPfname(key, &name));
  EXPECT_EQ(std::string(name), std::string(31, 'f'));
  elcHandle *got;
  ASSERT_TRUE(gas_GetMRP(key, &got));
  EXPECT_EQ(got, m);
  int found;
  EXPECT_TRUE(gas_ReferenceMRPName(std::string(31, 'f').c_str(), &found));
  // Deleting a result mesh does not mark the model changed, unlike deleting a volume mesh, and
  // later look-ups of the missing key print nothing.
  EXPECT_FALSE(changes_model([&] { gas_DeleteMRP(key); }));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetMRP(key, &got)); }), "");
  gas_DeleteMRP(key); // not in use: nothing
  EXPECT_FALSE(gas_SetMRP("x", nullptr, key));
}

TEST_F(GasMrp, VolumeMeshTable)
{
  int key;
  EXPECT_TRUE(
      changes_model([&] { gas_AddMSH(static_cast<gasBoolean>(5), "vol", mshNewRep(2, 1), &key); }));
  mshMesh3dHandle m;
  ASSERT_TRUE(gas_GetMSH(key, &m));
  EXPECT_EQ(m->num_nodes, 2);
  // A flag passed as 5 is stored as 1.
  EXPECT_EQ(gas_tb_at<gasMsh>(*gas_table_msh(), key)->persistent, 1);
  EXPECT_TRUE(changes_model([&] { gas_DeleteMSH(key); }));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetMSH(key, &m)); }), "");
}

TEST(GasMsh, MeshFromText)
{
  struct Case {
    const char *text;
    int ok;
  } cases[] = {
      {"%+ mesh\n1 4\n18 0 4 0 1 2 3\n-1 0 0 0\n7 1 0 0\n-1 0 1 0\n-1 0 0 1\n", 1},
      {"% mesh\n1 4\n", 0},
      {"%+\n1 2\n18 0 21 0 1\n", 0},          // more than 20 nodes
      {"%+\n1 2\n18 0 2 0 2\n-1 0 0 0\n", 0}, // index beyond the nodes
      {"%+\n-1 2\n", 0},
      {"%+\n1 2\n18 0 2 0 1\n-1 0 0\n", 0}, // cut short
  };
  for (const Case &c : cases) {
    FILE *fp = tmpfile();
    fputs(c.text, fp);
    // Writing left the position at the end of the file, so reading has to start over.
    rewind(fp);
    mshMesh3dHandle m = nullptr;
    EXPECT_EQ(mshNewRepFromFile(fp, &m), c.ok) << c.text;
    fclose(fp);
    if (c.ok) {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->num_elems, 1);
      EXPECT_EQ(m->con_elems[0].vec_nodes[3], 3);
      EXPECT_EQ(m->coo_nodes[1].vt_cnt, 7);
      EXPECT_EQ(m->coo_nodes[3].z, 1);
      EXPECT_EQ(m->coo_nodes[1].local_id, 0);
      mshFreeRep(m);
    } else {
      // A failed read leaves the pointer null, so there is nothing to free.
      EXPECT_EQ(m, nullptr);
    }
  }
}

TEST(GasMsh, ErrorMessage)
{
  EXPECT_EQ(
      stdout_of([] { EXPECT_EQ(mshError("mshRead", "bad count"), 0); }),
      "\nError occurred in msh-package, routine: mshRead().\n\tFailing message: bad count.\n");
}
