/*
 * Writes a synthetic ANSYS deck of 20-node hexahedra into a temporary directory, with displacement
 * and stress listings beside it, and times one import of it. The writer takes node ids from a grid
 * that numbers the corners first and the mid-side nodes after them, block by block. One function
 * turns an id into its sparse label and another turns it back into a position, so all must agree
 * on the order of the blocks. The import then runs once, its time, memory and result files are
 * reported, and the files are removed. The exit status follows the import's result.
 */
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int NX = 40, NY = 40, NZ = 25; // 40,000 hexahedra
// Must be no less than Grid::total(), or elements would refer to nodes that are not in the deck.
// The grid uses 171011 ids, which leaves 28989 nodes that belong to no element.
constexpr int kNodes = 200000;
constexpr int kStride = 3; // node numbers 1, 4, 7, ...: a sparse range

// Node ids of the grid of 20-node hexahedra: corners, then the mid-sides along x, y and z.
struct Grid {
  // The index i runs fastest, then j, then k, each up to and including NX, NY, NZ. One layer holds
  // 41 * 41 corners, so corner(0, 0, 1) is 1681.
  int corner(int i, int j, int k) const
  {
    return (k * (NY + 1) + j) * (NX + 1) + i;
  }
  // Middle of the edge from corner (i, j, k) to (i + 1, j, k). A row has one edge fewer than
  // corners, hence the factor NX and i below NX.
  int ex(int i, int j, int k) const
  {
    return corners + (k * (NY + 1) + j) * NX + i;
  }
  int ey(int i, int j, int k) const
  {
    return corners + xs + (k * NY + j) * (NX + 1) + i;
  }
  // These nodes sit between layers k and k + 1, so k stays below NZ while i and j may reach NX and
  // NY.
  int ez(int i, int j, int k) const
  {
    return corners + xs + ys + (k * (NY + 1) + j) * (NX + 1) + i;
  }
  int corners = (NX + 1) * (NY + 1) * (NZ + 1);
  int xs = NX * (NY + 1) * (NZ + 1), ys = (NX + 1) * NY * (NZ + 1);
  int zs = (NX + 1) * (NY + 1) * NZ;
  int total() const
  {
    return corners + xs + ys + zs;
  }
};

// Ids start at 0 and labels at 1: id 2 becomes 7, and the last id, 199999, becomes 599998.
// Anything written to the deck or the listings must pass through here.
int
number(int id)
{
  return kStride * id + 1;
}

// Inverse of the Grid methods. Each test takes the size of the block before it off id, so the
// first block that still holds id also gets its local index. Id 43706, the first after the
// corners, becomes 0 in the x block and lies at (0.5, 0, 0).
void
coords(const Grid &g, int id, double *p)
{
  auto split = [](int v, int nx, int ny, int *i, int *j, int *k) {
    *i = v % nx;
    *j = (v / nx) % ny;
    *k = v / (nx * ny);
  };
  int i, j, k;
  if (id < g.corners) {
    split(id, NX + 1, NY + 1, &i, &j, &k);
    p[0] = i, p[1] = j, p[2] = k;
  } else if ((id -= g.corners) < g.xs) {
    split(id, NX, NY + 1, &i, &j, &k);
    p[0] = i + 0.5, p[1] = j, p[2] = k;
  } else if ((id -= g.xs) < g.ys) {
    split(id, NX + 1, NY, &i, &j, &k);
    p[0] = i, p[1] = j + 0.5, p[2] = k;
  } else if ((id -= g.ys) < g.zs) {
    split(id, NX + 1, NY + 1, &i, &j, &k);
    p[0] = i, p[1] = j, p[2] = k + 0.5;
  } else { // free nodes beside the mesh
    // Only the corner, x and y blocks have been taken off id here, so it starts at 42025. That
    // puts x between -43.025 and -72.013, a different place for each free node and well away from
    // the mesh.
    p[0] = -1 - id * 1e-3, p[1] = -1, p[2] = -1;
  }
}

