-- The start-up script of the profiles test bundle. Without a profile it
-- opens the new-player screen, whose buttons set the music volume and make
-- the profile "Ann". With one it says who plays and plays a music tone and
-- an effect tone together, so that what is heard shows the groups' volumes.
return function()
  print('profiles: ' .. gsw_getNumUsers())
  if gsw_getNumUsers() == 0 then
    local button = DoModal('scripts/new_player.lua')
    print('new player screen closed by ' .. tostring(button))
  else
    print('current profile: ' .. gsw_getCurrentUserString('swtName', ''))
    PlaySound('sounds/music.ogg?group=1')
    PlaySound('sounds/effect.ogg?group=0')
    DoModal('scripts/welcome.lua')
  end
end
