// Feeds arbitrary bytes to the cross-promotion panel as its panel file and
// fills a panel laid out with every slot's description and link button: the
// panel must keep its links within the games it holds, hide what the file
// does not fill, and never crash on damaged files or markup.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "zv/text_window.h"
#include "zv/xsell_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("xsell/fuzz.xml", data, size);
  QL51::TXSellWindow panel;
  panel.SetConfig("xsell/fuzz.xml");
  for (int slot = 1; slot <= QL51::TXSellWindow::kLayoutSlots; ++slot) {
    QL51::TText* description = new QL51::TText(false);
    description->SetName(QL51::str::getFormatted("descrip%d", slot));
    description->Create(QL51::str(), 300, 40, 0, "", 16, QL51::TColor(1, 1, 1, 1));
    panel.AdoptChild(description, true);
    QL51::TWindow* button = new QL51::TWindow();
    button->SetName(QL51::str::getFormatted("xsellbutton%d", slot));
    button->SetWindowPos(100, 50);
    button->SetWindowSize(40, 20);
    panel.AdoptChild(button, true);
  }
  panel.SetupXSell();
  long sum = panel.GetSiteLink().bytes();
  for (int slot = 1; slot <= QL51::TXSellWindow::kGameSlots; ++slot) sum += panel.GetGameLink(slot).bytes();
  // The eighth slot of the layout never holds a game.
  if (panel.GetChildWindow("descrip8", -1)->GetFlags() & QL51::TWindow::kVisible) __builtin_trap();
  volatile long sink = sum;
  (void)sink;
  return 0;
}
