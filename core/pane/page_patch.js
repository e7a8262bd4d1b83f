// SPDX-License-Identifier: MIT
// Puts a new preview page in the place of the one shown, for the window's
// live preview (ui/live_preview.cpp, run in the pane's page) and the
// browser edition's (web/live.mjs, given the frame's document): one function
// for both fronts.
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
  const sameShell = (a, b) => {
    if (a.nodeType !== Node.ELEMENT_NODE || a.nodeName !== b.nodeName ||
        a.childNodes.length !== b.childNodes.length || a.attributes.length !== b.attributes.length)
      return false;
    for (let i = 0; i < a.attributes.length; ++i) {
      if (a.attributes[i].name !== b.attributes[i].name || a.attributes[i].value !== b.attributes[i].value)
        return false;
    }
    return true;
  };
  const patch = (old, neu) => {
    if (old.isEqualNode(neu))
      return;
    if (!sameShell(old, neu)) {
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

// The browser edition bundles this file as a module (web/live.mjs imports it);
// in the window's pane it is a plain script, where `module` is not defined.
if (typeof module === 'object' && module.exports)
  module.exports = {patchPage};
