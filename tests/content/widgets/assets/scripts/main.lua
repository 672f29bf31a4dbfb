-- The start-up script of the widgets test bundle: opens the screen that
-- holds every kind of widget and says how it was closed.
return function()
  local closedBy = DoModal('scripts/widgets.lua')
  print('widgets screen closed by ' .. tostring(closedBy))
end
