// SPDX-License-Identifier: MIT
// The mouse over the preview pane. The pane's frame runs no script, and an
// engine may then run no listener on its document at all, not even the tool's
// own (WebKit does so): so the tool's page takes the mouse over the pane
// itself, the same way in every engine. A transparent layer lies over the
// frame's viewport (its scroll bars stay the frame's), and
// - the box is dragged by box_dragging.js, given the layer's mouse as the
//   frame's window would have it: in the frame's coordinates, aimed at the
//   frame's element under the pointer (elementFromPoint);
// - a form field of the page keeps its own behaviour (focus, caret,
//   selection): the layer has a hole over each field's content, where the
//   mouse reaches the frame, as a press there never starts a drag; the
//   field's edge, as wide as its border and at least kGrabEdge pixels, grabs
//   the box as the dragging script says;
// - any other press gives the keyboard to the layer, so that the tool's keys
//   (Ctrl+Z after a drag) work, and reaches nothing in the page: a link
//   there opens nothing;
// - the keys the layer has are the frame's page's as a whole (aimed at none
//   of its elements): the arrow keys move the box while it may be moved
//   (box_dragging.js); the wheel, and the keys that scroll a page otherwise,
//   scroll the frame; the pointer shows the page's cursor.
import {attachBoxDragging} from '../core/pane/box_dragging.js';

// The least width of a field's edge that grabs the box, as in the dragging
// script; the field's content inside it is the field's.
const kGrabEdge = 3;

// The fields whose content is theirs: any input but a button, a text area,
// a list.
const kFields = 'input:not([type=submit i], [type=button i], [type=image i], [type=reset i], [type=hidden i]), ' +
                'textarea, select';

