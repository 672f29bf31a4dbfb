print(pcall(require, "fuzz/chunk"))
print(loadstring(string.dump(function() end)))
print(pcall(dofile, "fuzz/chunk.lua"))
while true do pcall(function() while true do end end) end
