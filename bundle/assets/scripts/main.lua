-- The game's start-up script. It names the game's fonts, then opens the
-- init screen, whose first step loads the catalogue and the game data and
-- then calls onInitFinished, which puts the front end in its place: the
-- main menu.

-- The faces the game draws its own texts in, looked up by these names: the
-- floor's scenery texts, Aunt Dodir's bubble and the tutorial panels
-- (TextFont), the floating score texts and the finale's names (NumberFont)
-- and the tutorial buttons' captions (ButtonFont, in bold: the captions are
-- small). The screen scripts name their fonts in their own tables.
TextFont = 'fonts/default.mvec'
NumberFont = 'fonts/default.mvec'
ButtonFont = 'fonts/bold.mvec'

function onInitFinished()
  SWT_TRACE('init finished')
  -- The first full-screen ad is asked for now, so that one can be there
  -- when the level map first opens (the map shows one and asks for the
  -- next).
  if IsSettingEnabled('ads') then FetchInterstitialAd() end
  SwapToModal('scripts/mainmenu.lua')
end

return function()
  DoMainWindow('scripts/init.lua')
end
