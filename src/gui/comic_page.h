#pragma once
// The text file of a comic page, "comic/<page>.xml": font entries and the
// texts laid over the page picture. Outside input, so the boxes and font
// sizes it gives are held to what a screen shows before anything is laid
// out.

#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/str.h"

struct ComicFont {
  // The name texts refer to it by.
  QL51::str id;
  // The value of the Lua global the file names.
  QL51::str font;
  // Pixels.
  unsigned size = 0;
  QL51::TColor color;
};

struct ComicText {
  // The entry of the first font with the id the text names.
  ComicFont font;
  // Pixels.
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // The text layout's alignment: left, centre or right (0, 1, 2) plus top,
  // centre or bottom (0, 4, 8).
  unsigned flags = 0;
  // With its first "#key#" replaced by the string table's text.
  swtString text;
};

// The largest text box side and font size a page may ask for, in pixels; a
// box is held to the device's largest text cache as well (the largest power
// of two within its largest texture), since a larger box cannot be cached.
// A box's position is held to +-kComicPositionMax, far outside any screen.
constexpr int kComicBoxMax = 4096;
constexpr int kComicFontSizeMax = 256;
constexpr int kComicPositionMax = 16384;

// The largest box side the device can cache: kComicBoxMax or less.
int ComicBoxLargest();

// The text storage of a page in pixels: each text window caches its box in
// a picture whose sides are the powers of two that hold it, four bytes a
// pixel. A page holds at most 16 Mi pixels of them (64 MB), as much as one
// box of kComicBoxMax a side or sixteen larger than the screen; the texts
// past it, in file order, are left out.
constexpr long long kComicPageTextPixels = 16ll * 1024 * 1024;

// What a page may hold, counted: every text is a window of the screen, and
// every font entry is searched for each text of every later page. A page
// holds at most kComicPageTextsMax texts and kComicPageFontsMax font
// entries; those past them, in file order, are left out, so that any page
// opens at once however many tiny boxes its file asks for.
constexpr int kComicPageTextsMax = 256;
constexpr int kComicPageFontsMax = 64;

// The pixels of the picture that caches the text's box.
long long ComicTextStorage(const ComicText& text);

// Reads the page's text file: appends its font entries to `fonts` (entries
// of earlier pages stay usable), as many as a page holds, and answers its
// texts that name a known font and have a box, in file order, as far as the
// page's text storage and text count hold them: once a text is left out,
// every text after it is too, so a page never shows a later caption
// without an earlier one. A file that cannot be read, or whose root is not "comic",
// adds nothing and answers none, with a line.
std::vector<ComicText> ReadComicPage(const swtString& pageName, std::vector<ComicFont>* fonts);
