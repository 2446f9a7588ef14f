// Thousands of random and mutated files through korvane-list. Each file's outcome is
// predicted from the format's rules by a small decoder of this test's own (groups,
// checksum, trailer), and its listing by the in-process builder over the image that
// decoder expanded; the program must agree on every file and never die of a signal.
// KORVANE_SOAK_SEED and KORVANE_SOAK_FILES change the run.
#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"
#include "platform/StdioFile.h"
#include "support/ChildProcess.h"
#include "support/HangGuard.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using td4::Bytes;

// What the format's rules say of a file.
struct Prediction {
    bool bEmpty = false;   // a file of length 0, which the lister refuses
    bool bRunsOut = false; // the data end inside a group or the trailer
    bool bMismatch = false;
    std::uint32_t dwTrailer = 0;
    std::uint32_t dwChecksum = 0;
    Bytes image; // empty when no group was read
};

Prediction Predict(const Bytes& file) {
    Prediction p;
    const std::int64_t nLength = static_cast<std::int64_t>(file.size());
    p.bEmpty = nLength == 0;
    if (p.bEmpty)
        return p; // an empty file is not read at all
    std::size_t pos = 0;
    std::uint32_t s = 0;
    const auto take = [&](std::uint8_t& b) {
        if (pos >= file.size())
            return false;
        b = file[pos++];
        CKorvaneDoc::UpdateChecksum(&s, b);
        return true;
    };
    // Whole groups while fewer than L - 4 bytes are consumed; the last may run on.
    while (static_cast<std::int64_t>(pos) < nLength - 4) {
        std::uint8_t c, b;
        if (!take(c)) {
            p.bRunsOut = true;
            return p;
        }
        const int n = c < 0x80 ? c + 1 : 1 - static_cast<std::int8_t>(c);
        for (int i = 0; i < (c < 0x80 ? n : 1); ++i) {
            if (!take(b)) {
                p.bRunsOut = true;
                return p;
            }
            p.image.insert(p.image.end(), c < 0x80 ? 1 : n, b);
        }
    }
    if (pos + 4 > file.size()) {
        p.bRunsOut = true;
        return p;
    }
    p.dwChecksum = s - 108156u;
    std::memcpy(&p.dwTrailer, file.data() + pos, 4); // little-endian, as this machine
    p.bMismatch = p.dwTrailer != p.dwChecksum;
    return p;
}

std::string Hex8(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
    return buf;
}

// The export text of an image through the in-process document and builder, with "\n" line
// ends as korvane-list writes on standard output. Empty when there is nothing to list.
std::string ListImage(const Bytes& image, const std::string& path, int nStart,
                      const std::string& scratch) {
    RecordingMessageBox box;
    CKorvaneDoc doc(box);
    for (std::size_t at = 0; at < image.size();) {
        const std::size_t n = std::min<std::size_t>(128, image.size() - at);
        if (!doc.ReserveData(static_cast<std::int32_t>(n)))
            return "<image does not fit>";
        std::memcpy(doc.m_pTrackData + at, image.data() + at, n);
        at += n;
    }
    doc.BuildSegmentList();
    doc.SetPathName(path);
    CStdioFile out;
    if (!out.Open(scratch, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeBinary))
        return "<cannot write " + scratch + ">";
    CTrackListBuilder(doc, nullptr).FillTrackList(nStart, &out);
    out.Close();
    return ReadText(scratch);
}

