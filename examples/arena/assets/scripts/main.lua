-- Runs once the update has finished. docs/scripting.md lists what a script can call.
local session = require("session")
local match = require("match")

local succeeded, reason = pcall(function()
  AudioManager.Instance:Init()
  session.Connect()
  match.Play()
end)
if succeeded then Arena.Program.Succeed() else Arena.Program.Fail(tostring(reason)) end
