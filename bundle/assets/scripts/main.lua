-- The game's start-up script. It opens the init screen, whose first step
-- loads the catalogue and the game data and then calls onInitFinished, which
-- puts the front end in its place: the main menu.
function onInitFinished()
  SWT_TRACE('init finished')
  SwapToModal('scripts/mainmenu.lua')
end

return function()
  DoMainWindow('scripts/init.lua')
end
