// SPDX-License-Identifier: MIT
// The design core for the page: the design, its undo and redo, its commands
// and questions, and the kept sessions' rules, as embind bindings over
// core/, nothing of their own. The page draws what the core holds and
// reports to it, as the window does. Only what the page calls is bound; the
// module the tests load (CHAZHAOLAN_MODULE_CHECKS, binding_checks.cpp) has
// the queries and calls the scenarios and the benchmark need besides.
//
// Settings and kept records go in and out as plain objects (setting names to
// strings); a setting is named by its name. Every call that changes the
// design gives the record of what it changed (core/changes.h), as
// {fields, show, paint, replaced, title, held}: `fields` and `show` arrays
// of {name, at, removed, inserted} (in the field's units, line breaks as
// LF; `removed` Infinity for all the field shows from `at` on), `paint` an
// array of names. A command's request is
// {kind, succeeded, text, file, name, bytes, changes}, `kind` one of "done",
// "ask", "chooseFileToOpen", "chooseFileToSave", "readFile", "writeFile",
// "showError", "showNote", "stampFile" and "askToOverwrite"
// (core/design_core.h says what each asks of the page), `bytes` a Uint8Array
// for "writeFile", `changes` the record of the step that gave it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include "core/design_core.h"
#include "core/field_text.h"
#include "core/field_units.h"
#include "core/kept_sessions.h"
#include "core/page_scripts.h"
#include "generator/commands.h"
#include "generator/errors.h"
#include "web/kept_records.h"
#include "web/values.h"

namespace chazhaolan::web {

namespace {

val spliceObject(const core::FieldChange &change)
{
    val object = val::object();
    object.set("name", std::string(kSettings[change.field].name));
    object.set("at", static_cast<double>(change.splice.at));
    // "To the end of what the field shows" is Infinity.
    object.set("removed", change.splice.removed == core::TextSplice::kToTheEnd
                              ? std::numeric_limits<double>::infinity()
                              : static_cast<double>(change.splice.removed));
    object.set("inserted", jsString(change.splice.inserted));
    return object;
}

val splicesObject(const std::vector<core::FieldChange> &changes)
{
    val array = val::array();
    for (const core::FieldChange &change : changes)
        array.call<void>("push", spliceObject(change));
    return array;
}

val changesObject(const core::Changes &changes)
{
    val object = val::object();
    object.set("fields", splicesObject(changes.fields));
    object.set("show", splicesObject(changes.show));
    val paint = val::array();
    for (const std::size_t field : changes.paint)
        paint.call<void>("push", std::string(kSettings[field].name));
    object.set("paint", paint);
    object.set("replaced", changes.replaced);
    object.set("title", changes.title);
    object.set("held", changes.held);
    return object;
}

val requestObject(const core::Request &request)
{
    val object = val::object();
    object.set("kind", std::string(core::requestKindName(request.kind)));
    object.set("succeeded", request.succeeded);
    object.set("text", request.text);
    object.set("file", request.file);
    object.set("name", request.name);
    if (request.kind == core::Request::Kind::WriteFile)
        object.set("bytes", bytesFrom(request.bytes));
    object.set("changes", changesObject(request.changes));
    return object;
}

// A place or a length of a splice, a whole number of a field's units.
std::size_t unitsOf(double units)
{
    if (!(units >= 0 && units <= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) ||
        units != static_cast<double>(static_cast<std::uint32_t>(units)))
        throw std::invalid_argument("a splice's place or length is not a whole number of units");
    return static_cast<std::size_t>(units);
}

// The design core as the page holds it: one per page.
class PageDesign {
public:
    val settings() const { return objectFrom(core_.settings()); }
    val text(const val &name) const { return guarded([&] { return jsString(core_.text(fieldOf(name))); }); }
    std::string name() const { return core_.name(); }
    std::string file() const { return core_.file(); }
    bool modified() const { return core_.modified(); }
    std::string title() const { return core_.title(); }
    double revision() const { return static_cast<double>(core_.revision()); }

