#include "web/WebSession.h"

#include "document/OpenDocument.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"
#include "profile/DesignJson.h"
#include "profile/ProfileSvg.h"

#include <algorithm>
#include <new>

void CWebMessageBox::Show(std::string_view caption, std::string_view text, MessageIcon) {
    m_messages.push_back({std::string(caption), std::string(text), caption == kChecksumCaption});
}

void CWebTrackList::ResetContent() {
    m_text.clear();
    m_starts.clear();
}

// Where memory runs out the listing builder empties the list and says so.
void CWebTrackList::AddString(std::string_view line) {
    m_starts.push_back(m_text.size());
    m_text.append(line);
    m_text.push_back('\0');
}

void CWebTrackList::Reserve(std::int32_t nSegments) {
    // A design lists at most one line per segment, most of them a few dozen bytes long.
    // Reserving by the count spares the copies of growing a block of many megabytes; a
    // count too large to reserve for simply goes without.
    constexpr std::size_t kMostReserved = 64 * 1024 * 1024;
    const auto n = static_cast<std::size_t>(nSegments > 0 ? nSegments : 0);
    try {
        m_starts.reserve(n);
        m_text.reserve(std::min(n * 32, kMostReserved));
    } catch (const std::bad_alloc&) {
    }
}

void CWebTrackList::ResetLabels() {
    for (auto& label : m_labels)
        label.reset();
}

const char* CWebTrackList::Label(WebLabel label) const {
    const auto& text = m_labels[static_cast<int>(label)];
    return text ? text->c_str() : nullptr;
}

void CWebTrackList::SetLabel(WebLabel label, std::string_view text) {
    m_labels[static_cast<int>(label)] = std::string(text);
}

CWebSession::CWebSession() : m_doc(m_messages) {}

WebOpenResult CWebSession::Open(std::string_view strName, const std::uint8_t* pData,
                                std::size_t nSize, int nStartElevation) {
    m_messages.m_messages.clear();
    // The design is read from the bytes the page holds, under the name it was chosen by.
    const OpenResult result = OnOpenMemory(m_doc, std::string(strName), pData, nSize);
    if (result != OpenResult::opened) {
        m_list.ResetContent();
        m_list.ResetLabels();
        return result == OpenResult::failed ? WebOpenResult::failed : WebOpenResult::cannotOpen;
    }
    // Each design is shown afresh: what the listing does not set shows as at start.
    m_list.ResetLabels();
    std::vector<WebMessage> opened = std::move(m_messages.m_messages);
    List(nStartElevation);
    opened.insert(opened.end(), m_messages.m_messages.begin(), m_messages.m_messages.end());
    m_messages.m_messages = std::move(opened);
    return WebOpenResult::opened;
}

void CWebSession::List(int nStartElevation) {
    m_messages.m_messages.clear();
    m_list.ResetContent();
    m_list.Reserve(m_doc.m_nSegments);
    CTrackListBuilder(m_doc, &m_list).FillTrackList(nStartElevation, nullptr);
}

const std::string* CWebSession::ExportText(int nStartElevation) {
    m_messages.m_messages.clear();
    if (m_doc.m_nSegments == 0)
        return nullptr;
    // The bytes of the other programs' export file, made in memory; the listing reports
    // its own failure.
    m_output.clear();
    CStdioFile file(m_output, 0);
    if (CTrackListBuilder(m_doc, nullptr, &m_messages).FillTrackList(nStartElevation, &file) !=
        FillResult::filled)
        return nullptr;
    file.Close();
    return &m_output;
}

// The object korvane-list --format=json writes for the design under its file name, with the
// same line end.
const std::string* CWebSession::ExportJson(int nStartElevation) {
    m_messages.m_messages.clear();
    if (m_doc.GetPathName().empty())
        return nullptr;
    try {
        m_output = DesignJson(m_doc, nStartElevation, m_doc.GetTitle());
        m_output += '\n';
        return &m_output;
    } catch (const std::bad_alloc&) {
        Report(kErrorWritingOutputFile);
        return nullptr;
    }
}

const std::string* CWebSession::ProfileSvg(int nStartElevation) {
    m_messages.m_messages.clear();
    try {
        const CElevationProfile profile(m_doc, nStartElevation);
        if (!profile.HasSegments())
            return nullptr;
        m_output = ::ProfileSvg(profile, m_doc.GetTitle());
        return &m_output;
    } catch (const std::bad_alloc&) {
        // The listing above it still shows the design; the page goes without the picture.
        return nullptr;
    }
}

int CWebSession::Features() {
    return kFeatureProfile | kFeatureJson;
}

void CWebSession::Report(std::string_view text) {
    m_messages.Show(kAppTitle, text, MessageIcon::information);
}
