// A text file that takes the place of OUT only once it is complete, and that never lands
// on a file it was told to keep, whatever renames and links happen while it is written.
//
// Where OUT is a regular file, or does not exist yet, the text goes into a new file in the
// folder of OUT's target (the file a link OUT leads to, so that the link stays a link),
// and Commit puts that file in the target's place: until then OUT keeps its old bytes, and
// a failure leaves no new file behind. A new file gets the permissions any new file gets
// (0666 less the umask); one that replaces OUT gets OUT's permissions, its access control
// list and its user.* attributes where the file system keeps them, and its owner where the
// system allows. Where the folder takes no new file, OUT is left as it was and the reason
// is given: OUT is never emptied before the whole text is known to be there.
//
// A name that leads to one of the descriptors the program was started with (/dev/stdout,
// /dev/fd/N) is that descriptor: the text is written into it where it stands, as on
// standard output. One the program opened itself is refused.
// A terminal or another character device is written directly; a FIFO, a socket or a block
// device is refused without waiting for a reader. A name that ends in ".td4", in any case,
// is never written, nor is a file such a name leads to.
//
// Whether OUT is a kept file is decided on the opened file itself, never on its name alone.
//
// What holds on which system:
// - Everywhere: a kept file or a design's name is refused before anything is created; the
//   new file is on the disk (fsync, or _commit on Windows, and its failure is a failure)
//   before it takes OUT's place; a failure removes it and leaves OUT as it was.
// - POSIX (SaveFilePosix.cpp): OUT is judged by the descriptor it opens on, and the target
//   must still be that file when the new one is made; on Linux the two names are exchanged
//   in one step and what came out of the target is looked at afterwards, so that a kept
//   file another program moved there in the meantime goes back unharmed (elsewhere a plain
//   rename follows a last look). Owner, permissions, access control list and user.*
//   attributes pass to the replacing file. The descriptors the program was started with
//   are written where they stand. The new file's name holds the writer's process number
//   (NewFile.h): a run's first write into a folder removes those a gone writer left there, and
//   SIGINT, SIGTERM or SIGHUP removes those being written.
// - Windows (SaveFileWindows.cpp): OUT is judged by its path and its final path (links
//   followed); a device (NUL, CON, a reserved name the system takes for one) has neither,
//   and is known by the handle it opens as; a name the system would change (a dot or a
//   space at the end of a part, a colon after the drive) is refused; ReplaceFileW keeps the
//   replaced file's attributes and security, and the target is looked at just before it, which
//   leaves a short moment in which a rename by another program goes unseen. There is no clean-up of
//   left files and no signal.
#pragma once

#include "platform/FileIdentity.h"
#include "platform/StdioFile.h"

#include <optional>
#include <string>
#include <vector>

// The steps at which another program may rename files under a save that puts its new file in
// place; a test sets g_pfnSaveFileStep to play that program at each of them.
enum class SaveFileStep { beforeExchange, afterExchange, afterExchangeBackFailed };
inline void (*g_pfnSaveFileStep)(SaveFileStep) = nullptr;

class CSaveFile {
public:
    enum Status {
        ok,
        refused,      // OUT leads to a kept file; nothing was written into it
        designName,   // OUT, or the file it leads to, is named as a track design is
        notAFile,     // OUT is a FIFO, a socket or a block device; it was left alone
        cannotCreate, // OUT could not be opened or created, or the new file not put in place
        cannotWrite,  // the text could not be written
    };

    CSaveFile() = default;
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;
    // Aborts what was not committed.
    ~CSaveFile();

    // Opens OUT for writing; keep names the files OUT may not lead to. nType is the text
    // file's type (CStdioFile::typeBinary for bytes kept as they are). On refused or
    // cannotCreate nothing was created and nothing changed.
    //
    // bFillEmptyFile (POSIX): where OUT itself is an empty regular file of one name, no link,
    // no kept file and not named as a design, the text goes into that very file, for a
    // program that made it and reads it through the descriptor it holds; Commit puts it on
    // the disk, and a failure or Abort leaves it empty again. Anything else at OUT is saved
    // as without it.
    Status Open(const std::string& strPath, std::vector<FILE_IDENTITY> keep, unsigned nType = 0,
                bool bFillEmptyFile = false);
    // The text file to write into, named after OUT, after a successful Open.
    CStdioFile& GetFile() { return *m_file; }
    // Writes what is held back and puts the new file in OUT's place. On a failure the new
    // file is gone and OUT is as it was.
    Status Commit();
    // Gives up: the new file goes and OUT stays as it was (written directly, it keeps what
    // was written).
    void Abort();

    int m_nOsError = 0; // the system's reason for the last failure
    // Where a file another program moved onto the target while the new file was put in place
    // could not stay under the target's name: the name it was put under instead.
    std::string m_strKeptFileMovedTo;

private:
    Status Fail(Status status, int nOsError);
    bool IsKept(const FILE_IDENTITY& id) const;
    Status OpenOut(const std::string& strPath);
    Status OpenDescriptor(int fd, const std::string& strPath);       // POSIX
    std::optional<Status> OpenDevice(const std::string& strPath);    // Windows
    std::optional<Status> OpenEmptyFile(const std::string& strPath); // POSIX
    Status CreateNew(const std::string& strPath);
    Status PutInPlace();
    Status PutInPlaceByRename();
    void CloseOut();
    void ClearNew();
    void PutKeptFileBack();

    bool HasRefusedExtension(const std::string& strTarget) const;

    std::vector<FILE_IDENTITY> m_keep;
    unsigned m_nType = 0;          // the text file's type flags
    int m_fdOut = -1;              // OUT itself, where it exists
    int m_fdNew = -1;              // the new file
    bool m_bDirect = false;        // the text goes into OUT itself
    bool m_bFillEmptyFile = false; // Open's wish: an empty OUT is written where it stands
    bool m_bFilling = false;       // OUT is such an empty file, emptied again on a failure
    bool m_bReplace = false;       // the target existed when OUT was opened
    std::string m_strTarget;       // the file the new one takes the place of
    std::string m_strNew;          // the new file's path while it is not in place
    int m_nPendingSlot = -1;       // where the signal handler finds m_strNew
    FILE_IDENTITY m_idNew;         // the new file, to tell it from what takes its name
    std::optional<CStdioFile> m_file;
};