void
write_deck(const std::string &path)
{
  const Grid g;
  FILE *fp = std::fopen(path.c_str(), "w");
  // The node figure is 601001, above the highest label written, 599998.
  std::fprintf(fp, "/COM,ANSYS RELEASE 19.0\n/PREP7\nNUMOFF,NODE,%8d\nNUMOFF,ELEM,%8d\n",
               number(kNodes) + 1000, NX * NY * NZ);
  std::fprintf(fp, "ET,        1,186\nNBLOCK,6,SOLID\n(3i8,6e20.13)\n");
  for (int id = 0; id < kNodes; ++id) {
    double p[3];
    coords(g, id, p);
    // The fields touch, so widths matter: a negative value in %20.13E fills exactly 20 columns.
    // Only three of the six reals in the format are written.
    std::fprintf(fp, "%8d%8d%8d%20.13E%20.13E%20.13E\n", number(id), 0, 0, p[0], p[1], p[2]);
  }
  std::fprintf(fp, "N,R5.3,LOC,       -1,\nEBLOCK,19,SOLID\n(19i8)\n");
  int e = 0;
  for (int k = 0; k < NZ; ++k)
    for (int j = 0; j < NY; ++j)
      for (int i = 0; i < NX; ++i) {
        // Bottom corners, top corners, then mid-sides of the bottom, of the top and of the
        // uprights. Each mid-side must match its corners: n[8] lies between n[0] and n[1], n[16]
        // between n[0] and n[4].
        const int n[20] = {g.corner(i, j, k),
                           g.corner(i + 1, j, k),
                           g.corner(i + 1, j + 1, k),
                           g.corner(i, j + 1, k),
                           g.corner(i, j, k + 1),
                           g.corner(i + 1, j, k + 1),
                           g.corner(i + 1, j + 1, k + 1),
                           g.corner(i, j + 1, k + 1),
                           g.ex(i, j, k),
                           g.ey(i + 1, j, k),
                           g.ex(i, j + 1, k),
                           g.ey(i, j, k),
                           g.ex(i, j, k + 1),
                           g.ey(i + 1, j, k + 1),
                           g.ex(i, j + 1, k + 1),
                           g.ey(i, j, k + 1),
                           g.ez(i, j, k),
                           g.ez(i + 1, j, k),
                           g.ez(i + 1, j + 1, k),
                           g.ez(i, j + 1, k)};
        // Eleven leading fields, with the node count 20 as the ninth and the element number as the
        // last. Eight corners fill the line to the 19 fields of the format; the other twelve nodes
        // go on a second line.
        std::fprintf(fp, "%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 1, 1, 0, 0, 0, 0, 20, 0, ++e);
        for (int c = 0; c < 8; ++c)
          std::fprintf(fp, "%8d", number(n[c]));
        std::fputc('\n', fp);
        for (int c = 8; c < 20; ++c)
          std::fprintf(fp, "%8d", number(n[c]));
        std::fputc('\n', fp);
      }
  std::fprintf(fp, "      -1\n");
  std::fprintf(fp, "MPTEMP,R5.0, 2, 1,  0.0, 100.0,\nMPDATA,R5.0, 2,EX  ,       1, 1, 2.0E5, "
                   "1.9E5,\n");
  // The bottom face is held in all three directions and each corner node of the top face is loaded
  // along -z.
  for (int j = 0; j <= NY; ++j)
    for (int i = 0; i <= NX; ++i) {
      std::fprintf(fp, "D,%8d,UX  , 0.0\nD,%8d,UY  , 0.0\nD,%8d,UZ  , 0.0\n",
                   number(g.corner(i, j, 0)), number(g.corner(i, j, 0)), number(g.corner(i, j, 0)));
      std::fprintf(fp, "F,%8d,FZ  , -1.0\n", number(g.corner(i, j, NZ)));
    }
  for (int i = 0; i < g.corners; ++i)
    std::fprintf(fp, "BF,%8d,TEMP, %g\n", number(i), 20.0 + i % 7);
  // Elements are numbered layer by layer, so the top layer is the last 1600 numbers, 38401 to
  // 40000.
  for (int e1 = NX * NY * (NZ - 1) + 1; e1 <= NX * NY * NZ; ++e1)
    std::fprintf(fp, "SFE,%8d,     6,PRES, 1,R5.0\n  1.0 1.0 1.0 1.0\n", e1);
  std::fprintf(fp, "FINISH\n");
  std::fclose(fp);

  // Listings at the corners, as a solver prints them: the stresses of the mid-side nodes
  // come from their edges.
  FILE *dsp = std::fopen((path + ".dsp").c_str(), "w");
  FILE *str = std::fopen((path + ".str").c_str(), "w");
  std::fprintf(dsp, "    NODE       UX           UY           UZ\n");
  std::fprintf(str,
               "    NODE     SX          SY          SZ          SXY         SYZ         SXZ\n");
  for (int i = 0; i < g.corners; ++i) {
    std::fprintf(dsp, "%8d  %.5E  %.5E  %.5E\n", number(i), 1e-3 * i, -2e-3, 3e-3);
    std::fprintf(str, "%8d  %.4E  %.4E  %.4E  %.4E  %.4E  %.4E\n", number(i), 1.0 * i, 2.0, 3.0,
                 4.0, 5.0, 6.0);
  }
  std::fclose(dsp);
  std::fclose(str);
}

} // namespace

