#include "Main/zar_save.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A directory of the test's own, removed with its files.
struct TempDir {
  std::string dir;
  TempDir()
  {
    std::string t = ::testing::TempDir() + "zr_save_XXXXXX";
    if (mkdtemp(t.data()))
      dir = t;
  }
  ~TempDir()
  {
    for (const std::string &f : files())
      std::remove((dir + "/" + f).c_str());
    rmdir(dir.c_str());
  }
  std::string path(const char *name) const
  {
    return dir + "/" + name;
  }
  std::vector<std::string> files() const
  {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
      while (dirent *e = readdir(d))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
          names.emplace_back(e->d_name);
      closedir(d);
    }
    return names;
  }
};

std::string
file_text(const std::string &path)
{
  FILE *f = std::fopen(path.c_str(), "rb");
  return f ? drained(f) : std::string();
}

// The whole file is written, and then its descriptor is gone: the flush and close that
// complete it fail, as they do on a full or failing disk.
int
write_then_lose_descriptor(OdcObject model, FILE *fd)
{
  const int ok = zar_write_script(model, fd);
  close(fileno(fd));
  return ok;
}

int
write_nothing(OdcObject, FILE *)
{
  return 0;
}

TEST(ZarSave, SavesReplaceTheFileOnlyWhenComplete)
{
  const OdcObject m = every_kind_model();
  TempDir d;
  ASSERT_FALSE(d.dir.empty());
  const std::string mod = d.path("model.mod"), zar = d.path("model.zar");
  ASSERT_EQ(zar_save_model(m, mod.c_str(), zar_write_script), 1);
  ASSERT_EQ(zar_save_model(m, zar.c_str(), zar_write_xdr), 1);
  EXPECT_EQ(file_text(mod), script_of(m));
  EXPECT_EQ(file_text(zar), xdr_of(m));
  EXPECT_EQ(d.files().size(), 2u);

  // Saves that fail at the close or in the writer leave the old files and no temporary.
  const OdcObject other = new_model();
  struct Case {
    const char *what;
    ZarModelWriter write;
  } cases[] = {
      {"close fails after a complete write", write_then_lose_descriptor},
      {"writer fails", write_nothing},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = file_text(mod);
    std::string said;
    said = echo_of([&] { EXPECT_EQ(zar_save_model(other, mod.c_str(), c.write), 0); });
    EXPECT_NE(said.find("the old file is kept"), std::string::npos) << said;
    EXPECT_EQ(file_text(mod), before);
    EXPECT_EQ(d.files().size(), 2u);
  }
  // A directory that does not exist: nothing is made.
  const std::string nowhere = d.path("no/model.mod");
  const std::string said =
      echo_of([&] { EXPECT_EQ(zar_save_model(m, nowhere.c_str(), zar_write_script), 0); });
  EXPECT_EQ(said, "Could not open the model file " + nowhere + "\n");
  msg(m, "free");
  msg(other, "free");
}

} // namespace