class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Int(0, 255)); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    // Segment types that the listing treats specially, and any other.
    std::uint8_t SegmentType() {
        static const std::uint8_t interesting[] = {
            0, 1, 2, 3, 4, 6, 9, 10, 11, 15, 99, 100, 101, 133, 134, 135, 136, 137, 138, 139, 140};
        if (Chance(70))
            return interesting[Int(0, sizeof interesting - 1)];
        return static_cast<std::uint8_t>(Int(0, 254));
    }

    td4::Design Design() {
        td4::Design d;
        d.rideType = Chance(10) ? 20 : Byte();
        d.vehicleType = Byte();
        d.operatingMode = Byte();
        d.longHeader = Chance(30);
        const int nSegments = Chance(5) ? 0 : Int(1, 60);
        for (int i = 0; i < nSegments; ++i) {
            // Runs of one type make merged lines.
            const std::uint8_t t = (i > 0 && Chance(40)) ? d.segments.back().type : SegmentType();
            d.segments.push_back({t, Chance(50) ? Byte() : std::uint8_t{0}});
        }
        d.endOfTrack = Chance(90);
        return d;
    }

    Bytes Mutate(Bytes b) {
        const int nMutations = Int(1, 8);
        for (int m = 0; m < nMutations; ++m) {
            const std::size_t size = b.size();
            const auto at = [&] {
                return static_cast<std::size_t>(Int(0, static_cast<int>(size) - 1));
            };
            switch (Int(0, 6)) {
            case 0: // flip a bit
                if (size > 0)
                    b[at()] ^= static_cast<std::uint8_t>(1 << Int(0, 7));
                break;
            case 1: // any byte
                if (size > 0)
                    b[at()] = Byte();
                break;
            case 2: // insert a byte
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(size ? at() : 0), Byte());
                break;
            case 3: // delete a byte
                if (size > 0)
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at()));
                break;
            case 4: // cut the end off
                if (size > 0)
                    b.resize(at());
                break;
            case 5: // a control byte of the extremes
                if (size > 0) {
                    static const std::uint8_t controls[] = {0x00, 0x7F, 0x80, 0x81, 0xFF};
                    b[at()] = controls[Int(0, 4)];
                }
                break;
            case 6: // repeat a piece
                if (size > 1) {
                    const std::size_t from = at();
                    const std::size_t len = std::min<std::size_t>(Int(1, 64), size - from);
                    Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(from),
                                b.begin() + static_cast<std::ptrdiff_t>(from + len));
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at()), piece.begin(),
                             piece.end());
                }
                break;
            }
        }
        return b;
    }

    Bytes RandomBytes() {
        Bytes b(static_cast<std::size_t>(Int(0, 400)));
        for (auto& x : b)
            x = Byte();
        return b;
    }

    // Random groups with the right trailer: a valid file around an image of noise.
    Bytes RandomGroups() {
        Bytes groups;
        const int nGroups = Int(1, 12);
        for (int g = 0; g < nGroups; ++g) {
            if (Chance(50)) {
                const int n = Int(1, 128);
                groups.push_back(static_cast<std::uint8_t>(n - 1));
                for (int i = 0; i < n; ++i)
                    groups.push_back(Chance(30) ? std::uint8_t{0xFF} : Byte());
            } else {
                groups.push_back(static_cast<std::uint8_t>(Int(0x80, 0xFF)));
                groups.push_back(Byte());
            }
        }
        return td4::WithTrailer(groups);
    }

private:
    std::mt19937 m_rng;
};

enum class Source { design, wrongTrailer, mutated, noise, randomGroups };

struct SoakFile {
    Source source;
    Bytes bytes;
    std::string path;
    Bytes image; // of a design: what the encoder was given
};

std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    return value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

std::string HexDump(const Bytes& b) {
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < b.size() && i < 512; ++i) {
        std::snprintf(buf, sizeof buf, "%02x ", b[i]);
        s += buf;
    }
    return b.size() > 512 ? s + "..." : s;
}

