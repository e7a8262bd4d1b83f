// SPDX-License-Identifier: MIT
// The window's bridge for the dragging script (core/pane/box_dragging.js),
// which runs just before this in the pane's application world, after the web
// channel's client library: the bridge is the window's object on the web
// channel, which that world alone has.
(function () {
    'use strict';

    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined')
        return;

    let channelObject = null;
    new QWebChannel(qt.webChannelTransport, (channel) => {
        channelObject = channel.objects.boxDragging || null;
    });
    const bridge = {
        get allowed() { return channelObject !== null && channelObject.allowed === true; },
        moved(dx, dy) { channelObject.moved(dx, dy); }
    };

    // What the script is ready for, for other scripts of this world (the
    // tests): the page's own scripts do not see it.
    window.chazhaolanBoxDragging = Object.freeze({
        ready: () => channelObject !== null,
        allowed: () => bridge.allowed
    });

    attachBoxDragging(window, bridge);
})();
