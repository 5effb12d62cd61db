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
std::string gbl_tul_planar(const std::string &name, int kind, const std::vector<float> &corners,
                           int retain = -1);
/// The records of a block's faces (kind 1), the first line and the end record around them.
std::string gbl_tul_block_file(RedBlock block);
/// Reads the text as a geometry file; the reader's answer. Standard output goes to *out.
int gbl_tul_read_geom(const std::string &text, std::string *out = nullptr);

class GblTul : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// Empties the model and the program state again and forgets the reports.
  static void restart();
};

#endif
