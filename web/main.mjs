// SPDX-License-Identifier: MIT
// The page's script, bundled by esbuild (scripts/build-web) with what it
// imports: the generator's module (its folder is given to esbuild as the
// place of the package "chazhaolan-module"), the page, and the pane's two
// sample pictures, which the bundle holds as data: URLs.
import createChazhaolan from 'chazhaolan-module';
import sampleBanner from '../core/pane/sample-banner.jpg';
import previewBackground from '../core/pane/preview-background.jpg';
import {showModuleFailure, startPage} from './page.mjs';

// A browser that lacks what the page needs shows requirements.js's message
// instead, and the generator is not started there.
if (!document.documentElement.hasAttribute('data-unsupported')) {
  createChazhaolan().then((generator) => startPage(generator, {banner: sampleBanner, background: previewBackground}),
                          showModuleFailure);
}
