// The state of the Caps Lock, Num Lock and Scroll Lock keys, where the platform tells it.
#pragma once

struct LOCK_KEY_STATE {
    bool bKnown = false; // false: this platform does not tell (offscreen, Wayland)
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
};

LOCK_KEY_STATE QueryLockKeyState();
