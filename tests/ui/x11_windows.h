// SPDX-License-Identifier: MIT
#pragma once
// Finding a program's window on an X display, for the tests that start the
// real program and act on its window as a user's X client would.

#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace chazhaolan::test {

// The top-level window of process `pid` that is mapped and viewable, if any.
inline std::optional<Window> viewableWindowOf(Display *display, long pid)
{
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr && format == 32 && items == 1 && long(*reinterpret_cast<unsigned long *>(data)) == pid) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        if (data != nullptr)
            XFree(data);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace chazhaolan::test
