// SPDX-License-Identifier: MIT
// Puts a new preview page in the place of the one shown, for the window's
// live preview (ui/live_preview.cpp, run in the pane's page) and the
// browser edition's (web/live.mjs, given the frame's document): one function
// for both fronts, and for the browser edition a second one that does the
// same work in steps (a page of a large custom code).
//
// The page is also kept beside its document as its parts: the head (the
// style and the frame's opening), the custom code and the tail (the box, its
// form and hot words, the closing), so that a change of a box's setting
// brings only the head and the tail, and a key in the custom code only its
// splice (keepPageParts, patchPageBox, spliceCode).
//
// Fills `document` with the page `text` as a load would: parsed apart (no
// request, no script), then only the nodes that differ from their new
// version are put in place; equal subtrees are told by the engine's own
// comparison, so the walk goes down only where the pages differ. `text` is
// the generator's page; the line break the file ends with is added (the
// parser reads every CR LF and lone CR as LF, as the file's CR LF line
// breaks), so the document is the one a load of the file makes.
function patchPage(document, text) {
  'use strict';
  const parsed = new DOMParser().parseFromString(text + '\n', 'text/html');
  patchNode(document, document.documentElement, parsed.documentElement);
}

// Makes the node `old` of `document` equal to `neu` (of another document),
// putting in place only the nodes that differ.
function patchNode(document, old, neu) {
  'use strict';
  if (old.isEqualNode(neu))
    return;
  if (!samePageShell(old, neu)) {
    old.parentNode.replaceChild(document.adoptNode(neu), old);
    return;
  }
  for (let o = old.firstChild, n = neu.firstChild; o;) {
    const nextOld = o.nextSibling;
    const nextNew = n.nextSibling;
    patchNode(document, o, n);
    o = nextOld;
    n = nextNew;
  }
}

// Whether the element `a` and the node `b` differ at most in their
// children's content: the same element name, the same attributes in the same
// order and as many children.
function samePageShell(a, b) {
  'use strict';
  return a.nodeType === Node.ELEMENT_NODE && a.nodeName === b.nodeName &&
         a.childNodes.length === b.childNodes.length && sameAttributes(a, b);
}

// patchPage's work as a generator, for a page so long that parsing and
// comparing it at once would hold the tool's page up: each next() does a
// small piece of it (the page parsed a piece at a time, as a load is given
// its bytes, into a document apart; then the two compared a few nodes at a
// time), and the last one puts the nodes that differ in place, at once, so
// that the frame never shows half a page. Between two calls nothing but the
// generator may change `document`; the parse is the one patchPage's makes (a
// document without a frame runs no script and reads <noscript> as markup).
function* patchPageInSteps(document, text) {
  'use strict';
  // The parse's piece (about 2 ms of parsing) and the nodes compared in one
  // step. (Not top-level constants: the window runs this file again for
  // every page, in the same world.)
  const kPieceChars = 16384;
  const kNodesPerStep = 256;
  const page = text + '\n';
  const parsed = document.implementation.createHTMLDocument('');
  parsed.open();
  for (let at = 0; at < page.length; at += kPieceChars) {
    parsed.write(page.slice(at, at + kPieceChars));
    yield;
  }
  parsed.close();
  yield;
  // The pairs of nodes still to compare; the new nodes that replace old ones.
  // The engine compares whole only a node without elements inside it (a
  // text, a <b>bold</b>); an element that holds elements is gone through a
  // child at a time, so that no step compares much of the page.
  const pairs = [[document.documentElement, parsed.documentElement]];
  const replacements = [];
  for (let compared = 1; pairs.length > 0; ++compared) {
    const [old, neu] = pairs.pop();
    if (old.firstElementChild == null && old.isEqualNode(neu))
      continue;
    if (samePageShell(old, neu)) {
      for (let o = old.firstChild, n = neu.firstChild; o; o = o.nextSibling, n = n.nextSibling)
        pairs.push([o, n]);
    } else if (old.nodeType === Node.ELEMENT_NODE || !old.isEqualNode(neu)) {
      // (An element whose shell differs is not equal.)
      replacements.push([old, neu]);
    }
    if (compared % kNodesPerStep === 0)
      yield;
  }
  for (const [old, neu] of replacements)
    old.parentNode.replaceChild(document.adoptNode(neu), old);
}

// The parts of the page `document` holds, kept by keepPageParts, or
// undefined. The custom code is kept as its field gives it: line breaks as
// LF (the parser reads CR LF as LF), places in UTF-16 code units.
function keptPageParts(document) {
  'use strict';
  return document.chazhaolanPageParts;
}

// Keeps the parts of the page `document` is to show (see patchKeptPage).
function keepPageParts(document, head, code, tail) {
  'use strict';
  document.chazhaolanPageParts = {head, code: code.replace(/\r\n/g, '\n'), tail, stale: true};
}

// The whole page of the kept parts.
function keptPage(document) {
  'use strict';
  const kept = document.chazhaolanPageParts;
  return kept.head + kept.code + kept.tail;
}

// Fills `document` with the kept page (patchPage), and as patchPageInSteps.
// Until one of them is done, the kept parts are ahead of the document, and
// patchPageBox puts nothing in place alone.
function patchKeptPage(document) {
  'use strict';
  patchPage(document, keptPage(document));
  document.chazhaolanPageParts.stale = false;
}

function* patchKeptPageInSteps(document) {
  'use strict';
  const kept = document.chazhaolanPageParts;
  yield* patchPageInSteps(document, keptPage(document));
  if (document.chazhaolanPageParts === kept)
    kept.stale = false;
}

