// The input and output file prompts and the model-file name prompt.
#include "Gbl/gbl_vldrio.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_services.h"
#include "Err/err_pckg.h"
#include "Uik/uik_global.h"

namespace {

struct PromptState {
  char chosen[80]; ///< the name chosen in the model-file prompt
  char result[96]; ///< the file that prompt answers
};
PromptState io = {{}, {}};

void
message(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

int
open_error(const char *name)
{
  // A text parameter is passed as the address of its first character.
  Param *p = reinterpret_cast<Param *>(const_cast<char *>(name));
  err_direct_error(ERR_INFORMATION, "GBL", "FILE_OPEN_ERR", "gbl_vldrio : Error openning file ", "",
                   p, ERR_CHAR_PARAM);
  return 0;
}

void
show_output_prompt(const char *extn)
{
  std::string text = extn ? std::string("Enter .") + extn + " file name [ " : "Enter file name [ ";
  text += gbl_get_cur_file_name();
  text += " ] ";
  message(cLear, "");
  message(Info, text.c_str());
}

/// The parts of a name between '.' separators; leading dots stay in the first part.
std::vector<std::string>
split_parts(const char *name)
{
  std::vector<std::string> parts;
  std::string cur;
  bool seen_other = false;
  for (const char *c = name; *c; ++c) {
    if (*c == '.' && seen_other) {
      if (!cur.empty())
        parts.push_back(cur);
      cur.clear();
      continue;
    }
    if (*c != '.')
      seen_other = true;
    cur += *c;
  }
  if (!cur.empty())
    parts.push_back(cur);
  return parts;
}

bool
exists(const char *name)
{
  struct stat st;
  return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

int
gbl_getopen_userfile(const char *extn, FILE **fp, char *fname, int ascii)
{
  const char *chosen = BlockingFileBox(extn);
  if (!chosen)
    return 0;
  snprintf(fname, GBL_FILE_NAME_ROOM, "%s", chosen);
  // Read only: a file the user may not write must still be read, and reading never writes.
  FILE *f = fopen(fname, ascii == 1 ? "r" : "rb");
  if (!f)
    return open_error(fname);
  *fp = f;
  return 1;
}

int
gbl_getopen_outputfile(const char *extn, FILE **fp, char *fname, int ascii)
{
  return gbl_getopen_outputfile_within(extn, fp, fname, ascii, GBL_FILE_NAME_ROOM - 1);
}

int
gbl_getopen_outputfile_within(const char *extn, FILE **fp, char *fname, int ascii, int longest)
{
  show_output_prompt(extn);
  const char *box = BlockingFileBoxOutput(extn, gbl_get_cur_file_name());
  std::string chosen = box ? box : "";
  message(cLear, "");
  if (!box || chosen.empty())
    return 0;
  if (extn) {
    const size_t dot = chosen.rfind('.');
    if (dot == std::string::npos || chosen.compare(dot + 1, std::string::npos, extn) != 0)
      chosen += std::string(".") + extn;
  }
  if (chosen.size() >= size_t(GBL_FILE_NAME_ROOM))
    return open_error(chosen.c_str());
  if (chosen.size() > size_t(longest)) {
    char text[64];
    snprintf(text, sizeof text, "File name too long (at most %d characters)", longest);
    message(Error, text);
    return 0;
  }
  snprintf(fname, GBL_FILE_NAME_ROOM, "%s", chosen.c_str());
  FILE *f = fopen(fname, ascii == 1 ? "w" : "wb");
  if (!f)
    return open_error(fname);
  *fp = f;
  return 1;
}

void
gbl_close_userfile(FILE *fp)
{
  if (fp)
    fclose(fp);
}

void
gbl_model_name_of(const char *chosen, const char *extn, char *name, int room)
{
  const std::vector<std::string> parts = split_parts(chosen ? chosen : "");
  std::string model = parts.empty() ? std::string() : parts[0];
  for (size_t i = 1; i < parts.size(); i++)
    if (!extn || parts[i] != extn)
      model += "." + parts[i];
  if (room > 0)
    snprintf(name, size_t(room), "%s", model.c_str());
}

char *
gbl_get_file(IOfile *req)
{
  const char *extn = req->ascii == 1 ? "afys" : "fys";
  const char *box = nullptr;
  if (req->io == OUTPUT) {
    show_output_prompt(extn);
    box = BlockingFileBoxOutput(extn, gbl_get_cur_file_name());
    message(cLear, "");
  } else {
    box = BlockingFileBox(extn);
  }
  if (!box || !*box)
    return nullptr;
  if (std::strlen(box) >= sizeof io.chosen) {
    // A cut name would be another file than the one chosen.
    message(Error, "File name too long (at most 79 characters)");
    return nullptr;
  }
  snprintf(io.chosen, sizeof io.chosen, "%s", box);

  char model[80];
  gbl_model_name_of(io.chosen, extn, model, sizeof model);
  if (req->file_name)
    snprintf(req->file_name, sizeof model, "%s", model);

  const std::vector<std::string> parts = split_parts(io.chosen);
  const bool ends_in_extension = parts.size() > 1 && parts.back() == extn;
  // An existing file chosen for reading is the file the user wants, whatever its name.
  if (ends_in_extension || (req->io == INPUT && exists(io.chosen)))
    snprintf(io.result, sizeof io.result, "%s", io.chosen);
  else
    snprintf(io.result, sizeof io.result, "%s.%s", io.chosen, extn);
  return io.result;
}
