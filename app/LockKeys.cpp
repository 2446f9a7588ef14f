/*
 * Reads the three lock keys' toggle state through Win32 on Windows or from the X server under X11,
 * and leaves bKnown false where neither answers, so check it before trusting the other flags.
 */
#include "app/LockKeys.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(KORVANE_HAVE_XCB) && QT_CONFIG(xcb)
#define KORVANE_LOCK_KEYS_FROM_X 1
#include <xcb/xcb.h>

#include <cstdlib>
#endif

LOCK_KEY_STATE QueryLockKeyState() {
    LOCK_KEY_STATE state;
#if defined(Q_OS_WIN)
    state.bKnown = true;
    // The low bit is the toggle; the high bit says that the key is held down, so the mask must
    // stay.
    state.bCaps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    state.bNum = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    state.bScroll = (GetKeyState(VK_SCROLL) & 1) != 0;
#elif defined(KORVANE_LOCK_KEYS_FROM_X)
    // The X server keeps the keyboard's lamps; in its standard indicator map lamp 1 is
    // Caps Lock, 2 Num Lock and 3 Scroll Lock.
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (pX11 == nullptr || pX11->connection() == nullptr)
        return state;
    xcb_connection_t* pConnection = pX11->connection();
    xcb_get_keyboard_control_reply_t* pReply =
        xcb_get_keyboard_control_reply(pConnection, xcb_get_keyboard_control(pConnection), nullptr);
    if (pReply == nullptr)
        return state;
    state.bKnown = true;
    state.bCaps = (pReply->led_mask & 0x1u) != 0;
    state.bNum = (pReply->led_mask & 0x2u) != 0;
    state.bScroll = (pReply->led_mask & 0x4u) != 0;
    // xcb allocates the reply with malloc and leaves it to the caller to free.
    std::free(pReply);
#endif
    return state;
}
