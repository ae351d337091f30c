-- The connection to the game server, and the calls that pass between the two.
local Program = Arena.Program
local manager = Net.Component.ClientManager.Instance
local client = manager.client

local session = {}

-- Without its server the game cannot go on, since the other players do.
local function FailOn(event, reason)
  event:Add(function() Program.Fail(reason:format(client.host, client.port)) end)
end

FailOn(client.OnConnectFailedHandle, "no server answers at %s:%d; is it running, and with the same --transport?")
FailOn(client.OnConnectLostHandle, "lost the server at %s:%d")
FailOn(client.OnBlockConnectionHandle, "the server at %s:%d is full")
FailOn(client.OnExceededNumberHandle, "too many clients are waiting for the server at %s:%d")

function Remote.Refused(reason) Program.Fail("the server refused the login: " .. reason) end

function Remote.MatchOver(agreed) session.agreed = agreed end

function session.Connect()
  local connected = false
  manager:Connect(function() connected = true end)
  waitUntil(function() return connected end)
end

-- Enters for a match, whose first list may follow at once. The secret, which the data folder keeps, lets this client
-- alone take its seat back after a loss, while the server still holds it, also when it is started again.
function session.Login()
  session.agreed = nil
  manager:SendRT("Login", GlobalData.Instance.PlayerName, Program.Secret)
end

-- Whether all players' settlements were the same. A client that quits before this may not have delivered its own.
function session.AwaitVerdict()
  waitUntil(function() return session.agreed ~= nil end)
  return session.agreed
end

return session