    // The user's edit of the field: `removed` units at `at` gave way to
    // `inserted` (the field's units, core/changes.h).
    val edit(const val &name, double at, double removed, const val &inserted, double nowMs)
    {
        return guarded([&] {
            const core::TextSplice splice{unitsOf(at), unitsOf(removed), utf8Of(inserted)};
            return drawn(core_.edit(fieldOf(name), splice, static_cast<std::int64_t>(nowMs)));
        });
    }
    void endTyping() { core_.endTyping(); }
    val pickColour(const val &name, const std::string &colour, double nowMs)
    {
        return guarded(
            [&] { return drawn(core_.pickColour(fieldOf(name), colour, static_cast<std::int64_t>(nowMs))); });
    }
    std::string pickedColour(const val &name) const
    {
        return guarded([&] { return core_.pickedColour(fieldOf(name)); });
    }
    // `texts`: {name: text} for the fields that change together.
    val changeAsOneStep(const val &texts)
    {
        return guarded([&] {
            std::vector<std::pair<std::size_t, std::string>> changes;
            const val names = val::global("Object").call<val>("keys", texts);
            const unsigned length = names["length"].as<unsigned>();
            for (unsigned i = 0; i < length; ++i)
                changes.emplace_back(fieldOf(names[i]), utf8Of(texts[names[i]]));
            return drawn(core_.changeAsOneStep(changes));
        });
    }
    // `when`: an entry's enabled, as fileMenu() names it.
    bool canChoose(const std::string &when) const
    {
        return core_.canChoose(when == "whenUndo"   ? core::MenuEnabled::WhenUndo
                               : when == "whenRedo" ? core::MenuEnabled::WhenRedo
                                                    : core::MenuEnabled::Always);
    }
    // The box moved `dx` page pixels right and `dy` down at `nowMs`.
    val moveBox(double dx, double dy, double nowMs)
    {
        return drawn(core_.moveBox(dx, dy, static_cast<std::int64_t>(nowMs)));
    }
    bool canUndo() const { return core_.canUndo(); }
    bool canRedo() const { return core_.canRedo(); }
    val undo() { return drawn(core_.undo()); }
    val redo() { return drawn(core_.redo()); }
    // The fields the core changed since the last call, as the native
    // scenarios log them.
    val takeChangedFields()
    {
        val names = val::array();
        for (const std::size_t field : core_.takeChangedFields())
            names.call<void>("push", std::string(kSettings[field].name));
        return names;
    }

    // 调试效果 up to the preview page: {page, searchBox, error}, each where
    // the run reached it, and {changes}, a normalised address among them.
    val preview()
    {
        const core::PreviewResult run = core_.preview(PreviewStep::PreviewPage);
        val result = previewObject(run);
        result.set("changes", drawn(run.changes));
        return result;
    }
    // The live preview's page for the design as it is, in parts around the
    // custom code: 调试效果's run up to the page, changing nothing ({head,
    // tail} or {error}), and {holdsScript}, whether the custom code holds a
    // script (followed through the records' splices). Neither part holds the
    // custom code: a key does not send a megabyte out of the module.
    val livePreview()
    {
        val result = val::object();
        const PreviewPartsRun run = runPreviewPageParts(core_.settings());
        if (run.parts) {
            result.set("head", jsString(run.parts->head));
            result.set("tail", jsString(run.parts->tail));
        }
        try {
            if (run.error)
                std::rethrow_exception(run.error);
        } catch (const GeneratorError &error) {
            result.set("error", error.message());
        }
        result.set("holdsScript", codeScripts_.holdsScript());
        return result;
    }
    // The custom code as its field shows it (line breaks LF), for the
    // preview's pane to keep when it is given the page whole.
    val customCode() const { return jsString(core::withLineFeeds(core_.settings().mmozidingyi)); }
    val searchBoxBuffer() const { return jsString(core_.searchBoxBuffer()); }
    // 提取代码: {text} or {error}, the generator's message.
    val combineCode()
    {
        try {
            return textResult(core_.combineCode());
        } catch (const GeneratorError &error) {
            return errorResult(error.message());
        }
    }

    val open() { return drawnRequest(core_.open()); }
    val save() { return drawnRequest(core_.save()); }
    val saveAs() { return drawnRequest(core_.saveAs()); }
    val restoreDefaults() { return drawnRequest(core_.restoreDefaults()); }
    val openReadyMade(unsigned index) { return drawnRequest(core_.openReadyMade(index)); }
    // null: there is no record to offer.
    val restoreSession(const val &record)
    {
        if (record.isNull())
            return drawnRequest(core_.restoreSession(std::nullopt));
        const std::optional<core::KeptSession> kept = recordFrom(record);
        if (!kept)
            throwJsError(std::invalid_argument("not a kept session"));
        return drawnRequest(core_.restoreSession(*kept));
    }
    val continueSession(const val &record)
    {
        const std::optional<core::KeptSession> kept = recordFrom(record);
        if (!kept)
            throwJsError(std::invalid_argument("not a kept session"));
        return drawnRequest(core_.continueSession(*kept));
    }
    val close() { return drawnRequest(core_.close()); }
    // "save", "discard" or "cancel".
    val answer(const std::string &answer)
    {
        const core::Answer value = answer == "save"      ? core::Answer::Save
                                   : answer == "discard" ? core::Answer::Discard
                                                         : core::Answer::Cancel;
        return drawnRequest(core_.answer(value));
    }
    val fileChosen(const val &file, const val &fileName)
    {
        return drawnRequest(guarded([&] { return core_.fileChosen(utf8Of(file), utf8Of(fileName)); }));
    }
    bool closeAsks() const { return core_.closeAsks(); }
    val cancelled() { return drawnRequest(core_.cancelled()); }
    // The page could not carry out the request its command waits at: the
    // command ends there, as 取消 would end it.
    val abandon() { return drawnRequest(core_.abandon()); }
    // `bytes`: a Uint8Array; `stamp`: the file's stamp ("" when none).
    val fileRead(const val &bytes, const val &stamp)
    {
        return drawnRequest(guarded([&] { return core_.fileRead(bytesOf(bytes), {}, utf8Of(stamp)); }));
    }
    val fileUnreadable(const val &message)
    {
        return drawnRequest(guarded([&] { return core_.fileUnreadable(utf8Of(message)); }));
    }
    val fileWritten(const val &stamp)
    {
        return drawnRequest(guarded([&] { return core_.fileWritten(utf8Of(stamp)); }));
    }
    val fileStamped(const val &stamp)
    {
        return drawnRequest(guarded([&] { return core_.fileStamped(utf8Of(stamp)); }));
    }
    val fileNotWritable() { return drawnRequest(core_.fileNotWritable()); }
    val fileNotWritten(const val &shownName, const val &reason, bool fileWasThere)
    {
        return drawnRequest(
            guarded([&] { return core_.fileNotWritten(utf8Of(shownName), utf8Of(reason), fileWasThere); }));
    }
    bool busy() const { return core_.busy(); }

