-- The upgrade store between levels, over the store level the game has
-- made: the coming level's floor with a price tag over every upgrade, the
-- money left, what the coming level asks (its goal summary's words, read
-- here where what it needs can still be bought, in the clear stretch above
-- the set's tag, right of the lessons' panels), and the buy window the store
-- opens over an affordable tag (it moves on screen when it opens, across
-- the floor's upper part, over the coming level's note; the money sits in
-- the lower left corner, out of its way). "Done" closes the store and the
-- game goes on to the level.
SWT_TRACE('store')

local titleFont = { '__DEFAULT', 30, Color(255, 255, 255) }
local textFont = { '__DEFAULT', 22, Color(40, 30, 20) }
local buttonFont = { '__DEFAULT', 26, Color(20, 20, 20) }

local function Close()
  SWT_TRACE('store closed')
  PopModal('store')
end

MakeDialog {
  name = "store",
  wndStore {
    name = "wndStore", x = 0, y = 0, w = 960, h = 720,
    Bitmap { name = "bmpStoreMoney", image = "gpx/art/store_money_panel", x = 12, y = 652, w = 300, h = 56 },
    Text { name = "txtStoreMoneyTitle", label = "store_money", x = 24, y = 660, w = 140, h = 40, font = titleFont },
    Text { name = "txtStoreMoneyValue", label = "", x = 164, y = 660, w = 140, h = 40, font = titleFont },
    Bitmap {
      name = "bmpStoreComing", image = "gpx/art/store_coming_panel", x = 516, y = 6, w = 360, h = 112,
      Text { name = "txtStoreComingTitle", label = "", x = 12, y = 6, w = 336, h = 28,
        font = { '__DEFAULT', 20, Color(255, 215, 120) } },
      Text { name = "txtStoreComingText", label = "", x = 12, y = 34, w = 336, h = 74,
        font = { '__DEFAULT', 18, Color(255, 255, 255) } },
    },
    Bitmap {
      name = "bmpBuyWindow", image = "gpx/art/upgradestore_buy_window", x = -1000, y = 30, w = 640, h = 360,
      Bitmap {
        name = "bmpBuyWindowInfo", image = "gpx/art/upgradestore_buy_info", x = 20, y = 20, w = 600, h = 230,
        Text { name = "txtBuyTitle", label = "", x = 10, y = 10, w = 580, h = 44, font = { '__DEFAULT', 30,
          Color(40, 30, 20) }, flags = kHAlignCenter },
        Text { name = "txtBuyDescription", label = "", x = 10, y = 60, w = 580, h = 110, font = textFont },
        Text { name = "txtBuyCostTitle", label = "store_cost", x = 10, y = 176, w = 200, h = 40, font = textFont },
        swtCustomText { name = "txtBuyCostValue", label = '#0', x = 210, y = 172, w = 200, h = 44,
          font = { '__DEFAULT', 30, Color(160, 40, 40) } },
      },
      swtCustomButton {
        name = "btnYes", x = 120, y = 270, w = 160, h = 64, graphics = { "store_button_yes" },
        label = "store_yes", font = buttonFont, command = function() gfn_BuyAskYes() end,
      },
      swtCustomButton {
        name = "btnNo", x = 360, y = 270, w = 160, h = 64, graphics = { "store_button_no" },
        label = "store_no", font = buttonFont, command = function() gfn_BuyAskNo() end,
      },
    },
    swtCustomButton {
      name = "btnStoreSkip", x = 836, y = 576, w = 116, h = 52, graphics = { "hud_button_skip" },
      label = "btnGameSkip", font = { '__DEFAULT', 24, Color(20, 20, 20) },
      command = function() gfn_skipTutorialStore() end,
    },
    swtCustomButton {
      name = "btnStoreDone", x = 800, y = 648, w = 152, h = 60, graphics = { "store_button_done" },
      label = "store_done", font = buttonFont, command = Close,
    },
  },
}
