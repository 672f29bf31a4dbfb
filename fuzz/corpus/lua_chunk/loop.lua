#!/usr/bin/env lua
local t = {}
for i = 1, 10 do t[i] = i * i end
return table.concat(t, ",")
