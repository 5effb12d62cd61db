// The IGES import command: a chosen IGES file becomes a model script beside it, which opens in
// a new window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "Iges/igeszar.h"
#include "Main/zar_models.h"
#include "Men/zr_men.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"

namespace {

constexpr size_t kNameRoom = 256;

void
caution(const char *format, const char *name = "")
{
  char text[kNameRoom + 128];
  std::snprintf(text, sizeof text, format, name);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, text);
  else
    std::printf("%s\n", text);
}

/// The script of the IGES stream in, written to a temporary file beside name and renamed into
/// place once whole: 1; -1 when the file cannot be created; 0 when the conversion refused the
/// file or the script could not be written (nothing left behind).
int
convert(FILE *in, const std::string &name)
{
  std::string tmp = name + ".XXXXXX";
  std::vector<char> temp(tmp.begin(), tmp.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  FILE *out = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!out) {
    if (fd >= 0) {
      close(fd);
      std::remove(temp.data());
    }
    return -1;
  }
  int ok = IgesToZar(in, out);
  if (std::fflush(out) != 0 || std::ferror(out) != 0)
    ok = 0;
  if (std::fclose(out) != 0)
    ok = 0;
  if (ok == 1 && std::rename(temp.data(), name.c_str()) == 0)
    return 1;
  std::remove(temp.data());
  return 0;
}

} // namespace

int
ZarIges(void)
{
  const char *chosen = BlockingFileBox("igs,iges");
  if (!chosen || !*chosen)
    return 0;
  const std::string input = chosen;
  if (input.size() + std::strlen(".mod") >= kNameRoom) {
    caution("The file name %s is too long", input.c_str());
    return 0;
  }
  FILE *in = std::fopen(input.c_str(), "r");
  if (!in) {
    caution("Could not open the selected file");
    return 0;
  }
  const std::string script = input + ".mod";
  const int converted = convert(in, script);
  std::fclose(in);
  std::fflush(stdout);
  if (converted < 0) {
    caution("Could not open the .mod file");
    return 0;
  }
  if (converted == 0) {
    caution("The IGES file %s could not be imported: no model was made", input.c_str());
    return 0;
  }
  // The model's duplicate tests stay on while the script is read.
  if (ZarReadModelHelp(script.c_str(), 0) < 0) {
    caution("The IGES file %s gave no model", input.c_str());
    return 0;
  }
  return 1;
}
