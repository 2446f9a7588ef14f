// A name of any bytes through every writer that must give valid text: JSON lines, CSV rows, the
// SVG picture's title and korvane-list's messages on stderr. Each output is read back by a strict
// parser (Python's json, csv and XML readers, and xmllint) and must give the name's own characters:
// U+FFFD for each byte that is no part of a UTF-8 character, and in XML for each control character
// XML cannot carry.
#include "cli/ListerRun.h"
#include "support/Td4Encoder.h"

#include <gtest/gtest.h>

namespace {

// Every byte a file name can hold (all but NUL and '/'), alone and inside a longer name whose
// bytes after it would read as an escape if a backslash were written bare.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '/')
            continue;
        if (c != '.') // "." is the folder itself
            names.push_back(std::string(1, c));
        names.push_back(std::string("a") + c + "x41" + c + "n.td4");
    }
    // Characters of two, three and four bytes stay whole; a sequence cut short does not.
    names.push_back("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa2.td4");
    names.push_back("cut \xe2\x82.td4");
    return names;
}

// The code points a strict reader must get for a name, as read-back.py prints them.
std::string ExpectedCodePoints(const std::string& name, bool bXml) {
    std::vector<std::uint32_t> cps;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (name.compare(i, 2, "\xc3\xa9") == 0) {
            cps.push_back(0xE9), ++i;
        } else if (name.compare(i, 3, "\xe2\x82\xac") == 0) {
            cps.push_back(0x20AC), i += 2;
        } else if (name.compare(i, 4, "\xf0\x9f\x8e\xa2") == 0) {
            cps.push_back(0x1F3A2), i += 3;
        } else if (c >= 0x80) {
            cps.push_back(0xFFFD);
        } else if (bXml && c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            cps.push_back(0xFFFD);
        } else {
            cps.push_back(c);
        }
    }
    std::ostringstream out;
    for (std::size_t i = 0; i < cps.size(); ++i)
        out << (i ? " " : "") << std::hex << cps[i];
    return cps.empty() ? "-" : out.str();
}

// A name as a message writes it: each control character as \n, \t, \r or \xHH, and a backslash
// as two, so that it stays on its line and sends a terminal nothing.
std::string InMessage(const std::string& name) {
    std::string s;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t' || c == '\r' || c == '\\') {
            s += '\\';
            s += c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : '\\';
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            s += {'\\', 'x', kHex[u >> 4], kHex[u & 0xF]};
        } else {
            s += c;
        }
    }
    return s;
}

// A name as a FILE argument: "-" alone stands for standard input.
std::string Argument(const std::string& name) {
    return name == "-" ? "./-" : name;
}

class TextEverywhereTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder);
        for (const std::string& name : names)
            dir.Write("names/" + name, design);
    }

    // read-back.py's lines for the given outputs.
    std::vector<std::string> ReadBack(const std::string& mode, const Args& paths) {
        Args args = {KORVANE_READ_BACK_PATH, mode};
        args.insert(args.end(), paths.begin(), paths.end());
        const Result r = RunProgram(dir, "/usr/bin/python3", args);
        EXPECT_EQ(r.status, 0) << mode << ": " << r.err;
        return Lines(r.out);
    }

    TempDir dir;
    const fs::path folder = dir.path() / "names";
    const std::vector<std::string> names = Names();
    const td4::Bytes design = td4::EncodeDesign({.segments = {{0x02, 0x08}, {0x06, 0x00}}});
};

} // namespace

TEST_F(TextEverywhereTest, JsonCsvAndMessagesGiveBackEveryName) {
    // The designs, then as many names that lead nowhere, whose error objects and rows carry
    // them too, and whose messages on stderr name them twice, one line each.
    Args files;
    for (const std::string& name : names)
        files.push_back(Argument(name));
    for (const std::string& name : names)
        files.push_back("missing-" + name);
    for (const char* pszFormat : {"json", "csv"}) {
        SCOPED_TRACE(pszFormat);
        Args args = {std::string("--format=") + pszFormat, "--"};
        args.insert(args.end(), files.begin(), files.end());
        const std::string out = dir.File(std::string("out.") + pszFormat);
        const Result r = List(dir, args, out, folder.string());
        EXPECT_EQ(r.status, 1) << "the missing files fail";
        const std::vector<std::string> read = ReadBack(pszFormat, {out});
        const std::size_t nPerFile = std::string(pszFormat) == "csv" ? 2 : 1; // file, name
        ASSERT_EQ(read.size(), files.size() * nPerFile);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(read[i * nPerFile], ExpectedCodePoints(files[i], false))
                << "file " << i << ": " << files[i];
            if (nPerFile == 2) { // the name, without the folder "./" puts before "-"
                EXPECT_EQ(read[i * nPerFile + 1],
                          ExpectedCodePoints(fs::path(files[i]).filename().string(), false))
                    << "file " << i << ": " << files[i];
            }
        }
        const std::vector<std::string> messages = ReadBack(
            "lines", {dir.Write(std::string("err.") + pszFormat, {r.err.begin(), r.err.end()})});
        ASSERT_EQ(messages.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string missing = InMessage("missing-" + names[i]);
            EXPECT_EQ(messages[i],
                      ExpectedCodePoints("korvane-list: " + missing + ": Cannot open " + missing +
                                             ". No such file or directory.",
                                         false))
                << "message " << i << ": " << names[i];
        }
    }
}

TEST_F(TextEverywhereTest, SvgTitlesGiveBackEveryName) {
    const fs::path out = dir.path() / "svg";
    fs::create_directory(out);
    Args args = {"--format=svg", "--output-dir", out.string(), "--"};
    for (const std::string& name : names)
        args.push_back(Argument(name));
    const Result r = List(dir, args, "", folder.string());
    ASSERT_EQ(r.status, 0) << r.err;
    Args svgs;
    for (const std::string& name : names) {
        const std::string stem = name.ends_with(".td4") ? name.substr(0, name.size() - 4) : name;
        svgs.push_back((out / (stem + ".svg")).string());
    }
    Args lint = {"--noout"};
    lint.insert(lint.end(), svgs.begin(), svgs.end());
    const Result linted = RunProgram(dir, "/usr/bin/xmllint", lint);
    EXPECT_EQ(linted.status, 0) << linted.err;
    EXPECT_EQ(linted.err, "");
    const std::vector<std::string> read = ReadBack("svg", svgs);
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(read[i], ExpectedCodePoints(names[i], true)) << "file " << i << ": " << names[i];
}
