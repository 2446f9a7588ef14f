// The page's one open design and what the page shows of it: the label texts and lines of
// its listing, the messages of the last step, and its exports. Plain C++ over the core, so
// that it builds and is tested natively as well as in the browser.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"
#include "profile/DesignJson.h"
#include "profile/ProfileSvg.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class WebOpenResult {
    opened = 0,     // read to the end, a checksum mismatch included, and listed
    cannotOpen = 1, // the bytes could not be handed to the reader; the design is as it was
    failed = 2,     // reading failed; the page shows no design
};

// The four texts the listing sets, in the order of CTrackListScreen.
enum class WebLabel { rideType = 0, vehicleType = 1, opMode = 2, segments = 3, count = 4 };

// Outputs that this build may or may not have.
enum WebFeature : int {
    kFeatureProfile = 1, // the elevation profile as SVG
    kFeatureJson = 2,    // the design as one JSON object
};

struct WebMessage {
    std::string caption;
    std::string text; // in English
    bool bNotice;     // the checksum mismatch: the design is still read and shown
    CMessage message;
};

class CWebMessageBox : public CMessageBox {
public:
    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override;

    std::vector<WebMessage> m_messages;
};

// The listing's lines, each NUL-terminated, one after another in blocks of a few megabytes:
// a million lines cost a few dozen allocations rather than a million, and a longer listing
// never copies what it already holds to grow.
class CWebTrackList : public CTrackListScreen {
public:
    void SetRideTypeText(std::string_view text) override { SetLabel(WebLabel::rideType, text); }
    void SetVehicleTypeText(std::string_view text) override {
        SetLabel(WebLabel::vehicleType, text);
    }
    void SetOpModeText(std::string_view text) override { SetLabel(WebLabel::opMode, text); }
    void SetSegmentsLabel(const CMessage& label) override {
        SetLabel(WebLabel::segments, MessageText(label));
        m_segmentsLabel = label;
    }
    void ResetContent() override;
    void AddString(std::string_view line) override;

    // Room for the lines of a design of nSegments segments, where it can be had.
    void Reserve(std::int32_t nSegments);
    // The labels go back to their texts before any listing.
    void ResetLabels();

    std::size_t Count() const { return m_starts.size(); }
    const char* At(std::size_t i) const { return m_starts.at(i); }
    const char* Label(WebLabel label) const;
    // The segments' label as a message, while the listing has set it.
    const CMessage& SegmentsLabel() const { return m_segmentsLabel; }

    static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

private:
    void SetLabel(WebLabel label, std::string_view text);

    std::optional<std::string> m_labels[static_cast<int>(WebLabel::count)];
    CMessage m_segmentsLabel;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_nBlockSize = 0; // of the last block
    std::size_t m_nBlockUsed = 0; // bytes of it that hold lines
    std::vector<const char*> m_starts;
};

class CWebSession {
public:
    // Everything stays in memory: the session reads and writes no file.
    CWebSession();
    CWebSession(const CWebSession&) = delete;
    CWebSession& operator=(const CWebSession&) = delete;

    // Reads the design from its bytes under the name the listing shows, then lists it.
    WebOpenResult Open(std::string_view strName, const std::uint8_t* pData, std::size_t nSize,
                       int nStartElevation);
    void List(int nStartElevation);

    // The export text (what File > Export writes) and the JSON object with its line end, each
    // written in pieces as it is made, so that a download of many segments is never held
    // whole. False when there is nothing to export (no segments; no design) or it could not
    // be written; the reason is then among the messages.
    bool WriteExportText(int nStartElevation, CStdioFile& file);
    bool WriteJson(int nStartElevation, const JsonWriter& write);
    const std::string* ProfileSvg(int nStartElevation);
    // The profile as the page shows it: drawn for the space it has, in its colours and in the
    // reader's words (SetTranslation).
    const std::string* ProfilePicture(int nStartElevation, const PROFILE_SVG_FRAME& frame);
    static int Features();

    // No file longer than this expands within the image cap, since each group's bytes give
    // at least half as many bytes of image. Of a longer file the page reads only this much
    // and one byte more, which the reader refuses as it would the whole file.
    static constexpr std::size_t LongestDesignFile() {
        return 2 * static_cast<std::size_t>(CKorvaneDoc::kMaxDataAlloc) + 256;
    }

    // The design's figures from nStartElevation as the page shows them, in their one order:
    // key, label and value as text (a yes-or-no figure as yes or no). None for a design
    // without segment lines, or where memory ran out.
    struct WEB_FIGURE {
        std::string strKey;
        std::string strLabel;
        std::string strValue;
    };
    const std::vector<WEB_FIGURE>& Figures(int nStartElevation);
    const std::vector<WEB_FIGURE>& LastFigures() const { return m_figures; }

    // The browser could not hand over the bytes of the file chosen under strName, for
    // strReason: its message is the one the other programs give for a file they cannot read.
    // The design shown stays as it was.
    void ReportUnreadable(std::string_view strName, std::string_view strReason);
    // The browser could not keep an export's pieces: the message of a failed write.
    void ReportWriteFailure();
    // The reader's words for the core's form strForm, which the page's own picture of the
    // profile shows its messages in; the exports stay English.
    void SetTranslation(std::string_view strForm, std::string_view strTranslation);
    // A message in the reader's words, as the page's picture shows it.
    std::string Words(const CMessage& message) const;

    // While the open design's checksum does not match: the note that stays beside it.
    const char* ChecksumNote() const;

    const std::vector<WebMessage>& Messages() const { return m_messages.m_messages; }
    const char* Label(WebLabel label) const { return m_list.Label(label); }
    const std::string& Title() const { return m_doc.GetTitle(); }
    int SegmentCount() const { return m_doc.m_nSegments; }
    const CWebTrackList& Lines() const { return m_list; }

private:
    void Report(const CMessage& message);
    // The picture in frame's size, colours and words.
    const std::string* Picture(int nStartElevation, const PROFILE_SVG_FRAME& frame);
    // The profile of the open design from nStartElevation, kept for the picture and the
    // figures that follow it; null where memory ran out.
    const CElevationProfile* Profile(int nStartElevation);

    CWebMessageBox m_messages;
    CKorvaneDoc m_doc;
    CWebTrackList m_list;
    std::string m_output;
    std::optional<CElevationProfile> m_profile;
    std::vector<WEB_FIGURE> m_figures;
    std::map<std::string, std::string, std::less<>> m_translations;
};
