// korvane-doc-pictures: the pictures of the README, made by tools/make-doc-pictures.sh.
//
//   korvane-doc-pictures grab TITLE OUT.png   waits for a top-level window of the X display
//                                              whose title is TITLE and saves what the X
//                                              server shows of it
//   korvane-doc-pictures svg FILE OUT.svg      writes the profile picture of a design
#include "document/OpenDocument.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "profile/ProfileSvg.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

class CStderrMessageBox : public CMessageBox {
public:
    void Show(std::string_view, const CMessage& message, MessageIcon) override {
        const std::string text = MessageText(message);
        std::fprintf(stderr, "korvane-doc-pictures: %.*s\n", int(text.size()), text.data());
    }
};

int WriteSvg(const char* pszDesign, const char* pszOut) {
    CStderrMessageBox messages;
    CKorvaneDoc doc(messages);
    if (OnOpenDocument(doc, pszDesign) != OpenResult::opened)
        return 1;
    const std::string svg =
        ProfileSvg(CElevationProfile(doc, kLowestElevation), FileNameOfPath(doc.GetPathName()));
    std::ofstream out(pszOut, std::ios::binary | std::ios::trunc);
    out << svg;
    out.close();
    return out ? 0 : 1;
}

std::string Title(xcb_connection_t* pConnection, xcb_window_t window, xcb_atom_t name,
                  xcb_atom_t type) {
    xcb_get_property_reply_t* pReply = xcb_get_property_reply(
        pConnection, xcb_get_property(pConnection, 0, window, name, type, 0, 1024), nullptr);
    if (pReply == nullptr)
        return {};
    const std::string strTitle(static_cast<const char*>(xcb_get_property_value(pReply)),
                               static_cast<std::size_t>(xcb_get_property_value_length(pReply)));
    std::free(pReply);
    return strTitle;
}

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName) {
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<std::uint16_t>(std::strlen(pszName)), pszName),
        nullptr);
    const xcb_atom_t atom = pReply ? pReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(pReply);
    return atom;
}

// The mapped top-level window with that title, if there is one now.
std::optional<xcb_window_t> FindWindow(xcb_connection_t* pConnection, const std::string& strTitle) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    const xcb_atom_t netName = Atom(pConnection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(pConnection, "UTF8_STRING");
    xcb_query_tree_reply_t* pTree =
        xcb_query_tree_reply(pConnection, xcb_query_tree(pConnection, root), nullptr);
    if (pTree == nullptr)
        return std::nullopt;
    std::optional<xcb_window_t> found;
    const xcb_window_t* pChildren = xcb_query_tree_children(pTree);
    for (int i = 0; i < xcb_query_tree_children_length(pTree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* pAttributes = xcb_get_window_attributes_reply(
            pConnection, xcb_get_window_attributes(pConnection, pChildren[i]), nullptr);
        const bool bViewable = pAttributes && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(pAttributes);
        if (bViewable &&
            (Title(pConnection, pChildren[i], netName, utf8) == strTitle ||
             Title(pConnection, pChildren[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == strTitle))
            found = pChildren[i];
    }
    std::free(pTree);
    return found;
}

int Grab(int argc, char** argv, const char* pszTitle, const char* pszOut) {
    QGuiApplication app(argc, argv);
    xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConnection)) {
        std::fprintf(stderr, "korvane-doc-pictures: no X display\n");
        return 1;
    }
    std::optional<xcb_window_t> window;
    for (int nTry = 0; nTry < 300 && !window; ++nTry) {
        window = FindWindow(pConnection, pszTitle);
        if (!window)
            QThread::msleep(100);
    }
    xcb_disconnect(pConnection);
    if (!window) {
        std::fprintf(stderr, "korvane-doc-pictures: no window \"%s\" appeared\n", pszTitle);
        return 1;
    }
    // Time for the window's first layout and paint.
    QThread::msleep(1500);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(*window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(pszOut), "PNG")) {
        std::fprintf(stderr, "korvane-doc-pictures: cannot save %s\n", pszOut);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "svg") == 0)
        return WriteSvg(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "grab") == 0)
        return Grab(argc, argv, argv[2], argv[3]);
    std::fprintf(stderr, "usage: korvane-doc-pictures grab TITLE OUT.png\n"
                         "       korvane-doc-pictures svg FILE OUT.svg\n");
    return 2;
}
