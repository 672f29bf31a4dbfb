-- The bonus store, opened from the trophies screen: the judges' votes buy
-- the ten bonus levels (top row) and the ten special features (bottom row).
-- An entry's information shows under the finger, and stays after a tap on
-- the entry until the next tap; touching an affordable entry asks whether
-- to buy it, its information kept in view over the
-- question's dimmer. A bought entry keeps its caption on its bought
-- picture, and a bought feature's picture switches it off and on again.
-- Back returns to the trophies (not while the question is open).

local dark = Color(20, 20, 20)
local white = Color(255, 255, 255)
local font = { '__DEFAULT', 24, dark }
local small = { '__DEFAULT', 20, dark }
-- An entry's caption, read on its glaze and on its shade alike.
local caption = { '__DEFAULT', 20, Color(240, 240, 240) }

-- A bought entry's caption, dark on its bought picture.
local bought = { '__DEFAULT', 20, dark }
local function Bought(label)
  return Text { name = 'lblBought', label = label, x = 0, y = 0, w = 80, h = 80, font = bought,
    flags = kHAlignCenter + kVAlignCenter }
end

local kEntryW, kEntryH = 80, 80
local function LevelX(i) return 40 + i * 88 end
local function FeatureX(i) return 40 + i * 88 end
local kLevelY, kFeatureY = 150, 340
-- An entry's button lies over its picture: a glaze while it can be bought,
-- a shade while it cannot.
local EntryLooks = { "bonusstore_button", "bonusstore_button", "bonusstore_button", "bonusstore_button",
                     "bonusstore_entry_locked" }

local store = {
  name = "wndBonusStore", x = 0, y = 0, w = 960, h = 720,
  BonusLevelW = kEntryW, BonusLevelH = kEntryH, SpecialFeatureW = kEntryW, SpecialFeatureH = kEntryH,
  Text { name = "lblBonusStoreTitle", label = "bonusstore_title", x = 0, y = 20, w = 960, h = 60,
    font = { '__DEFAULT', 44, white }, flags = 1 },
  -- The votes left, beside the title: above every place of an entry's
  -- information, which reaches up to 67 pixels from the top.
  Text { name = "lblBonusStoreVotes", label = "bonusstore_votes", x = 700, y = 26, w = 140, h = 40,
    font = { '__DEFAULT', 28, white } },
  Text { name = "txtBonusStoreMoney", label = "#0", x = 840, y = 26, w = 100, h = 40,
    font = { '__DEFAULT', 28, Color(255, 215, 0) } },
  Text { name = "lblBonusStoreLevels", label = "bonusstore_levels", x = 40, y = 110, w = 400, h = 36,
    font = { '__DEFAULT', 26, white } },
  Text { name = "lblBonusStoreFeatures", label = "bonusstore_features", x = 40, y = 300, w = 400, h = 36,
    font = { '__DEFAULT', 26, white } },
}

