-- The options, over the main menu or the pause dialog: the volumes of the
-- sound effects and of the music on two sliders (the test tone plays when
-- the effects slider is let go), a switch for each that mutes it, and
-- tell-a-friend, which opens a mail. The dialog's class shows the kept
-- settings and sets the volumes as the sliders move; the switches flip the
-- framework's mute settings, and the online profiles' mutes with them (the
-- sample keeps its players in the framework's settings, so those are the
-- online store's values for no profile); Done keeps the volumes.
local title = { '__DEFAULT', 40, Color(255, 255, 255) }
local light = { '__DEFAULT', 30, Color(255, 255, 255) }
local dark = { '__DEFAULT', 30, Color(20, 20, 20) }

local function VolumeSlider(name, y)
  return Slider {
    name = name, x = 40, y = y, w = 560, h = 44,
    railtop = "gpx/art/options_rail_end", railmid = "gpx/art/options_rail_mid", railbot = "gpx/art/options_rail_end",
    sliderimage = "gpx/art/options_knob_idle", sliderrollimage = "gpx/art/options_knob_lit",
  }
end

-- A switch shows "on" while its sound is heard. The online mute flips with
-- the framework's (both start unmuted and only these switches change them).
local function Switch(name, x, off, on, toggle, onlineKey)
  return swtCustomButton {
    name = name, type = 1, x = x, y = 330, w = 96, h = 96, graphics = { off, on },
    command = function()
      -- Unmuting brings back the volume the slider shows.
      gfn_saveVolumeLevels()
      SetSavedGlobalFlag(onlineKey, not GetSavedGlobalFlag(onlineKey))
      toggle()
    end,
  }
end

MakeDialog {
  name = "options",
  Bitmap { name = "bmpOptionsDim", image = "gpx/art/trophy_dimmer", x = 0, y = 0, w = 960, h = 720 },
  Bitmap { name = "bmpOptionsPanel", image = "gpx/art/dialog_panel", x = 160, y = 80, w = 640, h = 560 },
  swtOptionsDialog {
    name = "wndOptions", x = 160, y = 80, w = 640, h = 560, SliderTestSound = "snd_options_test",
    Text { name = "lblOptionsTitle", label = "options_title", x = 0, y = 20, w = 640, h = 60, font = title,
      flags = kHAlignCenter },
    Text { name = "lblOptionsEffects", label = "options_effects", x = 40, y = 100, w = 560, h = 40, font = light },
    VolumeSlider("sldOptionsEffects", 146),
    Text { name = "lblOptionsMusic", label = "options_music", x = 40, y = 204, w = 560, h = 40, font = light },
    VolumeSlider("sldOptionsMusic", 250),
    Switch("btnOptionsSoundMute", 150, "options_sound_off", "options_sound_on", gsw_toggleSoundMute, 'effectsmute'),
    Text { name = "lblOptionsSoundMute", label = "options_sound_switch", x = 98, y = 428, w = 200, h = 36, font = light,
      flags = kHAlignCenter },
    Switch("btnOptionsMusicMute", 394, "options_music_off", "options_music_on", gsw_toggleMusicMute, 'musicmute'),
    Text { name = "lblOptionsMusicMute", label = "options_music_switch", x = 342, y = 428, w = 200, h = 36, font = light,
      flags = kHAlignCenter },
    swtCustomButton {
      name = "btnOptionsTellAFriend", x = 60, y = 472, w = 240, h = 80, graphics = { "front_button" },
      label = "options_tellafriend", font = dark, command = function() gfn_openTellAFriend() end,
    },
    swtCustomButton {
      name = "btnOptionsDone", x = 340, y = 472, w = 240, h = 80, graphics = { "front_button" },
      label = "options_done", font = dark,
      command = function()
        gfn_saveVolumeLevels()
        PopModal('options')
      end,
    },
  },
}
-- No full-screen or cursor switch: the game always fills the screen and
-- follows the finger.
gfn_optionsDialogInit('sldOptionsEffects', 'sldOptionsMusic', '', 'btnOptionsSoundMute', 'btnOptionsMusicMute', '')
