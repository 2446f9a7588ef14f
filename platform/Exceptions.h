// The exceptions the core raises and catches, one family with a common base: an archive
// that runs out of data, a file that cannot be read or written, and memory that cannot be
// had. The open sequence and the export catch the base and turn each into its message.
#pragma once

#include <exception>
#include <string>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

class CArchiveException : public CException {
public:
    enum Cause { none, endOfFile };

    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    const char* what() const noexcept override { return "unexpected end of file"; }

    Cause m_cause;
};

class CFileException : public CException {
public:
    CFileException(int nOsError, std::string strFileName)
        : m_lOsError(nOsError), m_strFileName(std::move(strFileName)) {}
    const char* what() const noexcept override { return "file error"; }

    int m_lOsError;            // errno of the failed call
    std::string m_strFileName; // the file as it was named when opened
};
