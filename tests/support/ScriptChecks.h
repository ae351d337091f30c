#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/script/Interpreter.h"
#include "support/TestEngine.h"

namespace Testing {

/// Gives the script `same(actual, expected)` and `fails(text, function)`.
inline void InstallChecks(Script::Interpreter& interpreter) {
  interpreter.Install(R"lua(
    function same(actual, expected)
      if actual ~= expected then error(("%s is not %s"):format(tostring(actual), tostring(expected)), 2) end
    end
    function fails(text, action, ...)
      local passed, failure = pcall(action, ...)
      if passed then error("it did not fail", 2) end
      if not failure:find(text, 1, true) then error("it failed otherwise: " .. failure, 2) end
    end)lua",
                      "checks");
}

/// Steps the engine until the script has ended, and fails the test with the script's error.
inline void ExpectScriptPasses(TestEngine& host, Script::Interpreter& interpreter, std::string_view source,
                               std::vector<Boxed> arguments = {}) {
  const Host::Task<Boxed> task = interpreter.Run(source, "test.lua", std::move(arguments));
  ASSERT_TRUE(host.StepUntil([&] { return task.IsDone(); }));
  if (task.HasFailed()) ADD_FAILURE() << Host::Log::TextOf(task.State().Observe());
}

}  // namespace Testing
