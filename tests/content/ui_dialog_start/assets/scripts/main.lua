-- The start-up script of the dialog test bundle: opens the dialog at once
-- and says which button closed it.
return function()
  local button = DoModal('scripts/dialog.lua')
  print('dialog closed by ' .. tostring(button))
end
