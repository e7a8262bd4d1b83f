// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/design_core.h"
#include "core/kept_sessions.h"

namespace chazhaolan::scenarios {

using nlohmann::json;

// Two-space indentation, keys sorted, UTF-8 as it is, a final newline: what
// JSON.stringify gives of the same values with sorted keys.
std::string canonical(const json &value);

// A scripted front over the design core that plays the steps of a scenario
// (tests/core/scenarios.json's "about" says what each step does), answering
// every request from the step's data, and logs what happened.
//
// A player that checks promises also checks what the core promises whatever
// the user does, after every step or at the end of the scenario:
//  - undoing every step gives the settings the history started from, and
//    redoing every step after that gives what redoing every step gives
//    without the undo (settings, name, file and changed mark);
//  - the changed mark is set exactly when the design differs from its file
//    as the core last read or wrote it (a file it could not read: always),
//    a ready-made design from the ready-made one, the unnamed design from
//    the defaults;
//  - while a command waits for an answer, no other step changes anything
//    (after every step, either way);
//  - a kept record, continued, brings back exactly what was shown when it
//    was kept, and a run ended at any moment is brought back whole by
//    恢复上次的设置 (its last change kept, as the fronts keep every change);
// and at the end that 提取代码 and the design file are chazhaolan-gen's
// bytes for the same settings (when a checker of those bytes is set).
class Player {
public:
    enum class Checks { None, AtTheEnd, EveryStep };
    explicit Player(Checks checks = Checks::None) : checks_(checks) {}

    // Plays the scenario {name, steps, expect}: its failures are added to
    // `failures`; gives the result (the state at the end, the log, the kept
    // records, the code and the design file).
    json play(const json &scenario, std::vector<std::string> &failures);

    // Step by step: start, any number of steps, then the result.
    void start(const std::string &name, std::vector<std::string> &failures);
    void step(const json &step);
    json result(const json &expect = json::object());
    // The promises checked at the end (AtTheEnd), without the result.
    void checkTheEnd();

    // What a generator of steps may look at.
    bool busy() const { return core_->busy(); }
    std::size_t stepsPlayed() const { return stepsPlayed_; }
    const std::string &runId() const { return runId_; }
    int runs() const { return runs_; }

    // The check of 提取代码's and the design file's bytes against
    // chazhaolan-gen's: given the settings' design file text, the search-box
    // buffer, the core's code (nullopt: the core refused) and design file,
    // gives a failure's text or "".
    using BytesCheck = std::string (*)(const std::string &settingsFile, const std::string &searchBoxBuffer,
                                      const std::optional<std::string> &code, const std::string &designFile);
    void checkBytesWith(BytesCheck check) { bytesCheck_ = check; }
    // Keeps no log and no requests (a fuzzer's many runs): a result's log is
    // then empty, and "requests" cannot be expected.
    void logNothing() { logging_ = false; }

private:
    json state() const;
    void check(const json &expect, const json &result);
    void act(const json &step);
    void putFile(const std::string &file, const std::string &bytes);
    core::Request readFor(core::DesignCore &core, const core::Request &request);
    core::Request answerTo(const json &step);
    void drive(core::Request request, const json &step);
    void fail(const std::string &what);
    void log(json entry);

    // The promises, after a step.
    void checkPromises(const json &step, bool busyBefore, std::uint64_t revisionBefore);
    void checkUndoAndRedo();
    void checkChangedMark();
    void checkKept(const core::KeptSession &record);

    std::unique_ptr<core::DesignCore> core_ = std::make_unique<core::DesignCore>();
    std::string runId_ = "visit-1";
    int runs_ = 1;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> stamps_;
    // Files larger than the largest design file: reading one fails so.
    std::set<std::string> large_;
    int lastStamp_ = 0;
    std::vector<core::KeptSession> kept_;
    json log_ = json::array();
    json lastRequests_ = json::array();
    bool logging_ = true;
    // Whether the last command was done and did its work.
    bool doneAndSucceeded_ = false;
    std::string name_;
    std::string where_;
    std::vector<std::string> *failures_ = nullptr;
    std::size_t stepsPlayed_ = 0;

    Checks checks_ = Checks::None;
    BytesCheck bytesCheck_ = nullptr;
    // What the promises are checked against: the settings the history
    // started from; each file's text as this run's core last read or wrote
    // it (none: it could not read it); whether this run restored a kept
    // unnamed design; what the last run showed when it ended.
    TSearchBoxSettings historyStart_;
    struct Known {
        std::string text;
        TSearchBoxSettings settings;
    };
    std::map<std::string, std::optional<Known>> known_;
    bool restoredUnnamed_ = false;
    std::optional<core::KeptSession> endedRun_;
};

} // namespace chazhaolan::scenarios
