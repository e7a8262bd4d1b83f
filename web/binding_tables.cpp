// SPDX-License-Identifier: MIT
// The page's words and tables, as embind functions over generator/ and
// core/, nothing of their own: the settings table and form, the tool's own words and
// the error box's, the ready-made designs, the 文件 menu and the access keys,
// and the rules of a field's keys (a one-line field's paste, an integer
// field's stepping). The page builds its fields, menu and buttons from these,
// as the window builds its own from the same tables.
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "core/field_text.h"
#include "core/file_menu.h"
#include "core/ready_made.h"
#include "core/settings_form.h"
#include "core/words.h"
#include "generator/design_file.h"
#include "generator/settings.h"
#include "web/values.h"

namespace chazhaolan::web {

namespace {

// The settings table: each setting's name, default text and integer place,
// in the table's order.
val settingsTable()
{
    val table = val::array();
    for (const SettingInfo &setting : kSettings) {
        val entry = val::object();
        entry.set("name", std::string(setting.name));
        entry.set("defaultText", std::string(setting.defaultText));
        entry.set("integerOrder", setting.integerOrder);
        table.call<void>("push", entry);
    }
    return table;
}

// A caption with its access key: {caption, accessKey (the letter, "" for
// none)}.
val keyedCaption(std::string_view caption, char accessKey)
{
    val entry = val::object();
    entry.set("caption", std::string(caption));
    entry.set("accessKey", accessKey ? std::string(1, accessKey) : std::string());
    return entry;
}

// The settings form (core/settings_form.h), which the page's build writes
// into the page: its groups in the keyboard's order, each {id, caption
// (keyed), fields, buttons}, the fields and buttons in the keyboard's order,
// a field as {name, kind ("line", "integer", "colour", "list", "code"),
// label (its name, "" for none), caption (keyed), hint, items}, a button as
// its id.
// The name of the settings field that Alt and `key` (a letter, either case)
// take the keyboard to from the field called `current`; null for a key no
// field has.
val fieldOfAccessKey(const std::string &key, const std::string &current)
{
    const char letter = key.size() == 1 ? char(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
    const core::FormField *field = letter ? core::fieldOfAccessKey(letter, current) : nullptr;
    return field ? val(std::string(field->name)) : val::null();
}

val settingsForm()
{
    static constexpr const char *kKinds[] = {"line", "integer", "colour", "list", "code"};
    val groups = val::array();
    val group = val::undefined();
    const core::FormGroup *current = nullptr;
    for (const core::FormControl &control : core::kFormInTabOrder) {
        const core::FormGroup &owner =
            core::kFormGroups[control.field ? control.field->group : core::kButtonsGroup];
        if (&owner != current) {
            current = &owner;
            group = val::object();
            group.set("id", std::string(owner.id));
            group.set("caption", keyedCaption(core::caption(owner), owner.accessKey));
            group.set("fields", val::array());
            group.set("buttons", val::array());
            groups.call<void>("push", group);
        }
        if (control.button) {
            group["buttons"].call<void>("push", std::string(control.button->id));
            continue;
        }
        const core::FormField &field = *control.field;
        val entry = val::object();
        entry.set("name", std::string(field.name));
        entry.set("kind", std::string(kKinds[static_cast<int>(field.kind)]));
        entry.set("label", std::string(field.label));
        entry.set("caption", keyedCaption(core::caption(field), field.accessKey));
        // The key that takes the keyboard to the field: its label's or its group's.
        const char key = core::accessKeyOf(field);
        entry.set("accessKey", key ? std::string(1, key) : std::string());
        entry.set("hint", std::string(field.hint));
        val items = val::array();
        for (std::string_view item : field.items)
            items.call<void>("push", std::string(item));
        entry.set("items", items);
        group["fields"].call<void>("push", entry);
    }
    return groups;
}

// The tool's own words (core/words.h) that the page shows, by the names it
// uses them by. The 文件 entries' captions come with the menu's table
// (fileMenu()), the questions whole from the design core.
val windowWords()
{
    val result = val::object();
    for (const words::NamedWord &word : words::kPageWords)
        result.set(std::string(word.key), std::string(word.text));
    // The messages as {title, text, box}: shown in the box, or else in the
    // quiet line.
    for (const words::Message &message : words::kMessages) {
        val shown = val::object();
        shown.set("title", std::string(message.title));
        shown.set("text", std::string(message.text));
        shown.set("box", message.shownIn == words::ShownIn::Box);
        result.set(std::string(message.key), shown);
    }
    return result;
}

// The error box's text for a message (words::errorBoxText).
std::string errorBoxText(const val &message)
{
    try {
        return words::errorBoxText(utf8Of(message));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The error box's title for the page file's path (words::applicationTitle).
std::string applicationTitle(const val &path)
{
    try {
        return words::applicationTitle(utf8Of(path));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The ready-made designs in the 模板 menu's order: [{stem, name, settings}],
// each read as 打开设计 reads a file.
val readyMadeDesigns()
{
    val list = val::array();
    for (const core::ReadyMadeDesign &design : core::readyMadeDesigns()) {
        val entry = val::object();
        entry.set("stem", std::string(design.stem));
        entry.set("name", std::string(design.name));
        entry.set("settings", objectFrom(parseDesign(std::string(design.bytes), std::string(design.name))));
        list.call<void>("push", entry);
    }
    return list;
}

// The 文件 menu: [{id, caption, accessKey, shortcuts, command, enabled,
// separatorBefore, windowOnly}], a shortcut as {key ("z"), shift} with Ctrl
// (or Cmd).
val fileMenu()
{
    static constexpr const char *kCommands[] = {"open",    "save",           "saveAs",
                                                "undo",    "redo",           "restoreDefaults",
                                                "restoreLastSession", "readyMade", "livePreview", "quit"};
    static constexpr const char *kEnabled[] = {"always", "whenUndo", "whenRedo"};
    val entries = val::array();
    for (const core::FileMenuEntry &entry : core::kFileMenuEntries) {
        val object = val::object();
        object.set("id", std::string(entry.id));
        object.set("caption", std::string(entry.caption));
        object.set("accessKey", std::string(1, entry.accessKey));
        val shortcuts = val::array();
        for (const core::Shortcut &shortcut : entry.shortcuts) {
            if (shortcut.key == 0)
                continue;
            val one = val::object();
            one.set("key", std::string(1, char(shortcut.key - 'A' + 'a')));
            one.set("shift", shortcut.shift);
            shortcuts.call<void>("push", one);
        }
        object.set("shortcuts", shortcuts);
        object.set("command", std::string(kCommands[static_cast<int>(entry.command)]));
        object.set("enabled", std::string(kEnabled[static_cast<int>(entry.enabled)]));
        object.set("separatorBefore", entry.separatorBefore);
        object.set("windowOnly", entry.windowOnly);
        entries.call<void>("push", object);
    }
    return entries;
}

// The page's access keys beside the 文件 menu's own: {fileMenu, save,
// discard, cancel (the box's answers), and each command button's by id}.
val accessKeys()
{
    val keys = val::object();
    keys.set("fileMenu", std::string(1, core::kFileMenuKey));
    keys.set("save", std::string(1, core::kSaveAnswerKey));
    keys.set("discard", std::string(1, core::kDiscardAnswerKey));
    keys.set("cancel", std::string(1, core::kCancelAnswerKey));
    for (const core::ButtonCaption &button : core::kCommandButtons)
        keys.set(std::string(button.id), std::string(1, button.accessKey));
    return keys;
}

// The text up to its first line break: what a one-line field keeps of an
// insertion.
std::string firstLine(const val &text)
{
    try {
        return std::string(core::firstLine(utf8Of(text)));
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// The text an integer field's `key` ("up", "down", "pageUp", "pageDown")
// steps `text` to; undefined when `text` is not an integer.
val steppedInteger(const val &text, const std::string &key)
{
    static const std::map<std::string, core::StepKey> kKeys = {
        {"up", core::StepKey::Up}, {"down", core::StepKey::Down},
        {"pageUp", core::StepKey::PageUp}, {"pageDown", core::StepKey::PageDown}};
    const auto found = kKeys.find(key);
    if (found == kKeys.end())
        throwJsError(std::invalid_argument("not a stepping key: " + key));
    try {
        const std::optional<std::string> stepped = core::steppedInteger(utf8Of(text), found->second);
        return stepped ? val(*stepped) : val::undefined();
    } catch (const std::invalid_argument &error) {
        throwJsError(error);
    }
}

// Whether the setting `name` is an integer whose field the keys step.
bool isIntegerField(const val &name)
{
    return core::isIntegerField(fieldOf(name));
}

} // namespace

EMSCRIPTEN_BINDINGS(chazhaolan_tables)
{
    emscripten::function("settingsTable", &settingsTable);
    emscripten::function("settingsForm", &settingsForm);
    emscripten::function("windowWords", &windowWords);
    emscripten::function("errorBoxText", &errorBoxText);
    emscripten::function("applicationTitle", &applicationTitle);
    emscripten::function("readyMadeDesigns", &readyMadeDesigns);
    emscripten::function("fileMenu", &fileMenu);
    emscripten::function("accessKeys", &accessKeys);
    emscripten::function("fieldOfAccessKey", &fieldOfAccessKey);
    emscripten::function("firstLine", &firstLine);
    emscripten::function("steppedInteger", &steppedInteger);
    emscripten::function("isIntegerField", &isIntegerField);
}

} // namespace chazhaolan::web
