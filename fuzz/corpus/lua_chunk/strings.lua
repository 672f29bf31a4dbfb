local s = string.rep("ab", 1000)
print(string.find(s, "(a)(b)%1"), string.gsub(s, "a", "%0%0"))
setmetatable({}, { __index = function(t, k) return k end })
