-- What the player sees and hears around the match. Nothing here changes the match.
if Arena.Program.Headless then
  local function DoNothing() end
  return setmetatable({}, {__index = function() return DoNothing end})
end

local data = GlobalData.Instance

local kBannerSeconds = 2
local kResultSeconds = 20
local kGold = Host.Color(1, 0.89, 0.48, 1)
local kRed = {name = "red", score = "RedScore", goal = "TheGoalPoints/红方",
              plate = Host.Color(0.85, 0.2, 0.22, 1), ink = Host.Color(1, 0.8, 0.78, 1)}
local kBlue = {name = "blue", score = "BlueScore", goal = "TheGoalPoints/蓝方",
               plate = Host.Color(0.18, 0.42, 0.9, 1), ink = Host.Color(0.76, 0.87, 1, 1)}

-- The local camp, and the other.
local function Sides()
  if data.Camps == Camps["红方"] then return kRed, kBlue end
  return kBlue, kRed
end

local function Play(event) AudioManager.Instance:PlayAudio("event:/" .. event) end

local function ShowOnChip(page, path, text, camp)
  page:Get(path .. "/Label", "Text").text = text
  page:Get(path, "Image").color = camp.plate
end

local function ShowScores(page, folder)
  local ours, theirs = Sides()
  ShowOnChip(page, folder .. "Ours", tostring(data[ours.score]), ours)
  ShowOnChip(page, folder .. "Theirs", tostring(data[theirs.score]), theirs)
end

-- Gives the object that has the label's text.
local function AddLabel(template, followed)
  local overlay = LACanvas.Instance
  local label = Host.Scene.Instantiate(App.FileSystem.Instance:LoadTemplate(template), overlay:GetLaNode(false))
  overlay:RegisterLayerItems(label, followed, false)
  return label:Find("Name")
end

local function LabelPlayers()
  local position = 0
  for id, player in pairs(GameGMSystem.Instance.PlayerStates) do
    local label = AddLabel("View/NameLabel.prefab", Host.Scene.Find(position .. "_Node"))
    local text = label:GetComponent("Text")
    text.text, text.color = player.Name, (player.Camp == Camps["红方"] and kRed or kBlue).ink
    if id == data.LocalPlayerPartID then text.color, label.localPosition = kGold, {y = 52} end
    position = position + 1
  end
end

local Hud = class(Page)

function Hud:OnWake()
  local ours = Sides()
  local charge = self:Get("Charge", "Slider")
  LockStepOperationSystem.Instance.XuLiEvent = function(progress) charge.value = progress end
  ShowOnChip(self, "Camp", ("You are %s: attack to the right →"):format(ours.name), ours)
  LabelPlayers()
  AddLabel("View/GoalLabel.prefab", Host.Scene.Find(ours.goal))
end

function Hud:OnFrame()
  ShowScores(self, "Clock/")
  self:Get("Banner").active = Host.Engine.seconds < (self.bannerEnd or 0)
end

function Hud:Announce(headline, detail, color)
  local text = self:Get("Banner", "Text")
  text.text, text.color = headline, color
  self:Get("Banner/Detail", "Text").text = detail
  self.bannerEnd = Host.Engine.seconds + kBannerSeconds
end

local LineUp = class(Page)

-- The match's set-up takes the players' skins off the stands for the pitch, so the stands go before they are bare.
function LineUp:OnFrame()
  local players, rules = self:Get("Players"), GameGMSystem.Instance
  if players.active and rules and rules.PlayerStates then
    players.active = false
    PlayersShowGM.Instance:OnOffPlayersShow(false)
  end
end

local screens = {}
local lineUp, hud

function screens.ShowWaiting() lineUp, hud = LineUp:Open("Pages/LineUp.prefab"), nil end

function screens.ShowLineUp(room)
  local show = PlayersShowGM.Instance
  show:OnOffPlayersShow(true)
  show:Init(room, true)
  lineUp:Get("Players", "Image").texture = show:Get_CameraRenderTexture()
  lineUp:Get("Players").active = true
  lineUp:Get("Status", "Text").text = "The match is about to begin"
end

function screens.ShowKickOff()
  PlayersShowGM.Instance:OnOffPlayersShow(false)
  lineUp:Close()
  Play("背景音乐/比赛")
  hud = Hud:Open("Pages/Hud.prefab")
  hud:Announce("Kick-off!", "You have the gold ring", kGold)
end

function screens.ShowTime(text)
  if hud then hud:Get("Clock/Label", "Text").text = text end
end

function screens.ShowGoal(scorer)
  Play("音效/战斗音效/进球")
  if hud then hud:Announce("Goal!", scorer and "by " .. scorer or "", kGold) end
end

-- Returns when the player leaves, or has had ample time to.
function screens.ShowResult()
  if hud then hud:Close() end
  local page = Page:Open("Pages/Result.prefab")
  local ours, theirs = Sides()
  local lead = data[ours.score] - data[theirs.score]
  page:Get("Verdict", "Text").text = lead > 0 and "You win!" or lead < 0 and "You lose" or "A draw"
  page:Get("Goals", "Text").text = ("Your goals: %d"):format(data.MyGoals)
  ShowScores(page, "")

  local leaveAt = Host.Engine.seconds + kResultSeconds
  page:Get("Leave", "Button").Clicked:Add(function()
    Play("音效/UI音效/点击")
    leaveAt = 0
  end)
  waitUntil(function() return Host.Engine.seconds >= leaveAt end)
end

return screens