    // The record to keep, or null when nothing changed since the last one.
    val sessionToKeep(const val &id, double time)
    {
        const std::optional<core::KeptSession> record = guarded([&] { return core_.sessionToKeep(utf8Of(id), time); });
        return record ? recordObject(*record) : val::null();
    }
    void sessionNotKept() { core_.sessionNotKept(); }
    double historyBytes() const { return static_cast<double>(core_.historyBytes()); }

private:
    // A wrong call from the page (no such setting, not a string) throws a
    // JavaScript Error.
    template <typename Work>
    static auto guarded(Work work) -> decltype(work())
    {
        try {
            return work();
        } catch (const std::invalid_argument &error) {
            throwJsError(error);
        }
    }

    // The record of a call for the page, the custom code's scripts followed
    // through it first.
    val drawn(const core::Changes &changes)
    {
        follow(changes);
        return changesObject(changes);
    }
    val drawnRequest(const core::Request &request)
    {
        follow(request.changes);
        return requestObject(request);
    }
    void follow(const core::Changes &changes) { codeScripts_.follow(core_.settings().mmozidingyi, changes); }

    core::DesignCore core_;
    // What holds a script in the custom code.
    core::CodeScripts codeScripts_{core_.settings().mmozidingyi};
};

} // namespace

EMSCRIPTEN_BINDINGS(chazhaolan_design)
{
    [[maybe_unused]] const auto &design = emscripten::class_<PageDesign>("DesignCore")
        .constructor<>()
        .function("text", &PageDesign::text)
        .function("title", &PageDesign::title)
        .function("revision", &PageDesign::revision)
        .function("edit", &PageDesign::edit)
        .function("endTyping", &PageDesign::endTyping)
        .function("pickColour", &PageDesign::pickColour)
        .function("pickedColour", &PageDesign::pickedColour)
        .function("canChoose", &PageDesign::canChoose)
        .function("moveBox", &PageDesign::moveBox)
        .function("undo", &PageDesign::undo)
        .function("redo", &PageDesign::redo)
        .function("preview", &PageDesign::preview)
        .function("livePreview", &PageDesign::livePreview)
        .function("customCode", &PageDesign::customCode)
        .function("searchBoxBuffer", &PageDesign::searchBoxBuffer)
        .function("combineCode", &PageDesign::combineCode)
        .function("open", &PageDesign::open)
        .function("save", &PageDesign::save)
        .function("saveAs", &PageDesign::saveAs)
        .function("restoreDefaults", &PageDesign::restoreDefaults)
        .function("openReadyMade", &PageDesign::openReadyMade)
        .function("restoreSession", &PageDesign::restoreSession)
        .function("continueSession", &PageDesign::continueSession)
        .function("answer", &PageDesign::answer)
        .function("fileChosen", &PageDesign::fileChosen)
        .function("closeAsks", &PageDesign::closeAsks)
        .function("cancelled", &PageDesign::cancelled)
        .function("abandon", &PageDesign::abandon)
        .function("fileRead", &PageDesign::fileRead)
        .function("fileUnreadable", &PageDesign::fileUnreadable)
        .function("fileWritten", &PageDesign::fileWritten)
        .function("fileStamped", &PageDesign::fileStamped)
        .function("fileNotWritable", &PageDesign::fileNotWritable)
        .function("fileNotWritten", &PageDesign::fileNotWritten)
        .function("busy", &PageDesign::busy)
        .function("sessionToKeep", &PageDesign::sessionToKeep)
        .function("sessionNotKept", &PageDesign::sessionNotKept);
#ifdef CHAZHAOLAN_MODULE_CHECKS
    design.function("settings", &PageDesign::settings)
        .function("name", &PageDesign::name)
        .function("file", &PageDesign::file)
        .function("modified", &PageDesign::modified)
        .function("canUndo", &PageDesign::canUndo)
        .function("canRedo", &PageDesign::canRedo)
        .function("changeAsOneStep", &PageDesign::changeAsOneStep)
        .function("close", &PageDesign::close)
        .function("historyBytes", &PageDesign::historyBytes)
        .function("takeChangedFields", &PageDesign::takeChangedFields);
#endif
}

} // namespace chazhaolan::web
