// fr_run: the headless fracture run of one job file (see the README for its keywords and the
// exit statuses).
#include "Host/host_run.h"

#include <cstdio>
#include <cstring>

int
main(int argc, char **argv)
{
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::printf("usage: fr_run <job file>\n");
    return HostExitOk;
  }
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: fr_run <job file>\n");
    return HostExitUsage;
  }
  return host_run_file(argv[1], nullptr);
}
