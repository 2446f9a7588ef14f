// Real files for tests: a temporary folder removed afterwards, and a message box that
// records what the core would have shown.
#pragma once

#include "platform/MessageBox.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }
    std::string File(const std::string& name) const;
    // Writes the bytes to a new file in the folder and returns its path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_path;
};

// A symbolic link at link to target; false where the system makes none (Wine: links made
// on the Linux side are followed, but a Windows program cannot make one).
bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
// The names in a folder, for tests that a file was or was not left there.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// Whether this build runs under AddressSanitizer, where every reallocation copies: tests
// that grow an image to the cap one step at a time take a minute there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

class RecordingMessageBox : public CMessageBox {
public:
    struct Message {
        std::string caption;
        std::string text; // the message's English
        MessageIcon icon;
        std::string strFile; // for a message about a file
        int nOsError = 0;
        CMessage message;
    };
    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override {
        shown.push_back({std::string(caption), MessageText(message), icon, {}, 0, message});
    }
    void ShowAboutFile(std::string_view caption, const CMessage& message, MessageIcon icon,
                       std::string_view strPath, int nOsError) override {
        shown.push_back({std::string(caption), MessageText(message), icon, std::string(strPath),
                         nOsError, message});
    }
    std::vector<Message> shown;
};
