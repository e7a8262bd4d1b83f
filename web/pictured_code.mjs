// SPDX-License-Identifier: MIT
// The sample pictures in the pane's copy of the preview page: wherever a URL
// parser reads the address of the sample banner or of the preview's
// background, the page's own data: URL of the picture stands instead
// (addressPattern). The head and the tail of a page are small and replaced
// whole (withPictures); the custom code is kept here as its field shows it,
// with the places of the addresses in it, so that a splice of it gives the
// splice of its pictured copy from the neighbourhood of the splice alone.

// `pictures`: {banner, background}, the pictures as data: URLs; `generator`:
// the module, which knows their addresses.
export function createPicturedCode(pictures, generator) {
  const addresses = [
    [generator.sampleBannerAddress, pictures.banner],
    [generator.previewBackgroundAddress, pictures.background]
  ];
  const patterns = addresses.map(([address, picture]) => [addressPattern(address), picture]);
  // A splice reads this many characters on either side (tabs and line
  // breaks not counted): any address that one of its characters is in lies
  // within them.
  const reach = Math.max(...addresses.map(([address]) => address.length)) + 1;
  // The code, and the addresses found in it: {start, end, picture}, in order.
  let code = '';
  let found = [];

  // `text` with its pictures in, and where they were found in it.
  function scan(text) {
    const spans = [];
    for (const [pattern, picture] of patterns) {
      pattern.lastIndex = 0;
      for (let match; (match = pattern.exec(text)) !== null;)
        spans.push({start: match.index, end: match.index + match[0].length, picture});
    }
    spans.sort((a, b) => a.start - b.start);
    let pictured = '';
    let at = 0;
    for (const span of spans) {
      pictured += text.slice(at, span.start) + span.picture;
      at = span.end;
    }
    return {pictured: pictured + text.slice(at), spans};
  }

  // Where `at` of the code (not inside an address) is in its pictured copy.
  function picturedAt(at) {
    let place = at;
    for (const span of found) {
      if (span.end > at)
        break;
      place += span.picture.length - (span.end - span.start);
    }
    return place;
  }

  // `from` moved over `reach` characters that are not tabs or line breaks,
  // by `step` (-1 or 1), and out of any address it lands in.
  function reached(from, step) {
    let at = from;
    for (let count = 0; count < reach && (step < 0 ? at > 0 : at < code.length); at += step) {
      const character = code[step < 0 ? at - 1 : at];
      if (character !== '\t' && character !== '\n' && character !== '\r')
        ++count;
    }
    for (const span of found) {
      if (span.start < at && at < span.end)
        return step < 0 ? span.start : span.end;
    }
    return at;
  }

  return {
    // The pictured copy of `text` (a head or a tail).
    withPictures: (text) => scan(text).pictured,
    // Keeps `text` as the code; gives its pictured copy.
    set(text) {
      const {pictured, spans} = scan(text);
      code = text;
      found = spans;
      return pictured;
    },
    // `removed` characters at `at` of the code give way to `inserted`:
    // gives the splice of its pictured copy, {at, removed, inserted}.
    splice(at, removed, inserted) {
      removed = Math.min(removed, code.length - at);
      const from = reached(at, -1);
      const to = reached(at + removed, 1);
      const {pictured, spans} = scan(code.slice(from, at) + inserted + code.slice(at + removed, to));
      const result = {at: picturedAt(from), removed: picturedAt(to) - picturedAt(from), inserted: pictured};
      const shift = inserted.length - removed;
      found = [
        ...found.filter((span) => span.end <= from),
        ...spans.map((span) => ({...span, start: span.start + from, end: span.end + from})),
        ...found.filter((span) => span.start >= to).map((span) => ({...span, start: span.start + shift,
                                                                     end: span.end + shift}))
      ];
      code = code.slice(0, at) + inserted + code.slice(at + removed);
      return result;
    }
  };
}

// A regular expression for `address` as a URL parser reads it in an
// attribute or a style: tabs and line breaks anywhere in it are dropped (the
// default custom code breaks the banner's address over two lines), and its
// scheme and host are in either case.
export function addressPattern(address) {
  const hostEnd = address.indexOf('/', address.indexOf('//') + 2);
  const characters = Array.from(address, (character, at) => {
    if (at < hostEnd && /[a-z]/i.test(character))
      return `[${character.toLowerCase()}${character.toUpperCase()}]`;
    return character.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
  });
  return new RegExp(characters.join('[\\t\\n\\r]*'), 'g');
}
