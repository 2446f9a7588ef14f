#include "platform/Path.h"

#include "platform/Utf8.h"

#include <system_error>
#include <vector>

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <climits>
#include <cstdlib>
#endif

std::filesystem::path NativePath(const std::string& strPath) {
#ifdef _WIN32
    std::u16string name;
    if (!Utf16OfUtf8(strPath, name))
        return {};
    return std::filesystem::path(std::wstring(name.begin(), name.end()));
#else
    return std::filesystem::path(strPath);
#endif
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& name = path.native();
    return Utf8OfUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
#else
    return path.native();
#endif
}

std::string Utf8OfUtf16(std::u16string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::uint32_t cp = name[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (name[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool Utf16OfUtf8(std::string_view name, std::u16string& out) {
    out.clear();
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(name, i, cp);
        if (n == 0) {
            // A surrogate alone, as Utf8OfUtf16 writes one: ED A0 80 to ED BF BF.
            const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
            if (i + 3 > name.size() || byte(i) != 0xED || byte(i + 1) < 0xA0 ||
                byte(i + 1) > 0xBF || (byte(i + 2) & 0xC0) != 0x80)
                return false;
            cp = 0xD000u | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            n = 3;
        }
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return true;
}

std::string JoinPath(const std::string& strFolder, const std::string& strName) {
    if (strFolder.ends_with('/') || strFolder.ends_with('\\'))
        return strFolder + strName;
    return strFolder + "/" + strName;
}

std::string FullPath(const std::string& strPath) {
    if (strPath.empty())
        return strPath;
#ifdef _WIN32
    const std::filesystem::path native = NativePath(strPath);
    if (native.empty())
        return strPath;
    // The system's own reading of the name, ".." and "." included.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFullPathNameW(native.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return strPath;
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    std::string strFull = PathText(std::filesystem::path(full));
    // "C:\" keeps its separator; "C:\a\" does not.
    while (strFull.size() > 3 && (strFull.ends_with('\\') || strFull.ends_with('/')))
        strFull.pop_back();
    return strFull;
#else
    std::string strAbsolute = strPath;
    if (!strPath.starts_with('/')) {
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (ec)
            return strPath;
        strAbsolute = JoinPath(cwd.native(), strPath);
    }
    std::vector<std::string_view> parts;
    std::size_t nLastUp = 0; // one past the last "..", 0 for none
    for (std::size_t i = 0; i < strAbsolute.size();) {
        std::size_t nEnd = strAbsolute.find('/', i);
        if (nEnd == std::string::npos)
            nEnd = strAbsolute.size();
        const std::string_view part = std::string_view(strAbsolute).substr(i, nEnd - i);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        if (part == "..")
            nLastUp = parts.size();
        i = nEnd + 1;
    }
    const auto join = [&parts](std::string str, std::size_t nFirst) {
        for (std::size_t i = nFirst; i < parts.size(); ++i) {
            if (!str.ends_with('/'))
                str += '/';
            str += parts[i];
        }
        return str.empty() ? std::string("/") : str;
    };
    if (nLastUp == 0)
        return join({}, 0);
    std::string strUpTo;
    for (std::size_t i = 0; i < nLastUp; ++i)
        (strUpTo += '/') += parts[i];
    char szResolved[PATH_MAX];
    if (::realpath(strUpTo.c_str(), szResolved) == nullptr)
        return join({}, 0);
    return join(szResolved, nLastUp);
#endif
}

int CompareFileNames(std::string_view a, std::string_view b) {
#ifdef _WIN32
    std::u16string wa, wb;
    if (Utf16OfUtf8(a, wa) && Utf16OfUtf8(b, wb))
        return CompareStringOrdinal(
                   reinterpret_cast<LPCWCH>(wa.c_str()), static_cast<int>(wa.size()),
                   reinterpret_cast<LPCWCH>(wb.c_str()), static_cast<int>(wb.size()), TRUE) -
               CSTR_EQUAL;
#endif
    return a.compare(b);
}

std::string_view FileNameOfPath(std::string_view strPath) {
#ifdef _WIN32
    constexpr std::string_view kSeparators = "\\/";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    std::size_t nPos = strPath.find_last_of(kSeparators);
    // The result points into strPath's characters: "a/b" gives "b", "a/" an empty view.
    return nPos == std::string_view::npos ? strPath : strPath.substr(nPos + 1);
}

bool HasDesignExtension(std::string_view strPath) {
    const std::string_view name = FileNameOfPath(strPath);
    if (name.size() < kDesignExtension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - kDesignExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) != kDesignExtension[i])
            return false;
    }
    return true;
}

std::string_view WithoutDesignExtension(std::string_view strPath) {
    const std::string_view name = FileNameOfPath(strPath);
    return HasDesignExtension(name) ? name.substr(0, name.size() - kDesignExtension.size()) : name;
}
