// The print view of a painting: a page of its own holding the title line and the picture fitted to
// an A4 sheet (landscape for a wide picture), like the desktop's PDF, which asks for the browser's
// print dialog once the picture has loaded. Phones print or save it as a PDF from there. The picture
// travels inside the page, so the view needs nothing of the game's afterwards.
(function () {
  "use strict";
  const marginMm = 12.7;  // half an inch: inside every printer's reach
  const titleMm = 12.7;   // the title's line above the picture
  const keepAddressMs = 60000;

  function base64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }
  function escape(text) {
    return text.replace(/[&<>"']/g, c => "&#" + c.charCodeAt(0) + ";");
  }

  Module["moonfablePrintView"] = function (png, title, landscape) {
    const sheet = landscape ? { size: "A4 landscape", width: 297, height: 210 } : { size: "A4 portrait", width: 210, height: 297 };
    const inner = { width: sheet.width - 2 * marginMm, height: sheet.height - 2 * marginMm };
    const name = escape(title);
    const html = `<!doctype html><html lang="${escape(document.documentElement.lang || "en")}"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>${name}</title><style>
@page { size: ${sheet.size}; margin: ${marginMm}mm; }
html, body { margin: 0; background: #fff; }
main { width: ${inner.width}mm; height: ${inner.height}mm; margin: 0 auto; display: flex; flex-direction: column; }
h1 { height: ${titleMm}mm; margin: 0; font: 16pt sans-serif; text-align: center; color: #000; }
img { width: 100%; height: ${inner.height - titleMm}mm; object-fit: contain; }
@media screen { main { max-width: 100vw; height: auto; } img { height: auto; max-height: 85vh; } }
</style></head><body><main><h1>${name}</h1><img id="picture" alt="${name}" src="data:image/png;base64,${base64(png)}"></main>
<script>addEventListener("load", () => setTimeout(() => print(), 0));</script></body></html>`;
    const address = URL.createObjectURL(new Blob([html], { type: "text/html" }));
    window.open(address, "_blank", "noopener");
    setTimeout(() => URL.revokeObjectURL(address), keepAddressMs);
  };
})();
