// Windows hands main() its arguments in the ANSI code page, which has no room for most
// names; the command line itself is UTF-16, and the core takes paths as UTF-8.
#include "app/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    int nArgs = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppArgs == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < nArgs; ++i)
        args.push_back(QString::fromWCharArray(ppArgs[i]).toStdString());
    LocalFree(ppArgs);
    return args;
}