for i = 0, 9 do
  local n = i + 1
  local lx, fx = LevelX(i), FeatureX(i)
  store['BonusLevel_' .. i .. '_X'] = lx
  store['BonusLevel_' .. i .. '_Y'] = kLevelY
  store['SpecialFeature_' .. i .. '_X'] = fx
  store['SpecialFeature_' .. i .. '_Y'] = kFeatureY
  table.insert(store, Bitmap { name = 'bmpBonusStoreLevel' .. n .. 'Off', image = "gpx/art/bonusstore_level_off",
    x = lx, y = kLevelY, w = kEntryW, h = kEntryH })
  table.insert(store, Bitmap { name = 'bmpBonusStoreLevel' .. n .. 'On', image = "gpx/art/bonusstore_level_on",
    x = lx, y = kLevelY, w = kEntryW, h = kEntryH, Bought('#B' .. n) })
  table.insert(store, swtCustomButton {
    name = 'btnBonusStoreLevel' .. n, x = lx, y = kLevelY, w = kEntryW, h = kEntryH,
    graphics = EntryLooks, label = '#B' .. n, font = caption,
    command = function() gfn_BonusStoreBuyLevel(i) end,
  })
  table.insert(store, Bitmap { name = 'bmpBonusStoreSpecialFeature' .. n .. 'Off',
    image = "gpx/art/bonusstore_feature_off", x = fx, y = kFeatureY, w = kEntryW, h = kEntryH })
  table.insert(store, Bitmap { name = 'bmpBonusStoreSpecialFeature' .. n .. 'On1',
    image = "gpx/art/bonusstore_feature_on1", x = fx, y = kFeatureY, w = kEntryW, h = kEntryH, Bought('#F' .. n) })
  table.insert(store, Bitmap { name = 'bmpBonusStoreSpecialFeature' .. n .. 'On2',
    image = "gpx/art/bonusstore_feature_on2", x = fx, y = kFeatureY, w = kEntryW, h = kEntryH, Bought('#F' .. n) })
  table.insert(store, swtCustomButton {
    name = 'btnBonusStoreSpecialFeature' .. n, x = fx, y = kFeatureY, w = kEntryW, h = kEntryH,
    graphics = EntryLooks, label = '#F' .. n, font = caption,
    command = function() gfn_BonusStoreBuyFeature(i) end,
  })
end

-- Back, under the question's dimmer: it takes no press while the question
-- is open.
table.insert(store, swtCustomButton {
  name = "btnBonusStoreBack", x = 790, y = 640, w = 150, h = 60,
  graphics = { "front_back" }, label = "bonusstore_back", font = font,
  command = function() PopModal('bonusstore') end,
})
-- The question, off the screen until an entry is chosen: it dims the store
-- but for the entry's information, which lies over it, and asks once,
-- below the entries and every place of the information.
table.insert(store, Bitmap {
  name = "bmpBuyWindowAsk", image = "gpx/art/bonusstore_ask", x = -1000, y = -1000, w = 960, h = 720,
  Text { name = "lblBuyAsk", label = "bonusstore_question", x = 0, y = 512, w = 960, h = 50,
    font = { '__DEFAULT', 36, white }, flags = 1 },
  swtCustomButton {
    name = "btnBuyYes", x = 300, y = 570, w = 160, h = 60, graphics = { "bonusstore_yes" },
    label = "bonusstore_yes", font = font, command = function() gfn_BonusStoreYesButton() end,
  },
  swtCustomButton {
    name = "btnBuyNo", x = 500, y = 570, w = 160, h = 60, graphics = { "bonusstore_no" },
    label = "bonusstore_no", font = font, command = function() gfn_BonusStoreNoButton() end,
  },
})
-- The information of one entry, placed beside it by the store (which
-- centres a box of this size on the entry): its title, description and
-- what opens it, and at its foot the price on a band of its own.
table.insert(store, Bitmap {
  name = "bmpBuyWindow", image = "gpx/art/bonusstore_buy_window", x = 0, y = 0, w = 312, h = 246,
  Text { name = "txtBuyTitle", label = "#", x = 12, y = 8, w = 288, h = 34, font = { '__DEFAULT', 26, dark } },
  Text { name = "txtBuyDescription", label = "#", x = 12, y = 46, w = 288, h = 76, font = small },
  Text { name = "txtBuyRequiere", label = "#", x = 12, y = 126, w = 288, h = 70,
    font = { '__DEFAULT', 20, Color(130, 40, 30) } },
  Bitmap {
    name = "bmpBuyWindowInfo", image = "gpx/art/bonusstore_buy_info", x = 0, y = 202, w = 312, h = 40,
    Text { name = "lblBuyCost", label = "bonusstore_cost", x = 12, y = 5, w = 200, h = 30, font = small },
    Text { name = "txtBuyCostValue", label = "#0", x = 220, y = 2, w = 80, h = 34, font = font },
  },
})

MakeDialog {
  name = "bonusstore",
  Bitmap { name = "bmpBonusStore", image = "gpx/art/bonusstore_backdrop", x = 0, y = 0, w = 960, h = 720 },
  wndBonusStore(store),
}
