// The browser pass: Vandrel's site served on localhost and driven, as a
// person uses it, in one engine (./engines.mjs): Debian's headless Chromium
// through the DevTools protocol, Debian's headless Firefox ESR through
// WebDriver BiDi, or Debian's WebKitGTK (WebKit's MiniBrowser on a private
// X server) through classic WebDriver (./webkit.mjs).
//
// usage: node browserpass.mjs SITE   (node's test runner reports each test)
//
// The areas run in this order, one browser for all; ./harness.mjs names what
// the environment chooses.
import './road.mjs';
import './files.mjs';
import './twocopies.mjs';
import './readers.mjs';
import './soak.mjs';
