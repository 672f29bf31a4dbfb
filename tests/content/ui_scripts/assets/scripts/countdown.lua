-- A screen script whose chunk returns the function the UI runs as its
-- coroutine: it counts the update passes that resume it, reads its
-- settings through JSON, and then ends.
passes = 0
settings = JsonParse('{ "passes": 3, "title": "Take \\u0031" }')
return function()
  while passes < settings.passes do
    passes = passes + 1
    coroutine.yield()
  end
  finished = JsonStringify({ settings.title, passes })
end
