// The listing of the working directory's files for a selection list, and the bound on the size
// of an input file.
#include "Utl/utlfile.h"

#include "Utl/utl_echo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxName = 78; // the selection lists of the user interface hold no more

// The name without its final "." and extension: the given extension when the name ends with
// it, else whatever follows the last "." (the extension may itself be a pattern).
std::string
strip_extension(const std::string &name, const std::string &extn)
{
  const std::string suffix = "." + extn;
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name.substr(0, name.size() - suffix.size());
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

char *
system_copy(const std::string &s)
{
  char *copy = static_cast<char *>(std::malloc(s.size() + 1));
  if (copy)
    std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

} // namespace

char **
UtlFileListNew(const char *search_str, const char *extn, int *num)
{
  if (!search_str || !extn)
    return nullptr;
  const std::string pattern = std::string(search_str) + "." + extn;

  // Read with the directory calls and matched here: no shell ever sees the pattern.
  DIR *dir = opendir(".");
  if (!dir) {
    utl_echo_printf("Cannot read the working directory: %s\n", std::strerror(errno));
    return nullptr;
  }
  std::vector<std::string> names;
  while (const dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (fnmatch(pattern.c_str(), name, FNM_PERIOD) != 0)
      continue;
    struct stat st;
    if (fstatat(dirfd(dir), name, &st, 0) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (std::strlen(name) > kMaxName) {
      utl_echo_printf("File name %s is longer than %zu characters and is not listed\n", name,
                      kMaxName);
      continue;
    }
    names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  });

  const size_t count = names.size() + 1; // and "cancel"
  char **list = static_cast<char **>(std::calloc(count + 1, sizeof(char *)));
  if (!list)
    return nullptr;
  for (size_t k = 0; k < count; ++k) {
    list[k] = system_copy(k < names.size() ? strip_extension(names[k], extn) : "cancel");
    if (!list[k]) {
      UtlFileListFree(list);
      return nullptr;
    }
  }
  *num = static_cast<int>(count);
  return list;
}

char **
UtlFileList(const char *, const char *extn, int *num)
{
  return UtlFileListNew("*", extn, num);
}

void
UtlFileListFree(char **list)
{
  if (!list)
    return;
  for (char **p = list; *p; ++p)
    std::free(*p);
  std::free(list);
}

long long
UtlFileReadLimit(void)
{
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  // Without an answer, the most a 32-bit count of bytes can say.
  if (pages <= 0 || page <= 0)
    return 1LL << 32;
  return static_cast<long long>(pages) * page;
}
