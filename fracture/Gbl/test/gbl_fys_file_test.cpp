// The three steps of a model file in use: create (header, backup), open (header read back) and
// close (install or discard), driven directly.

#include "Gbl/gbl_fys_int.h"
#include "Gbl/test/gbl_fys_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>

namespace {

// Drives create, open and close of a model file through a ControlBlock, without building a model.
// Create hands back a stream in fp, the test writes a body through it, and close either installs
// the result under its name or, with failed set, discards it. Reading back uses a fresh
// ControlBlock and compares the header fields and the body. Each test has its own directory, so
// counting its names shows whether a backup or temporary was left.
class GblFysFile : public GblFysTest {
protected:
  // The names in the test's directory.
  int entries() const
  {
    // Stays 0 when the directory cannot be opened. Other names that start with a dot are counted,
    // so a hidden temporary would show.
    int n = 0;
    if (DIR *d = opendir(dir_.c_str())) {
      while (dirent *e = readdir(d))
        n += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
      closedir(d);
    }
    return n;
  }
};

// The title is padded with spaces and its last byte is a newline, with no terminating null. The
// text must be shorter than kTitleLen, since memcpy is not bounded by the field.
HeaderBlock
header(const char *title, FileType type)
{
  HeaderBlock hd{};
  std::memset(hd.title, ' ', kTitleLen);
  std::memcpy(hd.title, title, std::strlen(title));
  hd.title[kTitleLen - 1] = '\n';
  hd.filetype = type;
  hd.version[0] = 3;
  hd.version[1] = 2;
  hd.dataflg[1] = 0x80000001ul;
  return hd;
}

TEST_F(GblFysFile, CreatedHeaderOpensAgainAndASecondSaveKeepsTheFirstAsBackup)
{
  const std::string name = path("m.fys");
  // Both forms save under the same name, so the ascii pass starts over the binary pass's file and
  // backup, and the directory still ends with two names.
  for (int formatted : {0, 1}) {
    SCOPED_TRACE(formatted ? "ascii" : "binary");
    HeaderBlock hd = header("1234 part", FEM_RESP);
    ControlBlock cd{name.c_str(), formatted, 0, 0, nullptr, nullptr};
    ASSERT_EQ(gbl_create_file(&cd, &hd), 1);
    ASSERT_NE(cd.fp, nullptr);
    EXPECT_EQ(hd.format, formatted ? 1ul : 2ul);
    EXPECT_EQ(std::memcmp(hd.create_date, gbl_fys_test_date, 24), 0);
    EXPECT_EQ(std::memcmp(hd.modify_date, hd.create_date, kDateLen), 0);
    std::fputs("body\n", cd.fp);
    ASSERT_EQ(gbl_close_file(&cd), 1);
    EXPECT_EQ(cd.fp, nullptr);
    const std::string first = gbl_fys_slurp(name);
    // The header takes 512 bytes and "body\n" five more, in either form.
    ASSERT_EQ(first.size(), 512u + 5u);

    HeaderBlock back{};
    ControlBlock rd{name.c_str(), formatted, 0, 0, nullptr, nullptr};
    ASSERT_EQ(gbl_open_file(&rd, &back), 1);
    EXPECT_EQ(rd.header_exists, 1);
    EXPECT_EQ(std::memcmp(back.title, hd.title, kTitleLen), 0);
    EXPECT_EQ(back.filetype, FEM_RESP);
    EXPECT_EQ(back.version[0], 3);
    EXPECT_EQ(back.version[1], 2);
    // Reading gives the written format plus 8: 10 for binary and 9 for ascii.
    EXPECT_EQ(back.format, hd.format + 8);
    EXPECT_EQ(back.dataflg[0], 0ul);
    EXPECT_EQ(back.dataflg[1], 0x80000001ul);
    char body[6] = {};
    // Open leaves the stream just past the header, so the first read gets the body.
    ASSERT_EQ(std::fread(body, 1, 5, rd.fp), 5u);
    EXPECT_STREQ(body, "body\n");
    EXPECT_EQ(gbl_close_file(&rd), 1);

    // A second save: the first file becomes the backup, byte for byte, once the save closes.
    HeaderBlock hd2 = header("second", FS_STATE);
    ControlBlock cd2{name.c_str(), formatted, 0, 0, nullptr, nullptr};
    ASSERT_EQ(gbl_create_file(&cd2, &hd2), 1);
    std::fputs("two\n", cd2.fp);
    ASSERT_EQ(gbl_close_file(&cd2), 1);
    EXPECT_EQ(gbl_fys_slurp(name + ".bck"), first);
    EXPECT_EQ(gbl_fys_slurp(name).substr(512), "two\n");
    EXPECT_EQ(entries(), 2);
  }
}

TEST_F(GblFysFile, AFailedSaveClosesToNothingAndRefusalsLeaveNoStream)
{
  const std::string name = path("keep.fys");
  gbl_fys_spit(name, "old contents");
  HeaderBlock hd = header("", FS_STATE);
  ControlBlock cd{name.c_str(), 0, 0, 0, nullptr, nullptr};
  ASSERT_EQ(gbl_create_file(&cd, &hd), 1);
  std::fputs("half written", cd.fp);
  // This flag alone tells close to discard the save; the existing file must survive unchanged.
  cd.failed = 1;
  EXPECT_EQ(gbl_close_file(&cd), 0);
  EXPECT_EQ(gbl_fys_slurp(name), "old contents");
  EXPECT_EQ(entries(), 1) << "no backup and no temporary left";

  // A directory is no model file to create; a file without the identifier opens without a
  // header; an empty one and a missing one do not open.
  ControlBlock dir{dir_.c_str(), 0, 0, 0, nullptr, nullptr};
  EXPECT_EQ(gbl_create_file(&dir, &hd), 0);
  EXPECT_EQ(dir.fp, nullptr);
  HeaderBlock back{};
  ControlBlock plain{name.c_str(), 0, 0, 0, nullptr, nullptr};
  ASSERT_EQ(gbl_open_file(&plain, &back), 1);
  EXPECT_EQ(plain.header_exists, 0);
  EXPECT_EQ(gbl_close_file(&plain), 1);
  gbl_fys_spit(path("empty"), "");
  // Named strings are needed because path() returns a temporary, whose c_str() would dangle after
  // the declaration.
  const std::string empty = path("empty"), missing = path("missing");
  ControlBlock e{empty.c_str(), 0, 0, 0, nullptr, nullptr};
  ControlBlock m{missing.c_str(), 0, 0, 0, nullptr, nullptr};
  EXPECT_EQ(gbl_open_file(&e, &back), 0);
  EXPECT_EQ(gbl_open_file(&m, &back), 0);
  EXPECT_EQ(e.fp, nullptr);
  EXPECT_EQ(m.fp, nullptr);
}

} // namespace
