#include "support/TestFiles.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace {

// A path of the tests' own, UTF-8 on every system, as a file stream takes it: on Windows a
// narrow name would be read in the ANSI code page.
std::filesystem::path StreamPath(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return path;
#endif
}

} // namespace

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("korvane-test-" + std::to_string(rd()));
        // create_directory returns false for a folder that already exists, so two test programs
        // never share one; another number is tried instead.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    // A test may have taken the write bit from a folder; give it back so it can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& name) const {
#ifdef _WIN32
    const std::u8string path = (m_path / StreamPath(name)).u8string();
    return std::string(path.begin(), path.end());
#else
    return (m_path / name).string();
#endif
}

std::string TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string p = File(name);
    std::ofstream out(StreamPath(p), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p);
    return p;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(StreamPath(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
#ifdef _WIN32
    return !ec;
#else
    if (ec)
        throw std::filesystem::filesystem_error("cannot make a link", target, link, ec);
    return true;
#endif
}

std::string ReadText(const std::string& path) {
    std::ifstream in(StreamPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