TEST(Soak, RandomAndMutatedFilesListAsTheFormatSays) {
    const std::uint32_t seed = EnvNumber("KORVANE_SOAK_SEED", 20240611);
    const std::uint32_t nFiles = EnvNumber("KORVANE_SOAK_FILES", 5000);
    constexpr std::size_t kBatch = 200;
    SCOPED_TRACE("KORVANE_SOAK_SEED=" + std::to_string(seed));

    Generator gen(seed);
    TempDir inputs;
    TempDir scratch;
    const std::string scratchFile = scratch.File("expected.txt");
    std::size_t nListed = 0, nMismatches = 0, nRunOut = 0;

    for (std::uint32_t first = 0; first < nFiles; first += kBatch) {
        // A batch takes well under a second; the lister's run has a bound of its own.
        const CHangGuard guard("the batch of files " + std::to_string(first) + " on",
                               std::chrono::seconds(30));
        std::vector<SoakFile> batch;
        for (std::uint32_t i = first; i < std::min<std::uint32_t>(first + kBatch, nFiles); ++i) {
            SoakFile f;
            f.source = static_cast<Source>(gen.Int(0, 4));
            switch (f.source) {
            case Source::design:
                f.image = td4::MakeImage(gen.Design());
                f.bytes = td4::Encode(f.image);
                break;
            case Source::wrongTrailer: {
                Bytes groups = td4::EncodeGroups(td4::MakeImage(gen.Design()));
                f.bytes = td4::WithTrailer(groups, td4::Checksum(groups) ^ (1u << gen.Int(0, 31)));
                break;
            }
            case Source::mutated:
                f.bytes = gen.Mutate(td4::EncodeDesign(gen.Design()));
                break;
            case Source::noise:
                f.bytes = gen.RandomBytes();
                break;
            case Source::randomGroups:
                f.bytes = gen.RandomGroups();
                break;
            }
            char name[32];
            std::snprintf(name, sizeof name, "soak-%05u.td4", static_cast<unsigned>(i));
            f.path = inputs.Write(name, f.bytes);
            batch.push_back(std::move(f));
        }
        const int nStart = gen.Int(1, 61);

        // The whole batch's standard output, standard error and status, file by file.
        std::string expectedOut, expectedErr;
        int nExpectedStatus = 0;
        for (const SoakFile& f : batch) {
            const Prediction p = Predict(f.bytes);
            if (f.source == Source::design || f.source == Source::randomGroups) {
                ASSERT_FALSE(p.bRunsOut || p.bMismatch) << "the encoder made a broken file";
            }
            if (f.source == Source::design) {
                // So the listing below is the listing of the design itself.
                ASSERT_EQ(p.image, f.image) << "the encoder did not keep the design";
            }
            if (f.source == Source::wrongTrailer) {
                ASSERT_TRUE(p.bMismatch) << "the trailer was not made wrong";
            }
            if (p.bRunsOut || p.bEmpty) {
                expectedErr += "korvane-list: " + f.path +
                               (p.bEmpty ? ": empty file\n" : ": Unexpected file format.\n");
                nExpectedStatus = 1;
                ++nRunOut;
                continue;
            }
            if (p.bMismatch) {
                expectedErr += "korvane-list: " + f.path +
                               ": Checksum calculation failed. Expected = " + Hex8(p.dwTrailer) +
                               " Actual = " + Hex8(p.dwChecksum) + "\n";
                ++nMismatches;
            }
            const std::string listing = ListImage(p.image, f.path, nStart, scratchFile);
            if (!listing.empty()) {
                if (!expectedOut.empty())
                    expectedOut += "\n";
                expectedOut += listing;
                ++nListed;
            }
        }

        std::vector<std::string> args = {"-e", std::to_string(nStart)};
        for (const SoakFile& f : batch)
            args.push_back(f.path);
        const ChildResult r = RunChild(KORVANE_LIST_PATH, args, scratch.path().string());
        ASSERT_TRUE(r.bExited) << "files " << first << " on: " << Describe(r);
        EXPECT_EQ(r.nExitStatus, nExpectedStatus) << "files " << first << " on";

        if (r.out != expectedOut || r.err != expectedErr) {
            // Find the first file that the program got wrong on its own.
            for (const SoakFile& f : batch) {
                const Prediction p = Predict(f.bytes);
                const ChildResult one =
                    RunChild(KORVANE_LIST_PATH, {"-e", std::to_string(nStart), f.path},
                             scratch.path().string());
                const std::string out =
                    p.bRunsOut || p.bEmpty ? "" : ListImage(p.image, f.path, nStart, scratchFile);
                std::string err;
                if (p.bEmpty)
                    err = "korvane-list: " + f.path + ": empty file\n";
                else if (p.bRunsOut)
                    err = "korvane-list: " + f.path + ": Unexpected file format.\n";
                else if (p.bMismatch)
                    err = "korvane-list: " + f.path +
                          ": Checksum calculation failed. Expected = " + Hex8(p.dwTrailer) +
                          " Actual = " + Hex8(p.dwChecksum) + "\n";
                if (one.out != out || one.err != err) {
                    ADD_FAILURE() << f.path << " (" << f.bytes.size()
                                  << " bytes: " << HexDump(f.bytes) << ")\nexpected stderr: " << err
                                  << "actual stderr: " << one.err << "\nexpected stdout:\n"
                                  << out << "\nactual stdout:\n"
                                  << one.out;
                    break;
                }
            }
            FAIL() << "the listing of files " << first << " on differs from the format's rules";
        }

        for (const SoakFile& f : batch)
            ASSERT_EQ(ReadBytes(f.path), f.bytes) << f.path << " was changed";
        std::filesystem::remove_all(inputs.path());
        std::filesystem::create_directory(inputs.path());
    }

    std::printf("soak: %u files, %zu listed, %zu with a wrong trailer, %zu whose data run out\n",
                static_cast<unsigned>(nFiles), nListed, nMismatches, nRunOut);
    // The mix must reach every outcome, or the soak proves little.
    EXPECT_GT(nListed, nFiles / 4);
    EXPECT_GT(nMismatches, nFiles / 10);
    EXPECT_GT(nRunOut, nFiles / 10);
}

} // namespace
