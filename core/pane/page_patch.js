// SPDX-License-Identifier: MIT
// Puts a new preview page in the place of the one shown, for the window's
// live preview (ui/live_preview.cpp, run in the pane's page) and the
// browser edition's (web/live.mjs, given the frame's document): one function
// for both fronts, and for the browser edition a second one that does the
// same work in steps (a page of a large custom code).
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
  const patch = (old, neu) => {
    if (old.isEqualNode(neu))
      return;
    if (!samePageShell(old, neu)) {
      old.parentNode.replaceChild(document.adoptNode(neu), old);
      return;
    }
    for (let o = old.firstChild, n = neu.firstChild; o;) {
      const nextOld = o.nextSibling;
      const nextNew = n.nextSibling;
      patch(o, n);
      o = nextOld;
      n = nextNew;
    }
  };
  patch(document.documentElement, parsed.documentElement);
}

// Whether the element `a` and the node `b` differ at most in their
// children's content: the same element name, the same attributes in the same
// order and as many children.
function samePageShell(a, b) {
  'use strict';
  if (a.nodeType !== Node.ELEMENT_NODE || a.nodeName !== b.nodeName ||
      a.childNodes.length !== b.childNodes.length || a.attributes.length !== b.attributes.length)
    return false;
  for (let i = 0; i < a.attributes.length; ++i) {
    if (a.attributes[i].name !== b.attributes[i].name || a.attributes[i].value !== b.attributes[i].value)
      return false;
  }
  return true;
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

// The browser edition bundles this file as a module (web/live.mjs imports it);
// in the window's pane it is a plain script, where `module` is not defined.
if (typeof module === 'object' && module.exports)
  module.exports = {patchPage, patchPageInSteps};
