/*
 * Runs Lua snippets against the core that the game itself starts with, and checks from both sides
 * that values, callbacks, remote calls, timers, the match and the pages get across. The fixture
 * builds that core on a test engine and defines the globals `Models`, `Share`, `manager` and
 * `spawn`. All snippets of a test share one interpreter, so a global set in one is there in the
 * next, while C++ acts in between through `rig` or the game's singletons. `TearDown` rejects any
 * error left in the log, so a test that provokes one has to take it out first.
 */
#include <gmock/gmock.h>

#include <cctype>
#include <set>
#include <thread>

#include "game/boot/AppStartup.h"
#include "game/boot/GameTypes.h"
#include "game/shell/utilities/Texte.h"
#include "net/client/components/NetEvent.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Pointer.h"
#include "platform/os/File.h"
#include "platform/reflect/Registry.h"
#include "platform/script/Reach.h"
#include "support/LogCapture.h"
#include "support/MatchRig.h"
#include "support/ScriptChecks.h"

namespace {

using Net::Share::RPCModel;
using Testing::MatchRig;

// Splits at everything but letters, digits and underscores: "data.Camps = 50;" gives "data",
// "Camps", "50" and an empty word, which comes from neighbouring separators and matches no name. A
// word enters the set when a separator follows it.
std::set<std::string> WordsOf(std::string_view text) {
  std::set<std::string> words;
  std::string word;
  for (const char letter : text) {
    // The cast matters for the bytes of non-ASCII text: `isalnum` is undefined for a negative
    // `char`.
    if (std::isalnum(static_cast<unsigned char>(letter)) != 0 || letter == '_') {
      word += letter;
    } else {
      words.insert(std::exchange(word, {}));
    }
  }
  return words;
}

/// The game's framework and script host, on a client without a server.
class ScriptInterface : public testing::Test {
 protected:
  // The order counts: types are registered before the core is created, and `main.lua` exists,
  // empty, before the core runs it. Only then is there an interpreter to take the checks and the
  // shared globals.
  ScriptInterface() {
    RegisterGameTypes();
    rig.host.WriteAsset("scripts/main.lua", "");
    App::Core& core = Pimsel::Example::AppStartup::CreateCore();
    core.Run().Result();
    // Templates that no test writes, such as View/Camera.prefab, are found through these roots.
    Host::Assets::Current().SetRoots({rig.host.folder / "built-in", ARENA_ASSETS});
    script = &core.Get<Script::Interpreter>();
    Testing::InstallChecks(*script);
    Passes(R"(
      Models, Share = TolkServer.Models, Net.Share
      manager = Net.Component.ClientManager.Instance
      function spawn(path) return Host.Scene.Instantiate(App.FileSystem.Instance:LoadTemplate(path)) end)");
  }

  // Taking the errors also empties the list, so what a test has already taken is not reported
  // here.
  void TearDown() override { EXPECT_THAT(rig.host.log.TakeErrors(), testing::IsEmpty()); }

  // A snippet may wait for frames. Names it sets without `local` outlive it, which the tests with
  // several snippets depend on.
  void Passes(std::string_view source, std::vector<Boxed> arguments = {}) {
    Testing::ExpectScriptPasses(rig.host, *script, source, std::move(arguments));
  }

