// korvane-doc-pictures: the pictures of the README, made by tools/make-doc-pictures.sh.
//
//   korvane-doc-pictures grab TITLE OUT.png   waits for a top-level window of the X display
//                                              whose title is TITLE and saves what the X
//                                              server shows of it
//   korvane-doc-pictures svg FILE OUT.svg      writes the profile picture of a design
//   korvane-doc-pictures designs FOLDER N      writes N made-up designs with players' names
//                                              into FOLDER, the same ones every time
//   korvane-doc-pictures maximise TITLE        asks the window manager to maximise the
//                                              window whose title is TITLE
#include "document/OpenDocument.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "profile/ProfileSvg.h"
#include "support/RandomDesigns.h"
#include "support/Td4Encoder.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace {

class CStderrMessageBox : public CMessageBox {
public:
    void Show(std::string_view, const CMessage& message, MessageIcon) override {
        const std::string text = MessageText(message);
        std::fprintf(stderr, "korvane-doc-pictures: %.*s\n", int(text.size()), text.data());
    }
};

// Returns the exit status: 0 once the picture is written, 1 if the design does not open or the
// file cannot be written.
int WriteSvg(const char* pszDesign, const char* pszOut) {
    CStderrMessageBox messages;
    CKorvaneDoc doc(messages);
    if (OnOpenDocument(doc, pszDesign) != OpenResult::opened)
        return 1;
    // The profile starts from the lowest elevation, and the picture is titled with the file's name
    // without its folder.
    const std::string svg =
        ProfileSvg(CElevationProfile(doc, kLowestElevation), FileNameOfPath(doc.GetPathName()));
    std::ofstream out(pszOut, std::ios::binary | std::ios::trunc);
    out << svg;
    // Closed before the stream is tested, because a write error may only show when the buffered
    // text is flushed. Without this a full disk could still return 0.
    out.close();
    return out ? 0 : 1;
}

// Reads a text property of a window, up to 1024 units of four bytes, which is 4096 bytes. The
// result is empty if the request fails, the window lacks the property or the property has another
// type than the one asked for.
std::string Title(xcb_connection_t* pConnection, xcb_window_t window, xcb_atom_t name,
                  xcb_atom_t type) {
    xcb_get_property_reply_t* pReply = xcb_get_property_reply(
        pConnection, xcb_get_property(pConnection, 0, window, name, type, 0, 1024), nullptr);
    if (pReply == nullptr)
        return {};
    // The value lies inside the reply and has no terminating null, so it is copied by length
    // before the reply is freed.
    const std::string strTitle(static_cast<const char*>(xcb_get_property_value(pReply)),
                               static_cast<std::size_t>(xcb_get_property_value_length(pReply)));
    std::free(pReply);
    return strTitle;
}

// The 0 for only_if_exists makes the server create an atom it does not know yet. A failed request
// gives XCB_ATOM_NONE, and free() accepts the null reply.
xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName) {
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<std::uint16_t>(std::strlen(pszName)), pszName),
        nullptr);
    const xcb_atom_t atom = pReply ? pReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(pReply);
    return atom;
}

// The mapped window with that title below parent, if there is one now: a top-level one, or
// one that a window manager has put into a frame of its own.
std::optional<xcb_window_t> FindWindowBelow(xcb_connection_t* pConnection, xcb_window_t parent,
                                            const std::string& strTitle, int nDepth) {
    const xcb_atom_t netName = Atom(pConnection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(pConnection, "UTF8_STRING");
    xcb_query_tree_reply_t* pTree =
        xcb_query_tree_reply(pConnection, xcb_query_tree(pConnection, parent), nullptr);
    if (pTree == nullptr)
        return std::nullopt;
    std::optional<xcb_window_t> found;
    const xcb_window_t* pChildren = xcb_query_tree_children(pTree);
    for (int i = 0; i < xcb_query_tree_children_length(pTree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* pAttributes = xcb_get_window_attributes_reply(
            pConnection, xcb_get_window_attributes(pConnection, pChildren[i]), nullptr);
        const bool bViewable = pAttributes && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(pAttributes);
        if (!bViewable)
            continue;
        if (Title(pConnection, pChildren[i], netName, utf8) == strTitle ||
            Title(pConnection, pChildren[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == strTitle)
            found = pChildren[i];
        else if (nDepth > 0)
            found = FindWindowBelow(pConnection, pChildren[i], strTitle, nDepth - 1);
    }
    std::free(pTree);
    return found;
}

std::optional<xcb_window_t> FindWindow(xcb_connection_t* pConnection, const std::string& strTitle) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    return FindWindowBelow(pConnection, root, strTitle, 2);
}

// Waits up to 30 s for the window with that title, on a connection it opens in pConnection
// (null where there is no display).
std::optional<xcb_window_t> WaitForWindow(const char* pszTitle, xcb_connection_t*& pConnection) {
    pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConnection)) {
        xcb_disconnect(pConnection);
        pConnection = nullptr;
        std::fprintf(stderr, "korvane-doc-pictures: no X display\n");
        return std::nullopt;
    }
    std::optional<xcb_window_t> window;
    for (int nTry = 0; nTry < 300 && !window; ++nTry) {
        window = FindWindow(pConnection, pszTitle);
        if (!window)
            QThread::msleep(100);
    }
    if (!window)
        std::fprintf(stderr, "korvane-doc-pictures: no window \"%s\" appeared\n", pszTitle);
    return window;
}

int Grab(int argc, char** argv, const char* pszTitle, const char* pszOut) {
    QGuiApplication app(argc, argv);
    xcb_connection_t* pConnection = nullptr;
    const std::optional<xcb_window_t> window = WaitForWindow(pszTitle, pConnection);
    if (pConnection != nullptr)
        xcb_disconnect(pConnection);
    if (!window)
        return 1;
    // Time for the window's first layout and paint.
    QThread::msleep(1500);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(*window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(pszOut), "PNG")) {
        std::fprintf(stderr, "korvane-doc-pictures: cannot save %s\n", pszOut);
        return 1;
    }
    return 0;
}

