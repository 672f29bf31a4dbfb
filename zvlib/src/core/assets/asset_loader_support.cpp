// The Lua half of the preloader: the words a preload list is
// written in (Add, AddTree, Exclude, ExcludeTree, Load and its masks).
namespace QL51 {

// A const at namespace scope has internal linkage by default; this declaration makes the
// definition below visible to the loader that links against it.
extern const char* const kAssetLoaderSupportChunk;

// Load walks nested tables in order, so an exclusion can affect only names gathered before it. For
// "-img/old*", HandleMask strips the "-" and the "*" and passes "img/old" with exclude and recurse
// set. AsAtlas returns a function, so the refusal is issued when Load reaches the entry.
const char* const kAssetLoaderSupportChunk = R"(
function DoAddFiles(files, exclude, recurse)
  file = ""
  repeat
    file = GetNextFile(files, file, recurse)
    if file ~= "" then _AddFiles(file, exclude, false) end
  until file == ""
end

function CleanFiles(files)
  if string.sub(files, -1) == "*" then return string.sub(files, 1, -2) end
  return files
end

function Add(files) DoAddFiles(CleanFiles(files), false, false) end
function AddTree(files) DoAddFiles(CleanFiles(files), false, true) end
function Exclude(files) DoAddFiles(CleanFiles(files), true, false) end
function ExcludeTree(files) DoAddFiles(CleanFiles(files), true, true) end

function AsAtlas(t)
  local name = t.name or ""
  return function() _RefuseAtlas(name) end
end

function HandleMask(mask)
  exclude = false
  if string.sub(mask, 1, 1) == "-" then
    mask = string.sub(mask, 2)
    exclude = true
  end
  if string.sub(mask, -1) == "*" then mask = string.sub(mask, 1, -2) end
  DoAddFiles(mask, exclude, true)
end

function Load(t)
  for _, entry in ipairs(t) do
    if type(entry) == "table" then
      Load(entry)
    elseif type(entry) == "function" then
      entry()
    else
      HandleMask(entry)
    end
  end
end
)";

}  // namespace QL51