int
main()
{
  // mkdtemp replaces the X characters in place, which needs a writable array and not a string
  // literal.
  char dir[] = "/tmp/bench_trn_import.XXXXXX";
  if (!mkdtemp(dir))
    return 1;
  const std::string deck = std::string(dir) + "/big.cdb";
  const std::string out = std::string(dir) + "/big";
  write_deck(deck);
  print_echo = 0;

  struct rusage before {};
  // ru_maxrss is a high-water mark that never falls, so this reading already includes the writing
  // of the deck. On Linux it is in kilobytes, hence the division by 1024.
  getrusage(RUSAGE_SELF, &before);
  FILE *fp = std::fopen(deck.c_str(), "r");
  FEMData fem{};
  const auto t0 = std::chrono::steady_clock::now();
  const int ok = Trn_ReadAnsysCdb(fp, deck.c_str(), &fem, 0, nullptr, 0, nullptr, out.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fclose(fp);
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  std::printf("import of %d nodes (table %d), %d elements: result %d, %.2f s, peak RSS %.1f MB "
              "(%.1f MB before)\n",
              kNodes, fem.num_node, fem.num_elem, ok, s, after.ru_maxrss / 1024.0,
              before.ru_maxrss / 1024.0);
  const char *files[] = {"_3d.conn",      "_2d.conn",      "_temperature.mrp", "_disp_bc.mrp",
                         "_force_bc.mrp", "_disp_res.mrp", "_stress_res.mrp",  "_sfe.mrp"};
  for (const char *f : files) {
    const std::string p = out + f;
    std::printf("  %-18s %s\n", f, access(p.c_str(), R_OK) == 0 ? "written" : "MISSING");
    std::remove(p.c_str());
  }
  std::remove((deck + "_mat_1").c_str());
  std::remove((deck + ".dsp").c_str());
  std::remove((deck + ".str").c_str());
  std::remove(deck.c_str());
  // rmdir removes only an empty directory, so a new output file must also be added to the removals
  // above.
  rmdir(dir);
  if (fem.num_node)
    utl_free(fem.node_info);
  if (fem.num_elem)
    utl_free(fem.elem_info);
  if (fem.num_cm)
    utl_free(fem.cm_id);
  return ok ? 0 : 1;
}