  MatchRig rig;
  // Owned by the core, and set once that has run.
  Script::Interpreter* script = nullptr;
};

// Walks the reflected types and asks for the name of each type, member and method that scripts may
// use. A name counts wherever it stands in the guide, not just beside its type. The expectations
// do not stop the loop, so one run lists everything that is lacking.
TEST_F(ScriptInterface, TheGuideNamesAllThatIsWithinReach) {
  const std::set<std::string> words = WordsOf(AsText(Os::ReadFile(SCRIPTING_GUIDE)));
  const auto expectNamed = [&](const Reflect::Type& type, std::string_view name) {
    EXPECT_TRUE(words.contains(std::string(name))) << "docs/scripting.md lacks " << name << " of " << type.FullName();
  };
  for (const Reflect::Module& module : Reflect::Modules()) {
    for (const Reflect::Type* type : module.types) {
      // The members of a type that scripts cannot reach are not asked for either.
      if (!Script::IsScripted(*type)) continue;
      expectNamed(*type, type->Name());
      for (const Reflect::Member* member : type->Members()) {
        if (Script::IsScripted(*member)) expectNamed(*type, member->Name());
      }
      for (const auto& method : type->Methods()) {
        if (Script::IsScripted(*method)) expectNamed(*type, method->Name());
      }
    }
  }
}

// Values set from Lua are read back in C++ below, which proves that both sides hold the same
// `GlobalData`. `Texte.txt` gives back 32 characters, not the 6 assigned. `frames` starts at 10
// and must hit 13 exactly: a function called twice per frame would go 10, 12, 14 and the wait
// would never end. `picture` begins as "untold", so nil proves that the callback was called
// without a texture.
TEST_F(ScriptInterface, Shell) {
  // Set before the snippet assigns `Texte.txt`.
  Texte::secrets = {.saltPieces = {"pepper"}};
  Passes(R"(
    local data = GlobalData.Instance
    data.PlayerName, data.Camps, data.SyncSceneTime = "Ada", Camps["蓝方"], 50
    fails("no member Ip", function() return data.Ip end)

    Texte.txt = "secret"
    same(#Texte.txt, 32)

    AudioManager.Instance:SetSoundVoulme(0.25)
    same(AudioManager.Instance.mSoundVoulme, 0.25)
    same(AudioManager.Instance:CreateInstance("").IsValid, false)
    same(AudioManager.Instance:PlayAudio(nil).IsValid, false)

    local frames = 0
    MainProjectCall.Instance:StartCall(function() frames = 10 end)
    MainProjectCall.Instance:RegisterUpdateEvent(function() frames = frames + 1 end)
    waitUntil(function() return frames == 13 end)

    local picture = "untold"
    LocalFile.LoadingLocalImages("absent.png", function(texture) picture = texture end)
    same(picture, nil)
    same(LocalFile.GetFile(LocalFile.FileType.Texture, "Avatar"), nil))");
  EXPECT_EQ(GlobalData::Instance().PlayerName, "Ada");
  EXPECT_EQ(GlobalData::Instance().Camps, Camps::蓝方);
  EXPECT_EQ(GlobalData::Instance().SyncSceneTime, 50);
}

// The first frame adds "ab". In the second, "a" makes it "aba", the assertion fails and "b" is not
// reached. The third adds "ab" again, which gives "abaab": the failure costs the rest of its own
// frame, but both functions stay registered. The `wait()` in the first function does not hold up
// the second. An error inside `StartCall`, by contrast, goes straight to the caller.
TEST_F(ScriptInterface, AFailingPerFrameFunctionEndsThatFramesPass) {
  Passes(R"(
    local host, calls = MainProjectCall.Instance, ""
    fails("at once", host.StartCall, host, function() error("at once") end)
    host:RegisterUpdateEvent(nil)
    host:RegisterUpdateEvent(function() calls = calls .. "a" assert(calls ~= "aba", "second frame") wait() end)
    host:RegisterUpdateEvent(function() calls = calls .. "b" end)
    waitUntil(function() return #calls >= 5 end)
    same(calls, "abaab"))");
  // Exactly one error is expected, and taking it keeps `TearDown` content.
  EXPECT_THAT(rig.host.log.TakeErrors(), testing::ElementsAre(testing::HasSubstr("second frame")));
  // The two functions are still registered when the interpreter stops. One more frame must pass
  // without an error, which `TearDown` then checks.
  script->Stop();
  rig.host.Step();
}

// Counts how often each kind of timed call runs. Half a second leaves room for surplus calls, so
// the totals also show that the repeating kinds stop by themselves: "repeated" after its 3 rounds,
// "polled" once its function returns true at the second call. A callback that never ran leaves nil
// in the table, and the comparison fails.
TEST_F(ScriptInterface, TimedWork) {
  Net::Client::NetEvent::Context = nullptr;
  Passes(R"(
    local events, host, done = Net.Client.NetEvent, MainProjectCall.Instance, {}
    local function note(name) done[name] = (done[name] or 0) + 1 end
    events.AddContextEvent(1, note, "context")
    events.AddCoroutineEvent(host, 50, function() note("delayed") end)
    events.AddCoroutineEvent(host, 50, function() note("each") end, function() note("end") end)
    events.AddCoroutineEvent(host, 0.05, 3, note, "repeated")
    events.AddCoroutineEvent(host, function() note("polled") return done.polled == 2 end)
    wait(0.5)
    waitUntil(function() return done.context end)
    same(table.concat({done.delayed, done.each, done["end"], done.repeated, done.polled}, " "), "1 3 1 3 2"))");
}

// Each callback refers to the object that stores it, a ring through native memory that Lua's
// collector cannot see into. It opens only if the native side drops its callbacks when the page is
// destroyed or `InitECS.Init` replaces the systems. `kept` has weak keys, so it watches the
// callbacks without keeping them alive. The work sits in a function of its own so that no local
// still refers to the page, and several frames with a collection each let the destruction finish.
TEST_F(ScriptInterface, WhatHasEndedLetsGoOfTheFunctionsThatReferToIt) {
  rig.host.WriteAsset("Page.prefab", R"({"Button": {}, "Slider": {}, "InputField": {}, "OnPointerEnterAnim": {}})");
  Passes(R"(
    local kept = setmetatable({}, {__mode = "k"})
    local function holding(owner)
      local callback = function() return owner end
      kept[callback] = true
      return callback
    end
    await(async(function()
      local page = spawn("Page.prefab")
      for name, event in pairs{Button = "Clicked", Slider = "Changed", InputField = "Submitted"} do
        page:GetComponent(name)[event]:Add(holding(page:GetComponent(name)))
      end
      page:GetComponent("OnPointerEnterAnim").OnExit = holding(page:GetComponent("OnPointerEnterAnim"))
      page:Destroy()
      InitECS.Init()
      LockStepOperationSystem.Instance.PlayEvent = holding(LockStepOperationSystem.Instance)
      GameGMSystem.Instance.MyGoalsEvrnt = holding(GameGMSystem.Instance)
      InitECS.Init()
    end))
    for _ = 1, 5 do wait() collectgarbage() end
    same(next(kept), nil))");
}

// Four ways lead to `hear`: a named remote function, one registered under mask 7, a method invoked
// directly and a queued buffer. `heard`, `hook` and `state` are globals because the second snippet
// reads them after C++ has delivered its calls. `hook` is set only by a call with two parameters,
// so it names "Greet" and not the call by mask, which has one.
TEST_F(ScriptInterface, RemoteCallsAndTheirTables) {
  const Testing::LogCapture log;
  Passes(R"(
    heard = {}
    local function hear(...) heard[#heard + 1] = table.concat({...}, " ") end
    function Remote.Greet(name, number) hear(name, number) end
    rpc("Masked", hear, 0, 7)
    manager.client.AddRpcBufferEvent = function(model) if #model.pars == 2 then hook = model.func end end
    manager.client.StateChangeEvent = function(new) state = new end
    manager.client.NetworkState = "ConnectLost"

    local methods = Share.MyDictionary(String, List(Share.RPCMethod))()
    methods:Add("Local", {})
    methods:Item("Local"):Add(Share.RPCMethod(nil, method("Local", hear), Share.RPCFun(3).cmd))
    assert(methods:ContainsKey("Local") and not methods:TryGetValue("Other"))
    local lists = methods.Values:GetEnumerator()
    while lists:MoveNext() do
      local entry = lists.Current[1]
      entry:Invoke(entry.method.Name, entry.cmd)
      Share.RevdBuffer(nil, entry.method, {"queued"}):Invoke()
    end

    local names = Share.MyDictionary(ushort, String)()
    names:Add(7, "Masked")
    same(select(2, names:TryGetValue(7)), "Masked")

    manager.client:AddOperation(Share.Operation(53))
    Net.Event.NDebug.LogError("from the script")
    local due
    Net.Event.EventSystem.AddEvent(1, function(value) due = value end, "state")
    waitUntil(function() return due == "state" end))");
  // The operation that the snippet added is taken from the client itself, so it got through with
  // its number, 53.
  EXPECT_EQ(rig.client->TakeOperations().at(0).Cmd, 53);
  EXPECT_TRUE(log.Has("from the script"));

  // Calls are added from a thread other than the script's. The temporary thread is joined at once,
  // so both are in the buffer before the next snippet waits a frame for them.
  std::jthread([&] {
    RPCModel call;
    call.func = "Greet";
    call.pars = BoxAll("Ada", std::uint8_t{2});
    rig.client->AddRpcBuffer(call);
    // Cleared so that the second call carries no name and can be found by its mask alone.
    call = {};
    call.methodMask = 7;
    call.pars = BoxAll("by mask");
    rig.client->AddRpcBuffer(call);
  }).join();
  // The direct calls come first because they ran within the first snippet. "Ada 2" shows that the
  // small unsigned number arrives as an integer, not as 2.0.
  Passes(R"(
    wait()
    same(table.concat(heard, ", "), "Local 3, queued, Ada 2, by mask")
    same(hook, "Greet")
    same(state, Share.NetworkState.ConnectLost))");
}

// Lua has one `SendRT` name for several native forms: with or without a leading command number,
// and with any number of parameters. The recorder stands in for the connection and shows what each
// call became.
TEST_F(ScriptInterface, SendsPickTheirFormFromTheArguments) {
  /// Keeps what would be sent.
  struct Recorder final : Net::Client::ClientBase {
    // Called here because a virtual call made from the base's destructor would no longer reach
    // this `Close`.
    ~Recorder() override { CloseForGood(); }
    void Close(bool, int) override {}
    // The command is dropped, so the expectation compares names and parameters only.
    void SendRT(std::uint8_t, const std::string& func, std::vector<Boxed> pars) override {
      sent.emplace_back(func, pars);
    }

    std::vector<std::pair<std::string, std::vector<Boxed>>> sent;
  };
  const auto recorder = std::make_shared<Recorder>();
  // Both `manager:SendRT` and `manager.client` lead to the recorder from here on. The test keeps
  // its own share in order to read `sent` afterwards.
  Net::Component::ClientManager::Instance()->SetClient(recorder);
  Passes(R"(
    manager:SendRT("Ready")
    manager:SendRT("Login", "Ada", "secret")
    manager.client:SendRT(2, "Pick", byte(1), 0.5))");
  using testing::Pair;
  // The types count as well as the values: `byte(1)` must arrive as an 8-bit number and 0.5 as a
  // `float`.
  EXPECT_THAT(recorder->sent, testing::ElementsAre(Pair("Ready", BoxAll()), Pair("Login", BoxAll("Ada", "secret")),
                                                   Pair("Pick", BoxAll(std::uint8_t{1}, 0.5F))));
}

// Builds models from plain Lua tables, nested ones included. An enumeration accepts the name of
// its value, lists are indexed from 1, and dictionaries are written as lists of `Key` and `Value`.
// The time stamp 1 << 40 does not fit into 32 bits, so it would come back changed if it were
// narrowed on the way.
TEST_F(ScriptInterface, DataModels) {
  Passes(R"(
    local ada = Models.PlayerInfo{PlayerID = "a1", Name = "Ada", PlayerState_ = "在线", RunkRankings = 3}
    same(ada.PlayerState_, Models.PlayerState["在线"])
    fails("no member RunkScore", function() return ada.RunkScore end)
    same(Models.PlayerInfos{PlayerInfos_ = {ada}}.PlayerInfos_[1].Name, "Ada")

    local chats = Models.PrivacyChatDatas{ChatDatas = {{PlayerID = "a1", Content = "hi", TimeStamp = 1 << 40}}}
    same(chats.ChatDatas[1].TimeStamp, 1 << 40)
    same(Models.UnreadRecord{UnreadPlayerID = {"a1"}}.UnreadPlayerID[1], "a1")
    same(Models.SkinInfo{CurrentSkin = 1, ObtainSkins = {0, 1}}.ObtainSkins.Count, 2)

    local result = Models.SettlementInfos{SettlementInfos_ = {{Key = 1, Value = {Goal = 2, Score = 30}}},
                                          PlayerInfos = {{Key = 1, Value = ada}}}
    same(result.SettlementInfos_[1].Value.Score, 30)
    same(result.PlayerInfos[1].Value.RunkRankings, 3))");
}

TEST_F(ScriptInterface, TheMatch) {
  // Keeps hold of a system that the new match replaces. Asked for its players later, it must
  // answer nil.
  Passes("InitECS.Init() earlier = GameGMSystem.Instance");
  rig.NewMatch(0);
  // The callbacks have to be set before the match is played, since `started`, `left` and `charge`
  // are filled while it runs.
  Passes(R"(
    same(earlier.PlayerStates, nil)
    local match = LockStepOperationSystem.Instance
    match.StartGameEvent = function() started = true end
    match.UpdateTimeEvent = function(time) left = time end
    match.XuLiEvent = function(progress) charge = progress end
    match.PlayEvent, match.DoubleHitEvent = function() end, function() end
    GameGMSystem.Instance.SettlementEvent, GameGMSystem.Instance.MyGoalsEvrnt = function() end, function() end)");
  rig.PlayByComputers(2, 20);
  // `PlayerStates` may be changed in place but not replaced. The label stays registered for one
  // frame before it is written off, so the canvas handles it at least once, following a node that
  // the match has put into the scene.
  Passes(R"(
    assert(started and charge > 0 and left.Minute == 0)
    same(LockStepOperationSystem.Instance.IsSpectators, false)
    same(LockStepOperationSystem.Instance.Result.redScore, GlobalData.Instance.RedScore)
    local names = {}
    for _, state in pairs(GameGMSystem.Instance.PlayerStates) do names[state.Camp] = state.Name end
    same(names[Camps["蓝方"]], "player 200")
    GameGMSystem.Instance.PlayerStates:Remove(200)
    same(#GameGMSystem.Instance.PlayerStates, 2)
    fails("cannot be set", function() GameGMSystem.Instance.PlayerStates = nil end)

    spawn("View/Camera.prefab")
    spawn("View/Overlay.prefab")
    local label = spawn("View/NameLabel.prefab")
    label:SetParent(LACanvas.Instance:GetLaNode(false))
    LACanvas.Instance:RegisterLayerItems(label, assert(Host.Scene.Find("1_Node")), false)
    wait()
    LACanvas.Instance:WriteOffLayerItems(label))");
}

TEST_F(ScriptInterface, ThePlayersDisplayOnAPage) {
  // Set first, because the snippet passes `manager.Identify` as the identity of the room's player.
  rig.client->Identify = "me";
  rig.host.WriteAsset("Room.prefab", R"({"name": "Room", "Canvas": {}, "App.UiPage": {}, "children": [
    {"name": "Picture", "Image": {}, "OnPointerClick": {}, "OnPointerEnterAnim": {}, "OnMouseDrag": {}}]})");
  // `OnWake` is defined before `Open`, which triggers it. A function read from one event can be
  // stored in another, and `hover.OnExit` can be called with a plain table in place of a pointer
  // event; "4.0" shows that x went through a float. Closing takes effect over the following
  // frames, hence the two waits before the owner must be gone.
  Passes(R"(
    spawn("View/PlayersShow.prefab")
    local display = PlayersShowGM.Instance
    display:Init({_RoomPlayerInfos = {{Identify = manager.Identify, PID = 0, SkinID = 1, IsReady = true}}}, true)
    display:OnOffPlayersShow(true)
    display:InitSkinShow{0, 1}
    same(#display:Get_SkinCameraCameraRenderTextures(), 3)

    local Room = class(Page)
    function Room:OnWake() self:Get("Picture", "Image").texture = display:Get_CameraRenderTexture() end
    local room = Room:Open("Room.prefab")
    same(room:Get("Picture", "Image").texture, display:Get_CameraRenderTexture())

    local seen = ""
    local click, hover = room:Get("Picture", "OnPointerClick"), room:Get("Picture", "OnPointerEnterAnim")
    click.OnClick = function(event) seen = seen .. event.position.x end
    hover.OnEnter, hover.OnExit, hover.OnClick = click.OnClick, click.OnClick, click.OnClick
    hover.OnExit{position = {x = 4}}
    same(seen, "4.0")
    fails("no member OnDrag", function() room:Get("Picture", "OnMouseDrag").OnDrag = print end)

    room:Close()
    wait() wait()
    assert(not alive(room.owner)))");
}

}  // namespace