// The custom code kept for `document` with `removed` units at `at` given
// way to `inserted`; the document is not changed.
function spliceCode(document, at, removed, inserted) {
  'use strict';
  const kept = document.chazhaolanPageParts;
  kept.code = kept.code.slice(0, at) + inserted + kept.code.slice(at + removed);
  kept.stale = true;
}

// The kept page's head and tail become `head` and `tail`. When the nodes the
// old ones made are where a parse of the page alone puts them (the custom
// code left nothing open that they went into, or that took them in), only
// those nodes and the frame's attributes are put in place, from a parse of
// the new head and tail without the code, and true is given: the document is
// then the one a load of the whole new page makes. Otherwise the document is
// left as it is, and false given: the whole page must be parsed again
// (patchKeptPage, with the new parts kept).
function patchPageBox(document, head, tail) {
  'use strict';
  const kept = document.chazhaolanPageParts;
  const inPlace = !kept.stale && openingKeepsItsAttribute(kept.head) && openingKeepsItsAttribute(head) &&
                  replaceTailNodes(document, kept.head + kept.tail, head + tail);
  kept.head = head;
  kept.tail = tail;
  kept.stale = !inPlace;
  return inPlace;
}

// Whether the frame's opening that ends `head` is one element whose one
// attribute holds what the settings put there: no quote in it ends the
// attribute early, so the custom code after it is read from the same state
// whatever the frame's width and height.
function openingKeepsItsAttribute(head) {
  'use strict';
  const opening = '<div style="';
  const start = head.indexOf(opening);
  return start >= 0 && head.endsWith('">') && head.indexOf('"', start + opening.length) === head.length - 2;
}

// `oldShell` and `newShell` are pages without their custom code. When the
// last nodes of `document` are those of the old shell's parse that follow the
// frame's opening (the frame's last children, and what follows the frame),
// they are replaced by the new shell's, the frame's attributes and the head
// too; otherwise nothing is changed and false is given.
function replaceTailNodes(document, oldShell, newShell) {
  'use strict';
  const parse = (text) => new DOMParser().parseFromString(text + '\n', 'text/html');
  const was = parse(oldShell);
  const frame = document.body?.firstChild;
  const oldFrame = was.body.firstChild;
  if (!frame || !oldFrame || frame.nodeType !== Node.ELEMENT_NODE || oldFrame.nodeType !== Node.ELEMENT_NODE ||
      frame.nodeName !== oldFrame.nodeName || !sameAttributes(frame, oldFrame) ||
      document.documentElement.childNodes.length !== was.documentElement.childNodes.length ||
      !document.head.isEqualNode(was.head))
    return false;
  const afterFrame = (body) => Array.from(body.childNodes).slice(1);
  // The last `count` children of `parent`, found from its end (the frame
  // holds the whole custom code before them); null if it has fewer.
  const lastOf = (parent, count) => {
    const nodes = [];
    for (let node = parent.lastChild; nodes.length < count; node = node.previousSibling) {
      if (node === null)
        return null;
      nodes.unshift(node);
    }
    return nodes;
  };
  const oldAfter = afterFrame(was.body);
  const after = afterFrame(document.body);
  const inFrame = oldFrame.childNodes.length;
  const tailNodes = lastOf(frame, inFrame);
  if (after.length !== oldAfter.length || tailNodes === null ||
      !after.every((node, i) => node.isEqualNode(oldAfter[i])) ||
      !tailNodes.every((node, i) => node.isEqualNode(oldFrame.childNodes[i])))
    return false;
  const now = parse(newShell);
  const newFrame = now.body.firstChild;
  if (!newFrame || newFrame.nodeType !== Node.ELEMENT_NODE || newFrame.nodeName !== frame.nodeName)
    return false;
  // Node for node where the new shell has as many (only what differs is
  // put in place, so an unchanged box is not laid out again), else all anew.
  const replace = (olds, news, parent) => {
    if (olds.length === news.length) {
      olds.forEach((node, i) => patchNode(document, node, news[i]));
    } else {
      for (const node of olds)
        node.remove();
      parent.append(...news.map((node) => document.adoptNode(node)));
    }
  };
  const newAfter = afterFrame(now.body);
  replace(tailNodes, Array.from(newFrame.childNodes), frame);
  replace(after, newAfter, document.body);
  if (!sameAttributes(frame, newFrame)) {
    for (const attribute of Array.from(frame.attributes))
      frame.removeAttribute(attribute.name);
    for (const attribute of Array.from(newFrame.attributes))
      frame.setAttribute(attribute.name, attribute.value);
  }
  if (!document.head.isEqualNode(now.head))
    document.head.replaceChildren(...Array.from(now.head.childNodes).map((node) => document.adoptNode(node)));
  return true;
}

// Whether the elements `a` and `b` have the same attributes in the same order.
function sameAttributes(a, b) {
  'use strict';
  if (a.attributes === undefined || b.attributes === undefined || a.attributes.length !== b.attributes.length)
    return false;
  for (let i = 0; i < a.attributes.length; ++i) {
    if (a.attributes[i].name !== b.attributes[i].name || a.attributes[i].value !== b.attributes[i].value)
      return false;
  }
  return true;
}

// The browser edition bundles this file as a module (web/live.mjs imports it);
// in the window's pane it is a plain script, where `module` is not defined.
if (typeof module === 'object' && module.exports)
  module.exports = {patchPage, patchPageInSteps, keptPageParts, keepPageParts, keptPage, patchKeptPage,
                    patchKeptPageInSteps, spliceCode, patchPageBox};
