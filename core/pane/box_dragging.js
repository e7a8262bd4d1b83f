// SPDX-License-Identifier: MIT
// Drags the preview page's floating search box, and moves it by the arrow
// keys. One script for both fronts: attachBoxDragging(view, bridge) follows
// the mouse and the keys in the window `view` (the preview page's), and tells
// `bridge` of each finished drag and each arrow key that moves. Nothing of
// the preview page's own scripts can reach it:
// - in the window it runs in the page's application world, between the web
//   channel's client library and the window's bridge
//   (ui/resources/box_dragging_channel.js): the page's scripts share the
//   elements with it but not its variables, and cannot reach the channel;
// - in the browser edition it runs in the tool's page, and `view` is the
//   preview frame, where no script of the preview page runs at all.
// Only trusted events (the user's own) are followed; a page script can
// dispatch mouse and key events but not trusted ones.
//
// A press with the left button anywhere in the box (the button, the hot-word
// strip, the gaps) starts a drag once the mouse has moved a few pixels,
// except a press inside the text input's content: there the input keeps its
// ordinary behaviour (focus, caret, selection). The input's border counts
// for the box: a press within its border width of the input's edge, and at
// least kGrabEdge pixels, so that an input with a thin or no border can still
// be grabbed at its edge.
//
// Distances are the mouse events' client coordinates: page (CSS) pixels,
// whatever the pane's zoom or the screen's scale. While dragging the box is
// shifted with a CSS transform; on release the move, rounded to whole pixels,
// is reported by bridge.moved(dx, dy), and the front sets the margins and
// shows the page again. `bridge.allowed` tells whether a drag may start (and
// be reported) now.
//
// While the page has the keyboard, and no field of it does (the page's input,
// text area, list or editable element keeps its keys), an arrow key moves the
// box a pixel that way, ten with Shift: reported by bridge.moved at once, and
// the page does not scroll. The box is not shifted for it: the page shown
// again puts it where the margins say. Whether a move changes the margins
// (its bounds, a margin that is not an integer, a burst of keys being one
// step) is the front's design core's to say.

