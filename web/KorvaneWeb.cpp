// The page's way into the core: plain C functions over the one design the page has open.
// The page hands over the bytes of a chosen file; the design is read, listed and exported
// by the same open sequence, listing builder and text file as in the other two programs.
//
// The page allocates what it hands over (malloc) and frees it after the call. Texts go out
// as NUL-terminated UTF-8 in memory that stays valid until the next call that opens,
// lists or exports; the page copies what it keeps.
#include "KorvaneVersion.h"
#include "listing/StartElevation.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"
#include "profile/DesignJson.h"
#include "profile/ProfileSvg.h"
#include "web/WebCollection.h"
#include "web/WebSession.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

CWebSession& Session() {
    static CWebSession session;
    return session;
}

// What the export functions last produced, for korvane_output_size.
std::size_t g_nOutputSize = 0;

const char* Output(const std::string* pText) {
    g_nOutputSize = pText ? pText->size() : 0;
    return pText ? pText->c_str() : nullptr;
}

// The designs chosen together, one row each.
CWebCollection& Collection() {
    static CWebCollection collection;
    return collection;
}

// The figures' keys and labels in their one order, whatever the design.
const std::array<FIGURE_VALUE, kFigureCount>& FigureSlots() {
    static const std::array<FIGURE_VALUE, kFigureCount> slots = FigureValues(PROFILE_FIGURES{});
    return slots;
}

// Valid until the next message is asked for.
const char* MessageJson(const CMessage& message) {
    static std::string strJson;
    strJson = "[";
    AppendJsonString(strJson, message.Form());
    for (const std::string& strArg : message.Args()) {
        strJson += ',';
        AppendJsonString(strJson, strArg);
    }
    strJson += ']';
    return strJson.c_str();
}

const WEB_COLLECTION_ROW& Row(int i) {
    return Collection().Rows().at(static_cast<std::size_t>(i));
}

} // namespace

