// Paths are held as narrow strings in the system's own encoding (bytes on Linux, UTF-8 on
// Windows), so that a name that is not valid text still opens and prints as it was given.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The system's form of a path for opening files. On Windows, a name that is no text (which
// no name from the command line is) gives an empty path, which opens nothing: that file's
// failure, never an exception.
std::filesystem::path NativePath(const std::string& strPath);

// A path of the system as the core keeps it: its bytes here; on Windows its UTF-16 as
// Utf8OfUtf16 writes it (path::string() would take the ANSI code page, and throw for a name
// that has no form there).
std::string PathText(const std::filesystem::path& path);

// Windows names are UTF-16 and may hold a surrogate without its partner; such a name is
// held as UTF-8 with that surrogate written as any other code point (three bytes), so that
// every name converts there and back unchanged.
std::string Utf8OfUtf16(std::u16string_view name);
// The UTF-16 name of such bytes; false where they are not UTF-8 (a surrogate alone allowed).
bool Utf16OfUtf8(std::string_view name, std::u16string& out);

// The name inside the folder, with one separator between them unless the folder already
// ends in one.
std::string JoinPath(const std::string& strFolder, const std::string& strName);

// The absolute form of a path, without "." components, repeated separators or a separator at
// its end. A ".." goes where the system takes it: on Windows with the component before it,
// as the system itself reads a path; here after any link before it, so the part up to the
// last ".." is resolved by the system, and kept as it was given where that fails.
std::string FullPath(const std::string& strPath);

// Orders two names as the system compares them: byte by byte on Linux; on Windows as its
// file systems do, letter case aside (ordinal, without a language's rules). <0, 0 or >0.
int CompareFileNames(std::string_view a, std::string_view b);

// The last component of a path: the part after the last separator of this platform
// ("/" here; "\" or "/" on Windows), or the whole path when it has none.
std::string_view FileNameOfPath(std::string_view strPath);

// The extension of a track design file's name, matched in any case.
inline constexpr std::string_view kDesignExtension = ".td4";

// Whether the last component of a path ends in ".td4", in any case: a name that belongs to
// a track design, which no writer of this program ever writes.
bool HasDesignExtension(std::string_view strPath);

// The last component of a path without its final ".td4", in any case.
std::string_view WithoutDesignExtension(std::string_view strPath);
