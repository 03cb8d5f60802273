// Files beside the pictures: the log's stylesheet, the splash configuration
// with our logo, and the window icon.
#include <cstdio>
#include <vector>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

// The text is written unchanged as log.xsl by DeclareExtras. Root children that hold other
// elements become section cards. Every other element falls to the catch-all template and becomes
// an entry whose class is its own name for error, warning and divider, and message for anything
// else.
const char* kLogXsl = R"XSL(<?xml version="1.0" encoding="us-ascii"?>
<!-- Shows the game's log.xml in a browser: sections as cards, entries coloured by kind. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="us-ascii" indent="yes"/>
  <xsl:template match="/log">
    <html>
      <head>
        <title>Velmora log</title>
        <style>
          body { background: #f3e2b8; color: #4a3520; font: 14px/1.45 sans-serif; margin: 24px; }
          h1 { color: #8a5a2b; font-size: 26px; margin: 0 0 16px 0; }
          .section { background: #fff8e6; border: 2px solid #b57b3e; border-radius: 10px;
                     margin: 14px 0; padding: 8px 14px; box-shadow: 2px 3px 6px rgba(58,36,18,0.25); }
          .section h2 { font-size: 15px; margin: 2px 0 8px 0; color: #5e3b1a;
                        text-transform: uppercase; letter-spacing: 1px; }
          .entry { padding: 2px 8px; border-left: 4px solid #d8c08a; margin: 2px 0; white-space: pre-wrap; }
          .message { border-left-color: #d8c08a; }
          .warning { border-left-color: #f2c230; background: #fff3c4; }
          .error { border-left-color: #d8322e; background: #ffe0dc; color: #7a1a14; font-weight: bold; }
          .divider { border: none; border-top: 2px dashed #b57b3e; margin: 10px 0 4px 0; padding-top: 4px;
                     font-weight: bold; color: #8a5a2b; }
        </style>
      </head>
      <body>
        <h1>Velmora log</h1>
        <xsl:apply-templates/>
      </body>
    </html>
  </xsl:template>
  <!-- A section: an element under the root that holds entries. -->
  <xsl:template match="/log/*[*]">
    <div class="section">
      <h2><xsl:value-of select="local-name()"/></h2>
      <xsl:apply-templates/>
    </div>
  </xsl:template>
  <!-- An entry: message, warning, error or divider. -->
  <xsl:template match="*">
    <xsl:variable name="kind" select="local-name()"/>
    <div>
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="$kind = 'error' or $kind = 'warning' or $kind = 'divider'">entry <xsl:value-of select="$kind"/></xsl:when>
          <xsl:otherwise>entry message</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="."/>
    </div>
  </xsl:template>
</xsl:stylesheet>
)XSL";

// Written to screenbranding/config.xml. Its image path names the same file DeclareExtras paints,
// so the two paths must change together.
const char* kBranding = R"(<?xml version="1.0" encoding="us-ascii"?>
<!-- Splash logos shown at start-up, in order. Paths are relative to the game folder. -->
<branding>
  <logo image="screenbranding/logo.png" r="255" g="244" b="214" time="1500" scale="1" skip="1"/>
</branding>
)";

// Draws at the 520 x 260 size declared for the logo. The creature row uses c = (i * 3) % 7, giving
// palette entries 0, 3, 6, 2, 5 for i = 0..4. Mouths alternate 0 and 4, and the odd creatures sit
// 10 px lower. With w = 520 their x positions fall at 70, 150, 230, 310, 390.
void PaintLogo(cairo_t* cr, int, int w, int h) {
  // The title with a row of block creatures peeking over it.
  for (int i = 0; i < 5; ++i) {
    CreatureLook l;
    int c = (i * 3) % 7;
    l.fill = pal::kBlock[c];
    l.mark = c;
    l.mouth = i % 2 ? 4 : 0;
    DrawCreature(cr, l, (i * 2) % 5, w / 2.0 - 190 + i * 80, 8 + (i % 2) * 10, 70, 70);
  }
  TextStyle st = Style(Face::Display, 110, pal::kHighlight);
  st.outline = Hex(0x5E3B1A);
  st.outline_width = 7;
  st.shadow = 5;
  // The title style goes through FitText with a limit of w - 40, 480 px here, and is drawn at x =
  // w / 2 and about y 161 (0.62 of 260).
  DrawText(cr, FitText(st, "Velmora", w - 40), "Velmora", w / 2.0, h * 0.62);
  TextStyle sub = Style(Face::Comic, 24, pal::kInk);
  // The subtitle turns off the outline and shadow the title uses.
  sub.outline_width = 0;
  sub.shadow = 0;
  DrawText(cr, sub, "a puzzle of little block creatures", w / 2.0, h * 0.9);
}

// Covers the whole w x h canvas with one creature from palette entry 0; WriteIcon calls it at 48 x
// 48.
void PaintIcon(cairo_t* cr, int, int w, int h) {
  CreatureLook l;
  l.fill = pal::kBlock[0];
  l.mark = 0;
  l.mouth = 4;
  DrawCreature(cr, l, 0, 0, 0, w, h);
}

// cairo write callback: appends each chunk to the vector passed as closure, so the PNG builds up
// in memory in write order. It reports success every time.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* v = static_cast<std::vector<unsigned char>*>(closure);
  v->insert(v->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void DeclareExtras(Manifest& m) {
  m.File("log.xsl", kLogXsl);
  m.File("screenbranding/config.xml", kBranding);
  m.Loose("screenbranding/logo.png", 520, 260).Paint(PaintLogo);
}

bool WriteIcon(const std::string& path) {
  // An ICO with one 48 x 48 entry stored as PNG.
  Pic p;
  p.w = p.h = 48;
  p.paint = PaintIcon;
  cairo_surface_t* s = p.Render();
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(s, AppendBytes, &png);
  cairo_surface_destroy(s);
  std::vector<unsigned char> ico = {0, 0, 1, 0, 1, 0,                // header: icon, one image
                                    48, 48, 0, 0, 1, 0, 32, 0};      // 48x48, planes 1, 32 bpp
  // Appends a value least significant byte first; for example 0x1234 becomes 34 12 00 00.
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) ico.push_back((v >> (8 * i)) & 255);
  };
  // The directory entry ends with the PNG's byte size and then its offset. The 6-byte header plus
  // this 16-byte entry make 22, so the PNG bytes start right after them.
  le32(uint32_t(png.size()));
  le32(22);
  ico.insert(ico.end(), png.begin(), png.end());
  // The string is built from the iterator range, so zero bytes in the image pass through intact.
  return WriteTextFile(path, std::string(ico.begin(), ico.end()));
}

}  // namespace velmora::datagen
