// The Windows side of the one window per session: the pipe's name, the lock of the listener
// and the check of whom a pipe belongs to. Named pipes are seen by every session and user of
// the machine; the user's SID and the session's number in the name keep each session's
// own, the listener's pipe admits this user only (QLocalServer::UserAccessOption), and a
// start hands its file only to a listener that runs as this user.
#include "app/SingleInstance.h"

#include <windows.h>

#include <sddl.h>

#include <memory>

namespace {

struct LOCAL_FREE {
    void operator()(void* p) const { LocalFree(p); }
};

// The SID of the process's user, as text ("S-1-5-21-..."); empty when it cannot be read.
QString ProcessUserSid(HANDLE hProcess) {
    HANDLE hToken = nullptr;
    if (!OpenProcessToken(hProcess, TOKEN_QUERY, &hToken))
        return QString();
    DWORD nSize = 0;
    GetTokenInformation(hToken, TokenUser, nullptr, 0, &nSize);
    auto buffer = std::make_unique<unsigned char[]>(nSize);
    QString strSid;
    if (nSize > 0 && GetTokenInformation(hToken, TokenUser, buffer.get(), nSize, &nSize)) {
        LPWSTR pszSid = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid,
                                   &pszSid)) {
            std::unique_ptr<wchar_t, LOCAL_FREE> owner(pszSid);
            strSid = QString::fromWCharArray(pszSid);
        }
    }
    CloseHandle(hToken);
    return strSid;
}

} // namespace

QString WindowsSessionName() {
    DWORD nSession = 0;
    const QString strSid = ProcessUserSid(GetCurrentProcess());
    if (strSid.isEmpty() || !ProcessIdToSessionId(GetCurrentProcessId(), &nSession))
        return QString();
    return strSid + QLatin1Char('-') + QString::number(nSession);
}

void* CreateSessionMutex(const QString& strName) {
    // "Local\": the session's own namespace.
    const QString strFull = QStringLiteral("Local\\") + strName;
    return CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(strFull.utf16()));
}

bool TakeSessionMutex(void* hMutex) {
    // Abandoned: its listener died without letting go, and it is ours now.
    const DWORD nResult = WaitForSingleObject(hMutex, 0);
    return nResult == WAIT_OBJECT_0 || nResult == WAIT_ABANDONED;
}

void CloseSessionMutex(void* hMutex) {
    if (hMutex == nullptr)
        return;
    ReleaseMutex(hMutex);
    CloseHandle(hMutex);
}

bool PipeServerIsThisUser(qintptr nPipe) {
    ULONG nProcess = 0;
    if (!GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(nPipe), &nProcess))
        return false;
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nProcess);
    if (hProcess == nullptr)
        return false;
    const QString strServer = ProcessUserSid(hProcess);
    CloseHandle(hProcess);
    return !strServer.isEmpty() && strServer == ProcessUserSid(GetCurrentProcess());
}