// Names as players give them, numbered as a game numbers its saves; the vehicles and
// modes vary, so that every column has something to sort.
int WriteDesigns(const char* pszFolder, const char* pszCount) {
    const char* const kWords[] = {"Comet",  "Cyclone", "Eagle", "Goliath", "Loop",
                                  "Viper",  "Thunder", "Storm", "Dragon",  "Falcon",
                                  "Nebula", "Twister", "Rapid", "Summit",  "Vortex"};
    std::mt19937 rng(1000);
    const int nCount = std::atoi(pszCount);
    for (int i = 0; i < nCount; ++i) {
        td4::Design design = td4::RandomDesign(rng);
        design.vehicleType = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 90 : 0);
        design.operatingMode = static_cast<std::uint8_t>(rng() % 6);
        const std::string strName = std::string(kWords[rng() % std::size(kWords)]) + " " +
                                    kWords[rng() % std::size(kWords)] + " " +
                                    std::to_string(1000 + (i * 7919) % 9000) + ".td4";
        const td4::Bytes bytes = td4::EncodeDesign(design);
        std::ofstream out(std::string(pszFolder) + "/" + strName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return 1;
    }
    return 0;
}

// The window manager's maximised state for the window, as a pager asks for it.
int Maximise(const char* pszTitle) {
    xcb_connection_t* pConnection = nullptr;
    const std::optional<xcb_window_t> window = WaitForWindow(pszTitle, pConnection);
    if (!window) {
        if (pConnection != nullptr)
            xcb_disconnect(pConnection);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    const xcb_atom_t state = Atom(pConnection, "_NET_WM_STATE");
    const xcb_atom_t vert = Atom(pConnection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = Atom(pConnection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto isMaximised = [&] {
        xcb_get_property_reply_t* pReply = xcb_get_property_reply(
            pConnection, xcb_get_property(pConnection, 0, *window, state, XCB_ATOM_ATOM, 0, 64),
            nullptr);
        if (pReply == nullptr)
            return false;
        const auto* pAtoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(pReply));
        const int nAtoms = xcb_get_property_value_length(pReply) / 4;
        int nFound = 0;
        for (int i = 0; i < nAtoms; ++i)
            nFound += pAtoms[i] == vert || pAtoms[i] == horz;
        std::free(pReply);
        return nFound == 2;
    };
    // Asked again until the window manager, which may still be taking the window in, has
    // done it.
    for (int nTry = 0; nTry < 40 && !isMaximised(); ++nTry) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = *window;
        event.type = state;
        event.data.data32[0] = 1; // add
        event.data.data32[1] = vert;
        event.data.data32[2] = horz;
        event.data.data32[3] = 1; // from an application
        xcb_send_event(pConnection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(pConnection);
        QThread::msleep(250);
    }
    const bool bMaximised = isMaximised();
    xcb_disconnect(pConnection);
    if (!bMaximised)
        std::fprintf(stderr, "korvane-doc-pictures: the window manager kept \"%s\" as it was\n",
                     pszTitle);
    return bMaximised ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "svg") == 0)
        return WriteSvg(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "grab") == 0)
        return Grab(argc, argv, argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "designs") == 0)
        return WriteDesigns(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "maximise") == 0)
        return Maximise(argv[2]);
    std::fprintf(stderr, "usage: korvane-doc-pictures grab TITLE OUT.png\n"
                         "       korvane-doc-pictures svg FILE OUT.svg\n"
                         "       korvane-doc-pictures designs FOLDER N\n"
                         "       korvane-doc-pictures maximise TITLE\n");
    return 2;
}