// `layer`: the element over the frame (positioned at the frame's top left
// corner); `bridge`: the dragging script's (box_dragging.js).
export function createPaneLayer(layer, bridge) {
  // The frame's window now attached, and what ends the listeners the
  // dragging script was given for it.
  let view = null;
  let detach = null;

  // The layer's top left corner in the page: the frame's viewport origin.
  const origin = () => layer.getBoundingClientRect();

  // Event `event` of the tool's page as the frame's window would see it:
  // coordinates in the frame, the target the frame's element under the
  // pointer when the event is the layer's (none elsewhere in the page).
  // Each is worked out when it is asked for: the script looks at few of the
  // events it is given (those of a press on the box, and of the drag).
  function asInFrame(event, frameView) {
    let point = null;
    const inFrame = () => {
      if (point === null) {
        const corner = origin();
        point = {x: event.clientX - corner.left, y: event.clientY - corner.top};
      }
      return point;
    };
    return {
      isTrusted: event.isTrusted,
      button: event.button,
      buttons: event.buttons,
      get clientX() { return inFrame().x; },
      get clientY() { return inFrame().y; },
      get target() {
        return event.target === layer ? frameView.document.elementFromPoint(inFrame().x, inFrame().y) : null;
      },
      preventDefault: () => event.preventDefault(),
      stopImmediatePropagation: () => event.stopImmediatePropagation()
    };
  }

  // A key the layer has, as the frame's window would see a key aimed at its
  // page as a whole: no element of it is the target.
  function asPageKey(event) {
    return {
      isTrusted: event.isTrusted,
      key: event.key,
      shiftKey: event.shiftKey,
      ctrlKey: event.ctrlKey,
      altKey: event.altKey,
      metaKey: event.metaKey,
      target: null,
      preventDefault: () => event.preventDefault()
    };
  }

  // What the dragging script takes for the frame's window: the frame's
  // document, element types and styles, the tool's page's mouse events and
  // the layer's keys, and the frame's own keys (in an engine that runs the
  // tool's listeners there: a key in a field of the page is the field's).
  function standIn(frameView, signal) {
    return {
      document: frameView.document,
      Node: frameView.Node,
      HTMLElement: frameView.HTMLElement,
      HTMLInputElement: frameView.HTMLInputElement,
      getComputedStyle: (element) => frameView.getComputedStyle(element),
      addEventListener(type, listener, capture) {
        const options = {capture: Boolean(capture), signal};
        if (type === 'keydown') {
          window.addEventListener(type, (event) => {
            if (event.target === layer)
              listener(asPageKey(event));
          }, options);
          frameView.addEventListener(type, listener, options);
          return;
        }
        window.addEventListener(type, (event) => listener(asInFrame(event, frameView)), options);
      }
    };
  }

  // Sizes the layer to the frame's viewport without its scroll bars, with a
  // hole over each field's content in sight. Done as the pointer comes over
  // the layer, so that a page shown in the pane costs nothing more: the
  // layer is right before any press on it.
  function fit() {
    const document = view?.document;
    const root = document?.scrollingElement;
    if (!root) {
      layer.style.width = layer.style.height = '100%';
      layer.style.clipPath = '';
      return;
    }
    const width = root.clientWidth;
    const height = root.clientHeight;
    layer.style.width = `${width}px`;
    layer.style.height = `${height}px`;
    const holes = [];
    for (const field of document.querySelectorAll(kFields)) {
      const rect = field.getBoundingClientRect();
      if (rect.width === 0 || rect.right <= 0 || rect.bottom <= 0 || rect.left >= width || rect.top >= height)
        continue;
      const style = view.getComputedStyle(field);
      const edge = (side) => Math.max(parseFloat(style[`border${side}Width`]) || 0, kGrabEdge);
      const left = rect.left + edge('Left');
      const top = rect.top + edge('Top');
      const right = rect.right - edge('Right');
      const bottom = rect.bottom - edge('Bottom');
      if (right > left && bottom > top)
        holes.push(`${left}px ${top}px, ${right}px ${top}px, ${right}px ${bottom}px, ${left}px ${bottom}px, ` +
                   `${left}px ${top}px`);
    }
    // The layer's outline, then each hole: the even-odd rule leaves the holes
    // out.
    layer.style.clipPath = holes.length === 0 ? '' :
      `polygon(evenodd, 0 0, 100% 0, 100% 100%, 0 100%, 0 0, ${holes.join(', ')})`;
  }

  // The layer's point (x, y) in the frame: the cursor the page shows there.
  function cursorAt(x, y) {
    const element = view?.document.elementFromPoint(x, y);
    if (!element)
      return '';
    const cursor = view.getComputedStyle(element).cursor;
    if (cursor !== 'auto')
      return cursor;
    return element.closest('a[href], area[href]') ? 'pointer' : '';
  }

  // A press holds the mouse until its release, wherever the pointer goes.
  layer.addEventListener('pointerdown', (event) => {
    if (event.isTrusted && event.button === 0)
      layer.setPointerCapture(event.pointerId);
  });

  // After the dragging script (on the page's window, before the layer) has
  // seen the press: a field's edge not taken for a drag (a field outside the
  // box) focuses the field; any other press gives the keyboard to the layer.
  // Nothing else of the page under the layer gets the press.
  layer.addEventListener('mousedown', (event) => {
    if (!event.isTrusted || event.button !== 0 || !view)
      return;
    const followed = event.defaultPrevented; // a press on the box
    event.preventDefault();
    const corner = origin();
    const element = followed ? null : view.document.elementFromPoint(event.clientX - corner.left,
                                                                    event.clientY - corner.top);
    const field = element?.closest(kFields);
    if (field)
      field.focus();
    else
      layer.focus({preventScroll: true});
  });

  layer.addEventListener('mousemove', (event) => {
    if (event.buttons !== 0 || !view)
      return;
    fit();
    const corner = origin();
    layer.style.cursor = cursorAt(event.clientX - corner.left, event.clientY - corner.top);
  });

  // A drag let go: the box stands elsewhere, and its fields with it.
  layer.addEventListener('mouseup', () => fit());
  // The pointer went through a hole into the frame: a hole that the page no
  // longer has is closed, and the layer has the next move there.
  layer.parentElement.addEventListener('mouseover', (event) => {
    if (event.target !== layer)
      fit();
  });

  // The wheel scrolls the frame (by lines or pages where the wheel counts so);
  // where the frame scrolls no further that way, the page scrolls as it would.
  // Ctrl with the wheel is the browser's zoom.
  layer.addEventListener('wheel', (event) => {
    if (!view || event.ctrlKey)
      return;
    const unit = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 16 : 1;
    const page = event.deltaMode === WheelEvent.DOM_DELTA_PAGE;
    const [x, y] = [view.scrollX, view.scrollY];
    view.scrollBy(event.deltaX * (page ? view.innerWidth : unit), event.deltaY * (page ? view.innerHeight : unit));
    if (view.scrollX !== x || view.scrollY !== y) {
      event.preventDefault();
      fit();
    }
  }, {passive: false});

  // While the layer has the keyboard, the keys that scroll a page scroll the
  // frame: by a line, by most of its height, or to its top or its end (an
  // arrow key that moved the box, before the layer saw it, scrolls nothing).
  layer.addEventListener('keydown', (event) => {
    if (!view || event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey)
      return;
    const line = 40;
    const page = Math.max(view.innerHeight - line, line);
    const by = {ArrowDown: [0, line], ArrowUp: [0, -line], ArrowRight: [line, 0], ArrowLeft: [-line, 0],
                PageDown: [0, page], PageUp: [0, -page], ' ': [0, event.shiftKey ? -page : page]}[event.key];
    if (by)
      view.scrollBy(...by);
    else if (event.key === 'Home' || event.key === 'End')
      view.scrollTo(view.scrollX, event.key === 'Home' ? 0 : view.document.scrollingElement?.scrollHeight ?? 0);
    else
      return;
    event.preventDefault();
  });

  new ResizeObserver(() => fit()).observe(layer.parentElement);

  return {
    // The frame's new window `frameView`: the box is dragged in it from now on.
    attach(frameView) {
      detach?.abort();
      detach = new AbortController();
      view = frameView;
      attachBoxDragging(standIn(frameView, detach.signal), bridge);
      fit();
    },
  };
}
