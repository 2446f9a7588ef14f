#include "web/WebSession.h"

#include "document/OpenDocument.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"
#include "profile/ProfileSvg.h"

#include <algorithm>
#include <new>

void CWebMessageBox::Show(std::string_view caption, const CMessage& message, MessageIcon) {
    m_messages.push_back(
        {std::string(caption), MessageText(message), caption == kChecksumCaption, message});
}

void CWebTrackList::ResetContent() {
    m_blocks.clear();
    m_nBlockSize = 0;
    m_nBlockUsed = 0;
    m_starts.clear();
}

// Where memory runs out the listing builder empties the list and says so.
void CWebTrackList::AddString(std::string_view line) {
    if (line.size() + 1 > m_nBlockSize - m_nBlockUsed) {
        const std::size_t nSize = std::max(kBlockSize, line.size() + 1);
        m_blocks.push_back(std::unique_ptr<char[]>(new char[nSize]));
        m_nBlockSize = nSize;
        m_nBlockUsed = 0;
    }
    char* const pLine = m_blocks.back().get() + m_nBlockUsed;
    m_starts.push_back(pLine);
    std::copy(line.begin(), line.end(), pLine);
    pLine[line.size()] = '\0';
    m_nBlockUsed += line.size() + 1;
}

void CWebTrackList::Reserve(std::int32_t nSegments) {
    // A design lists at most one line per segment: reserving by the count spares the copies
    // of growing the index; a count too large to reserve for simply goes without.
    try {
        m_starts.reserve(static_cast<std::size_t>(nSegments > 0 ? nSegments : 0));
    } catch (const std::bad_alloc&) {
    }
}

void CWebTrackList::ResetLabels() {
    for (auto& label : m_labels)
        label.reset();
    m_segmentsLabel = {};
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
    m_profile.reset();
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

bool CWebSession::WriteExportText(int nStartElevation, CStdioFile& file) {
    m_messages.m_messages.clear();
    if (m_doc.m_nSegments == 0)
        return false;
    // The builder reports a failed write itself; what it held back fails at the close.
    if (CTrackListBuilder(m_doc, nullptr, &m_messages).FillTrackList(nStartElevation, &file) !=
        FillResult::filled)
        return false;
    try {
        file.Close();
    } catch (const CFileException&) {
        Report(CMessage(MessageId::errorWritingOutputFile));
        return false;
    }
    return true;
}

// The object korvane-list --format=json writes for the design under its file name, with the
// same line end.
bool CWebSession::WriteJson(int nStartElevation, const JsonWriter& write) {
    m_messages.m_messages.clear();
    if (m_doc.GetPathName().empty())
        return false;
    if (WriteDesignJson(m_doc, nStartElevation, m_doc.GetTitle(), write) != FillResult::filled) {
        Report(CMessage(MessageId::errorWritingOutputFile));
        return false;
    }
    write("\n");
    return true;
}

const std::string* CWebSession::ProfileSvg(int nStartElevation) {
    return Picture(nStartElevation, PROFILE_SVG_FRAME{});
}

const std::string* CWebSession::ProfilePicture(int nStartElevation,
                                               const PROFILE_SVG_FRAME& frame) {
    PROFILE_SVG_FRAME shown = frame;
    if (!m_translations.empty())
        shown.fnText = [this](const CMessage& message) { return Words(message); };
    return Picture(nStartElevation, shown);
}

const std::string* CWebSession::Picture(int nStartElevation, const PROFILE_SVG_FRAME& frame) {
    m_messages.m_messages.clear();
    const CElevationProfile* pProfile = Profile(nStartElevation);
    if (!pProfile || !pProfile->HasSegments())
        return nullptr;
    try {
        m_output = ::ProfileSvg(*pProfile, m_doc.GetTitle(), frame);
        return &m_output;
    } catch (const std::bad_alloc&) {
        // The listing above it still shows the design; the page goes without the picture.
        return nullptr;
    }
}

const std::vector<CWebSession::WEB_FIGURE>& CWebSession::Figures(int nStartElevation) {
    m_figures.clear();
    const CElevationProfile* pProfile = Profile(nStartElevation);
    if (!pProfile || !pProfile->HasSegments())
        return m_figures;
    for (const FIGURE_VALUE& figure : FigureValues(pProfile->GetFigures())) {
        const std::string strValue = figure.bYesNo
                                         ? std::string(figure.nValue ? kFigureYes : kFigureNo)
                                         : std::to_string(figure.nValue);
        m_figures.push_back({std::string(figure.key), std::string(figure.label), strValue});
    }
    return m_figures;
}

const CElevationProfile* CWebSession::Profile(int nStartElevation) {
    if (m_profile && m_profile->GetStartElevation() == nStartElevation)
        return &*m_profile;
    m_profile.reset();
    try {
        m_profile.emplace(m_doc, nStartElevation);
        return &*m_profile;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CWebSession::ReportUnreadable(std::string_view strName, std::string_view strReason) {
    m_messages.m_messages.clear();
    // The message ends the reason with its own full stop.
    if (strReason.ends_with('.'))
        strReason.remove_suffix(1);
    Report(CannotReadMessage(strName, strReason));
}

void CWebSession::ReportWriteFailure() {
    m_messages.m_messages.clear();
    Report(CMessage(MessageId::errorWritingOutputFile));
}

void CWebSession::SetTranslation(std::string_view strForm, std::string_view strTranslation) {
    m_translations[std::string(strForm)] = std::string(strTranslation);
}

std::string CWebSession::Words(const CMessage& message) const {
    const auto it = m_translations.find(message.Form());
    return FillForm(it != m_translations.end() ? std::string_view(it->second) : message.Form(),
                    message.Args());
}

const char* CWebSession::ChecksumNote() const {
    const bool bMismatch =
        m_doc.m_bHasStoredChecksum && m_doc.m_dwStoredChecksum != m_doc.m_dwChecksum;
    return bMismatch && !m_doc.GetPathName().empty() ? kChecksumNote.data() : nullptr;
}

int CWebSession::Features() {
    return kFeatureProfile | kFeatureJson;
}

void CWebSession::Report(const CMessage& message) {
    m_messages.Show(kAppTitle, message, MessageIcon::information);
}
