// A stand-in solver for the run tests: writes its argument vector, one word a line, to the file
// named by HOST_TUL_RECORD and ends with the status in HOST_TUL_STATUS (1 when unset).
#include <cstdio>
#include <cstdlib>

int
main(int argc, char **argv)
{
  if (const char *path = std::getenv("HOST_TUL_RECORD")) {
    if (FILE *fp = std::fopen(path, "w")) {
      for (int i = 0; i < argc; i++)
        std::fprintf(fp, "%s\n", argv[i]);
      std::fclose(fp);
    }
  }
  const char *status = std::getenv("HOST_TUL_STATUS");
  return status ? std::atoi(status) : 1;
}