function attachBoxDragging(view, bridge) {
    'use strict';

    const kThreshold = 4; // pixels the mouse moves before a press becomes a drag
    const kGrabEdge = 3;  // the least width of the input's edge that grabs the box
    const kShiftStep = 10; // pixels an arrow key moves the box with Shift
    const kArrows = new Map([['ArrowLeft', [-1, 0]], ['ArrowRight', [1, 0]], ['ArrowUp', [0, -1]],
                             ['ArrowDown', [0, 1]]]);
    const document = view.document;

    // The press being followed: {box, input, x, y, dragging}; null for none.
    let press = null;
    // Whether the click that follows a drag's release is still to come.
    let swallowClick = false;
    // How far the box has been shifted by drags the page has not been shown
    // again since, and the box so shifted: a box put in place by an update of
    // the page stands where its margins put it, unshifted.
    let shifted = {x: 0, y: 0};
    let shiftedBox = null;

    const allowed = () => bridge.allowed === true;

    // The floating box: the element that holds the preview form, a block
    // floated right with relative position. The preview form is the last
    // form held so; with no such form there is nothing to drag.
    function floatingBox() {
        const forms = document.getElementsByTagName('form');
        for (let i = forms.length - 1; i >= 0; --i) {
            const holder = forms[i].parentElement;
            if (holder && holder.tagName === 'DIV' && holder.style.position === 'relative' &&
                holder.style.cssFloat === 'right')
                return holder;
        }
        return null;
    }

    // The text input at `target`, if `target` is in one: an input that is
    // not a button of some kind. (The view's own element types: in the
    // browser edition the view is another window than the script's.)
    function textInputAt(target) {
        if (!(target instanceof view.HTMLInputElement))
            return null;
        const type = (target.type || '').toLowerCase();
        if (type === 'submit' || type === 'button' || type === 'image' || type === 'reset')
            return null;
        return target;
    }

    // Whether the key's target `target` keeps its keys: a text input, a text
    // area, a list or an editable element of the page.
    function editable(target) {
        if (!(target instanceof view.HTMLElement))
            return false;
        return target.isContentEditable || textInputAt(target) !== null || target.tagName === 'TEXTAREA' ||
               target.tagName === 'SELECT';
    }

    function onBorder(input, event) {
        const rect = input.getBoundingClientRect();
        const style = view.getComputedStyle(input);
        const edge = (width) => Math.max(parseFloat(width) || 0, kGrabEdge);
        const x = event.clientX - rect.left;
        const y = event.clientY - rect.top;
        return x < edge(style.borderLeftWidth) || x >= rect.width - edge(style.borderRightWidth) ||
               y < edge(style.borderTopWidth) || y >= rect.height - edge(style.borderBottomWidth);
    }

    function place(box, x, y) {
        box.style.transform = (x === 0 && y === 0) ? '' : `translate(${x}px, ${y}px)`;
    }

    // Ends the press; a drag puts the box back where it was.
    function cancel() {
        if (press && press.dragging) {
            place(press.box, shifted.x, shifted.y);
            swallowClick = true;
        }
        press = null;
    }

    view.addEventListener('mousedown', (event) => {
        if (!event.isTrusted)
            return;
        cancel();
        swallowClick = false;
        if (event.button !== 0 || !allowed())
            return;
        const box = floatingBox();
        if (!box || !(event.target instanceof view.Node) || !box.contains(event.target))
            return;
        const input = textInputAt(event.target);
        if (input && !onBorder(input, event))
            return;
        if (box !== shiftedBox) {
            shifted = {x: 0, y: 0};
            shiftedBox = box;
        }
        press = {box, input, x: event.clientX, y: event.clientY, dragging: false};
        // No focus change, text selection or dragging of a link by this press.
        event.preventDefault();
    }, true);

    view.addEventListener('mousemove', (event) => {
        if (!event.isTrusted || !press)
            return;
        if ((event.buttons & 1) === 0) {
            cancel(); // the release happened where this page could not see it
            return;
        }
        const dx = event.clientX - press.x;
        const dy = event.clientY - press.y;
        if (!press.dragging) {
            if (Math.abs(dx) < kThreshold && Math.abs(dy) < kThreshold)
                return;
            if (!allowed()) {
                press = null;
                return;
            }
            press.dragging = true;
        }
        place(press.box, shifted.x + dx, shifted.y + dy);
        event.preventDefault();
    }, true);

    view.addEventListener('mouseup', (event) => {
        if (!event.isTrusted || !press || event.button !== 0)
            return;
        const ended = press;
        press = null;
        if (!ended.dragging) {
            // A click: the input takes the focus as it would have.
            if (ended.input)
                ended.input.focus();
            return;
        }
        swallowClick = true;
        const dx = Math.round(event.clientX - ended.x);
        const dy = Math.round(event.clientY - ended.y);
        if (!allowed() || (dx === 0 && dy === 0)) {
            place(ended.box, shifted.x, shifted.y);
            return;
        }
        shifted = {x: shifted.x + dx, y: shifted.y + dy};
        place(ended.box, shifted.x, shifted.y);
        bridge.moved(dx, dy);
    }, true);

    // The click that ends a drag follows no link and submits nothing.
    view.addEventListener('click', (event) => {
        if (!event.isTrusted || !swallowClick)
            return;
        swallowClick = false;
        event.preventDefault();
        event.stopImmediatePropagation();
    }, true);

    view.addEventListener('dragstart', (event) => {
        if (press)
            event.preventDefault();
    }, true);

    view.addEventListener('keydown', (event) => {
        if (!event.isTrusted)
            return;
        if (press) {
            if (event.key === 'Escape') {
                cancel();
                event.preventDefault();
            }
            return;
        }
        const arrow = kArrows.get(event.key);
        if (!arrow || event.ctrlKey || event.altKey || event.metaKey || !allowed() || editable(event.target) ||
            !floatingBox())
            return;
        const by = event.shiftKey ? kShiftStep : 1;
        event.preventDefault();
        bridge.moved(arrow[0] * by, arrow[1] * by);
    }, true);

    view.addEventListener('blur', (event) => {
        if (event.isTrusted)
            cancel();
    });
}

// The browser edition bundles this file as a module (web/live.mjs imports it);
// in the window's pane it is a plain script, where `module` is not defined.
if (typeof module === 'object' && module.exports)
    module.exports = {attachBoxDragging};
