-- The start-up script of the cross-promotion test bundle: opens the screen
-- that holds the panel and stays there.
return function()
  DoModal('scripts/crosssell_screen.lua')
end
