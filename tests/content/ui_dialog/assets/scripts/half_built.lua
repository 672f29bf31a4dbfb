-- A screen whose build stops halfway: its panel is made, then one of the
-- panel's children calls a function that does not exist.
MakeDialog {
  Window {
    name = "half", x = 0, y = 0, w = 100, h = 100,
    function() NoSuchFunction() end,
  },
}
