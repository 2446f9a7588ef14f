// What the command line asks the program to do.
//
// A switch begins with "-" ("/" too on Windows; on Linux a path begins with "/", so there
// only "-" marks a switch). The first other argument is the file; after "-pt" the next
// three are the printer, its driver and its port.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct CCommandLineInfo {
    enum ShellCommand {
        FileNew,        // no file: one empty document
        FileOpen,       // open m_strFileName
        FilePrint,      // -p FILE
        FilePrintTo,    // -pt FILE PRINTER DRIVER PORT
        FileDDE,        // -dde: started by the shell to take open requests
        AppUnregister,  // -unregister (or -unregserver), in any letter case
        ShowHelp,       // --help
        ShowHelpAll,    // --help-all: the same with the toolkit's options
        ShowVersion,    // --version
        BadCommandLine, // m_strError says why
    };

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName; // as given, byte for byte
    QString m_strPrinterName;  // -pt: the printer; its driver and port are taken and ignored
    bool m_bNewWindow = false; // --new-window: a program of its own, apart from a running one
    QString m_strDisplayName;  // -display NAME: the X display, where not the default
    QString m_strError;

    // The commands that need no window at all (and so no display).
    bool RunsWithoutWindow() const;
    // The starts that a program already running takes over: with a file or without.
    bool HandsOverToRunningProgram() const;
};

// main()'s arguments as paths are kept: its bytes, or UTF-8 on Windows.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// Reads the arguments, the program's own name first.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// The usage text of --help; bWithToolkitOptions adds the options that Qt takes, as
// --help-all shows them.
QString CommandLineHelpText(bool bWithToolkitOptions = false);
