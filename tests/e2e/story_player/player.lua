-- The test player's mind, run in the game's UI script beside the game probe
-- (game_probe/): each pass of the UI script's message loop it looks at what
-- the game shows (the top screen and its buttons, the floor as the probe
-- reads it) and, when its hands are free, says what it does next. Whom the
-- set needs it reads from the board's notes as drawn: an actor of the scene
-- on the board whose face no note shows is not served, and a scene that
-- waits with every note ticked ends the run. It never acts itself: it
-- prints lines that the test (story_player.h) turns into
-- touches on the game's input, at a player's pace, where the things are
-- drawn. Lines (points are screen points, times the game's clock):
--   player: tick <ms>                      once every 100 ms of the clock
--   player: at <ms> tap <x> <y>            a tap
--   player: at <ms> drag <x0> <y0> <x1> <y1>  a finger down, moved, lifted
--   player: at <ms> down|move|up <x> <y>   a finger held: put down, moved,
--                                          lifted, each when the player says
--   player: at <ms> text <text>            typed on the keyboard
--   player: shot <name>                    the frame now, kept by name
--   player: level <studio> <level> <score> <goal> <expert> <won|lost> <ms>
--   player: end <why>                      the run is over
--   player: note <text>                    what it met, for the log
local P = {}
PLAYER = P

P.lastTick = -1
P.freeAt = 0        -- no new move before this moment (one in flight)
P.lastTouch = 0     -- when the last touch ended
P.seed = 12345
P.levelStart = nil
P.reported = {}     -- score cards reported, by level
P.plays = {}        -- plays begun, by level (a level lost is played again)
P.playing = nil     -- the level played, until its score card is read
P.seen = {}         -- notes said once
P.shots = {}        -- frames kept, by name
P.stopAfter = STORY_PLAYER_STOP_AFTER  -- "<studio>,<level>" or nil
P.recent = {}       -- things just touched: not again before their time

-- The UI script's state has no math library.
local function Max(a, b) if a > b then return a end return b end
local function Abs(a) if a < 0 then return -a end return a end
local function Floor100(a) return a - a % 100 end

local function Say(text) print('player: ' .. text) end
local function Once(key, text)
  if P.seen[key] then return end
  P.seen[key] = true
  Say('note ' .. text)
end

-- A player's pace: 150 to 400 ms after the last touch, and no sooner than
-- 150 ms after the player saw what the touch answers.
local function Random(n)
  P.seed = (P.seed * 1103515245 + 12345) % 2147483648
  return P.seed % n
end
local function NextMoment(now)
  local at = Max(now + 150, P.lastTouch + 150 + Random(251))
  return at
end
local function Tap(now, x, y, settle)
  local at = NextMoment(now)
  Say(string.format('at %d tap %d %d', at, x, y))
  P.lastTouch = at + 50
  P.freeAt = P.lastTouch + (settle or 150)
end
local function Drag(now, x0, y0, x1, y1, settle)
  local at = NextMoment(now)
  Say(string.format('at %d drag %d %d %d %d', at, x0, y0, x1, y1))
  P.lastTouch = at + 440
  P.freeAt = P.lastTouch + (settle or 200)
end
local function Type(now, text)
  local at = NextMoment(now)
  Say(string.format('at %d text %s', at, text))
  P.lastTouch = at
  P.freeAt = at + 100
end
local function Shot(name)
  if P.shots[name] then return end
  P.shots[name] = true
  Say('shot ' .. name)
end
P.Shot = Shot

-- A window of the open screens when it shows and takes touches: its middle
-- in points.
local function Button(name)
  local w = game_probe.window(name)
  if not w or not w.visible or not w.enabled then return nil end
  return (w.left + w.right) / 4, (w.top + w.bottom) / 4, w
end
local function TapButton(now, name, settle)
  local x, y = Button(name)
  if not x then
    local w = game_probe.window(name)
    Once('button' .. name .. tostring(w and w.visible) .. tostring(w and w.enabled), 'button ' .. name .. ' ' ..
         (w and (tostring(w.visible) .. ' ' .. tostring(w.enabled)) or 'missing'))
    return false
  end
  Tap(now, x, y, settle or 600)
  return true
end

-- Not the same thing again before `ms` have passed.
local function Recently(key, now) return P.recent[key] and P.recent[key] > now end
local function Mark(key, now, ms) P.recent[key] = now + ms end

-- ---- The screens around the levels

local function Menus(now, top)
  if top ~= 'minigame_male' and top ~= 'minigame_female' and top ~= 'minigame_wardrobe' then P.minigameStep = nil end
  if top ~= 'CastingScreen' then P.castStep = nil end
  if top == 'mainmenu' then
    -- Back at the menu after the story's last level: the story is over.
    if P.reported['5 10'] then
      Say(string.format('note floor frames checked %d in all', P.floorFrames))
      Say('end story')
      P.ended = true
      return true
    end
    return TapButton(now, 'btnPlay', 1500)
  elseif top == 'nameentry' then
    if not P.typed then
      P.typed = true
      Type(now, 'Tessaly')
      return true
    end
    return TapButton(now, 'btnNameOk', 800)
  elseif top == 'emailsignup' then
    return TapButton(now, 'btnEmailNoThanks', 800)
  elseif top == 'comic' then
    return TapButton(now, 'btnComicSkip', 1500)
  elseif top == 'CastingScreen' then
    return P.Casting(now)
  elseif top == 'goal_summary' then
    if not P.summaryAt then P.summaryAt = now end
    -- Read for a moment, then OK.
    if now - P.summaryAt < 1200 then return false end
    P.summaryAt = nil
    return TapButton(now, 'btnGoalSummaryClose', 1200)
  elseif top == 'store' then
    if not P.storeAt then P.storeAt = now end
    if now - P.storeAt < 1200 then return false end
    P.storeAt = nil
    return TapButton(now, 'btnStoreDone', 1500) or TapButton(now, 'btnStoreSkip', 1500)
  elseif top == 'newstudio' then
    return TapButton(now, 'btnNewStudioContinue', 1500)
  elseif top == 'metamap' then
    if P.stopAfter == 'map' then
      Say('end map')
      P.ended = true
      return true
    end
    return TapButton(now, 'btnMetamapNewTrophie', 1500) or TapButton(now, 'btnMetamapPlay', 2000)
  elseif top == 'scorecard' then
    return P.ScoreCard(now)
  elseif top == 'ClimaxScene' then
    return P.Climax(now)
  elseif top == 'minigame_male' or top == 'minigame_female' or top == 'minigame_wardrobe' then
    -- The special look's game: its first-time lesson's Got it, then Done.
    P.minigameStep = (P.minigameStep or 0) + 1
    if P.minigameStep == 1 then
      P.minigameAt = now
      return false
    end
    if now - P.minigameAt < 1000 then
      P.minigameStep = 1
      return false
    end
    if P.minigameStep == 2 then
      Tap(now, 160, 73, 400)
    else
      Tap(now, 240, 332, 1500)
    end
    return true
  elseif top == 'trophies' then
    return TapButton(now, 'btnTrophiesBack', 1500)
  end
  return false
end

-- Where the card script seats the judges (pixels): the first's middle, the
-- step between them.
local kCardJudgeX, kCardJudgeY, kCardJudgeDx = 200, 563, 140
function P.ScoreCard(now)
  local r = game_probe.result()
  local key = P.levelKey
  if key and P.playing == key and r then
    P.playing = nil
    P.reported[key] = true
    P.cardShot = nil
    local won = GetState('EndState') ~= '2'
    Say(string.format('level %s %d %d %d %s %d', key, r.score, r.goal, r.expertGoal, won and 'won' or 'lost',
                      P.levelMs or -1))
    Say(string.format('note floor frames checked %d after level %s', P.floorFrames, key))
  end
  -- The card of the level the run stops after, won: each judge touched in
  -- turn, her tooltip's words said (her request), then the run ends.
  local judges = P.judgesRead
  if judges then
    if judges.touched then
      local tip, words = game_probe.window('bmpTooltip'), game_probe.window('lblTooltip')
      Say(string.format('note card judge %d %s', judges.touched,
                        tip and tip.visible and words and words.text or '(no tooltip)'))
      judges.touched = nil
    end
    if judges.next < 5 then
      Tap(now, (kCardJudgeX + judges.next * kCardJudgeDx) / 2, (kCardJudgeY - 30) / 2, 400)
      judges.touched = judges.next
      judges.next = judges.next + 1
      return true
    end
    P.judgesRead = nil
    P.endAt = now + 1000
    P.endWhy = judges.key
    return true
  end
  if not P.cardAt then P.cardAt = now end
  if now - P.cardAt < 1500 then return false end
  if TapButton(now, 'btnScoreCardMessageJudge', 1500) then
    P.cardAt = nil
    return true
  end
  if TapButton(now, 'bntContinue', 1500) then
    P.cardAt = nil
    return true
  end
  -- The card with its rows counted up: its frame kept, then Continue (or
  -- Retry on a level lost).
  if not Button('bntScoreCardButton1') and not Button('bntScoreCardButton2') then return false end
  if key and not P.cardShot then
    P.cardShot = now + 3000
    return false
  end
  if P.cardShot and P.cardShot ~= true and now < P.cardShot then return false end
  if key and P.cardShot ~= true then
    P.cardShot = true
    local plays = P.plays[key] or 1
    Shot('card_' .. string.gsub(key, ' ', '_') .. (plays > 1 and ('_play' .. plays) or ''))
    if P.stopAfter == key and not (STORY_PLAYER_IDLE_FIRST and plays == 1) then
      -- The colour matching row's count: the longest colour combo.
      local run = game_probe.window('txtCountColorMatching')
      Say('note card run ' .. string.gsub(key, ' ', '_') .. ' ' .. tostring(run and run.text))
      if GetState('EndState') ~= '2' then
        P.judgesRead = { key = key, next = 0 }
        P.freeAt = now + 500
        return true
      end
      P.endAt = now + 1000
      P.endWhy = key
      return true
    end
    P.freeAt = now + 500
    return true
  end
  P.cardAt = nil
  if GetState('EndState') == '2' then return TapButton(now, 'bntScoreCardButton2', 2000) end
  return TapButton(now, 'bntScoreCardButton1', 2000)
end

-- The casting: an actor of the row at the screen's foot dragged onto each
-- role in turn (the two lovers' seats, then the single roles; a locked role
-- does not take one), until OK shows.
local kRoleSeats = { { 94, 158 }, { 234, 158 }, { 395, 155 }, { 555, 155 }, { 715, 155 }, { 875, 155 }, { 95, 375 },
                     { 255, 375 }, { 415, 375 } }
function P.Casting(now)
  if TapButton(now, 'btnCastingOk', 1500) then
    P.castStep = nil
    return true
  end
  if TapButton(now, 'btnCastingSkip', 800) then return true end
  -- Each portrait's place in the row onto each role in turn: a place left
  -- empty (its actor already cast) or a locked role takes nothing, and a
  -- role cast already keeps one cast; OK shows once every open role is.
  P.castStep = (P.castStep or 0) + 1
  local n = P.castStep - 1
  local portrait = n % 9
  local seat = kRoleSeats[(n - portrait) / 9 % #kRoleSeats + 1]
  Drag(now, (216 + 82 * portrait) / 2, 268, seat[1] / 2, seat[2] / 2, 400)
  return true
end

-- The climax scene: the two lovers (first in the row of roles) onto the two
-- slots, then the gift.
function P.Climax(now)
  P.climaxStep = P.climaxStep or 0
  local step = P.climaxStep
  -- The studio of the level the screen comes before (none played yet on a
  -- profile that starts at it): its first studio's row is four roles, the
  -- others' nine.
  local index = gfn_getCurrentLocationLevel()
  local studio = (index - index % 10) / 10 + 1
  local firstX = studio == 1 and 168 or 48
  P.climaxStep = step + 1
  if STORY_PLAYER_SHOOT_SCREENS then Shot('climax_step_' .. step) end
  if step == 0 then
    P.climaxAt = now
    return false
  elseif now - (P.climaxAt or now) < 1500 then
    P.climaxStep = step
    return false
  elseif step == 1 then
    Drag(now, firstX, 161, 190, 95, 400)
    return true
  elseif step == 2 then
    Drag(now, firstX + 48, 161, 305, 95, 400)
    return true
  elseif step == 3 then
    Tap(now, 288, 171, 800)
    return true
  end
  P.climaxStep = step
  return TapButton(now, 'btnClimaxCheck', 1500)
end

-- ---- The floor

local kChair, kScript, kHair, kWardrobe, kMakeup, kScene, kFood, kWaitScene, kDrink, kOnion, kReady =
  2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12

-- Place kinds as the floor's data numbers them are read from the probe's
-- stations: an actor stands at the station nearest to it.
local function Near(a, b, d) return Abs(a.x - b.x) <= d and Abs(a.y - b.y) <= d end

local function Floor()
  local things = game_probe.floor() or {}
  local f = { actors = {}, scripts = {}, hair = {}, makeup = {}, wardrobe = {}, waitchair = {}, foodmaker = {},
              drinkmaker = {}, onionmaker = {}, critic = {}, fan = {}, garbage = {}, starchair = {}, actorchair = {} }
  for _, t in ipairs(things) do
    if t.what == 'actor' then table.insert(f.actors, t)
    elseif t.what == 'script' then table.insert(f.scripts, t)
    elseif f[t.what] and type(f[t.what]) == 'table' and t.what ~= 'actors' then table.insert(f[t.what], t)
    else f[t.what] = t end
  end
  return f
end

-- Whether a point lies in a thing's oval (its half sizes are pixels, its
-- place and the point screen points).
local function InsideOval(t, x, y)
  local w, h = Max(t.w or 0, 1) / 2, Max(t.h or 0, 1) / 2
  local dx, dy = (x - t.x) / w, (y - t.y) / h
  return dx * dx + dy * dy <= 1
end
-- A point of the thing that no actor's oval covers, as a player taps the
-- part of a person that nobody stands over: a tap there reaches the thing,
-- not an actor on the set in front of it or behind it.
local function ClearPoint(t, actors)
  -- STORY_PLAYER_TAP_MIDDLE: a player who taps a person's middle, whoever
  -- stands over it.
  if STORY_PLAYER_TAP_MIDDLE then return t.x, t.y end
  for _, part in ipairs({ 0, 0.5, 0.8, -0.5, -0.8 }) do
    local y = t.y + part * (t.h or 0) / 2
    y = y - y % 1
    local covered = false
    for _, a in ipairs(actors) do
      if InsideOval(a, t.x, y) then covered = true end
    end
    if not covered then return t.x, y end
  end
  return t.x, t.y
end

local function StationAt(list, actor)
  for _, s in ipairs(list) do
    if Near(s, actor, 40) then return s end
  end
  return nil
end
local function FreeStation(list)
  for _, s in ipairs(list) do
    if s.state == 1 then return s end
  end
  return nil
end

-- The lesson's and first-time lessons' buttons: Got it, OK, Next; the
-- first level's lesson is skipped by its Skip as a player may.
local function Lessons(now)
  local buttons = game_probe.tutorial() or {}
  for _, b in ipairs(buttons) do
    if b.tutorial ~= 'main' then
      if Recently('lesson' .. b.name, now) then return true end
      Mark('lesson' .. b.name, now, 1500)
      Tap(now, b.x, b.y, 500)
      return true
    end
  end
  -- A level's own lesson runs with Skip beside it.
  if Button('btnGameSkip') and not Recently('skip', now) then
    Mark('skip', now, 3000)
    return TapButton(now, 'btnGameSkip', 1000)
  end
  return false
end

local function ActorKey(a) return 'actor' .. a.role .. '_' .. a.actor end

-- The board: the notes drawn on it (a note above the screen or hidden is
-- none), and by the actor whose face each shows.
local function Board()
  local b = { notes = {}, byActor = {} }
  for _, n in ipairs(game_probe.notes() or {}) do
    if n.drawn then
      table.insert(b.notes, n)
      if n.actor >= 0 then b.byActor[n.actor] = n end
    end
  end
  return b
end

-- Whom the player serves: an actor who wears the slate of the scene on the
-- board is served only when a note on the board shows her face (the notes
-- say whom the set needs); the actors of later scenes are readied ahead.
local function Serves(board, a)
  return not a.slate or board.byActor[a.actor] ~= nil
end

-- The board once the season finale's notes have flown in: each note as
-- drawn (its face's actor, its look, its box in screen points), said once
-- with a frame of it.
local kBoardLook = 8000
local function SayBoard(what, shot, board)
  if P.shots[shot] then return end
  local parts = {}
  for _, n in ipairs(board.notes) do
    table.insert(parts, string.format('%s actor %d %s %d,%d,%d,%d', n.name ~= '' and n.name or '?', n.actor, n.look,
                                      n.x, n.y, n.w, n.h))
  end
  Say(string.format('note %s in level %s scene 9999: %d notes: %s', what, tostring(P.levelKey), #board.notes,
                    table.concat(parts, '; ')))
  Shot(shot)
end
local function LookAtFinaleBoard(level, board)
  if level.scene ~= 9999 or not P.finaleAt or level.playTime < P.finaleAt + kBoardLook then return end
  SayBoard('the board', 'board_' .. string.gsub(P.levelKey or '', ' ', '_'), board)
end

-- A scene whose notes are all settled (ticked or gone) while Aunt Dodir
-- does not ask for the camera, a minute long, waits for a role the board
-- does not show: said, with the actors of the scene that have no note, and
-- the run ends there. (A set she asks the camera for waits for the camera
-- man, however long he sleeps.) The season finale's board is said and kept
-- as it settles.
local kStallMs = 60000
local kDodirWantsCamera = 3
local function WatchBoard(level, board, f)
  local settled = #board.notes > 0
  for _, n in ipairs(board.notes) do
    if n.look == 'waiting' then settled = false end
  end
  if settled and level.scene == 9999 then
    SayBoard('the board settled', 'board_settled_' .. string.gsub(P.levelKey or '', ' ', '_'), board)
  end
  local camera = f.dodir and f.dodir.state == kDodirWantsCamera
  if not settled or camera or P.boardScene ~= level.scene then
    P.settledAt = nil
    P.boardScene = level.scene
    return false
  end
  P.settledAt = P.settledAt or level.playTime
  if level.playTime - P.settledAt < kStallMs then return false end
  local unnoted = {}
  for _, a in ipairs(f.actors) do
    if a.slate and not board.byActor[a.actor] then
      table.insert(unnoted, string.format('%s (actor %d) at %d,%d', a.name or '?', a.actor, a.x, a.y))
    end
  end
  Say(string.format('note the set waits with every note ticked in level %s scene %d at %d: %d notes; ' ..
                    'on the floor with no note: %s', tostring(P.levelKey), level.scene, level.playTime, #board.notes,
                    #unnoted > 0 and table.concat(unnoted, ', ') or 'none'))
  Say('end the set waits in level ' .. tostring(P.levelKey))
  P.ended = true
  return true
end

-- The season finale as it comes on the set: frames of its first moments
-- (its banner, the clapperboard coming and going, the chairs), and any two
-- actors seated in one chair, said.
local kFinaleLooks = { 300, 1500, 3000, 5000, 8000, 12000, 20000 }
local function WatchFinale(level, f)
  if level.scene == 9999 then
    if not P.finaleAt then
      P.finaleAt = level.playTime
      Say('note the season finale on the set in level ' .. tostring(P.levelKey) .. ' at ' .. level.playTime)
    end
    local key = string.gsub(P.levelKey or '', ' ', '_')
    for _, ms in ipairs(kFinaleLooks) do
      if level.playTime >= P.finaleAt + ms then Shot('finale_' .. key .. '_' .. string.format('%05d', ms)) end
    end
  end
  for _, chair in ipairs(f.actorchair) do
    local seated = 0
    for _, a in ipairs(f.actors) do
      if a.state >= kChair and a.state ~= 17 and Near(a, chair, 4) then seated = seated + 1 end
    end
    if seated > 1 then
      Once('twoin' .. chair.x .. P.levelKey, 'two actors in one chair at ' .. chair.x .. ',' .. chair.y .. ' in level ' ..
           tostring(P.levelKey) .. ' scene ' .. level.scene .. ' at ' .. level.playTime)
    end
  end
end

-- STORY_PLAYER_HOLD_AT_SCENE_START: once, while the set is cleared after a
-- take, an actor waiting for its scene (its hourglass) is taken under the
-- finger and held, moved slowly onto a free waiting chair, until a moment
-- after the next scene has come on; lifted there, the player looks where
-- the actor is a few seconds later (seated on that chair, or at its mark
-- on the set, or stranded elsewhere), says so, and ends the run.
local kSetUntidy, kSetTidying, kPlaceSet, kPlaceWaitChair = 4, 5, 6, 8
local function HoldAtSceneStart(now, level, f)
  local h = P.hold
  if h and h.done then return false end
  if not h then
    if not f.set or (f.set.state ~= kSetUntidy and f.set.state ~= kSetTidying) then return false end
    -- STORY_PLAYER_HOLD_AFTER_SCENES = n: not before the level's nth scene
    -- has been filmed.
    if (level.scenes or 0) < (STORY_PLAYER_HOLD_AFTER_SCENES or 1) then return false end
    for _, a in ipairs(f.actors) do
      if a.state == kWaitScene and not a.working and a.place ~= -1 then
        for _, chair in ipairs(f.waitchair) do
          if chair.state == 1 and not Near(chair, a, 20) then
            local at = NextMoment(now)
            P.hold = { key = ActorKey(a), x = a.x, y = a.y, tx = chair.x, ty = chair.y, scene = level.scene, from = at }
            Say(string.format('at %d down %d %d', at, a.x, a.y))
            Say('note holding ' .. ActorKey(a) .. ' in state ' .. a.state .. ' at the end of scene ' .. level.scene ..
                ' in level ' .. tostring(P.levelKey) .. ' at ' .. level.playTime)
            Shot('hold_taken')
            P.lastTouch = at
            P.freeAt = at + 100
            return true
          end
        end
      end
    end
    return false
  end
  if not h.liftedAt then
    -- Over a second and a half to the chair, then small moves over it.
    local t = now - h.from
    local k = t >= 1500 and 1 or t / 1500
    local wiggle = (t >= 1500 and (now / 100) % 2 == 0) and 3 or 0
    local x, y = h.x + (h.tx - h.x) * k + wiggle, h.y + (h.ty - h.y) * k
    Say(string.format('at %d move %d %d', now + 1, x - x % 1, y - y % 1))
    P.freeAt = now + 100
    if level.scene ~= h.scene and not h.sceneAt then
      h.sceneAt = now
      Say('note scene ' .. level.scene .. ' came on with the actor held at ' .. level.playTime)
      Shot('hold_scene_on')
    end
    -- Lifted 2.5 s after the scene came on, or after a minute at most.
    if (h.sceneAt and now >= h.sceneAt + 2500) or now >= h.from + 60000 then
      Say(string.format('at %d up %d %d', now + 50, h.tx, h.ty))
      h.liftedAt = now + 50
      P.lastTouch = now + 50
      P.freeAt = now + 150
    end
    return true
  end
  if now < h.liftedAt + 4000 then return true end
  Shot('hold_lifted_later')
  local where = 'gone from the floor'
  for _, a in ipairs(f.actors) do
    -- The same actor waits at the door for another scene of the same role:
    -- the one held has come in.
    if ActorKey(a) == h.key and a.state ~= 1 then
      local onSet = a.place == kPlaceSet and f.set and Abs(a.x - f.set.x) <= f.set.w and Abs(a.y - f.set.y) <= f.set.h
      local chair = a.place == kPlaceWaitChair and Near(a, { x = h.tx, y = h.ty }, 30)
      where = onSet and 'on the set' or (chair and 'seated on the chair' or
              string.format('stranded at %d,%d (place %d, state %d)', a.x, a.y, a.place, a.state))
    end
  end
  Say('note the held actor ' .. h.key .. ' ' .. where)
  h.done = true
  P.endAt = now + 500
  P.endWhy = 'held actor looked at'
  return true
end

-- With STORY_PLAYER_HOLD_AT_SCENE_START, until an actor has been held the
-- player films a ready set only once an actor of a later scene waits for
-- it with its hourglass (at most a minute after the set was ready): the
-- next cast prepared first, as a player may.
local function CameraWaitsForTheNextCast(now, level, f)
  if not STORY_PLAYER_HOLD_AT_SCENE_START or P.hold then return false end
  if (level.scenes or 0) < (STORY_PLAYER_HOLD_AFTER_SCENES or 1) then return false end
  for _, a in ipairs(f.actors) do
    if a.state == kWaitScene then return false end
  end
  P.readySince = P.readySince or now
  return now < P.readySince + 60000
end

function P.Floor(now)
  local level = game_probe.level()
  if not level or level.ending then return false end
  local f = Floor()
  WatchFinale(level, f)
  local board = Board()
  LookAtFinaleBoard(level, board)
  if WatchBoard(level, board, f) then return true end
  if STORY_PLAYER_HOLD_AT_SCENE_START and HoldAtSceneStart(now, level, f) then return true end
  if f.set and f.set.state ~= 2 then P.readySince = nil end
  local queue = level.queue or 0
  local busyHands = (level.heldScripts or 0) + (level.heldFood or 0) + (level.heldDrinks or 0) + (level.heldOnions or 0) +
                    (level.heldOthers or 0)
  -- The hungry camera man asleep: a sandwich for him first.
  local hungry = f.hungryman
  -- The set ready: the camera man onto the camera.
  if f.set and f.set.state == 2 and hungry and hungry.state == 0 and f.camera and not Recently('film', now) and
     not CameraWaitsForTheNextCast(now, level, f) then
    Mark('film', now, 3000)
    Drag(now, hungry.x, hungry.y, f.camera.x, f.camera.y, 600)
    return true
  end
  -- A critic waiting at the door goes onto a free waiting chair; one who
  -- wants a sandwich is served.
  for _, c in ipairs(f.critic) do
    local key = 'critic' .. c.x .. c.y
    if c.state == 0 and not Recently('critic', now) then
      local chair = FreeStation(f.waitchair)
      if chair then
        Mark('critic', now, 3000)
        Drag(now, c.x, c.y, chair.x, chair.y, 400)
        return true
      end
    elseif c.state == 2 and (level.heldFood or 0) > 0 and queue < 3 and not Recently('criticfood', now) then
      Mark('criticfood', now, 4000)
      Tap(now, c.x, c.y, 300)
      return true
    elseif c.state == 2 and (level.heldFood or 0) == 0 and busyHands < 2 and queue < 2 and f.foodmaker[1] and
           not Recently('maker' .. f.foodmaker[1].x, now) then
      Mark('maker' .. f.foodmaker[1].x, now, f.foodmaker[1].state > 0 and 2000 or 6000)
      Tap(now, f.foodmaker[1].x, f.foodmaker[1].y, 300)
      return true
    end
  end
  -- A fan wants one actor's autograph: dragged onto that actor, once in a
  -- while (fans wait in a queue at the door, one over the other; one that
  -- stays is left for a while).
  for _, fan in ipairs(f.fan) do
    if fan.state == 0 and not Recently('fan', now) and not Recently('fan' .. fan.colour, now) then
      for _, a in ipairs(f.actors) do
        if a.actor == fan.colour and a.shown and a.state ~= 17 and not a.working then
          Mark('fan', now, 5000)
          Mark('fan' .. fan.colour, now, 20000)
          Drag(now, fan.x, fan.y, a.x, a.y, 400)
          return true
        end
      end
    end
  end
  -- An actor waiting for its scene at a station frees the station for
  -- others: onto a waiting chair.
  for _, a in ipairs(f.actors) do
    if a.state == kWaitScene and not a.working and a.place ~= -1 and not Recently(ActorKey(a), now) then
      local atStation = StationAt(f.hair, a) or StationAt(f.makeup, a) or StationAt(f.wardrobe, a)
      local chair = FreeStation(f.waitchair)
      if atStation and chair then
        Mark(ActorKey(a), now, 3000)
        Drag(now, a.x, a.y, chair.x, chair.y, 400)
        return true
      end
    end
  end
  -- A broken station: the camera man mends it.
  if hungry and hungry.state == 0 and not Recently('mend', now) then
    for _, kind in ipairs({ 'hair', 'makeup', 'wardrobe', 'waitchair' }) do
      for _, st in ipairs(f[kind]) do
        if st.colour == 1 then
          Mark('mend', now, 4000)
          Say('note mending the ' .. kind .. ' at ' .. level.playTime)
          Drag(now, hungry.x, hungry.y, st.x, st.y, 600)
          return true
        end
      end
    end
  end
  -- Aunt Dodir's alert for props.
  if f.dodir and f.dodir.state == 1 and not Recently('dodir', now) then
    Mark('dodir', now, 4000)
    Tap(now, ClearPoint(f.dodir, f.actors))
    P.freeAt = P.lastTouch + 400
    return true
  end
  if f.dodir and f.dodir.state == 4 and not Recently('dodirangry', now) then
    Mark('dodirangry', now, 6000)
    Tap(now, ClearPoint(f.dodir, f.actors))
    P.freeAt = P.lastTouch + 400
    return true
  end
  -- Actors: what each asks for.
  for _, a in ipairs(f.actors) do
    local key = ActorKey(a)
    if a.shown and not a.working and not Recently(key, now) and Serves(board, a) then
      local s = a.state
      if a.waiting and (s == kHair or s == kWardrobe or s == kMakeup) and queue < 3 and busyHands == 0 then
        Mark(key, now, 2500)
        Tap(now, a.x, a.y, 300)
        return true
      elseif s == kScript and queue < 3 then
        if (level.heldScripts or 0) > 0 then
          Mark(key, now, 2500)
          Tap(now, a.x, a.y, 300)
          return true
        elseif busyHands < 2 then
          -- The script of its colour (colours matched in a row score most);
          -- another only when the actor's hearts run low.
          local pick
          for _, sc in ipairs(f.scripts) do
            if sc.colour == a.colour then pick = sc end
          end
          if not pick and (a.hearts or 10) <= 6 then pick = f.scripts[1] end
          if pick and not Recently('script' .. pick.x, now) then
            Mark('script' .. pick.x, now, 2500)
            Mark(key, now, 2500)
            Tap(now, pick.x, pick.y, 250)
            Tap(now, a.x, a.y, 300)
            return true
          end
        end
      elseif (s == kHair or s == kWardrobe or s == kMakeup) and not a.waiting then
        local list = s == kHair and f.hair or s == kWardrobe and f.wardrobe or f.makeup
        local to = FreeStation(list)
        if to then
          Mark(key, now, 2500)
          Drag(now, a.x, a.y, to.x, to.y, 500)
          return true
        end
      elseif s == kFood or s == kDrink or s == kOnion then
        local held = s == kFood and level.heldFood or s == kDrink and level.heldDrinks or level.heldOnions
        local makers = s == kFood and f.foodmaker or s == kDrink and f.drinkmaker or f.onionmaker
        if (held or 0) > 0 and queue < 3 then
          Mark(key, now, 3000)
          Tap(now, a.x, a.y, 300)
          return true
        elseif busyHands < 2 and queue < 2 and makers[1] and not Recently('maker' .. makers[1].x, now) then
          Mark('maker' .. makers[1].x, now, makers[1].state > 0 and 2000 or 6000)
          Tap(now, makers[1].x, makers[1].y, 300)
          return true
        end
      end
    end
  end
  -- What she holds that nobody asks for goes into the bin.
  if busyHands > 0 and f.garbage[1] and not Recently('garbage', now) then
    local wants = { scripts = 0, food = 0, drinks = 0, onions = 0 }
    for _, a in ipairs(f.actors) do
      if Serves(board, a) then
        if a.state == kScript then wants.scripts = wants.scripts + 1 end
        if a.state == kFood then wants.food = wants.food + 1 end
        if a.state == kOnion then wants.onions = wants.onions + 1 end
        if a.shown then wants.drinks = wants.drinks + 1 end
      end
    end
    if hungry and hungry.state == 2 then wants.food = wants.food + 1 end
    for _, c in ipairs(f.critic) do
      if c.state == 2 then wants.food = wants.food + 1 end
    end
    -- A sandwich or a juice nobody wants yet is kept while a hand is free:
    -- someone will.
    local full = busyHands >= 2
    if ((level.heldScripts or 0) > 0 and wants.scripts == 0) or (full and (level.heldFood or 0) > 0 and wants.food == 0) or
       (full and (level.heldOnions or 0) > 0 and wants.onions == 0) or (level.heldOthers or 0) > 0 then
      Mark('garbage', now, 5000)
      Say(string.format('note the bin at %d: scripts %d food %d drinks %d onions %d others %d', level.playTime,
                        level.heldScripts or 0, level.heldFood or 0, level.heldDrinks or 0, level.heldOnions or 0,
                        level.heldOthers or 0))
      Tap(now, f.garbage[1].x, f.garbage[1].y, 400)
      return true
    end
  end
  -- The camera man asleep wants a sandwich.
  if hungry and hungry.state == 2 and not Recently('hungry', now) then
    if (level.heldFood or 0) > 0 and queue < 3 then
      Mark('hungry', now, 4000)
      Tap(now, hungry.x, hungry.y, 300)
      return true
    end
    local maker = f.foodmaker[1]
    if maker and busyHands < 2 and queue < 2 and not Recently('maker' .. maker.x, now) then
      Mark('maker' .. maker.x, now, maker.state > 0 and 2000 or 6000)
      Tap(now, maker.x, maker.y, 300)
      return true
    end
  end
  return false
end

-- No actor (by who she is, whatever role she plays) stands on the floor
-- twice at once: every frame a level is on the screen, the actors drawn on
-- it (those waiting at the door too) are counted by their actor record;
-- one seen twice is said, with the level, her name, her roles and the
-- moment.
P.floorFrames = 0
local function CheckNoActorTwice(level)
  P.floorFrames = P.floorFrames + 1
  local seen = {}
  for _, t in ipairs(game_probe.floor() or {}) do
    if t.what == 'actor' and t.visible and t.x > -40 and t.x < 520 and t.y > -40 and
       t.y < 400 then
      local first = seen[t.actor]
      if first then
        Once('twice' .. t.actor .. tostring(P.levelKey),
             string.format('the same actor twice on the floor: %s (actor %d) as roles %d and %d at %d,%d and %d,%d ' ..
                           'in level %s at %d', t.name or '?', t.actor, first.role, t.role, first.x, first.y, t.x, t.y,
                           game_probe.endGame() and 'end game' or tostring(P.levelKey), level.playTime))
      else
        seen[t.actor] = t
      end
    end
  end
end

-- The colour combos the floor shows: each score text that comes up saying
-- "Colour combo" ("Colour combo xN" for a combo of N, the bare words for 1)
-- is said with its length and what it rose over: the station nearest the
-- actor it names, with that station's place and a frame kept a moment
-- later, once the texts have risen clear of the station's counter, in
-- which the test reads the counter; "script" where no station stands near
-- (a script of the actor's colour). Only on the level the run stops after.
local kComboStations = { hair = true, makeup = true, wardrobe = true }
local kComboLookAfter = 1200
local function WatchCombos(level)
  if P.levelKey ~= P.stopAfter then return end
  P.comboShots = P.comboShots or {}
  for i = #P.comboShots, 1, -1 do
    if level.playTime >= P.comboShots[i].at then
      Shot(P.comboShots[i].name)
      table.remove(P.comboShots, i)
    end
  end
  local shown = {}
  for _, t in ipairs(game_probe.texts() or {}) do
    shown[t.id] = true
    if not (P.textsShown or {})[t.id] and string.find(t.text, 'Colour combo', 1, true) then
      local n = tonumber(string.match(t.text, ' x(%d+)$') or '1')
      local station, best = nil, 40
      for _, thing in ipairs(game_probe.floor() or {}) do
        if kComboStations[thing.what] then
          local d = Max(Abs(thing.x - t.x), Abs(thing.y - t.y))
          if d <= best then station, best = thing, d end
        end
      end
      P.combos = (P.combos or 0) + 1
      local key = string.gsub(tostring(P.levelKey), ' ', '_')
      if station then
        local shot = 'combo_' .. key .. '_' .. P.combos
        table.insert(P.comboShots, { name = shot, at = level.playTime + kComboLookAfter })
        Say(string.format('note combo %d %s %d %d %s at %d', n, station.what, station.x, station.y, shot,
                          level.playTime))
      else
        Say(string.format('note combo %d script at %d', n, level.playTime))
      end
    end
  end
  P.textsShown = shown
end

-- ---- Each pass

function P.Think(now)
  if P.ended then return end
  -- The script's loop passes several times a frame: one look a frame.
  if now == P.lastLook then return end
  P.lastLook = now
  local shown = game_probe.level()
  if shown and game_probe.topModal() == 'game' then
    CheckNoActorTwice(shown)
    WatchCombos(shown)
  end
  if P.endAt then
    if now >= P.endAt then
      Say('end ' .. P.endWhy)
      P.ended = true
    end
    return
  end
  if now < P.freeAt then return end
  local top = game_probe.topModal()
  if top ~= P.top then
    Say('note screen ' .. tostring(top) .. ' at ' .. now)
    if STORY_PLAYER_SHOOT_SCREENS then P.screenShot = { name = 'screen_' .. tostring(top), at = now + 1500 } end
  end
  if P.screenShot and now >= P.screenShot.at then
    Shot(P.screenShot.name)
    P.screenShot = nil
  end
  P.top = top
  local level = game_probe.level()
  local ending = game_probe.endGame()
  if ending and top == 'game' then
    if not P.endGameSeen then
      P.endGameSeen = true
      Say('note the end game at ' .. now)
    end
    if ending.creditsFinished then Shot('end_credits') end
    -- The onion's lesson, when an actor first asks for one there: its Got
    -- it (Finish, the screen's Skip there, is left alone).
    for _, b in ipairs(game_probe.tutorial() or {}) do
      if b.tutorial ~= 'main' and not Recently('lesson' .. b.name, now) then
        Mark('lesson' .. b.name, now, 1500)
        Say('note the ' .. b.tutorial .. ' lesson in the end game at ' .. now)
        Tap(now, b.x, b.y, 500)
        break
      end
    end
    return
  end
  if level and top == 'game' then
    local key = (level.location + 1) .. ' ' .. (level.index + 1)
    if key ~= P.playing then
      -- A new play: the next level, or the same one again after its card.
      P.playing = key
      P.levelKey = key
      P.plays[key] = (P.plays[key] or 0) + 1
      P.studio = level.location + 1
      P.climaxStep = nil
      P.finaleAt = nil
      Say('note playing ' .. key .. (P.plays[key] > 1 and (' again (play ' .. P.plays[key] .. ')') or ''))
    end
    P.levelMs = level.playTime
    if STORY_PLAYER_LOOK_EVERY and level.playTime >= (P.nextLook or 0) then
      P.nextLook = level.playTime - level.playTime % STORY_PLAYER_LOOK_EVERY + STORY_PLAYER_LOOK_EVERY
      Shot('floor_' .. string.gsub(key, ' ', '_') .. '_' .. string.format('%06d', level.playTime))
    end
    if STORY_PLAYER_DUMP_EVERY and level.playTime >= (P.nextDump or 0) then
      P.nextDump = level.playTime - level.playTime % STORY_PLAYER_DUMP_EVERY + STORY_PLAYER_DUMP_EVERY
      local parts = {}
      for _, t in ipairs(game_probe.floor() or {}) do
        if t.what ~= 'waitchair' and t.what ~= 'hair' and t.what ~= 'makeup' and t.what ~= 'wardrobe' and t.what ~= 'actorchair' and t.what ~= 'garbage' then
          table.insert(parts, string.format('%s@%d,%d s%d c%d', t.what, t.x, t.y, t.state, t.colour))
        end
      end
      Say('note dump ' .. level.playTime .. ' scene ' .. tostring(level.scene) .. ' score ' .. tostring(level.score) .. ': ' .. table.concat(parts, '; '))
    end
    if Lessons(now) then return end
    -- STORY_PLAYER_IDLE_FIRST: the first play of each level is left to
    -- itself, lost by waiting; Retry plays it again.
    if STORY_PLAYER_IDLE_FIRST and P.plays[key] == 1 then return end
    P.Floor(now)
    return
  end
  Menus(now, top)
end

local handle = HandleGetMessage
function HandleGetMessage(...)
  local now = GetTimer()
  local ok, err = pcall(P.Think, now)
  if not ok then Once('error' .. tostring(err), 'error ' .. tostring(err)) end
  if Floor100(now) ~= P.lastTick then
    P.lastTick = Floor100(now)
    print('player: tick ' .. now)
  end
  return handle(...)
end
