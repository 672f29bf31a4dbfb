-- The game's start-up script. It opens the init screen, whose first step
-- loads the catalogue and the game data and then calls onInitFinished, which
-- puts the front end in its place. Until the main menu is built the front
-- end is a plain menu with one button that goes into the game.
function onInitFinished()
  SWT_TRACE('init finished')
  SwapToModal('scripts/menu.lua')
end

return function()
  DoMainWindow('scripts/init.lua')
end
