-- The loading dialog: the game opens it with the asset group and the
-- location to load ("DisplayDialog { 'scripts/loading.lua'; gamename = ...;
-- levelname = ...; }"), and closes it (the modal "loader") once it is told
-- that loading has finished.
function gfn_onLoadingFinished()
  SWT_TRACE('loading finished')
  gfn_showLoadingFinished()
end

-- The picture lies behind the screen window, which draws the loader
-- animation before its children and the bar after them.
MakeDialog {
  name = "loader",
  Bitmap { name = "bmpLoading", image = "gpx/art/screen_loading", x = 0, y = 0, w = 960, h = 720 },
  wndLoading {
    name = "wndLoading", x = 0, y = 0, w = 960, h = 720,
    loadingBar = { x = 172, y = 622, w = 616, h = 32 },
    Bitmap { name = "bmpLoadingBar", image = "gpx/art/loading_bar_frame", x = 170, y = 620, w = 620, h = 36 },
    Text {
      name = "lblLoaderTip", label = "", x = 80, y = 480, w = 800, h = 100,
      font = { '__DEFAULT', 30, Color(255, 255, 255) }, flags = kHAlignCenter,
    },
  },
}

gfn_loadAssetGameLevel(gDialogTable.gamename or "", gDialogTable.levelname or "")
