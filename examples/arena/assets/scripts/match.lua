-- One match, from the login to the settlement.
local session = require("session")
local screens = require("screens")
local Program = Arena.Program
local data = GlobalData.Instance

local kCampNames = {[Camps["红方"]] = "red", [Camps["蓝方"]] = "blue"}

local function Say(format, ...) Program.Say(format:format(...)) end

function Remote.LineUp(room) screens.ShowLineUp(room) end

-- Shows the kick-off, each goal and the time, and prints them too, the time every five seconds.
local function Report(operations, rules)
  local goals, lastSecond, scorer = 0, nil, nil

  operations.StartGameEvent = function()
    Say("kick-off: %s plays for %s", data.PlayerName, kCampNames[data.Camps])
    screens.ShowKickOff()
  end

  -- A goal has no scorer when nobody of its camp has touched the ball, so goals are counted by the score.
  rules.SettlementEvent = function(_, name) scorer = name end

  operations.UpdateTimeEvent = function(left)
    if operations.Result then return end
    local time = ("%d:%02d"):format(left.Minute, left.Second)
    local line = ("%s  red %d blue %d"):format(time, data.RedScore, data.BlueScore)
    screens.ShowTime(time)
    if data.RedScore + data.BlueScore > goals then
      Say("%s  goal%s", line, scorer and " by " .. scorer or "")
      screens.ShowGoal(scorer)
      goals, scorer = data.RedScore + data.BlueScore, nil
    elseif left.Second ~= lastSecond and left.Second % 5 == 0 then
      Say("%s", line)
    end
    lastSecond = left.Second
  end
end

local match = {}

function match.Play()
  await(App.FileSystem.Instance:LoadSceneAsync("Scenes/Match.scene"))
  screens.ShowWaiting()
  InitECS.Init()
  local operations = LockStepOperationSystem.Instance
  Report(operations, GameGMSystem.Instance)

  session.Login()
  Say("waiting for the other players")
  waitUntil(function() return operations.Result ~= nil or session.agreed ~= nil end)

  local result = operations.Result or error("the match has ended without this client", 0)
  Say("match over: red %d blue %d frames %d state %016x", result.redScore, result.blueScore, result.frame,
      result.stateHash)
  if not session.AwaitVerdict() then error("the players' settlements differ", 0) end
  screens.ShowResult()
end

return match
