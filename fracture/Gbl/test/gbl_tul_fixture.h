#ifndef GBL_TUL_FIXTURE_H
#define GBL_TUL_FIXTURE_H

// Test support of the geometry file and the solver files: a reset program around every test,
// the messages raised through the error package, scratch files named per process, and
// geometry-file records written from block faces.

#include "Red/test/red_hier_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The reports raised while the test ran.
const std::vector<std::string> &gbl_tul_reports(void);
/// A scratch path unique to this process and name.
std::string gbl_tul_path(const std::string &name);
/// Writes text to the path.
void gbl_tul_write(const std::string &path, const std::string &text);
/// The whole file ("" when it cannot be read).
std::string gbl_tul_read(const std::string &path);
/// One planar record of the face's corners: "name kind [retain]", n, the points.
std::string gbl_tul_planar(const std::string &name,
                           int kind,
                           const std::vector<float> &corners,
                           int retain = -1);
/// The records of a block's faces (kind 1), the first line and the end record around them.
std::string gbl_tul_block_file(RedBlock block);
/// The geometry file of a semicircular surface crack of radius 1, a polygon of the given sides
/// in the plane z = 0 whose mouth lies on the face y = 0 of the block [-5, 5] x [0, t] x
/// [-5, 5] (that face given as two halves meeting along z = 0, the mouth an edge of the model):
/// the whole crack is one face behind its front.
std::string gbl_tul_surface_crack_file(double t, int sides);
/// Reads the text as a geometry file; the reader's answer. Standard output goes to *out.
int gbl_tul_read_geom(const std::string &text, std::string *out = nullptr);

class GblTul : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// Empties the model and the program state again and forgets the reports.
  static void restart();
  /// Forgets the reports only.
  static void restart_reports();
};

#endif

#include "Gas/gas_bc.h"
#include "Red/red_defs.h"

/// The geometry-level faces whose corners all lie on the plane coordinate axis = value.
std::vector<Face *> gbl_tul_faces_on(int axis, float value);
/// The geometry-level edge joining the vertices at the two points, or null.
Edge *gbl_tul_edge_between(const std::vector<float> &p, const std::vector<float> &q);
/// A face condition that loads nothing (every component a zero force).
gasFaceBCs gbl_tul_free_face(void);
/// Gives a geometry face or edge a condition.
void gbl_tul_give_face(Face *geo, gasFaceBCs r);
void gbl_tul_give_edge(Edge *geo, gasEdgeBCs r);
/// Gives the model a body load.
void gbl_tul_give_model(gasModelBCs r);
/// Writes the deck of the current mesh to a scratch file; the writer's answer, the text in *deck.
int gbl_tul_write_deck(int quad_flag, std::string *deck);
/// The unit cube with each side split n by n, as a geometry file.
std::string gbl_tul_split_cube_file(int n);
/// Runs a program of the solver directory on the words (searched through the path, with the
/// solver directory first); its wait status, and its standard output in *out.
int gbl_tul_solver(const std::vector<std::string> &argv, std::string *out);
