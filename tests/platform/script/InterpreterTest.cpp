/*
 * Runs Lua scripts against C++ objects and checks both sides of the border. The fixture builds an
 * engine and a core, registers the Lab types and hands scripts one shared Bench as the global
 * bench. Most tests pass a script to Passes, whose Lua helpers same and fails do the checking, and
 * then inspect the Bench, returned tasks or the log from C++. Tasks and waits move on as the host
 * steps, so the order of steps and checks matters.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/app/AppTypes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/script/BaseClasses.h"
#include "platform/script/Interpreter.h"
#include "support/ScriptChecks.h"

namespace {

using Reflect::Scripted;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

enum class Side : std::uint8_t { Left, Right };

void Describe(Reflect::TypeBuilder<Side>& type) {
  type.Enum("Lab.Side", Scripted()).Enumerator("Left", Side::Left).Enumerator("Right", Side::Right);
}

// Scripts can build a Link from a table, nested tables included, through its recursive next field.
struct Link {
  std::int32_t weight = 0;
  std::shared_ptr<Link> next;

  static void Describe(Reflect::TypeBuilder<Link>& type) {
    type.Class("Lab.Link", Scripted()).Field("weight", &Link::weight).Field("next", &Link::next);
  }
};

// The object that scripts and C++ both work on. Its callbacks are set by scripts and called from
// C++ or through methods such as Count and Ask.
struct Bench {
  std::uint8_t small = 0;
  std::int32_t hidden = 0;
  Side side = Side::Left;
  Host::Vector3 spot;
  List<std::string> names;
  std::shared_ptr<Link> link;
  std::function<void(std::int32_t)> onCount;
  std::function<bool()> isReady;
  // Its shape, void(double), is not among those the fixture allows.
  std::function<void(double)> onOddShape;
  std::function<Host::Task<>()> job;
  Event<std::int32_t> counted;
  Host::TaskSource<std::string> answer;

  // Writes a space after each name, the last one too, so the expected texts end in a space.
  static std::string TypesOf(const std::vector<Boxed>& values) {
    std::string text;
    for (const Boxed& value : values) text += std::string(value ? value.GetType()->Name() : "null") + ' ';
    return text;
  }

  static void Describe(Reflect::TypeBuilder<Bench>& type) {
    // These two are described without Scripted(), so scripts must not see them. No constructor is
    // described either, so scripts cannot make a Bench.
    type.LiveClass("Lab.Bench").Field("hidden", &Bench::hidden).Method("Hidden", [](Bench&) {});
    const auto field = [&](const char* name, auto member) { type.Field(name, member, Scripted()); };
    field("small", &Bench::small);
    field("side", &Bench::side);
    field("spot", &Bench::spot);
    field("names", &Bench::names);
    field("link", &Bench::link);
    field("onCount", &Bench::onCount);
    field("isReady", &Bench::isReady);
    field("onOddShape", &Bench::onOddShape);
    field("job", &Bench::job);
    field("counted", &Bench::counted);

    const auto method = [&](const char* name, auto body) { type.Method(name, body, Scripted()); };
    // The four Pick overloads differ in their parameters and each returns its own text, which
    // shows a script which one was chosen.
    method("Pick", [](Bench&, std::string, const std::vector<Boxed>& rest) { return "rest " + TypesOf(rest); });
    method("Pick", [](Bench&, std::uint8_t) { return std::string("byte"); });
    method("Pick", [](Bench&, float) { return std::string("float"); });
    method("Pick", [](Bench&, std::string, Side, const std::vector<Boxed>&) { return std::string("side"); });
    method("Count", [](Bench& self, std::int32_t number) { self.counted(number); });
    method("Ask", [](Bench& self) { return self.isReady(); });
    method("Answer", [](Bench& self) { return self.answer.GetTask(); });
    method("Break", [](Bench&) { throw IoError("100% broken"); });
    type.StaticMethod("TypesOf", TypesOf, Scripted());
  }
};

class InterpreterTest : public testing::Test {
 protected:
  // The Lab types are registered and the callback shapes allowed before any test script runs. The
  // last line runs a small chunk that stores its argument in the global bench.
  InterpreterTest() {
    App::RegisterAppTypes();
    Reflect::Register<Side, Link, Bench>("Lab");
    core.Add<App::FileSystem>();
    core.Add<App::UiKit>();
    script = &core.Add<Script::Interpreter>();
    script->Shapes().Allow<void(std::int32_t), bool(), Host::Task<>()>();
    Script::RegisterComponentBase(*script);
    Script::RegisterRoutineBase(*script);
    Testing::InstallChecks(*script);
    script->Install("bench = ...", "fixture", BoxAll(bench));
  }

  // Any error left in the log fails the test. A test that expects logged errors has to take them
  // out first.
  void TearDown() override { EXPECT_THAT(host.log.TakeErrors(), IsEmpty()); }

  void Passes(std::string_view source) { Testing::ExpectScriptPasses(host, *script, source); }

  // Declared before core, so the engine exists by the time the core is created.
  Testing::TestEngine host;
  App::Core& core = App::Core::Create();
  std::shared_ptr<Bench> bench = std::make_shared<Bench>();
  Script::Interpreter* script = nullptr;
};

// Whole floats such as 255.0 are accepted for a byte, but nothing is rounded, wrapped or parsed
// from a string. Each refused assignment leaves the field as it was, so 255 is still there at the
// end.
TEST_F(InterpreterTest, ReachesOnlyWhatIsMarkedAndLosesNoBits) {
  Passes(R"(
    bench.small = 255.0
    fails("256 cannot be used as a System.Byte", function() bench.small = 256 end)
    fails("-1 cannot be used", function() bench.small = -1 end)
    fails("1.5 cannot be used", function() bench.small = 1.5 end)
    fails("A string cannot be used", function() bench.small = "1" end)
    fails("Nil cannot be used", function() bench.small = nil end)
    fails("no member hidden", function() return bench.hidden end)
    fails("no member hidden", function() bench.hidden = 1 end)
    fails("no member Hidden", function() bench:Hidden() end)
    fails("no constructor", Lab.Bench)
    fails("colon", function() bench.Count(1) end)
    fails("needs an object", function() return Lab.Bench.small end)
    same(Host.Canvas, nil))");
  EXPECT_EQ(bench->small, 255);
}

// Assigning {y = 5} builds a new vector with zeros elsewhere instead of merging into (1, 2, 3). A
// link keeps its identity: writing through the local variable changes the one in bench. Lists
// count from 1, so after "c" is added, RemoveAt(2) takes out "b" and leaves A and c.
TEST_F(InterpreterTest, CopiesRecordsAndSharesObjectsAndCollections) {
  Passes(R"(
    bench.spot = Host.Vector3(1, 2, 3)
    local before = bench.spot
    bench.spot = {y = 5}
    same(before, Host.Vector3(1, 2, 3))

    bench.side = "Right"
    same(({[Lab.Side.Right] = "found"})[bench.side], "found")
    same("on the " .. bench.side, "on the Right")

    local link = Lab.Link{weight = 1, next = {weight = 2}}
    bench.link = link
    link.next.weight = 7
    assert(rawequal(bench.link, link))
    local loop = {}
    loop.next = loop
    fails("nested too deeply", Lab.Link, loop)

    bench.names = {"a", "b"}
    local names = bench.names
    names:Add("c")
    names[1] = "A"
    names:RemoveAt(2)
    same(#names, 2)
    same(names[3], nil)
    fails("no item 0", function() names[0] = "" end)
    local walked = ""
    for position, name in pairs(names) do walked = walked .. position .. name end
    same(walked, "1A2c"))");
  EXPECT_EQ(bench->spot, Host::Vector3(0, 5, 0));
  EXPECT_EQ(bench->link->next->weight, 7);
  EXPECT_THAT(bench->names, ElementsAre("A", "c"));
}

// 3 fits the byte overload, while 300 does not and goes to float. A Side as second argument
// prefers the overload that names it over the loose one. Loose numbers become Int32, or Int64 when
// too large like 1 << 40, and fractions become Single; byte, ushort and double choose a type
// explicitly. A trailing nil still counts as an argument.
TEST_F(InterpreterTest, ChoosesOverloadsAndGivesLooseArgumentsExactTypes) {
  Passes(R"(
    same(bench:Pick(3), "byte")
    same(bench:Pick(300), "float")
    same(bench:Pick("f"), "rest ")
    same(bench:Pick("f", 0.5, nil), "rest Single null ")
    same(bench:Pick("f", Lab.Side.Left, 1), "side")
    fails("Pick(System.Single): A boolean", bench.Pick, bench, true)
    same(Lab.Bench.TypesOf(1, 1 << 40, byte(1), ushort(1), double(1), "", true, Array(int){1}),
         "Int32 Int64 Byte UInt16 Double String Boolean Int32[] ")
    same(Lab.Bench.TypesOf({1, "a"}), "Int32 String ")
    fails("70000 cannot be used", ushort, 70000))");
}

TEST_F(InterpreterTest, FunctionsServeAsCallbacksOfTheAllowedShapesOnly) {
  // The forced collection checks that the event keeps its handler alive. Only the first Count
  // reaches it, so sum stays 2.
  Passes(R"(
    local sum = 0
    local handler = bench.counted:Add(function(number) sum = sum + number end)
    collectgarbage()
    bench:Count(2)
    bench.counted:Remove(handler)
    bench:Count(5)
    same(sum, 2)
    bench.isReady = function() return sum end
    bench.job = function() wait() error("late") end
    bench.onOddShape = function() end)");
  // isReady returns sum, and the number 2 counts as true, as in Lua.
  EXPECT_TRUE(bench->isReady());
  // Assigning a function to the disallowed shape succeeds; the error comes only when it is called.
  EXPECT_THROW(bench->onOddShape(1), InvalidCastError);

  const Host::Task<> job = bench->job();
  EXPECT_FALSE(job.IsDone());
  host.Step();
  // The routine's error reaches whoever asks for the result, and is not logged as well, or
  // TearDown would fail.
  EXPECT_THROW(job.Result(), Script::ScriptError);

  Passes("bench.job = nil");
  EXPECT_FALSE(bench->job);
}

TEST_F(InterpreterTest, ErrorsNameFileAndLineAndLeaveTheInterpreterUsable) {
  Passes("bench.counted:Add(function()\n  bench:Break()\nend)\nbench.counted:Add(function() second = true end)");
  bench->counted(1);
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre(StartsWith("test.lua:2: 100% broken")));

  // Nobody awaits this task, so its error goes to the log. The thrown value is a table without
  // text, but the line is still named.
  Passes("same(second, true)\nkept = async(function() wait() error({}) end)");
  host.Step(2);
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre(HasSubstr("test.lua:2:")));

  // Ask calls isReady, which calls Ask again without end; this must become a Lua error that pcall
  // catches, not a stack overflow. Waiting inside such a direct call is refused, since C++ needs
  // the answer at once.
  Passes(R"(
    bench.isReady = function() return bench:Ask() end
    assert(not pcall(bench.Ask, bench))
    bench.isReady = function() wait() end
    fails("yield", bench.Ask, bench))");
  EXPECT_THROW(script->Run("x = = 1", "bad.lua"), Script::ScriptError);
}

TEST_F(InterpreterTest, AwaitsTasksAndTheirErrors) {
  // Run goes as far as the await and returns an unfinished task. Completing the answer is enough
  // to finish it, with no host step in between.
  const auto task = script->Run("return await(bench:Answer()) .. '!'", "test.lua");
  EXPECT_FALSE(task.IsDone());
  bench->answer.Complete("yes");
  EXPECT_EQ(task.Result(), Boxed("yes!"));

  // A failed load raises its error at the await. The stopped routine gets two more waits in which
  // it could run on; its error would then appear in the log and fail TearDown.
  Passes(R"(
    fails("absent.txt", await, App.FileSystem.Instance:LoadTextAsync("absent.txt"))
    same(await(async(function(a, b) wait() return a + b end, 1, 2)), 3)
    local start = Host.Engine.seconds
    wait(0.5)
    assert(Host.Engine.seconds - start > 0.49)
    local stopped = async(function() wait() error("ran on") end)
    stopped:Stop()
    wait() wait())");
}

TEST_F(InterpreterTest, CallsFromOtherThreadsRunOnTheMainThreadInOrder) {
  Passes(R"(
    last = 0
    bench.onCount = function(number) same(number, last + 1) last = number end
    bench.isReady = function() return true end)");
  // Taking onCount out of bench leaves the thread with the last copy, so the callback is also
  // released over there, while the script keeps forcing collections. isReady has to return a value
  // and so throws off the main thread, whereas the 500 onCount calls are queued and must arrive in
  // order.
  std::jthread other([onCount = std::exchange(bench->onCount, nullptr), isReady = bench->isReady] {
    EXPECT_THROW(isReady(), InvalidOperationError);
    for (int number = 1; number <= 500; ++number) onCount(number);
  });
  Passes("waitUntil(function() collectgarbage() return last == 500 end)");
}

TEST_F(InterpreterTest, CallbacksAndTasksOutliveTheInterpreterHarmlessly) {
  // The finalizer calls back into the interpreter and starts a task while the Lua state closes,
  // which must do no harm. After Stop, a callback without a result does nothing and one that owes
  // a result throws. Neither "too late" may reach the log.
  Passes(R"(
    bench.onCount = function() error("too late") end
    bench.isReady = function() end
    finalized = setmetatable({bench}, {__gc = function(self) self[1].onCount(1) async(wait) end})
    async(function() await(bench:Answer()) error("too late") end))");
  script->Stop();
  bench->onCount(1);
  bench->answer.Complete("");
  EXPECT_THROW(bench->isReady(), ObjectDisposedError);
  host.Step();
}

// Spinner inherits OnWake from Base and gets its label from the table given to AddTo. Once the
// stage is destroyed, the endless routine must stop, so steps no longer grows. Countdown advances
// once on Start, from 3 to 2, and ends when MoveNext returns false at 0, after which Dispose has
// run.
TEST_F(InterpreterTest, AClassServesAsAComponentWhoseRoutinesEndWithIt) {
  Host::SceneObject::Create("Stage");
  Passes(R"(
    local calls, steps = {}, 0
    local Base = class(Component)
    function Base:OnWake() calls[#calls + 1] = self.label .. " on " .. self.component.owner.name end
    local Spinner = class(Base)
    function Spinner:OnStart() self:StartRoutine(function() while true do steps = steps + 1 wait() end end) end
    function Spinner:OnDestroy() calls[#calls + 1] = "destroy" end

    local stage = Host.Scene.Find("Stage")
    Spinner:AddTo(stage, {label = "wake"})
    waitUntil(function() return steps == 3 end)
    stage:Destroy()
    wait()
    local last = steps
    wait() wait()
    same(steps, last)
    same(table.concat(calls, ", "), "wake on Stage, destroy")
    assert(not alive(stage))
    fails("destroyed", function() return stage.name end)

    local Countdown = class(Routine)
    function Countdown:MoveNext() self.left = self.left - 1 return self.left > 0 end
    function Countdown:Dispose() self.disposed = true end
    local countdown = Countdown:New{left = 3}
    local task = countdown:Start()
    same(countdown.left, 2)
    await(task)
    assert(countdown.left == 0 and countdown.disposed))");
}

TEST_F(InterpreterTest, TheSandboxHasNoWayOut) {
  host.WriteAsset("scripts/main.lua",
                  "print(require('parts.one').number, require('parts.one') == require('parts.one'))");
  host.WriteAsset("scripts/parts/one.lua", "return {number = 1}");
  // Begins with the signature of precompiled Lua, which both load and require must refuse, even
  // when load is asked for mode "b".
  host.WriteAsset("scripts/compiled.lua", "\x1bLuaT");
  core.Run().Result();
  // The second require returns the same table as the first, so the module is loaded once and kept.
  EXPECT_THAT(host.log.TakeMessages(), ElementsAre("1\ttrue"));
  Passes(R"(
    assert(not (os or io or debug or package or dofile or loadfile or string.dump or getmetatable(bench)))
    same(load("return math.pi")(), math.pi)
    assert(select(2, load("\27LuaT", "compiled", "b")):find("binary chunk"))
    fails("binary chunk", require, "compiled"))");
}

TEST_F(InterpreterTest, AFaultyEntryFailsTheStart) {
  host.WriteAsset("scripts/main.lua", "\nmissing()");
  const Host::Task<> run = core.Run();
  EXPECT_THAT(Host::Log::TextOf(run.State().Observe()), AllOf(StartsWith("scripts/main.lua:2:"), HasSubstr("missing")));
}

}  // namespace
