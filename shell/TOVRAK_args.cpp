// The command line. A desktop program answers --help and --version in the terminal and ends,
// without opening a window; the launcher passes nothing, so anything else is a mistake.
#include "shell/TOVRAK.h"
#include "shell/build_info.h"

#include <cstdio>
#include <cstring>

static const CHAR szUsage[] =
    "Usage: corvane [--help | --version]\n"
    "Shows the text on the desktop's clipboard in an editable view that follows every\n"
    "clipboard change, with ten clipboard slots, Find, Replace and Go to line.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Run without arguments it opens its window; see corvane(1) for the keys, files and\n"
    "environment.\n";

static BOOL IsOption(PCSZ pszArg, PCSZ pszShort, PCSZ pszLong) {
    return std::strcmp(pszArg, pszShort) == 0 || std::strcmp(pszArg, pszLong) == 0;
}

// What was printed must have arrived: a full disk or a closed pipe is an error, not a success.
static LONG Printed(void) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("corvane: cannot write to standard output");
        return 1;
    }
    return 0;
}

LONG ParseArgs(int argc, char* argv[]) {
    BOOL bHelp = FALSE;
    BOOL bVersion = FALSE;
    for (int i = 1; i < argc; i++) {
        PCSZ pszArg = argv[i];
        if (IsOption(pszArg, "-h", "--help")) {
            bHelp = TRUE;
        } else if (IsOption(pszArg, "-V", "--version")) {
            bVersion = TRUE;
        } else {
            std::fprintf(stderr, "corvane: %s '%s'\n",
                         pszArg[0] == '-' ? "unknown option" : "unexpected argument", pszArg);
            std::fputs(szUsage, stderr);
            return 2;
        }
    }
    if (bHelp) {
        std::fputs(szUsage, stdout);
        return Printed();
    }
    if (bVersion) {
        std::printf("corvane %s (revision %s, %s)\n", CORVANE_VERSION, CORVANE_REVISION,
                    CORVANE_BUILD_DATE);
        return Printed();
    }
    return ARGS_RUN;
}