extern "C" {

// Reads the design whose bytes the page has put at pData and lists it from nStartElevation.
// pszName is the file's name, which the listing shows. Returns a WebOpenResult value.
EMSCRIPTEN_KEEPALIVE int korvane_open(const char* pszName, const std::uint8_t* pData,
                                      std::size_t nSize, int nStartElevation) {
    return static_cast<int>(Session().Open(pszName, pData, nSize, nStartElevation));
}

// How much of a file the page hands over at most; see CWebSession::LongestDesignFile.
EMSCRIPTEN_KEEPALIVE double korvane_longest_file() {
    return static_cast<double>(CWebSession::LongestDesignFile());
}

// Lists the open design anew from another starting elevation.
EMSCRIPTEN_KEEPALIVE void korvane_relist(int nStartElevation) {
    Session().List(nStartElevation);
}

// The messages of the last call, each with its caption; a mismatch is flagged apart since
// the design is still shown.
EMSCRIPTEN_KEEPALIVE int korvane_message_count() {
    return static_cast<int>(Session().Messages().size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_message_caption(int i) {
    return Session().Messages().at(static_cast<std::size_t>(i)).caption.c_str();
}
// A message as the page takes it: a JSON array of its form and then its arguments, which
// the page translates and fills.
EMSCRIPTEN_KEEPALIVE const char* korvane_message(int i) {
    return MessageJson(Session().Messages().at(static_cast<std::size_t>(i)).message);
}
EMSCRIPTEN_KEEPALIVE int korvane_message_is_notice(int i) {
    return Session().Messages().at(static_cast<std::size_t>(i)).bNotice ? 1 : 0;
}

// The browser could not read the file chosen under pszName, for pszReason (the browser's
// words); its message becomes the last call's. A null pszReason: no memory was left to
// take the file's bytes.
EMSCRIPTEN_KEEPALIVE void korvane_report_unreadable(const char* pszName, const char* pszReason) {
    Session().ReportUnreadable(pszName, pszReason ? pszReason : std::strerror(ENOMEM));
}

// The open design's figures from nStartElevation, made anew: their count, then each one's
// key, label and value as the page shows them, valid until the next call that opens or
// asks for the figures.
EMSCRIPTEN_KEEPALIVE int korvane_figure_count(int nStartElevation) {
    return static_cast<int>(Session().Figures(nStartElevation).size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_figure_key(int i) {
    return Session().LastFigures().at(static_cast<std::size_t>(i)).strKey.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* korvane_figure_label(int i) {
    return Session().LastFigures().at(static_cast<std::size_t>(i)).strLabel.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* korvane_figure_value(int i) {
    return Session().LastFigures().at(static_cast<std::size_t>(i)).strValue.c_str();
}

// The note that stays beside a design whose checksum does not match, or null.
EMSCRIPTEN_KEEPALIVE const char* korvane_checksum_note() {
    return Session().ChecksumNote();
}

// The segments' label as a message (korvane_message's form), or null while the listing has
// not set it.
EMSCRIPTEN_KEEPALIVE const char* korvane_segments_label() {
    const CMessage& label = Session().Lines().SegmentsLabel();
    return label.IsEmpty() ? nullptr : MessageJson(label);
}

// The reader's words for a form of the core, given once for each the page has translated:
// the page's picture of the profile shows its messages in them.
EMSCRIPTEN_KEEPALIVE void korvane_translate(const char* pszForm, const char* pszTranslation) {
    Session().SetTranslation(pszForm, pszTranslation);
}

// One of the four label texts (WebLabel), or null while the listing has not set it.
EMSCRIPTEN_KEEPALIVE const char* korvane_label(int nLabel) {
    return Session().Label(static_cast<WebLabel>(nLabel));
}

EMSCRIPTEN_KEEPALIVE int korvane_segment_count() {
    return Session().SegmentCount();
}
EMSCRIPTEN_KEEPALIVE int korvane_line_count() {
    return static_cast<int>(Session().Lines().Count());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_line(int i) {
    return Session().Lines().At(static_cast<std::size_t>(i));
}

// A starting elevation as typed, checked as the Set Elevation dialog checks it: null and the
// value in *pnValue when the text is one, otherwise the message to show (korvane_message's
// form).
EMSCRIPTEN_KEEPALIVE const char* korvane_check_elevation(const char* pszText, int* pnValue) {
    const ElevationInput input = CheckStartElevation(pszText, *pnValue);
    if (input == ElevationInput::valid)
        return nullptr;
    return MessageJson(ElevationInputMessage(input));
}

// The exports of many segments reach the page in pieces, each handed over as it is made: the
// page gathers them into its download, and no export is ever held whole, neither here nor
// in the page's script. A piece is valid during the call that hands it over.
EM_JS(void, korvane_give_piece, (const char* pPiece, std::size_t nSize),
      { Module["korvaneTakePiece"](HEAPU8.subarray(pPiece, pPiece + nSize)); });

// The export text of the open design (CR LF line ends), in pieces. Returns 0 when the design
// has nothing to export or the text could not be made; the messages say why.
EMSCRIPTEN_KEEPALIVE int korvane_export_text(int nStartElevation) {
    CStdioFile file([](std::string_view piece) { korvane_give_piece(piece.data(), piece.size()); },
                    0);
    return Session().WriteExportText(nStartElevation, file) ? 1 : 0;
}

// The browser could not store an export's pieces for its download: the message of an export
// whose file could not be written becomes the last call's.
EMSCRIPTEN_KEEPALIVE void korvane_report_write_failure() {
    Session().ReportWriteFailure();
}

// The JSON object of the open design, in pieces.
EMSCRIPTEN_KEEPALIVE int korvane_export_json(int nStartElevation) {
    const JsonWriter give = [](std::string_view piece) {
        korvane_give_piece(piece.data(), piece.size());
    };
    return Session().WriteJson(nStartElevation, give) ? 1 : 0;
}

// The profile picture of the open design, as korvane-list --format=svg writes it, whole:
// korvane_output_size gives its length.
EMSCRIPTEN_KEEPALIVE const char* korvane_profile_svg(int nStartElevation) {
    return Output(Session().ProfileSvg(nStartElevation));
}

// The profile as the page shows it: nWidth by nHeight CSS pixels, in the dark colours when
// bDark is set.
EMSCRIPTEN_KEEPALIVE const char* korvane_profile_picture(int nStartElevation, int nWidth,
                                                         int nHeight, int bDark) {
    const PROFILE_SVG_FRAME frame{nWidth, nHeight, bDark ? SvgPalette::dark : SvgPalette::light};
    return Output(Session().ProfilePicture(nStartElevation, frame));
}
EMSCRIPTEN_KEEPALIVE std::size_t korvane_output_size() {
    return g_nOutputSize;
}

// ---- the collection: several designs at once ----

EMSCRIPTEN_KEEPALIVE void korvane_collection_clear() {
    Collection().Clear();
}

// Reads a design of the collection from its bytes, as korvane_open takes them, and adds its
// row; its figures from nStartElevation. Returns the row's index.
EMSCRIPTEN_KEEPALIVE int korvane_collection_add(const char* pszName, const std::uint8_t* pData,
                                                std::size_t nSize, int nStartElevation) {
    return static_cast<int>(Collection().Add(pszName, pData, nSize, nStartElevation));
}

// The row of a file the browser could not read, for pszReason (the browser's words); a null
// pszReason: no memory was left to take the file's bytes.
EMSCRIPTEN_KEEPALIVE int korvane_collection_add_unreadable(const char* pszName,
                                                           const char* pszReason) {
    return static_cast<int>(
        Collection().AddUnreadable(pszName, pszReason ? pszReason : std::strerror(ENOMEM)));
}

// The row of a file gone since the page was given it: korvane-list's row for a missing file.
EMSCRIPTEN_KEEPALIVE int korvane_collection_add_missing(const char* pszName) {
    return static_cast<int>(Collection().AddMissing(pszName));
}

// The figures' slots, the same for every design: their count, and each one's key and label.
EMSCRIPTEN_KEEPALIVE int korvane_figure_slots() {
    return static_cast<int>(kFigureCount);
}
EMSCRIPTEN_KEEPALIVE const char* korvane_figure_slot_key(int i) {
    static std::string strKey;
    strKey = FigureSlots().at(static_cast<std::size_t>(i)).key;
    return strKey.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* korvane_figure_slot_label(int i) {
    static std::string strLabel;
    strLabel = FigureSlots().at(static_cast<std::size_t>(i)).label;
    return strLabel.c_str();
}
// What a row's mark says where its checksum does not match.
EMSCRIPTEN_KEEPALIVE const char* korvane_checksum_mismatch_text() {
    return kChecksumNote.data();
}

// One of a row's texts (WebRowText); empty where it has none.
// A row's error as a message (korvane_message's form), or null for a design that was read.
EMSCRIPTEN_KEEPALIVE const char* korvane_collection_error(int i) {
    return Row(i).bRead ? nullptr : MessageJson(Row(i).error);
}

EMSCRIPTEN_KEEPALIVE const char* korvane_collection_text(int i, int nText) {
    if (nText < 0 || nText >= static_cast<int>(WebRowText::count))
        return "";
    return Row(i).Text(static_cast<WebRowText>(nText)).c_str();
}
EMSCRIPTEN_KEEPALIVE int korvane_collection_segments(int i) {
    return Row(i).nSegments;
}
// 1 when the checksum matches, 0 when it does not, -1 for a file that could not be read.
EMSCRIPTEN_KEEPALIVE int korvane_collection_checksum(int i) {
    return Row(i).bRead ? (Row(i).bChecksumMatches ? 1 : 0) : -1;
}
// A figure of the row by its place in the figures' one order (korvane_figure_key's), or NaN
// for a row without figures.
EMSCRIPTEN_KEEPALIVE double korvane_collection_figure(int i, int nFigure) {
    if (!Row(i).bHasFigures)
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(
        FigureValues(Row(i).figures).at(static_cast<std::size_t>(nFigure)).nValue);
}
// A row's small profile as an SVG element nWidth by nHeight CSS pixels, valid until the
// next call for one; see SmallProfileSvg for its parts.
EMSCRIPTEN_KEEPALIVE const char* korvane_collection_profile(int i, int nWidth, int nHeight) {
    static std::string strSvg;
    strSvg = SmallProfileSvg(Row(i).columns, nWidth, nHeight);
    return strSvg.c_str();
}
// The table of the nCount rows whose indices stand at pOrder, in that order, as korvane-list
// --format=csv writes it for their names in that order; korvane_output_size gives its length.
EMSCRIPTEN_KEEPALIVE const char* korvane_collection_csv(const std::int32_t* pOrder,
                                                        std::size_t nCount) {
    static std::string strCsv;
    strCsv = Collection().Csv(std::span(pOrder, nCount));
    return Output(&strCsv);
}

// The program's version, for the page's footer.
EMSCRIPTEN_KEEPALIVE const char* korvane_version() {
    return KORVANE_VERSION_TEXT;
}

// The name the open design was chosen under, as the program shows it.
EMSCRIPTEN_KEEPALIVE const char* korvane_title() {
    return Session().Title().c_str();
}

// Which of the optional outputs this build has: WebFeature bits.
EMSCRIPTEN_KEEPALIVE int korvane_features() {
    return CWebSession::Features();
}

} // extern "C"
