// What Qt for WebAssembly reads of the browser at start-up, for the tests
// built for it that run under node: the user's languages (node 20 has no
// navigator).
if (typeof globalThis.navigator === 'undefined')
  globalThis.navigator = { language: 'en-US', languages: ['en-US'] };
